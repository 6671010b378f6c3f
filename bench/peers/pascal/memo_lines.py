import sys
class Editor:
    def __init__(self, path):
        with open(path, encoding='utf-8') as f:
            self._lines = f.read().split('\n')
        if self._lines and self._lines[-1] == '':
            self._lines.pop()
    @property
    def lines(self):
        return self._lines
def main():
    editor = Editor(sys.argv[1])
    n = 0
    for i in range(len(editor.lines)):
        n = n + len(editor.lines[i])
    print(n)
main()
