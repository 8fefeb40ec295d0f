#!/usr/bin/python3
# Reference values for regression_fit_test.cpp and matrix_algebra_test.cpp, computed independently of the
# project with mpmath at 50 significant digits (regularized incomplete beta, least squares by
# exact matrix inversion) and scipy (Student t quantiles). Every input is taken as the exact
# double the test uses, so the reference is the exact answer for that input.
#   python3 tests/analysis/regression_fit_reference.py > reference.txt   (with numpy, scipy, mpmath)
import mpmath as mp
from scipy import stats
import numpy as np

mp.mp.dps = 50


def r17(v):
    return repr(float(v))


def lower(a, b, x):
    # I_x(a, b) as the lower integral (no cancellation), checked at a higher precision.
    v = mp.betainc(a, b, 0, x, regularized=True)
    with mp.workdps(80):
        w = mp.betainc(a, b, 0, x, regularized=True)
    assert v == 0 or abs(v - w) <= abs(w) * mp.mpf('1e-40')
    return v


def beta_table():
    abv = [0.5, 1.5, 7.5, 8.0, 30.5, 200.0]
    xs = [1e-10, 1e-3, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999, 1 - 1e-10]
    rows = []
    for a in abv:
        for b in abv:
            pts = list(xs)
            mu = a / (a + b)
            sd = (a * b / ((a + b) ** 2 * (a + b + 1))) ** 0.5
            for z in (-4.0, -0.7, 0.0, 0.7, 4.0):
                v = mu + z * sd
                if 0 < v < 1:
                    pts.append(v)
            pts.append((a + 1) / (a + b + 2))  # the switch between the two expansions
            for x in sorted(set(pts)):
                X = mp.mpf(x)
                I = lower(a, b, X)
                Ic = lower(b, a, 1 - X)
                if I < mp.mpf('1e-280') or Ic < mp.mpf('1e-280'):
                    continue
                rows.append((a, b, x, I, Ic))
    print("// beta_inc reference: a, b, x, I_x(a,b), 1 - I_x(a,b)  (%d rows)" % len(rows))
    for a, b, x, I, Ic in rows:
        print("    {%s, %s, %s, %s, %s}," % (r17(a), r17(b), r17(x), mp.nstr(I, 17),
                                            mp.nstr(Ic, 17)))


def t_table():
    print("// scipy t.ppf(0.975, df) to three decimals: df 1..30, 40, 60, normal")
    vals = [stats.t.ppf(0.975, df) for df in list(range(1, 31)) + [40, 60]]
    vals.append(stats.norm.ppf(0.975))
    print("    " + ", ".join("%.3f" % v for v in vals))


def fit(name, cols, y, tval):
    n = len(y)
    k = len(cols)
    m = k + 1
    X = mp.matrix([[mp.mpf(1)] + [mp.mpf(float(c[i])) for c in cols] for i in range(n)])
    Y = mp.matrix([mp.mpf(float(v)) for v in y])
    S = (X.T * X) ** -1
    B = S * (X.T * Y)
    YY = X * B
    sse = sum((Y[i] - YY[i]) ** 2 for i in range(n))
    df = n - m
    s = mp.sqrt(sse / df)
    mean = sum(Y) / n
    sst = sum((Y[i] - mean) ** 2 for i in range(n))
    F = (sst / sse - 1) * df / k
    x = k * F / (df + k * F)
    sig = lower(mp.mpf(k) / 2, mp.mpf(df) / 2, x)
    tail = lower(mp.mpf(df) / 2, mp.mpf(k) / 2, df / (df + k * F))
    tc = mp.mpf(float(np.float32(tval))) * s
    print("// %s: n %d, k %d; t %s (float)" % (name, n, k, tval))
    print("F %s sig %s tail %s" % (mp.nstr(F, 17), mp.nstr(sig, 17), mp.nstr(tail, 17)))
    for j in range(m):
        e = mp.sqrt(S[j, j])
        se = s * e
        H = abs(B[j]) / se
        P = lower(mp.mpf(1) / 2, mp.mpf(df) / 2, H ** 2 / (df + H ** 2))
        print("  {%s, %s, %s, %s, %s}," % (mp.nstr(B[j], 17), mp.nstr(B[j] - tc * e, 17),
                                           mp.nstr(B[j] + tc * e, 17), mp.nstr(H, 17),
                                           mp.nstr(P, 17)))
    print("  YY: " + ", ".join(mp.nstr(YY[i], 17) for i in range(min(n, 16))))


def noise(i, mult, scale):
    # Exactly the same double arithmetic as the C++ test.
    return ((i * mult % 1000) / 1000.0 - 0.5) * scale


def fits():
    import statsmodels.api as sm
    d = sm.datasets.longley.load_pandas().data
    cols = [list(d[c]) for c in ['GNPDEFL', 'GNP', 'UNEMP', 'ARMED', 'POP', 'YEAR']]
    fit("Longley", cols, list(d['TOTEMP']), '2.262')

    x1 = [1.2, 2.3, 3.1, 4.8, 5.0, 6.7, 7.1, 8.4, 9.9, 10.2]
    x2 = [0.5, -1.0, 2.5, 0.0, 1.5, -0.5, 3.0, 1.0, -2.0, 2.0]
    y = [3.1, 2.9, 7.2, 6.1, 8.3, 7.7, 12.9, 10.4, 9.1, 14.8]
    fit("small", [x1, x2], y, '2.365')

    n = 12
    c1 = [float(i + 1) for i in range(n)]
    c2 = [c1[i] + noise(i, 7919, 1e-3) for i in range(n)]
    yc = [2.0 * c1[i] + noise(i, 104729, 1.0) for i in range(n)]
    fit("near-collinear", [c1, c2], yc, '2.262')

    for name, slope in (("strong-a", 2.0), ("strong-b", 1.9)):
        n = 300
        xs = [i / 300.0 for i in range(n)]
        ys = [slope * xs[i] + noise(i, 7919, 2.0) for i in range(n)]
        fit(name, [xs], ys, '1.960')


beta_table()
t_table()
fits()
