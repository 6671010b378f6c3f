#!/usr/bin/env python3
"""Compares the calculator's operations with python3 (cmath, math, numpy), one by one.

Usage: calc_peer.py <calc_peer_tool>

Operands are generated here with a fixed seed, sent to the tool one operation per line, and
each result is compared with python's within 1e-9 relative. Whole commands are compared by
calc_peer_commands.py, in the forms where the two languages agree on precedence. Inputs stay
off the branch cuts, where the calculator's formulas choose their own side, and away from
the calculator's near-zero division rule; the unit tests pin those places instead.
"""

import cmath
import math
import random
import subprocess
import sys

import numpy as np

REL = 1e-9
# The calculator stores parts within 1e-12 of zero as exactly zero.
ABS = 1e-11

rng = random.Random(16)
cases = []  # (line, kind, expected, scale)


def enc_c(z):
    z = complex(z)
    return f"c:{z.real!r},{z.imag!r}"


def enc_r(x):
    return f"r:{float(x)!r}"


def enc_m(a):
    a = np.asarray(a, dtype=complex)
    cells = ";".join(f"{v.real!r},{v.imag!r}" for v in a.flatten())
    return f"m:{a.shape[0]},{a.shape[1]}:{cells}"


def case(name, args, kind, expected, scale=0.0):
    cases.append(("|".join([name] + args), kind, expected, scale))


def rnd(lo, hi):
    return rng.uniform(lo, hi)


def off_axis(lo=0.1, hi=1.5):
    """A complex number away from both axes (and so from every branch cut here)."""
    x = rnd(lo, hi) * rng.choice((-1, 1))
    y = rnd(lo, hi) * rng.choice((-1, 1))
    return complex(x, y)


def nz(z):
    """Drops negative zeros: the calculator has none."""
    return complex(z.real + 0.0, z.imag + 0.0)


# --- arithmetic on complex numbers and on reals ----------------------------------------
for _ in range(30):
    a, b = complex(rnd(-50, 50), rnd(-50, 50)), complex(rnd(-50, 50), rnd(-50, 50))
    case("+", [enc_c(a), enc_c(b)], "c", a + b)
    case("-", [enc_c(a), enc_c(b)], "c", a - b)
    case("*", [enc_c(a), enc_c(b)], "c", a * b)
    case("/", [enc_c(a), enc_c(b)], "c", a / b)
    x, y = rnd(-1e3, 1e3), rnd(-1e3, 1e3)
    case("+", [enc_r(x), enc_r(y)], "r", x + y)
    case("-", [enc_r(x), enc_c(b)], "c", x - b)
    case("*", [enc_r(x), enc_r(y)], "r", x * y)
    case("/", [enc_r(x), enc_r(y)], "r", x / y)
    case("zmienznak", [enc_c(a)], "c", -a)
for _ in range(30):
    a = off_axis(0.2, 3)
    b = complex(rnd(-3, 3), rnd(-3, 3))
    case("^", [enc_c(a), enc_c(b)], "c", a ** b)
    x, y = rnd(0.1, 10), rnd(-5, 5)
    case("power", [enc_r(x), enc_r(y)], "r", math.pow(x, y))
    n = rng.randint(-6, 6)
    case("^", [enc_c(-x), enc_c(n)], "c", complex(-x) ** n)
case("/", [enc_c(1), enc_c(0)], "err", 5)
case("^", [enc_c(0), enc_c(0)], "c", 1)

# --- factorial, combinations, variations -----------------------------------------------
for n in list(range(0, 30)) + list(range(30, 171, 7)) + [170]:
    case("!", [enc_c(n)], "c", float(math.factorial(n)))
case("!", [enc_c(171)], "c", math.inf)
for _ in range(40):
    n = rng.randint(0, 90)
    k = rng.randint(0, n)
    case("combination", [enc_c(k), enc_c(n)], "c", float(math.comb(n, k)))
    case("variation", [enc_c(k), enc_c(n)], "c", float(math.perm(n, k)))

# --- comparisons and logic -------------------------------------------------------------
for _ in range(20):
    x = rng.choice((rnd(-5, 5), 1.25))
    y = rng.choice((rnd(-5, 5), 1.25))
    for name, op in ((">", x > y), ("<", x < y), (">=", x >= y), ("<=", x <= y),
                     ("=", x == y), ("<>", x != y)):
        case(name, [enc_c(x), enc_c(y)], "c", 1 if op else 0)
    p, q = rng.choice((0, 2)), rng.choice((0, 3))
    case("and", [enc_c(p), enc_c(q)], "c", 1 if (p and q) else 0)
    case("or", [enc_c(p), enc_c(q)], "c", 1 if (p or q) else 0)
    case("=>", [enc_c(p), enc_c(q)], "c", 1 if (not p or q) else 0)
    case("not", [enc_c(p)], "c", 0 if p else 1)

