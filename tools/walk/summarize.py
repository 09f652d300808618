# Summarises tune_walk output lines (files given as arguments) as the frontier tables of
# tools/walk/frontier.md: per script, how many candidates met its goal and the best figures
# any reached; then the five best candidates script by script.
import sys, re
files = sys.argv[1:]
lines = []
for f in files:
    lines += [l for l in open(f).read().splitlines() if l.startswith('met ') or l.startswith('score ')]
def parse(l):
    head, tuning, figs = l.split(' | ', 2)
    w = head.split()
    met = int(w[w.index('met')+1].split('/')[0])
    score = int(w[1]) if w[0] == 'score' else None
    rows = []
    for f in figs.split('; '):
        name, rest = f.split(': ', 1)
        m = re.match(r'(-?[\d.]+) m fwd, ([\d.]+) m drift, (\d+) term', rest)
        rows.append((name, float(m.group(1)), float(m.group(2)), int(m.group(3)), '(missed)' not in rest))
    return (score if score is not None else met), met, tuning.replace('tuning ', ''), rows
parsed = [parse(l) for l in lines]
parsed.sort(key=lambda p: -p[0])
names = [r[0] for r in parsed[0][3]]
print(f"{len(parsed)} candidates measured.\n")
print("| script | candidates meeting it | best forward (m) | least drift (m) | fewest terminations |")
print("|---|---|---|---|---|")
for i, n in enumerate(names):
    rows = [p[3][i] for p in parsed if i < len(p[3]) and p[3][i][0] == n]
    print(f"| {n} | {sum(r[4] for r in rows)}/{len(rows)} | {max(r[1] for r in rows):.2f} | {min(r[2] for r in rows):.2f} | {min(r[3] for r in rows)} |")
print()
for k, (score, met, tuning, rows) in enumerate(parsed[:5]):
    print(f"### Candidate {k+1}: score {score}, {met}/{len(rows)} goals met\n\n`{tuning.strip()}`\n")
    print("| script | forward (m) | largest drift (m) | terminations | goal |")
    print("|---|---|---|---|---|")
    for r in rows:
        print(f"| {r[0]} | {r[1]:.2f} | {r[2]:.2f} | {r[3]} | {'met' if r[4] else 'missed'} |")
    print()
