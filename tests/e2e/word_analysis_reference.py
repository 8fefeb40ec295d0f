#!/usr/bin/python3
# Reference values of tests/e2e/word_analysis_test.cpp, computed straight from the example data
# set, independently of the program. Run from the project root:
#   /usr/bin/python3 tests/e2e/word_analysis_reference.py
# All 400 proteins of examples/HIVPR, grouped by their lopinavir class (S 1, I 2, R 3); fragment 1
# = columns 82-86, fragment 2 = columns 46-50, joined (merge); windows of 3 to 5 columns; the
# matrix examples/IDENTITY.MAT (1 for the same residue), "Gaps - ignore". A protein's word is its
# window of fragment 1 followed by its window of fragment 2; two words resemble when they are
# equal. Cross-group variation: S = the number of ordered pairs of proteins of different groups
# with equal words, N = the number of such pairs; conservation in group 3: the same over ordered
# pairs of distinct members of group 3. V = 1 - log10(1 + 9 S / N).
# Placements are met in the enumeration's order (fragment 1 outermost, lengths ascending, then
# offsets ascending); the store keeps the first 25 by S (increasing for cross-group variation,
# decreasing for conservation), equal S in the order met.
import math
from collections import Counter

ali = [l.rstrip("\n") for l in open("examples/HIVPR.ALI")][1:401]
seq = [l.rstrip("\n") for l in open("examples/HIVPR.SEQ") if l.startswith("DE")][:400]
groups = [{"S": 1, "I": 2, "R": 3}[s.split()[2]] for s in seq]
frag = [(82, 86), (46, 50)]
CUR = 3
AMOUNT = 25


def windows(c1, c2, lo=3, hi=5):
    L = c2 - c1 + 1
    for w in range(min(lo, L), min(hi, L) + 1):
        for off in range(0, L - w + 1):
            yield (c1 + off, c1 + off + w - 1)


def word(row, wins):
    return "".join(row[a - 1:b] for a, b in wins)


places = [[a, b] for a in windows(*frag[0]) for b in windows(*frag[1])]
n_g = Counter(groups)
N_cross = sum(n_g[g] * (len(groups) - n_g[g]) for g in n_g)
N_cons = n_g[CUR] * (n_g[CUR] - 1)
cross, cons = [], []
for i, wins in enumerate(places):
    words = [word(r, wins) for r in ali]
    by = Counter(zip(words, groups))
    tot = Counter(words)
    S = sum(c * (tot[w] - by[(w, g)]) for (w, g), c in by.items())
    Sc = sum(c * (c - 1) for (w, g), c in by.items() if g == CUR)
    cross.append((S, i))
    cons.append((Sc, i))

print("placements", len(places), "N cross", N_cross, "N cons", N_cons, "groups", dict(n_g))
for name, lst, key, N in (("cross", cross, lambda e: (e[0], e[1]), N_cross),
                          ("conservation", cons, lambda e: (-e[0], e[1]), N_cons)):
    best = sorted(lst, key=key)[:AMOUNT]
    print(name)
    for S, i in best:
        print("    {%d, {{%d, %d}, {%d, %d}}}," % (S, *places[i][0], *places[i][1]))
    S0 = best[0][0]
    print("  V of the best: %.17g" % (1 - math.log10(1 + 9 * S0 / N)))
    # The class sizes at the cut, to see whether the cut splits a tie class.
    last = best[-1][0]
    print("  entries with S of the last:", sum(1 for e in lst if e[0] == last),
          "kept", sum(1 for e in best if e[0] == last))

# The first placement met (the first " Hand" screen): 82-84 with 46-48.
S_first = cross[0][0]
print("first placement", places[0], "S", S_first, "V %.6f" % (1 - math.log10(1 + 9 * S_first / N_cross)))
