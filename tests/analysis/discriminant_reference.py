#!/usr/bin/env python3
"""Fixture and reference values of the discriminant analysis tests.

Builds two small data sets from the example HIV-1 protease set (examples/HIVPR.*, lopinavir
classes S, I, R from the sequence names) and the example scales (examples/SCALES.PPT): three
factors, each the mean of a property over an alignment window, computed here from the letters.
Then runs a canonical discriminant analysis with numpy/scipy (scipy.linalg.eigh on B v = l W v)
and prints the reference values the tests hold. Run from the repository root:

    python3 tests/analysis/discriminant_reference.py        (needs python3-numpy, python3-scipy)

It writes tests/data/discriminant/hivpr_lpv.txt: one line per observation, "set group f1 f2 f3".
"""
import math
import os

import numpy as np
import scipy.linalg
from scipy.stats import chi2

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EX = os.path.join(ROOT, "examples")
ALPHA = "ACDEFGHIKLMNPQRSTVWY"


def read_scales():
    lines = open(os.path.join(EX, "SCALES.PPT")).read().split("\n")
    scales = {}
    for i in range(0, len(lines) - 3, 4):
        acc = lines[i].split()[0]
        vals = [float(v) for v in (lines[i + 2] + " " + lines[i + 3]).split()]
        scales[acc] = vals
    return scales


def read_set():
    ali = open(os.path.join(EX, "HIVPR.ALI")).read().split("\n")[1:]
    names = [l[3:] for l in open(os.path.join(EX, "HIVPR.SEQ")) if l.startswith("DE ")]
    classes = [n.split()[1] for n in names]
    return [a for a in ali if a][: len(classes)], classes


SC = read_scales()
ALI, CLS = read_set()

# Factors: mean Kyte-Doolittle over columns 80-84, mean Kyte-Doolittle over 46-50, mean
# Grantham volume over 88-92 (columns from 1).
FACTORS = [("KYTJ820101", 80, 84), ("KYTJ820101", 46, 50), ("GRAR740103", 88, 92)]


def factor(seq, acc, c1, c2):
    v = SC[acc]
    return sum(v[ALPHA.index(seq[c - 1])] for c in range(c1, c2 + 1)) / (c2 - c1 + 1)


def pick(cls, count):
    return [i for i, c in enumerate(CLS) if c == cls][:count]


SETS = {
    # two groups: 10 susceptible, then 10 resistant isolates (file order)
    "two": [(1, i) for i in pick("S", 10)] + [(2, i) for i in pick("R", 10)],
    # three groups: 8 susceptible, 8 intermediate, 8 resistant
    "three": [(1, i) for i in pick("S", 8)] + [(2, i) for i in pick("I", 8)]
    + [(3, i) for i in pick("R", 8)],
}


def cda(groups, X):
    groups = np.array(groups)
    n, k = X.shape
    labels = []
    for gr in groups:  # runs of equal consecutive groups
        if not labels or labels[-1][0] != gr:
            labels.append([gr, 0])
        labels[-1][1] += 1
    g = len(labels)
    gm = X.mean(axis=0)
    T = (X - gm).T @ (X - gm)
    W = np.zeros((k, k))
    means = []
    start = 0
    for _, cnt in labels:
        Xi = X[start:start + cnt]
        mi = Xi.mean(axis=0)
        means.append(mi)
        W += (Xi - mi).T @ (Xi - mi)
        start += cnt
    B = T - W
    lam, V = scipy.linalg.eigh(B, W)
    order = np.argsort(-lam)
    lam = np.clip(lam[order], 0, None)
    V = V[:, order]
    # unit Euclidean length, last component positive
    V = V / np.linalg.norm(V, axis=0)
    V = V * np.sign(V[-1, :])
    raw = V * math.sqrt(n - g)
    const = -(gm @ raw)
    std = V * np.sqrt(np.diag(W))[:, None]
    scores = X @ raw + const
    strc = np.array([[np.corrcoef(scores[:, a], X[:, b])[0, 1] for a in range(k)]
                     for b in range(k)])
    wilks, chis, dfs = [], [], []
    for d in range(k):
        L = np.prod(1.0 / (1.0 + lam[d:]))
        wilks.append(L)
        chis.append(-(n - 1 - (k + g) / 2.0) * math.log(L))
        dfs.append(max((k - d) * (g - d - 1), 0))
    return dict(n=n, g=g, k=k, lam=lam, R=np.sqrt(lam / (1 + lam)), wilks=wilks, chi=chis,
                df=dfs, raw=raw, const=const, std=std, strc=strc, means=np.array(means).T,
                scores=scores, crit=[chi2.ppf(0.95, d) if d > 0 else None for d in dfs])


def main():
    os.makedirs(os.path.join(ROOT, "tests", "data", "discr"), exist_ok=True)
    out = open(os.path.join(ROOT, "tests", "data", "discr", "hivpr_lpv.txt"), "w")
    out.write("# set group factors: KD mean 80-84, KD mean 46-50, Grantham volume mean 88-92\n")
    out.write("# from examples/HIVPR.ALI, .SEQ (classes S=1, I=2, R=3) and SCALES.PPT;\n")
    out.write("# made by tests/analysis/discriminant_reference.py\n")
    np.set_printoptions(precision=12, linewidth=150)
    for name, rows in SETS.items():
        grp = [g for g, _ in rows]
        # the values as the fixture holds them, so that the test reads exactly these
        X = np.array([[float("%.6f" % factor(ALI[i], *f)) for f in FACTORS] for _, i in rows])
        for g, x, (_, i) in zip(grp, X, rows):
            out.write("%s %d %.6f %.6f %.6f  # line %d\n" % (name, g, x[0], x[1], x[2], i + 1))
        r = cda(grp, X)
        print("==", name, "n", r["n"], "g", r["g"], "k", r["k"])
        for key in ("lam", "R", "wilks", "chi", "df", "crit", "const"):
            print(key, repr(list(np.asarray(r[key], dtype=object))))
        for key in ("raw", "std", "strc", "means"):
            print(key)
            print(repr(r[key]))
        print("scores[0]", repr(r["scores"][0]), "scores[-1]", repr(r["scores"][-1]))


if __name__ == "__main__":
    main()
