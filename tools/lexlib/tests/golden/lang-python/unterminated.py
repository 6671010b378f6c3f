def first():
  # indented by two blanks: only the margin folds
  if True:
    pass
  return 1
x = "no closing quote
y = 'continued \
line'
class Open:
    def method(self):
        s = """never closed
    def hidden(self):
        pass