# --- functions of one complex number ---------------------------------------------------
complex_functions = {
    "sin": cmath.sin, "cos": cmath.cos, "tan": cmath.tan, "tg": cmath.tan,
    "cotan": lambda z: 1 / cmath.tan(z), "cot": lambda z: 1 / cmath.tan(z),
    "ctg": lambda z: 1 / cmath.tan(z),
    "secant": lambda z: 1 / cmath.cos(z), "sec": lambda z: 1 / cmath.cos(z),
    "cosecant": lambda z: 1 / cmath.sin(z), "csc": lambda z: 1 / cmath.sin(z),
    "arcsin": cmath.asin, "arccos": cmath.acos,
    "arcsec": lambda z: cmath.acos(1 / z), "arccsc": lambda z: cmath.asin(1 / z),
    "cosh": cmath.cosh, "tanh": cmath.tanh, "tgh": cmath.tanh,
    "cotanh": lambda z: 1 / cmath.tanh(z), "coth": lambda z: 1 / cmath.tanh(z),
    "ctgh": lambda z: 1 / cmath.tanh(z),
    "secanth": lambda z: 1 / cmath.cosh(z), "sech": lambda z: 1 / cmath.cosh(z),
    "cosecanth": lambda z: 1 / cmath.sinh(z), "csch": lambda z: 1 / cmath.sinh(z),
    "arccosh": cmath.acosh, "arcsinh": cmath.asinh, "arctanh": cmath.atanh,
    "arccoth": lambda z: cmath.atanh(1 / z), "arcsech": lambda z: cmath.acosh(1 / z),
    "arccsch": lambda z: cmath.asinh(1 / z),
    "abs": abs, "sign": lambda z: z / abs(z), "conjugate": lambda z: z.conjugate(),
    "inverse": lambda z: 1 / z, "sqr": lambda z: z * z, "sqrt": cmath.sqrt,
    "log2": lambda z: cmath.log(z) / math.log(2), "log10": cmath.log10,
    "loge": cmath.log, "ln": cmath.log,
}
for name, f in complex_functions.items():
    for _ in range(6):
        z = off_axis()
        case(name, [enc_c(z)], "c", nz(f(z)))
# On the real axis, where no cut lies for these.
real_axis = {
    "sin": math.sin, "cos": math.cos, "tan": math.tan, "cosh": math.cosh,
    "tanh": math.tanh, "sqrt": math.sqrt, "log10": math.log10, "ln": math.log,
    "arcsin": math.asin, "arccos": math.acos, "arcsinh": math.asinh, "arctanh": math.atanh,
}
for name, f in real_axis.items():
    for _ in range(4):
        x = rnd(0.05, 0.95) * rng.choice((1, -1)) if name in ("arcsin", "arccos", "arctanh") \
            else rnd(0.05, 3) if name in ("sqrt", "log10", "ln") else rnd(-3, 3)
        case(name, [enc_c(x)], "c", f(x))
# Functions of the real part, and the ones with real results.
for _ in range(8):
    z = off_axis(0.1, 4)
    case("arctan", [enc_c(z)], "c", math.atan(z.real))
    case("arctg", [enc_c(z)], "c", math.atan(z.real))
    acot = math.atan(1 / z.real) + (math.pi if z.real < 0 else 0)
    case("arccotan", [enc_c(z)], "c", acot)
    case("arcctg", [enc_c(z)], "c", acot)
    case("sinh", [enc_c(z)], "r", math.sinh(z.real))
    case("abssqr", [enc_c(z)], "r", abs(z) ** 2)
    case("angle", [enc_c(z)], "r", cmath.phase(z))
    x = rnd(-720, 720)
    case("radtodeg", [enc_c(x)], "r", math.degrees(x))
    case("degtorad", [enc_r(x)], "r", math.radians(x))
    case("gradtodeg", [enc_c(x)], "r", x * 0.9)
    case("degtograd", [enc_c(x)], "r", x / 0.9)
    case("radtograd", [enc_c(x)], "r", x * 200 / math.pi)
    case("gradtorad", [enc_c(x)], "r", x * math.pi / 200)
    base = rng.choice((rnd(0.1, 0.9), rnd(1.1, 20), -rnd(0.5, 5)))
    case("log", [enc_c(z), enc_c(base)], "c", cmath.log(z) / cmath.log(complex(base, 0)))
case("pi", [], "c", math.pi)
case("e", [], "c", math.e)
case("sin", ['t:"a"'], "err", 20)

# --- matrices ----------------------------------------------------------------------------
def int_matrix(rows, cols, lo=-9, hi=9, complex_entries=False):
    a = np.array([[rng.randint(lo, hi) for _ in range(cols)] for _ in range(rows)], dtype=complex)
    if complex_entries:
        a += 1j * np.array([[rng.randint(lo, hi) for _ in range(cols)] for _ in range(rows)])
    return a


