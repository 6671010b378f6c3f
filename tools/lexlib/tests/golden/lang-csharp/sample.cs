using System;
namespace Demo.App
{
    #region Types
    [Serializable]
    public sealed class Point<T> : IComparable<Point<T>> where T : struct
    {
        private readonly ulong x = 0x1F_FFul, y = 1_000;
        public decimal M { get; set; } = 1.5m;
#if DEBUG
        public double Scale(double f, int @int = 0)
        {
            char c = '\n';
            string s = $"{x} and \"{y}\"", p = @"C:\temp ""q""
next", r = """
              raw "text"
              """;
            var q = items.Where(i => { return i > 0; });
            if (x > 0) { return f; }
            return (x + y) * f + 1.5e3;
        }
#endif
    }
    #endregion
    public record Pair(int A, int B);
    interface IShape { double Area(); }
}
