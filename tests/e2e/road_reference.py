#!/usr/bin/python3
# Reference values of tests/e2e/road_test.cpp, computed with numpy (least squares) and
# scipy.stats (F distribution) straight from the example files, independently of the program.
# Run from the project root:
#   /usr/bin/python3 tests/e2e/road_reference.py
#
# The road the test drives through the program:
# - names editor on examples/HIVPR.SEQ: all proteins into group 1, then proteins 1-3 unmarked,
#   so proteins 4..400 of the files are loaded;
# - property window: scales 1 (Kyte-Doolittle) and 3 (Eisenberg) of SCALES.PPT are loaded, so
#   they are the loaded scales 1 and 2;
# - protein window: the first two loaded proteins (files' proteins 4 and 5) are taken out of
#   group 1 (group 0: loaded but left out of the fit); fragment 1 = columns 11-15, fragment 2 =
#   columns 70-74;
# - options: 10 hypotheses kept, windows of 3 to 4 columns, 1 to 2 factors per hypothesis;
# - factors, in this order: a = "Average for a fragment" of Kyte-Doolittle over fragment 1,
#   b = the same of Eisenberg over fragment 1, c = the same of Kyte-Doolittle over fragment 2.
# The search meets the combinations {a}, {a,b}, {a,c}, {b}, {b,c}, {c}; factors of one fragment
# share its window; a combination over two fragments walks the windows of fragment 1 outermost.
# Windows of one fragment: length 3 at every offset, then length 4 at every offset.
# A hypothesis carries one window per factor (the window of its fragment).
# The store keeps the 10 best by significance (F distribution function), decreasing.
#
# Printed: the whole search's 10 best, and the 10 best of the first 40 hypotheses met (the
# search interrupted when it reaches the 41st), as C++ initialisers.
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
act = [float(l) for l in open("examples/HIVPR.ACT")][:400]
file_scales = read_scales("examples/SCALES.PPT")
scales = [file_scales[0], file_scales[2]]  # the loaded scales 1 and 2

fit_proteins = list(range(5, 400))  # 0-based file indices taking part in the fit
y = np.array([act[p] for p in fit_proteins])
frag = [(11, 15), (70, 74)]
factors = [(0, 0), (0, 1), (1, 0)]  # (fragment, loaded scale)
MIN_FR, MAX_FR, AMOUNT = 3, 4, 10


def windows(c1, c2):
    L = c2 - c1 + 1
    for w in range(min(MIN_FR, L), min(MAX_FR, L) + 1):
        for off in range(0, L - w + 1):
            yield (c1 + off, c1 + off + w - 1)


def value(f, win):
    scale = scales[factors[f][1]][1]
    a, b = win
    return np.array([np.mean([scale[ALPHA.index(r)] for r in ali[p][a - 1:b]])
                     for p in fit_proteins])


def fit(cols):
    n, k = len(y), len(cols)
    X = np.column_stack([np.ones(n)] + cols)
    B, *_ = np.linalg.lstsq(X, y, rcond=None)
    sse = float(((y - X @ B) ** 2).sum())
    sst = float(((y - y.mean()) ** 2).sum())
    df = n - k - 1
    F = (sst / sse - 1) * df / k
    return F, stats.f.cdf(F, k, df), stats.f.sf(F, k, df), np.linalg.cond(X)


hyps = []  # (F, sig, tail, windows, combination) in the order met
for combo in ([0], [0, 1], [0, 2], [1], [1, 2], [2]):
    frs = sorted(set(factors[f][0] for f in combo))
    wins = [list(windows(*frag[fr])) for fr in frs]
    grid = [[w] for w in wins[0]] if len(frs) == 1 else [[a, b] for a in wins[0] for b in wins[1]]
    for g in grid:
        wf = {fr: g[i] for i, fr in enumerate(frs)}
        F, sig, tail, cond = fit([value(f, wf[factors[f][0]]) for f in combo])
        assert cond < 1e3  # no window makes the factors (nearly) collinear
        hyps.append((F, sig, tail, [wf[factors[f][0]] for f in combo], combo))
print("hypotheses:", len(hyps))


def best(first):
    ranked = sorted(range(first), key=lambda i: (-hyps[i][1], i))[:AMOUNT]
    # The significances of the kept ones and of the first left out differ by far more than
    # rounding, so the ranking does not hang on the last bits.
    s = sorted((hyps[i][1] for i in range(first)), reverse=True)[:AMOUNT + 1]
    assert all(a - b > 1e-9 for a, b in zip(s, s[1:]))
    return ranked


for title, first in (("whole search", len(hyps)), ("first 40 met", 40)):
    print("//", title, "- F, significance, factors (0: a, 1: b, 2: c), windows")
    for i in best(first):
        F, sig, tail, wins, combo = hyps[i]
        w = ", ".join("{%d, %d}" % x for x in wins)
        print("    {%.17g, %.17g, {%s}, {%s}}, // met %d" % (F, sig, ", ".join(map(str, combo)),
                                                          w, i))