def float_matrix(n):
    return np.array([[complex(rnd(-5, 5), rnd(-5, 5)) for _ in range(n)] for _ in range(n)])


for n in range(1, 9):
    for variant in range(6):
        a = int_matrix(n, n, complex_entries=variant % 2 == 1) if variant < 4 else float_matrix(n)
        d = np.linalg.det(a)
        case("det", [enc_m(a)], "c", d, abs(d))
        if abs(d) > 0.5:
            inv = np.linalg.inv(a)
            case("^", [enc_m(a), enc_c(-1)], "m", inv, np.abs(inv).max())
        case("trans", [enc_m(a)], "m", a.T)
        if variant < 4:
            case("norm", [enc_m(a.real)], "r", np.linalg.norm(a.real, 1))
for n in range(1, 6):
    for p in range(0, 9):
        a = int_matrix(n, n, -3, 3)
        ref = np.linalg.matrix_power(a, p)
        case("^", [enc_m(a), enc_c(p)], "m", ref, max(np.abs(ref).max(), 1))
    a = int_matrix(n, n, -3, 3) + 8 * np.eye(n)
    ref = np.linalg.matrix_power(np.linalg.inv(a), 3)
    case("^", [enc_m(a), enc_c(-3)], "m", ref, np.abs(ref).max())
for _ in range(12):
    r, k, c = rng.randint(1, 5), rng.randint(1, 5), rng.randint(1, 5)
    a, b, b2 = int_matrix(r, k, complex_entries=True), int_matrix(k, c), int_matrix(r, k)
    case("*", [enc_m(a), enc_m(b)], "m", a @ b, np.abs(a @ b).max())
    case("+", [enc_m(a), enc_m(b2)], "m", a + b2, np.abs(a + b2).max())
    case("-", [enc_m(a), enc_m(b2)], "m", a - b2, np.abs(a - b2).max())
    s = complex(rnd(-3, 3), rnd(-3, 3))
    case("*", [enc_c(s), enc_m(a)], "m", s * a, np.abs(s * a).max())
    case("+", [enc_m(a), enc_c(s)], "m", a + s, np.abs(a + s).max())
    if r != k:
        case("*", [enc_m(a), enc_m(a)], "err", 7)
for n in range(1, 5):
    case("m1", [enc_c(n)], "m", np.eye(n))
    case("m0", [enc_c(n), enc_c(n + 1)], "m", np.zeros((n, n + 1)))
case("det", [enc_m(int_matrix(2, 3))], "err", 20)
case("^", [enc_m([[1, 2], [2, 4]]), enc_c(-1)], "err", 20)


# --- run and compare ---------------------------------------------------------------------
def close(ours, ref, scale):
    if cmath.isnan(ref) or cmath.isnan(ours):
        return cmath.isnan(ref) and cmath.isnan(ours)
    if cmath.isinf(ref) or cmath.isinf(ours):
        return ours == ref
    return abs(ours - ref) <= REL * max(abs(ours), abs(ref), scale) + ABS


def parse_number(s):
    return float(s)


def parse(text):
    if text.startswith("err "):
        return "err", int(text[4:])
    if not text.startswith("ok "):
        return "bad", text
    body = text[3:]
    kind, rest = body[0], body[2:]
    if kind == "c":
        re_, im_ = rest.split(",")
        return "c", complex(parse_number(re_), parse_number(im_))
    if kind == "r":
        return "r", parse_number(rest)
    if kind == "m":
        shape, cells = rest.split(":")
        rows, cols = (int(v) for v in shape.split(","))
        values = [complex(*(parse_number(p) for p in cell.split(","))) for cell in cells.split(";")]
        return "m", np.array(values).reshape(rows, cols)
    return kind, rest


def main():
    tool = sys.argv[1]
    stdin = "".join(line + "\n" for line, *_ in cases)
    out = subprocess.run([tool], input=stdin, capture_output=True, text=True, check=True).stdout
    results = out.splitlines()
    if len(results) != len(cases):
        print(f"tool answered {len(results)} lines for {len(cases)} operations")
        return 1
    failures = 0
    for (line, kind, expected, scale), answer in zip(cases, results):
        got_kind, got = parse(answer)
        ok = got_kind == kind
        if ok and kind == "err":
            ok = got == expected
        elif ok and kind in ("c", "r"):
            ok = close(complex(got), complex(expected), scale)
        elif ok and kind == "m":
            ref = np.asarray(expected, dtype=complex)
            ok = got.shape == ref.shape and all(
                close(o, r, scale) for o, r in zip(got.flatten(), ref.flatten()))
        if not ok:
            failures += 1
            print(f"MISMATCH {line}\n  calculator: {answer}\n  python:     {kind} {expected!r}")
    print(f"calc peer: {len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
