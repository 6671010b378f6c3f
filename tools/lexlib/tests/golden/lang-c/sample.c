/* Sample: every rule of the C lexer */
#include <stdio.h>
#include "local.h"
#define SQUARE(x) ((x) * (x))
#  ifdef FOO
int a = 0x1Fu, b = 017, c = 1'000, d = 0b101, e = 0x1.8p3;
#  endif
// region Types
struct point {
    int x, y;
};
typedef enum { RED, GREEN } color;
union { int i; float f; } u;
// endregion
static double scale(const struct point *p, double f)
{
    // line comment \
       continued
    char c = '\n', *s = "a\"b\\" L"wide" u8"utf";
    if (p->x > f && abs(p->y) < 1.5e3f) {
        return .5 + 1.f + 1e-3L;
    }
    return (p->x + p->y) * f;
}
int main(void) { int v[2] = {1, 2}; return v[0] >= 0 ? 0 : 1; }
