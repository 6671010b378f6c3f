char *s = "no closing quote
char c = 'x
int f(int a, int (*cb)(int)) {
    if (a) {
        return cb(a);
/* unterminated comment
int never(void) { return 0; }
