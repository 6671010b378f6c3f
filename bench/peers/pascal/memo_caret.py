import sys
class Editor:
    def __init__(self, path):
        with open(path, encoding='utf-8') as f:
            self._text = f.read()
        self._caret = 0
    @property
    def caret_str_pos(self):
        return self._caret
    @caret_str_pos.setter
    def caret_str_pos(self, value):
        self._caret = max(0, min(value, len(self._text)))
def main():
    editor = Editor(sys.argv[1])
    for i in range(1, 100001):
        editor.caret_str_pos = i % 1000
    print(editor.caret_str_pos)
main()
