#!/usr/bin/env python3
"""Highlight-to-HTML and analysis alone beside kate-syntax-highlighter, start-up excluded.

Called by export-kate.sh with the scratch folder, the tools and the inputs. Each round runs,
one after the other, our HTML export, our analysis (taldrix-lexdump --folds) and kate's HTML
output on every input and on an empty file of each type, so load swings hit both sides
alike. Times are medians of the rounds less the median on the empty file of the type;
peak memory is each process's own maximum resident set (wait4), median of the rounds.
"""
import os
import re
import statistics
import subprocess
import sys
import time


def run(cmd):
    """Wall time (s) and peak resident memory (MB) of one run, output discarded."""
    start = time.perf_counter()
    with open(os.devnull, 'wb') as null:
        p = subprocess.Popen(cmd, stdout=null, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        err = p.stderr.read().decode(errors='replace')
        p.stderr.close()
        p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit('failed: %s: %s' % (' '.join(cmd), err.strip()))
    return elapsed, usage.ru_maxrss / 1024


def html_text(path):
    """The text of an HTML export: tags dropped, references resolved, CR LF as LF."""
    body = open(path, encoding='utf-8').read()
    body = body[body.index('<body'):]
    body = re.sub(r'<[^>]*>', '', body)
    names = {'lt': '<', 'gt': '>', 'amp': '&'}

    def ref(m):
        return chr(int(m.group(1)[1:])) if m.group(1)[0] == '#' else names[m.group(1)]
    return re.sub(r'&(#\d+|lt|gt|amp);', ref, body).replace('\r\n', '\n')


def same_text(exported, source):
    """Exported text against the source, tabs being expanded to blanks: every line with
    its runs of blanks shortened to one, a final line change not counted."""
    def lines(text):
        return [re.sub(r'[ \t]+', ' ', line) for line in text.rstrip('\n').split('\n')]
    return lines(exported) == lines(open(source, encoding='utf-8').read())


def main():
    work, export, lexdump, library, runs = sys.argv[1:6]
    runs = int(runs)
    inputs = sys.argv[6:]
    exts = sorted({os.path.splitext(f)[1] for f in inputs})
    empties = {}
    for ext in exts:
        empties[ext] = os.path.join(work, 'empty' + ext)
        open(empties[ext], 'w').close()
    out = os.path.join(work, 'out.html')

    def commands(f):
        return {
            'html': [export, '--lexlib', library, f, '--html', out],
            'folds': [lexdump, library, f, '--folds'],
            'kate': ['kate-syntax-highlighter', '-f', 'html', '-o', out, f],
        }
    files = inputs + [empties[e] for e in exts]
    times = {(f, k): [] for f in files for k in ('html', 'folds', 'kate')}
    mems = {(f, k): [] for f in files for k in ('html', 'folds', 'kate')}
    for _ in range(runs):
        for f in files:
            for kind, cmd in commands(f).items():
                t, m = run(cmd)
                times[f, kind].append(t * 1000)
                mems[f, kind].append(m)

    def med(f, kind):
        return statistics.median(times[f, kind])

    def net(f, kind):
        return med(f, kind) - med(empties[os.path.splitext(f)[1]], kind)

    def ratio(a, b):
        return '%.2f' % (a / b) if b > 0 else '-'

    fidelity = {}
    for f in inputs:
        run(commands(f)['html'])
        fidelity[f] = 'yes' if same_text(html_text(out), f) else 'NO'

    print('Medians of %d interleaved rounds (ms), each less the median of the same tool on an'
          % runs)
    print('empty file of the type (start-up, loading lexers or definitions).')
    print()
    print('Highlight to HTML: taldrix-export FILE --html OUT beside kate-syntax-highlighter -f html:')
    print()
    print('| input | size | ours | kate | ours / kate | text equal to the input |')
    print('|---|---|---|---|---|---|')
    for f in inputs:
        o, k = net(f, 'html'), net(f, 'kate')
        print('| %s | %d KB | %.1f | %.1f | %s | %s |' % (
            os.path.basename(f), os.path.getsize(f) // 1024, o, k, ratio(o, k), fidelity[f]))
    print()
    print('Analysis alone: taldrix-lexdump --folds beside kate-syntax-highlighter -f html; peak')
    print('memory (MB) of the whole process, median:')
    print()
    print('| input | ours | kate | ours / kate | ours MB | kate MB | MB ours / kate |')
    print('|---|---|---|---|---|---|---|')
    for f in inputs:
        o, k = net(f, 'folds'), net(f, 'kate')
        om, km = statistics.median(mems[f, 'folds']), statistics.median(mems[f, 'kate'])
        print('| %s | %.1f | %.1f | %s | %.1f | %.1f | %s |' % (
            os.path.basename(f), o, k, ratio(o, k), om, km, ratio(om, km)))
    print()
    print('Empty files (ms): ' + ', '.join(
        '%s ours HTML %.1f, --folds %.1f, kate %.1f' % (e, med(empties[e], 'html'), med(empties[e], 'folds'),
                                                        med(empties[e], 'kate')) for e in exts))


if __name__ == '__main__':
    main()
