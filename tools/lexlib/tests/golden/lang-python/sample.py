"""Module doc."""
import os, sys  # comment

X = 0x1F + 0o17 + 0b1_0 + 1_000 + 1.5e-3 + .5j + 3j


@decorator(arg=1)
class Point(Base):
    """Doc."""
    x: int = 0

    @property
    def norm(self) -> float:
        s = rb'\d' + f"{self.x!r}\n" + u'it\'s'
        if s:
            return abs(s)
        return 0.0

    async def fetch(self):
        await self.go()
        def inner():
            pass
        return inner


async def main():
    for i in range(3):
        print(i @ m)
    else:
        pass
    t = '''unterminated
