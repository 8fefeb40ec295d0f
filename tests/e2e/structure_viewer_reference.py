#!/usr/bin/python3
# The site of the structure viewer's end-to-end test, worked out from examples/1HPV.PDB with
# numpy alone: the CA atoms within 5 A of the CA of each centre (the first CA carrying the
# residue number, i.e. chain A), centres 25 and 50 from the fragment marks and 3 from Enter.
# Run from the project root: /usr/bin/python3 tests/e2e/structure_viewer_reference.py
# Prints the residue numbers of the marked CA atoms in file order and the fragments they make.
import sys

import numpy as np

path = sys.argv[1] if len(sys.argv) > 1 else "examples/1HPV.PDB"
num, xyz = [], []
for line in open(path):
    if line.startswith("ATOM") and line[12:16] == " CA ":
        num.append(int(line[22:28]))
        xyz.append([float(line[30:38]), float(line[38:46]), float(line[46:54])])
xyz = np.array(xyz)
marks = [0] * len(num)
for centre in (25, 50, 3):
    i = num.index(centre)
    marks[i] = 1
    d = np.sqrt(((xyz - xyz[i]) ** 2).sum(axis=1))
    for j in range(len(num)):
        if marks[j] == 0 and d[j] <= 5.0:
            marks[j] = 2
site = [num[j] for j in range(len(num)) if marks[j]]
print("site", site)
frags = []
for r in sorted(set(site)):
    if frags and r <= frags[-1][1] + 1:
        frags[-1][1] = r
    else:
        frags.append([r, r])
print("fragments", frags)
