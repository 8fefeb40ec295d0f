#!/usr/bin/env python3
"""Independent reference values for the structure, site and energy tests.

Reads the PDB fixtures with its own minimal parser (plain Python, no project code) and prints
the numbers the tests hold as constants. Run from the repository root:
    python3 tests/factors/site_functions_reference.py
"""
import math

FIX = "tests/data/pdb/1hpv_a1-30.pdb"


def atoms(path, ca_only=False):
    out = []
    for line in open(path):
        if not line.startswith("ATOM"):
            continue
        name = line[12:16]
        if name[1] == "H":
            continue
        if ca_only and name[1:4] != "CA ":
            continue
        out.append((int(line[22:26]), name, float(line[30:38]), float(line[38:46]),
                    float(line[46:54])))
    return out


def dist(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(2, 5)))


def ca_neighbours(at, pos, r):
    ca = [a for a in at if a[1] == " CA "]
    c = next(a for a in ca if a[0] == pos)
    return [a[0] for a in ca if dist(a, c) <= r]


def all_neighbours(at, pos, r):
    start = next(i for i, a in enumerate(at) if a[0] == pos)
    run = []
    i = start
    while i < len(at) and at[i][0] == pos:
        run.append(at[i])
        i += 1
    out = []
    for a in run:
        for b in at:
            if b[0] not in out and dist(a, b) <= r:
                out.append(b[0])
    return out


def site(at, window, r, rule):
    cols = list(window)
    for c in window:
        for n in rule(at, c, r):
            if n not in cols:
                cols.append(n)
    return cols


at = atoms(FIX)
print("atoms kept (all heavy):", len(at), " CA:", len(atoms(FIX, True)))
print("kinds of residue 1:", [a[1] for a in at if a[0] == 1])
n = len(at)
print("centroid:", [sum(a[i] for a in at) / n for i in range(2, 5)])
print("CA neighbours of 10 within 6.5:", ca_neighbours(at, 10, 6.5))
print("all-atom neighbours of 25 within 4.0:", all_neighbours(at, 25, 4.0))
print("site of window 10..12, CA, 6.5:", site(at, range(10, 13), 6.5, ca_neighbours))
ca = {a[0]: a for a in at if a[1] == " CA "}
print("d(CA29, CA30) = %.6f" % dist(ca[29], ca[30]))
