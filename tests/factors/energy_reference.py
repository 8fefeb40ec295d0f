#!/usr/bin/env python3
"""Reference values for the energy tests, worked out from the potentials' formulas alone.

Parameters are rounded to 32-bit floats first, as the tables hold them. Plain Python.
    python3 tests/factors/energy_reference.py
"""
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


I2_A = [f32(v) for v in (5.46, 6.77, 0.01, 1.03, 1600)]
I3_AA = [f32(4.329), 8.0, f32(8.197), f32(-0.373), f32(0.632)]


def e_i2(d, p):
    p1, p2, p3, p4, p5 = p
    return p5 + p4 * (d**4 - 4.0 / 3.0 * (p1 + 2 * p2) * d**3 + 2 * (p2**2 + p3**2 + 2 * p1 * p2) * d**2
                      - 4 * p1 * (p2**2 + p3**2) * d)


def e_i3(d, p):
    p1, p2, p3, p4, p5 = p
    if d < p1:
        return p5 * (d - p1) ** 2 / (p1 - p2) ** 2
    if p1 < d < p2:
        return p5 * (2 * d**3 - 3 * (p1 + p2) * d**2 + 6 * p1 * p2 * d + p1**3 - 3 * p1**2 * p2) / (p1 - p2) ** 3
    if p2 < d < p3:
        a1 = 6 * (p5 - p4) / (p3 - p2) ** 3
        a2 = p4 / a1 + p3**3 / 6 - p2 * p3**2 / 2
        return a1 * (d**3 / 3 - (p2 + p3) * d**2 / 2 + p2 * p3 * d + a2)
    if d > p3:
        return p4 + (p5 - p4) * (d - p3) ** 2 / (p1 - p2) ** 2
    return None


def e_l(d, a, b):
    return a / d**6 - b / d**4


print("i2 A at d = 5.0, 6.0, 7.6: %.12g %.12g %.12g" % (e_i2(5.0, I2_A), e_i2(6.0, I2_A), e_i2(7.6, I2_A)))
print("i3 AA at d = 3, 6, 8.1, 10, 11.4: " + " ".join("%.12g" % e_i3(d, I3_AA) for d in (3, 6, 8.1, 10, 11.4)))

# A straight trace: column c at x = 3.8 c, protein "AAAAAAAA", the site {0}.
def trace_energy(site, seq, pos):
    n = len(seq)
    ok = lambda c: seq[c] != "-"
    dist = lambda c, j: math.dist(pos[c], pos[j])
    short = 0.0
    for c in site:
        if c + 3 < n and ok(c) and ok(c + 3) and ok(c + 1) and ok(c + 2):
            short += e_i3(dist(c, c + 3), I3_AA)
    for c in site:
        if c + 2 < n and ok(c) and ok(c + 2) and ok(c + 1):
            short += e_i2(dist(c, c + 2), I2_A)
    lr = 0.0
    for c in site:
        if not ok(c):
            continue
        for j in range(n):
            if abs(j - c) >= 4 and ok(j):
                lr += e_l(dist(c, j), 10000.0, 637.0)
    return short, lr


line = [(3.8 * c, 0.0, 0.0) for c in range(8)]
s, l = trace_energy([0], "AAAAAAAA", [(f32(x), y, z) for x, y, z in line])
print("line trace, site {0}: short %.12g long %.12g" % (s, l))
s, l = trace_energy([0, 1], "AA-AAAAA", [(f32(x), y, z) for x, y, z in line])
print("line trace, site {0,1}, gap at 2: short %.12g long %.12g" % (s, l))

# Functions 21/22 on an integer trace (exact in floats, and after shifts of 1): a zigzag of
# 10 columns, the site {2, 3}; all residues A.
zig = [(4.0 * c, 3.0 * (c % 2), 0.0) for c in range(10)]
es = []
for sx, sy, sz in [(0, 0, 0), (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]:
    p = [(x + sx, y + sy, z + sz) if c in (2, 3) else (x, y, z) for c, (x, y, z) in enumerate(zig)]
    es.append(trace_energy([2, 3], "A" * 10, p)[1])
m = sum(es) / 7
var = sum((e - m) ** 2 for e in es) / 6
print("zigzag site {2,3}: f20 %.12g f22 %.12g f21 %.12g" % (es[0], m, var))
