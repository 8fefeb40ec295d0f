#!/usr/bin/python3
# Reference of the detail report on real data (tests/analysis/regression_search_test.cpp, test
# "detail_report_on_example_proteins_matches_an_independent_fit"), computed independently of the
# program: the factor values straight from the example files, the fit with numpy least squares,
# the distributions with scipy.stats. Run from the project root:
#   /usr/bin/python3 tests/analysis/regression_search_hivpr_reference.py
# It writes the expected report file tests/data/regression_search/HIVPR44.RES and the expected report
# screen tests/data/regression_search/HIVPR44.SCR (rows 1 to 24), both from the format rules, and prints the
# stored F, significance and upper tail.
#
# Data: the first 44 proteins of examples/HIVPR (log10 of the lopinavir fold change); groups by
# the lopinavir class of the name (S 1, I 2, R 3), except proteins 5, 17 and 30, which get no
# group (listed and predicted, not fitted). Three factors in "split" mode:
#   K1 the mean Kyte-Doolittle value over columns 82-86 (fragment 1),
#   K2 the sum of the Hopp-Woods values over columns 46-49 (fragment 2),
#   K3 the largest Kyte-Doolittle value over columns 10-12 (fragment 3).
import numpy as np
from scipy import stats

AA = "ACDEFGHIKLMNPQRSTVWY"
ali = open("examples/HIVPR.ALI").read().split("\n")[1:401]
act = [float(v) for v in open("examples/HIVPR.ACT").read().split()]
seq = [l for l in open("examples/HIVPR.SEQ").read().split("\n") if l.startswith("DE")]
ppt = open("examples/SCALES.PPT").read().split("\n")


def scale(i):
    vals = (ppt[4 * i + 2] + " " + ppt[4 * i + 3]).split()
    return ppt[4 * i], dict(zip(AA, map(float, vals)))


kd_name, kd = scale(0)
hw_name, hw = scale(1)
N = 44
NO_GROUP = (5, 17, 30)
win = [(82, 86), (46, 49), (10, 12)]


def piece(p, w):
    return ali[p][w[0] - 1:w[1]]


x = np.array([[np.mean([kd[c] for c in piece(p, win[0])]) for p in range(N)],
              [sum(hw[c] for c in piece(p, win[1])) for p in range(N)],
              [max(kd[c] for c in piece(p, win[2])) for p in range(N)]])
y = np.array(act[:N])
group = [0 if p in NO_GROUP else {"S": 1, "I": 2, "R": 3}[seq[p].split()[2]] for p in range(N)]
colf = len(seq[0]) + 1  # the first description line with its line end
names = [(seq[p][2:] + "\0" * colf)[:colf] for p in range(N)]

use = [p for p in range(N) if group[p] != 0]
n, k = len(use), 3
df = n - k - 1
X = np.column_stack([np.ones(n)] + [x[i][use] for i in range(k)])
Y = y[use]
B, *_ = np.linalg.lstsq(X, Y, rcond=None)
YY = X @ B
sse = float(((Y - YY) ** 2).sum())
sst = float(((Y - Y.mean()) ** 2).sum())
s = np.sqrt(sse / df)
se = s * np.sqrt(np.diag(np.linalg.inv(X.T @ X)))
t = np.abs(B) / se
P = 2 * stats.t.cdf(t, df) - 1  # P(|T| <= t)
F = (sst / sse - 1) * df / k
sig = stats.f.cdf(F, k, df)
tail = stats.f.sf(F, k, df)
pt = 2 * stats.t.sf(t, df)              # two-sided p-value of each coefficient


def p_text(p):  # a p-value as the report prints it
    return "%f" % p if p >= 0.001 else "%.3e" % p


def p_cell(p):  # the same in the table of the coefficients
    return "   %6.3f" % p if p >= 0.001 else " %.2e" % p


