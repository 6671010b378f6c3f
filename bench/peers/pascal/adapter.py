class StringList:
    def __init__(self):
        self.items = []
    def add(self, s):
        self.items.append(s)
        return len(self.items) - 1
    def count(self):
        return len(self.items)
class Font:
    def __init__(self):
        self._size = 8
    @property
    def size(self):
        return self._size
def main():
    l = StringList()
    l.add('a')
    f = Font()
    x = 0
    for i in range(1, 100001):
        x = x + l.count() + f.size
    print(x)
main()
