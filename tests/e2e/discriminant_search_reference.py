#!/usr/bin/python3
# Reference values of tests/e2e/discriminant_search_test.cpp, computed with numpy and scipy.linalg.eigh
# (the generalized problem B v = l W v) straight from the example data set, independently of the
# program. Run from the project root:
#   /usr/bin/python3 tests/e2e/discriminant_search_reference.py
# The proteins loaded: of the first 120 of examples/HIVPR, the lopinavir-susceptible ones (S)
# among proteins 1-40 as group 1, the resistant ones (R) among 41-80 as group 2, the
# intermediate ones (I) among 81-120 as group 3, in file order, so that each group is one run.
# Fragment 1 = columns 82-86, fragment 2 = columns 46-50; windows of 3 to 5 columns; factors
# "Average for a fragment" of scale 1 (Kyte-Doolittle) over fragment 1 and of scale 2
# (Hopp-Woods) over fragment 2; one or two factors per hypothesis. Wilks lambda of each
# hypothesis = prod 1 / (1 + l) over the eigenvalues (negative ones as 0); a hypothesis with a
# factor constant over the proteins or within every group is not computable and left out.
import numpy as np
import scipy.linalg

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
seq = [l.rstrip("\n") for l in open("examples/HIVPR.SEQ") if l.startswith("DE")][:400]
cls = [s.split()[2] for s in seq]
pick = [(j, 1) for j in range(0, 40) if cls[j] == "S"] + \
       [(j, 2) for j in range(40, 80) if cls[j] == "R"] + \
       [(j, 3) for j in range(80, 120) if cls[j] == "I"]
rows = [ali[j] for j, _ in pick]
groups = np.array([g for _, g in pick])
scales = read_scales("examples/SCALES.PPT")
print("loaded", len(rows), "groups", [int((groups == g).sum()) for g in (1, 2, 3)])
print("marklin1 positions", [j for j, _ in pick])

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
    return np.array([np.mean([scale[ALPHA.index(r)] for r in row[a - 1:b]]) for row in rows])


def wilks(cols):
    X = np.column_stack(cols)
    gm = X.mean(axis=0)
    T = (X - gm).T @ (X - gm)
    W = np.zeros_like(T)
    for g in (1, 2, 3):
        Xi = X[groups == g]
        W += (Xi - Xi.mean(axis=0)).T @ (Xi - Xi.mean(axis=0))
    d = np.sqrt(np.diag(W))
    if np.any(d <= 1e-6 * np.sqrt(np.diag(T)) + 1e-300):
        return None
    if np.linalg.cond(W / np.outer(d, d)) > 1e8:
        return None
    lam = np.clip(scipy.linalg.eigh(T - W, W, eigvals_only=True), 0, None)
    return float(np.prod(1.0 / (1.0 + lam)))


hyps = []
for combo in ([0], [0, 1], [1]):
    frs = sorted(set(factors[f][0] for f in combo))
    wins = [list(windows(*frag[fr])) for fr in frs]
    grid = [[w] for w in wins[0]] if len(frs) == 1 else [[a, b] for a in wins[0] for b in wins[1]]
    for g in grid:
        wf = {fr: g[i] for i, fr in enumerate(frs)}
        L = wilks([value(f, wf[factors[f][0]]) for f in combo])
        if L is not None:
            hyps.append((L, [wf[factors[f][0]] for f in combo], combo))

print("hypotheses:", len(hyps))
ranked = sorted(range(len(hyps)), key=lambda i: (hyps[i][0], i))[:15]
print("// rank: Wilks lambda, factors (0: fragment 1 / scale 1, 1: fragment 2 / scale 2), windows")
for i in ranked:
    L, wins, combo = hyps[i]
    w = ", ".join("{%d, %d}" % x for x in wins)
    print("    {%.17g, {%s}, {%s}}," % (L, ", ".join(map(str, combo)), w))
