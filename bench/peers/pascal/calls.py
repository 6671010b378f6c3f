def add(a, b):
    return a + b
def main():
    x = 0
    for i in range(1, 1000001):
        x = add(x, i % 3)
    print(x)
main()
