#!/usr/bin/python3
# Reference values of the regression tests, computed with numpy (least squares) and scipy.stats
# (Student t and F distributions), independently of the program. Run from the project root:
#   /usr/bin/python3 tests/analysis/regression_search_reference.py
# It prints the constants used in tests/analysis/regression_search_test.cpp and writes the expected report
# tests/data/regression_search/REPORT.RES from the report's format rules.
import numpy as np
from scipy import stats

# Ten proteins: 0..7 take part, 8 has no group, 9 is unusable.
x1 = np.array([1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 2.5, 0.0])
x2 = np.array([2.0, 1.0, 4.0, 3.0, 6.0, 5.0, 8.0, 9.0, 1.5, 0.0])
y = np.array([4.1, 2.2, 6.9, 4.3, 8.8, 6.1, 9.6, 11.8, 4.4, 9.9])
group = [1, 1, 1, 1, 2, 2, 2, 2, 0, 1]
names = ["PROT%d" % i for i in range(10)]
ali = ["ACDEFGHIKLMN", "ACDEYGHIKLMN", "AC-EFGHIKLMW", "WCDEFGHIKLMN", "ACDEFGHVKLMN",
       "ACDEFGHIKRMN", "ACDQFGHIKLMN", "ACDEFGHIKLMS", "TCDEFGHIKLMN", "AXDEFGHIKLMN"]
use = slice(0, 8)
n, k = 8, 2
df = n - k - 1
X = np.column_stack([np.ones(n), x1[use], x2[use]])
Y = y[use]
B, *_ = np.linalg.lstsq(X, Y, rcond=None)
YY = X @ B
sse = float(((Y - YY) ** 2).sum())
sst = float(((Y - Y.mean()) ** 2).sum())
s = np.sqrt(sse / df)
S = np.linalg.inv(X.T @ X)
se = s * np.sqrt(np.diag(S))
t = np.abs(B) / se
P = 2 * stats.t.cdf(t, df) - 1          # significance of each |t|: P(|T| <= t)
F = (sst / sse - 1) * df / k
sig = stats.f.cdf(F, k, df)
tail = stats.f.sf(F, k, df)
pt = 2 * stats.t.sf(t, df)              # two-sided p-value of each coefficient


def p_text(p):  # a p-value as the report prints it
    return "%f" % p if p >= 0.001 else "%.3e" % p


def p_cell(p):  # the same in the table of the coefficients
    return "   %6.3f" % p if p >= 0.001 else " %.2e" % p


tcrit = float(np.float32(2.571))        # the table value for 5 degrees of freedom (single)
B1 = B - tcrit * se
B2 = B + tcrit * se
r2 = 1 - sse / sst

def show(name, v):
    print("const double %s[] = {%s};" % (name, ", ".join("%.17g" % a for a in v)))
show("REF_B", B); show("REF_B1", B1); show("REF_B2", B2); show("REF_H", t); show("REF_P", P)
show("REF_YY", YY)
print("const double REF_F = %.17g, REF_SIG = %.17g, REF_TAIL = %.17g;" % (F, sig, tail))

# The expected report, written from the format rules.
o = []
o.append("\n\n")
o.append(" Multiple regression analysis. \n")
o.append("\n Split fragments: " + " %d-%d," % (2, 5) + " %d-%d," % (8, 10))
o.append("\nGaps - ignore.")
o.append("\n Min-max frame:          %d-%d" % (3, 6))
o.append("\n Min-max number factors: %d-%d\n" % (1, 2))
o.append("\n 1) 2-5:Hydrophobicity,Average for a fragment\n")
o.append("\n 2) 8-10:Volume,Sum for a fragment\n")
o.append("\n   N Group Act_e  Act_t  e-t  Value_factors     Name sequence \n")
listed = [p for p in range(10) if p != 9]
for row, p in enumerate(listed, 1):
    fit = B[0] + B[1] * x1[p] + B[2] * x2[p]
    o.append("%4d.%4d %6.2f %6.2f %6.2f " % (row, group[p], y[p], fit, y[p] - fit))
    o.append("%6.2f " % x1[p] + "%6.2f " % x2[p])
    o.append(names[p].ljust(8) + "\n")
o.append("\n   N Group  Aligment sequence:\n")
o.append("\n")
for row, p in enumerate(listed, 1):
    piece = ali[p][1:5] + ali[p][7:10]
    o.append("%4d. %4d " % (row, group[p]) + piece + "\n")
o.append("\n Y=")
for j in (1, 2):
    o.append(("+%6.3f X%1d" if B[j] > 0 else "%6.3f X%1d") % (B[j], j))
o.append(("+%6.3f" if B[0] > 0 else "%6.3f") % B[0])
o.append("\n95% confidence intervals for coefficients of regression\n")
o.append("      " + "     K1" + "     K2" + "     K0")
o.append("\nLower " + "".join("   %6.3f" % B1[j] for j in (1, 2, 0)))
o.append("\nHigh  " + "".join("   %6.3f" % B2[j] for j in (1, 2, 0)))
o.append("\n t-test statistics for H0\n" + "      " + "".join("   %6.3f" % t[j] for j in (1, 2, 0)))
o.append("\n P-values for H0\n" + "      " + "".join(p_cell(pt[j]) for j in (1, 2, 0)))
o.append("\n F-test statistic for H0 = %f" % F)
o.append("\n P-value          for H0 = " + p_text(tail))
o.append("\n Multiple correlation coefficient      R=%f" % np.sqrt(r2))
o.append("\n Coefficient of multiple determination R-square=%6.3f%%" % (r2 * 100))
o.append("\n Total variance of activities = %f" % (sst / (n - 1)))
o.append("\n Residual mean squares        = %f" % (sse / df))
with open("tests/data/regression_search/REPORT.RES", "w") as f:
    f.write("".join(o))
