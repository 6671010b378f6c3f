#!/usr/bin/env python3
"""Compares whole calculator commands with python3, where the two agree on precedence.

Usage: calc_peer_commands.py <calc_peer_tool>

Random expressions are built as trees and written twice: as calculator input and as the
python expression of the same tree. Only forms whose reading is the same in both languages
are generated: +, -, *, / and ^ group as in python as long as ^ never chains and its exponent
is a small whole number; a minus sign stands only at the start of an expression or after
"(", "*" or "/", and only before a number or a parenthesis (the calculator's sign binds more
tightly than ^ and fails before a name); comparisons appear only in parentheses. Variables
(name ::= expression), one-parameter formulas (f(x) := expression), history references (#n),
comments and the "begin" and ";" decorations of the command line are generated too, and the
script keeps their python values alongside, so the calculator's state is checked across
commands. Values stay away from the calculator's near-zero division and power rules.
"""

import cmath
import random
import subprocess
import sys

REL = 1e-9
ABS = 1e-11
BIG = 1e12

rng = random.Random(17)


class Skip(Exception):
    """The tree leaves the range where both sides are expected to agree."""


def clamp(z):
    # The calculator stores parts within 1e-12 of zero as exactly zero and has no -0.
    re = 0.0 if abs(z.real) <= 1e-12 else z.real
    im = 0.0 if abs(z.imag) <= 1e-12 else z.imag
    return complex(re, im)


def number_text():
    kind = rng.random()
    if kind < 0.35:
        v = rng.randint(1, 12)
        return str(v), complex(v)
    if kind < 0.7:
        text = f"{rng.uniform(0.05, 9.95):.2f}"
        return text, complex(float(text))
    if kind < 0.85:
        text = f"{rng.uniform(0.1, 5):.3f}i"
        return text, complex(0, float(text[:-1]))
    # Small numbers in fixed notation: these once failed on their way through a variable.
    text = f"0.0000{rng.randint(1, 99):02d}"
    return text, complex(float(text))


class Gen:
    def __init__(self):
        self.variables = {}  # name -> value
        self.formulas = {}   # name -> evaluate({"x": value})
        self.history = []
        self.callable = []   # formulas the tree being built may call

    # Each node: (calc text, evaluate(env) -> complex, kind) where kind tells what may follow.
    def atom(self, depth, param):
        choices = ["num", "num", "paren", "func"]
        if self.variables:
            choices += ["var", "var"]
        if param:
            choices += ["param", "param"]
        if self.callable and depth > 0:
            choices.append("call")
        if self.history:
            choices.append("hist")
        if depth > 0:
            choices.append("cmp")
        c = rng.choice(choices) if depth > 0 else rng.choice([x for x in choices if x in ("num", "var", "param", "hist")])
        if c == "num":
            text, v = number_text()
            return text, (lambda env, v=v: v)
        if c == "var":
            # Looked up when evaluated: a formula sees the variable's value at the time of use.
            name = rng.choice(sorted(self.variables))
            return name, (lambda env, name=name: self.variables[name])
        if c == "param":
            return "x", (lambda env: env["x"])
        if c == "hist":
            n = rng.randint(1, len(self.history))
            v = self.history[n - 1]
            return f"#{n}", (lambda env, v=v: v)
        if c == "paren":
            text, f = self.expr(depth - 1, param)
            return f"({text})", f
        if c == "cmp":
            (a, va), (b, vb) = number_text(), number_text()
            if va.imag or vb.imag:
                return a, (lambda env, v=va: v)
            op, fn = rng.choice([(">", lambda p, q: p > q), ("<", lambda p, q: p < q),
                                 (">=", lambda p, q: p >= q), ("<>", lambda p, q: p != q)])
            return f"({a} {op} {b})", (lambda env, r=complex(1 if fn(va.real, vb.real) else 0): r)
        if c == "call":
            name = rng.choice(self.callable)
            text, f = self.expr(depth - 1, param)
            return f"{name}({text})", (lambda env, name=name, f=f: self.formulas[name]({"x": f(env)}))
        name, fn = rng.choice([("sin", cmath.sin), ("cos", cmath.cos), ("sqr", lambda z: z * z),
                               ("abs", lambda z: complex(abs(z))), ("conjugate", lambda z: z.conjugate()),
                               ("cosh", cmath.cosh)])
        text, f = self.expr(depth - 1, param)
        return f"{name}({text})", (lambda env, fn=fn, f=f: check(fn(f(env))))

    def power(self, depth, param):
        text, f = self.atom(depth, param)
        if depth > 0 and rng.random() < 0.2:
            n = rng.randint(0, 3)

            def pw(env, f=f, n=n):
                base = f(env)
                if abs(base) < 1e-3:
                    raise Skip
                return check(base ** n)
            return f"{text}^{n}", pw
        return text, f

    def signed(self, depth, param):
        """A factor that may carry a minus: only a number or a parenthesis."""
        if rng.random() < 0.3:
            if rng.random() < 0.5:
                text, v = number_text()
                return f"-{text}", (lambda env, v=v: -v)
            text, f = self.expr(max(depth - 1, 0), param)
            return f"-({text})", (lambda env, f=f: check(-f(env)))
        return self.power(depth, param)

    def term(self, depth, param, first):
        text, f = self.signed(depth, param) if first else self.power(depth, param)
        for _ in range(rng.randint(0, 2) if depth > 0 else 0):
            op = rng.choice("*/")
            t2, f2 = self.signed(depth - 1, param)
            if op == "*":
                text, f = f"{text}*{t2}", (lambda env, a=f, b=f2: check(a(env) * b(env)))
            else:
                def div(env, a=f, b=f2):
                    d = b(env)
                    if abs(d) ** 2 < 1e-6:
                        raise Skip
                    return check(a(env) / d)
                text, f = f"{text}/{t2}", div
        return text, f

    def expr(self, depth, param):
        text, f = self.term(depth, param, True)
        for _ in range(rng.randint(0, 2) if depth > 0 else 0):
            op = rng.choice("+-")
            t2, f2 = self.term(depth - 1, param, False)
            blank = rng.choice(("", " "))
            if op == "+":
                text, f = f"{text}{blank}+{blank}{t2}", (lambda env, a=f, b=f2: check(a(env) + b(env)))
            else:
                text, f = f"{text}{blank}-{blank}{t2}", (lambda env, a=f, b=f2: check(a(env) - b(env)))
        return text, f


