def main():
    src = 'the quick brown fox jumps over the lazy dog'
    s = ''
    n = 0
    for i in range(1, 100001):
        k = i % 40
        s = s + src[k:k + 3]
        if s[max(len(s) - 21, 0):].find('fox') + 1 > 0:
            n = n + 1
    print(len(s), n)
main()
