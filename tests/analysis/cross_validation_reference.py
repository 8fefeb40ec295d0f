#!/usr/bin/python3
# Reference values of tests/analysis/cross_validation_test.cpp, computed independently of the
# program with numpy (least squares refitted without each observation), scikit-learn (KFold and
# cross_val_predict of LinearRegression) and a direct leave-one-out discriminant rule. Run from
# the project root:
#   /usr/bin/python3 tests/analysis/cross_validation_reference.py
# It writes tests/data/cross_validation/hivpr41.txt ("group y x1 x2 x3" per protein) and prints
# the constants of the test.
#
# Data: the 41 grouped proteins among the first 44 of examples/HIVPR (log10 of the lopinavir
# fold change; groups by lopinavir class S 1, I 2, R 3), the three factors of the regression
# report test: the mean Kyte-Doolittle value over columns 82-86, the Hopp-Woods sum over 46-49,
# the largest Kyte-Doolittle value over 10-12.
import numpy as np
from sklearn.linear_model import LinearRegression
from sklearn.model_selection import KFold, cross_val_predict

AA = "ACDEFGHIKLMNPQRSTVWY"
ali = open("examples/HIVPR.ALI").read().split("\n")[1:401]
act = [float(v) for v in open("examples/HIVPR.ACT").read().split()]
seq = [l for l in open("examples/HIVPR.SEQ").read().split("\n") if l.startswith("DE")]
ppt = open("examples/SCALES.PPT").read().split("\n")


def scale(i):
    vals = (ppt[4 * i + 2] + " " + ppt[4 * i + 3]).split()
    return dict(zip(AA, map(float, vals)))


kd, hw = scale(0), scale(1)
use = [p for p in range(44) if p not in (5, 17, 30)]
x = np.array([[np.mean([kd[c] for c in ali[p][81:86]]) for p in use],
              [sum(hw[c] for c in ali[p][45:49]) for p in use],
              [max(kd[c] for c in ali[p][9:12]) for p in use]])
y = np.array([act[p] for p in use])
group = np.array([{"S": 1, "I": 2, "R": 3}[seq[p].split()[2]] for p in use])
n = len(use)
with open("tests/data/cross_validation/hivpr41.txt", "w") as f:
    f.write("# group y x1 x2 x3: made by tests/analysis/cross_validation_reference.py\n")
    for o in range(n):
        f.write("%d %.17g %.17g %.17g %.17g\n" % (group[o], y[o], x[0][o], x[1][o], x[2][o]))


def design(rows, k):
    return np.column_stack([np.ones(len(rows))] + [x[i][rows] for i in range(k)])


sst = float(((y - y.mean()) ** 2).sum())
for k in (1, 3):
    X = design(np.arange(n), k)
    B, *_ = np.linalg.lstsq(X, y, rcond=None)
    r2 = 1 - float(((y - X @ B) ** 2).sum()) / sst
    press = 0.0
    for o in range(n):
        keep = np.array([p for p in range(n) if p != o])
        b, *_ = np.linalg.lstsq(design(keep, k), y[keep], rcond=None)
        press += float((y[o] - design(np.array([o]), k) @ b)[0] ** 2)
    print("k %d: r2 %.17g r2_adj %.17g press %.17g q2 %.17g rmsep %.17g"
          % (k, r2, 1 - (1 - r2) * (n - 1) / (n - k - 1), press, 1 - press / sst,
             np.sqrt(press / n)))
    pred = cross_val_predict(LinearRegression(), x[:k].T, y, cv=KFold(5))
    pk = float(((y - pred) ** 2).sum())
    print("   KFold(5) unshuffled: press %.17g q2 %.17g" % (pk, 1 - pk / sst))


# The program's seeded permutation: splitmix64, Fisher-Yates from the top.
def splitmix64(state):
    state = (state + 0x9E3779B97F4A7C15) & (2 ** 64 - 1)
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & (2 ** 64 - 1)
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & (2 ** 64 - 1)
    return state, z ^ (z >> 31)


def permutation(n, seed):
    perm, s = list(range(n)), seed
    for i in range(n - 1, 0, -1):
        s, r = splitmix64(s)
        j = r % (i + 1)
        perm[i], perm[j] = perm[j], perm[i]
    return perm


perm = permutation(n, 7)
print("permutation(41, 7) starts", perm[:8])
# KFold(5) over the permuted order: fold f holds the positions of its split's test indices.
fold_of = [0] * n
for f, (_, test) in enumerate(KFold(5).split(np.arange(n))):
    for t in test:
        fold_of[perm[t]] = f
pred = np.zeros(n)
for f in range(5):
    tr = np.array([o for o in range(n) if fold_of[o] != f])
    te = np.array([o for o in range(n) if fold_of[o] == f])
    m = LinearRegression().fit(x[:, tr].T, y[tr])
    pred[te] = m.predict(x[:, te].T)
pk = float(((y - pred) ** 2).sum())
print("k 3, 5 folds, seed 7: press %.17g q2 %.17g" % (pk, 1 - pk / sst))

# Leave-one-out discriminant rule on the three factors: pooled covariance W / (n - 1 - g) of the
# others, score ln(n_g / (n - 1)) - d^2 / 2.
correct = 0
for o in range(n):
    keep = [p for p in range(n) if p != o]
    gs = sorted(set(group[keep]))
    W = np.zeros((3, 3))
    means = {}
    for gg in gs:
        rows = [p for p in keep if group[p] == gg]
        xm = x[:, rows].mean(axis=1)
        means[gg] = (xm, len(rows))
        d = x[:, rows] - xm[:, None]
        W += d @ d.T
    S = W / (n - 1 - 3)
    Si = np.linalg.inv(S)
    best = max(gs, key=lambda gg: np.log(means[gg][1] / (n - 1))
               - 0.5 * (x[:, o] - means[gg][0]) @ Si @ (x[:, o] - means[gg][0]))
    correct += best == group[o]
cnt = np.array([(group == gg).sum() for gg in (1, 2, 3)])
print("discriminant: correct %d of %d, chance %.17g" % (correct, n, float(((cnt / n) ** 2).sum())))

# Merge mode: one factor, the mean Kyte-Doolittle value over columns 82-86 and 46-49 joined.
xm = np.array([np.mean([kd[c] for c in ali[p][81:86] + ali[p][45:49]]) for p in use])
Xm = np.column_stack([np.ones(n), xm])
press = 0.0
for o in range(n):
    keep = [p for p in range(n) if p != o]
    b, *_ = np.linalg.lstsq(Xm[keep], y[keep], rcond=None)
    press += float((y[o] - Xm[o] @ b) ** 2)
print("merge 82-86 + 46-49: press %.17g q2 %.17g" % (press, 1 - press / sst))