def check(z):
    z = clamp(z)
    if not (abs(z) < BIG):
        raise Skip
    return z


def decorate(command):
    r = rng.random()
    if r < 0.1:
        return "begin " + command
    if r < 0.2:
        return command + ";"
    return command


def build_cases(count=600):
    g = Gen()
    cases = []  # (command, expected complex or None for an empty result)
    attempts = 0
    while len(cases) < count and attempts < count * 50:
        attempts += 1
        r = rng.random()
        try:
            if r < 0.1:
                name = f"v{rng.randint(1, 6)}"
                g.callable = sorted(g.formulas)
                text, f = g.expr(2, False)
                value = f({})
                cases.append((decorate(f"{name}::={text}"), None))
                g.variables[name] = value
            elif r < 0.17:
                # fnK calls only fnJ with J < K, so redefinitions never make a cycle.
                k = rng.randint(1, 4)
                name = f"fn{k}"
                g.callable = [n for n in sorted(g.formulas) if int(n[2:]) < k]
                text, f = g.expr(2, True)
                # The body must evaluate for the arguments it will be given; checked at use.
                cases.append((decorate(f"{name}(x) := {text}"), None))
                g.formulas[name] = f
            elif r < 0.2:
                cases.append(("// " + g.expr(1, False)[0], None))
            else:
                g.callable = sorted(g.formulas)
                text, f = g.expr(3, False)
                value = f({})
                cases.append((decorate(text), value))
                g.history.append(value)
        except (Skip, OverflowError, ValueError):
            continue
    return cases


def parse(answer):
    if answer == "ok e:":
        return None
    if answer.startswith("ok c:"):
        re_, im_ = answer[5:].split(",")
        return complex(float(re_), float(im_))
    return answer


def main():
    tool = sys.argv[1]
    cases = build_cases()
    stdin = "".join(c + "\n" for c, _ in cases)
    out = subprocess.run([tool, "--commands"], input=stdin, capture_output=True, text=True, check=True).stdout
    answers = out.splitlines()
    if len(answers) != len(cases):
        print(f"tool answered {len(answers)} lines for {len(cases)} commands")
        return 1
    failures = 0
    for (command, expected), answer in zip(cases, answers):
        got = parse(answer)
        if expected is None:
            ok = got is None
        else:
            ok = isinstance(got, complex) and abs(got - expected) <= REL * max(abs(got), abs(expected), 1) + ABS
        if not ok:
            failures += 1
            print(f"MISMATCH {command}\n  calculator: {answer}\n  python:     {expected!r}")
    print(f"calc command peer: {len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
