#!/usr/bin/python3
# Reference values of tests/e2e/regression_search_test.cpp, computed with numpy (least squares)
# and scipy.stats (F distribution) straight from the example data set, independently of the
# program. Run from the project root:
#   /usr/bin/python3 tests/e2e/regression_search_reference.py
# The search: all 400 proteins of examples/HIVPR, grouped by their lopinavir class (S 1, I 2,
# R 3); fragment 1 = columns 82-86, fragment 2 = columns 46-50; windows of 3 to 5 columns;
# factors "Average for a fragment" of scale 1 (Kyte-Doolittle) over fragment 1 and of scale 2
# (Hopp-Woods) over fragment 2; one or two factors per hypothesis; the 25 best kept.
# It prints every hypothesis in the order the search meets them and the ranked list.
import numpy as np
from scipy import stats

ALPHA = "ACDEFGHIKLMNPQRSTVWY"


def read_scales(path):
    lines = [l.rstrip("\n") for l in open(path)]
    scales, i = [], 0
    while i + 3 < len(lines):
        if not lines[i] or lines[i][0] == " ":
            i += 1
            continue
        vals = [float(t) for t in (lines[i + 2] + " " + lines[i + 3]).split()[:20]]
        scales.append((lines[i], vals))
        i += 4
    return scales


ali = [l.rstrip("\n") for l in open("examples/HIVPR.ALI")][1:401]
act = np.array([float(l) for l in open("examples/HIVPR.ACT")][:400])
seq = [l.rstrip("\n") for l in open("examples/HIVPR.SEQ") if l.startswith("DE")][:400]
groups = [{"S": 1, "I": 2, "R": 3}[s.split()[2]] for s in seq]
scales = read_scales("examples/SCALES.PPT")

frag = [(82, 86), (46, 50)]
factors = [(0, 0), (1, 1)]  # (fragment, scale)


def windows(c1, c2, lo=3, hi=5):
    L = c2 - c1 + 1
    for w in range(min(lo, L), min(hi, L) + 1):
        for off in range(0, L - w + 1):
            yield (c1 + off, c1 + off + w - 1)


def value(f, win):
    scale = scales[factors[f][1]][1]
    a, b = win
    return np.array([np.mean([scale[ALPHA.index(r)] for r in row[a - 1:b]]) for row in ali])


def fit(cols):
    n, k = len(act), len(cols)
    X = np.column_stack([np.ones(n)] + cols)
    Z = np.column_stack(cols)
    if np.any(Z.std(axis=0) == 0):
        return None
    B, *_ = np.linalg.lstsq(X, act, rcond=None)
    sse = float(((act - X @ B) ** 2).sum())
    sst = float(((act - act.mean()) ** 2).sum())
    df = n - k - 1
    if sse <= 0 or sse >= sst:
        return None
    F = (sst / sse - 1) * df / k
    return F, stats.f.cdf(F, k, df), stats.f.sf(F, k, df)


hyps = []  # (F, sig, tail, windows, factors) in the order met
for combo in ([0], [0, 1], [1]):
    frs = sorted(set(factors[f][0] for f in combo))
    wins = [list(windows(*frag[fr])) for fr in frs]
    grid = [[w] for w in wins[0]] if len(frs) == 1 else [[a, b] for a in wins[0] for b in wins[1]]
    for g in grid:
        wf = {fr: g[i] for i, fr in enumerate(frs)}
        r = fit([value(f, wf[factors[f][0]]) for f in combo])
        if r:
            hyps.append((r[0], r[1], r[2], [wf[factors[f][0]] for f in combo], combo))

print("hypotheses:", len(hyps))
# Rank: significance decreasing, then upper tail increasing, then the order met.
ranked = sorted(range(len(hyps)), key=lambda i: (-hyps[i][1], hyps[i][2], i))[:25]
for pos, i in enumerate(ranked):
    F, sig, tail, wins, combo = hyps[i]
    print(pos, "met", i, "F %.17g sig %.17g tail %.17g" % (F, sig, tail), wins, combo)
F, sig, tail, wins, combo = hyps[0]
print("first met: F %.17g sig %.17g" % (F, sig), wins, combo)

# The table of the test: the 21 best (a whole number of tie classes), as C++ initialisers.
print("// rank: F, upper tail, factors (0: fragment 1 / scale 1, 1: fragment 2 / scale 2), windows")
for pos, i in enumerate(ranked[:21]):
    F, sig, tail, wins, combo = hyps[i]
    w = ", ".join("{%d, %d}" % x for x in wins)
    print("    {%.17g, %.17g, {%s}, {%s}}," % (F, tail, ", ".join(map(str, combo)), w))
