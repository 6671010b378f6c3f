/**
 * Doc comment.
 */
package demo.app;

import java.util.*;

@SuppressWarnings("unused")
public class Point<T> extends Base implements Comparable<Point<T>> {
    private final long x = 0x1F_FFL, y = 1_000L, z = 0b1010;
    private static final double D = 1.5e-3d + .5f + 2f + 1e10;
    // region helpers
    public double scale(@NonNull Double f, int[] a) throws IOException, Exception {
        char c = '\n', q = '\'';
        String s = "a\"b\\", t = """
            text "block"
            """;
        list.forEach(v -> { System.out.println(v); });
        Runnable r = new Runnable() {
            public void run() {}
        };
        if (x > 0) {
            return f;
        }
        return (x + y) * f;
    }
    // endregion
    enum Kind { A, B }
    record Pair(int a, int b) { }
}
