"""Helpers of bench/peers/highlight.sh, one command a call:

  normalize SOURCE COPY          valid UTF-8 with LF line ends
  median TIMES MEMS              median wall time (ms) and peak memory (MB) of the runs
  ratio A B                      A / B, "-" where either is missing
  minus A B                      A - B, "-" where either is missing
  agreement TEXT OURS PEER       per-character categories: taldrix-lexdump --json against
                                 pygmentize -f raw
  tree TREE TAGS KINDS           start lines of our structure tree (taldrix-lexdump --tree)
                                 against universal-ctags' JSON tags of the given kinds
"""
import ast
import json
import re
import statistics
import sys


def normalize(source, copy):
    # Every tool must read the same characters: pygments drops the CR of CR LF and guesses
    # another coding for bytes that are not UTF-8.
    data = open(source, 'rb').read().decode('utf-8', 'replace').replace('\r\n', '\n')
    open(copy, 'w', encoding='utf-8').write(data)


def median(times, mems):
    t = [int(x) for x in times.split()]
    m = [int(x) for x in mems.split()]
    print('%.1f %.1f' % (statistics.median(t) / 1000, statistics.median(m) / 1024))


def ratio(a, b):
    print('-' if '-' in (a, b) or float(b) == 0 else '%.2f' % (float(a) / float(b)))


def minus(a, b):
    print('-' if '-' in (a, b) else '%.1f' % (float(a) - float(b)))


# Our tokens by style where the style names the category: the line-start tokens of Python or
# the verbatim text of LaTeX have token types of their own, Pascal's predefined types are
# keywords of another type. Preprocessor lines are comments to pygments; decorators and
# annotations are names to it, so "other" here although their type is the preprocessor's.
OURS_BY_STYLE = {'Comment': 'comment', 'Preprocessor': 'comment', 'String': 'string',
                 'Verbatim': 'string', 'Number': 'number', 'Keyword': 'keyword',
                 'Command': 'keyword', 'Decorator': 'other'}
# Every other style by token type: 1 and 9 comment (pygments calls doctypes, CDATA and the
# PHP delimiters comments too), 4 and 8 string (regular expressions, attribute values), 5 to
# 7 number, 10 keyword (CSS properties, values and at-rules).
OURS_BY_TYPE = {1: 'comment', 9: 'comment', 4: 'string', 8: 'string', 5: 'number', 6: 'number',
                7: 'number', 10: 'keyword'}


def peer_category(ttype, value):
    # pygments calls a /** ... */ block a documentation string; it is a comment to everyone else
    if ttype.startswith('Token.Comment') or (ttype == 'Token.Literal.String.Doc' and value.startswith('/*')):
        return 'comment'
    if ttype.startswith('Token.Literal.String'):
        return 'string'
    if ttype.startswith('Token.Literal.Number'):
        return 'number'
    if ttype.startswith('Token.Keyword') or ttype == 'Token.Operator.Word':
        return 'keyword'
    return 'other'


def agreement(text_file, ours_file, peer_file):
    text = open(text_file, encoding='utf-8', errors='replace').read()
    n = len(text)
    # Our positions count UTF-16 code units; the text here is indexed by code points.
    unit_to_index = []
    for i, ch in enumerate(text):
        unit_to_index.extend([i] * (2 if ord(ch) > 0xFFFF else 1))
    unit_to_index.append(n)

    ours = ['other'] * n
    for token in json.load(open(ours_file, encoding='utf-8'))['tokens']:
        start = unit_to_index[min(token['start'], len(unit_to_index) - 1)]
        end = unit_to_index[min(token['start'] + token['length'], len(unit_to_index) - 1)]
        cat = OURS_BY_STYLE.get(token['style']) or OURS_BY_TYPE.get(token['type'], 'other')
        for i in range(start, end):
            ours[i] = cat

    peer = ['other'] * n
    at = 0
    for line in open(peer_file, encoding='utf-8', errors='replace'):
        ttype, _, value = line.rstrip('\n').partition('\t')
        value = ast.literal_eval(value)
        cat = peer_category(ttype, value)
        for i in range(at, min(at + len(value), n)):
            peer[i] = cat
        at += len(value)

    counted = [i for i in range(n) if not text[i].isspace()]
    same = sum(1 for i in counted if ours[i] == peer[i])
    cells = ['%.1f' % (100.0 * same / max(1, len(counted)))]
    for cat in ('comment', 'string', 'number', 'keyword'):
        theirs = [i for i in counted if peer[i] == cat]
        mine = [i for i in counted if ours[i] == cat]
        both = sum(1 for i in theirs if ours[i] == cat)
        cells.append('%s / %s' % ('%.0f' % (100.0 * both / len(theirs)) if theirs else '-',
                                  '%.0f' % (100.0 * both / len(mine)) if mine else '-'))
    print(' | '.join(cells))


def tree(tree_file, tags_file, kinds):
    kinds = set(kinds.split(','))
    ours = set()
    for line in open(tree_file, encoding='utf-8'):
        m = re.search(r'\((\d+)\)\s*$', line)
        if m:
            ours.add(int(m.group(1)))
    theirs = set()
    for line in open(tags_file, encoding='utf-8'):
        tag = json.loads(line)
        if tag.get('_type') == 'tag' and tag.get('kind') in kinds and 'line' in tag:
            theirs.add(tag['line'])
    both = len(ours & theirs)
    pct = lambda a, b: '%.0f' % (100.0 * a / b) if b else '-'
    print('%d | %d | %d | %s | %s' % (len(theirs), len(ours), both, pct(both, len(theirs)), pct(both, len(ours))))


COMMANDS = {'normalize': normalize, 'median': median, 'ratio': ratio, 'minus': minus, 'agreement': agreement,
            'tree': tree}

if __name__ == '__main__':
    COMMANDS[sys.argv[1]](*sys.argv[2:])