assert 35 <= df <= 50
tcrit = float(np.float32(2.021))  # the table's single-precision value for 40 degrees of freedom
B1 = B - tcrit * se
B2 = B + tcrit * se
r2 = 1 - sse / sst
print("// n %d, k %d, df %d" % (n, k, df))
print("const double HIV_F = %.17g, HIV_SIG = %.17g, HIV_TAIL = %.17g;" % (F, sig, tail))

labels = []
for name, fun in ((kd_name, "Average for a fragment"), (hw_name, "Sum for a fragment"),
                  (kd_name, "Maximum value for a fragment")):
    field = [" "] * 80
    field[0:25] = (name + " " * 80)[:25]
    field[26] = ":"
    field[27:52] = (fun + " " * 80)[:25]
    labels.append("".join(field[:61]))

body = []
body.append("\n Y=")
for j in range(1, k + 1):
    body.append(("+%6.3f X%1d" if B[j] > 0 else "%6.3f X%1d") % (B[j], j))
body.append(("+%6.3f" if B[0] > 0 else "%6.3f") % B[0])
order = list(range(1, k + 1)) + [0]
body.append("\n95% confidence intervals for coefficients of regression\n")
body.append("      " + "".join("     K%1d" % j for j in order))
body.append("\nLower " + "".join("   %6.3f" % B1[j] for j in order))
body.append("\nHigh  " + "".join("   %6.3f" % B2[j] for j in order))
body.append("\n t-test statistics for H0\n" + "      " + "".join("   %6.3f" % t[j] for j in order))
body.append("\n P-values for H0\n" + "      " + "".join(p_cell(pt[j]) for j in order))
body.append("\n F-test statistic for H0 = %f" % F)
body.append("\n P-value          for H0 = " + p_text(tail))
body.append("\n Multiple correlation coefficient      R=%f" % np.sqrt(r2))
body.append("\n Coefficient of multiple determination R-square=%6.3f%%" % (r2 * 100))
body.append("\n Total variance of activities = %f" % (sst / (n - 1)))
body.append("\n Residual mean squares        = %f" % (sse / df))
body = "".join(body)

# The screen: an empty first row, the factor labels, then the body.
screen = [""] + [" K%1d) %d-%d:%s" % (i + 1, win[i][0], win[i][1], labels[i]) for i in range(k)]
screen += body.split("\n")[1:]
screen += [""] * (24 - len(screen))
with open("tests/data/regression_search/HIVPR44.SCR", "w") as f:
    f.write("".join(row[:80].ljust(80) + "\n" for row in screen))

o = ["\n\n", " Multiple regression analysis. \n", "\n Split fragments: "]
o.append(" %d-%d," % win[0] + " %d-%d," % win[1] + " %d-%d," % win[2])
o.append("\nGaps - ignore.")
o.append("\n Min-max frame:          %d-%d" % (3, 5))
o.append("\n Min-max number factors: %d-%d\n" % (1, 3))
for i, (name, fun) in enumerate(((kd_name, "Average for a fragment"),
                                 (hw_name, "Sum for a fragment"),
                                 (kd_name, "Maximum value for a fragment"))):
    o.append("\n %d) %d-%d:%s,%s\n" % (i + 1, win[i][0], win[i][1], name, fun))
o.append("\n   N Group Act_e  Act_t  e-t  Value_factors     Name sequence \n")
for p in range(N):
    fit = B[0] + sum(B[i + 1] * x[i][p] for i in range(k))
    o.append("%4d.%4d %6.2f %6.2f %6.2f " % (p + 1, group[p], y[p], fit, y[p] - fit))
    o.append("".join("%6.2f " % x[i][p] for i in range(k)))
    o.append(names[p].replace("\0", " ") + "\n")
o.append("\n   N Group  Aligment sequence:\n")
o.append("\n")
for p in range(N):
    o.append("%4d. %4d " % (p + 1, group[p]) + "".join(piece(p, w) for w in win) + "\n")
o.append(body)
with open("tests/data/regression_search/HIVPR44.RES", "w") as f:
    f.write("".join(o))
