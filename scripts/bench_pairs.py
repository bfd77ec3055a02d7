#!/usr/bin/env python3
# Two builds' switches and clicks on Play in interleaved pairs: bench_startup_cost (switch, click) from the bin folder
# BEFORE and from AFTER, run alternately (the first of each pair taking turns), PAIRS times (default 5), one round
# each; then per location the medians of each build: the longest update of a switch, the heaviest update by the
# main thread's CPU time (cpu), the longest gap without a frame, the switch, and both against reading and decoding
# the place's own files in the same process.
# Run under a display:  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/bench_pairs.py BEFORE AFTER [PAIRS]
# Each run's whole output is kept in the folder QM_PAIRS_OUT names (default: not kept).
import os, re, subprocess, sys, statistics, collections
if len(sys.argv) < 3:
    sys.exit('usage: bench_pairs.py BEFORE AFTER [PAIRS]')
before, after = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
env = dict(os.environ, QM_STARTUP_ROUNDS='1')
rx = re.compile(r'^switch \d+ to (\S+) .*?: ([\d.]+) ms, reading its files ([\d.]+) ms, reading and decoding them ([\d.]+) ms, '
                r'first frame after ([\d.]+) ms, longest gap ([\d.]+) ms \(updates ([\d.]+) ms, draw ([\d.]+) ms\), longest update ([\d.]+) ms'
                r'(?:, heaviest update ([\d.]+) ms of the thread.s CPU)?')
rc = re.compile(r'^click round \d+ to (\S+): menu frame ([\d.]+) ms, first frame after ([\d.]+) ms, longest gap ([\d.]+) ms, built and drawn after ([\d.]+) ms')
data = {'before': collections.defaultdict(list), 'after': collections.defaultdict(list)}
clicks = {'before': collections.defaultdict(list), 'after': collections.defaultdict(list)}
for i in range(pairs):
    for tag, folder in (('before', before), ('after', after)) if i % 2 == 0 else (('after', after), ('before', before)):
        out = subprocess.run(['./bench_startup_cost', 'switch', 'click'], cwd=folder, env=env, capture_output=True, text=True).stdout
        if os.environ.get('QM_PAIRS_OUT'):
            with open(os.path.join(os.environ['QM_PAIRS_OUT'], f'pair{i + 1}-{tag}.out'), 'w') as f:
                f.write(out)
        for line in out.splitlines():
            m = rx.match(line)
            if m:
                loc = m.group(1); s, r, d, ff, gap, gu, gd, upd = map(float, m.groups()[1:9])
                cpu = float(m.group(10)) if m.group(10) else float('nan')
                data[tag][loc].append(dict(switch=s, decode=d, gap=gap, update=upd, cpu=cpu, sw_dec=s / d,
                                           upd_dec=upd / d))
            m = rc.match(line)
            if m:
                loc = m.group(1); rest, first, gap, built = map(float, m.groups()[1:])
                clicks[tag][loc].append(dict(first=first, gap=gap, built=built, gap_rest=gap / rest))
        print(f'pair {i+1} {tag} done', flush=True)
med = lambda xs: statistics.median(xs) if xs else float('nan')
def table(d, keys):
    print(f"{'location':12s} " + ' '.join(f'{k+" b":>10s} {k+" a":>10s}' for k in keys))
    allb = collections.defaultdict(list); alla = collections.defaultdict(list)
    for loc in d['before']:
        row = f'{loc:12s} '
        for k in keys:
            b = [x[k] for x in d['before'][loc]]; a = [x[k] for x in d['after'].get(loc, [])]
            allb[k] += b; alla[k] += a
            row += f'{med(b):10.2f} {med(a):10.2f} '
        print(row)
    print(f"{'all':12s} " + ' '.join(f'{med(allb[k]):10.2f} {med(alla[k]):10.2f}' for k in keys))
print('\n== switches (ms; ratios against reading+decoding the place\'s own files in the same process), medians')
table(data, ['update', 'cpu', 'gap', 'switch', 'upd_dec', 'sw_dec'])
print('\n== a real click on Play, medians')
table(clicks, ['first', 'gap', 'built', 'gap_rest'])
