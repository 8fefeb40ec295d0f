#!/usr/bin/env python3
"""Reference energies of functions 18-22 on a real site, for energy_test.cpp.

The three potentials, the i,i+2 table, the known i,i+3 rows with the median stand-in, the b
table and the repulsion exceptions are written out here afresh from their description, and the
CA atoms are read by a parser of its own. Plain Python. Run from the repository root:
    python3 tests/factors/energy_site_reference.py
"""
import math, struct
def f32(x): return struct.unpack("f", struct.pack("f", x))[0]
A="ACDEFGHIKLMNPQRSTVWY"
I2={'A':(5.46,6.77,0.01,1.03,1600),'C':(5.44,6.48,0,0.05,700),'D':(5.5,6.63,0.27,1.17,1700),
'E':(5.47,6.7,0.17,1.24,1900),'F':(5.52,6.67,0,1.14,1700),'G':(5.53,6.75,0,0.86,1300),
'H':(5.54,6.76,0.51,0.43,700),'I':(5.49,6.49,0,0.9,1200),'K':(5.44,6.6,0,1.2,1700),
'L':(5.46,6.62,0.14,0.93,1300),'M':(5.41,6.7,0,0.77,1100),'N':(5.38,6.5,0.11,1.06,1400),
'P':(5.38,6.11,0,0.63,800),'Q':(5.49,6.46,0.2,0.78,1100),'R':(5.38,6.5,0.09,0.95,1300),
'S':(5.45,6.56,0.01,0.78,1100),'T':(5.42,6.47,0.01,0.66,900),'V':(5.6,6.42,0,0.56,800),
'W':(5.54,6.64,0,1.09,1600),'Y':(5.56,6.43,0,0.64,900)}
I3K={'AA':(4.329,8,8.197,-0.373,0.632),'AC':(5.326,6,10.431,-0.689,0.956),'AE':(4.342,7,9.603,-0.14,2.184),
'II':(5.346,6,41.9,-22.826,0.644),'DL':(-1,6,22.05,-7.45,5.25),'LL':(5.575,6,10.804,-0.084,1.46),
'PP':(3.666,6,8.857,-0.742,-0.075),'ER':(5.444,6,38.115,-41.63,1.194),'VV':(6.519,8,10.515,-1.575,0),
'RY':(6.808,8,10.625,-0.478,0.21),'YY':(5.662,7,9.506,-0.423,0)}
zero="AE DE CF FF DG EG GG FI CK GK IK AL GL FM LM AN CN EN GN MN AP CP FP GP KP LP NP AR CR ER FR GR KR LR CS FS IS MS RS DT ET FT IV KV TV AY DY EY KY MY PY SY".split()
other={'CC':630,'AG':636,'CG':465,'NR':380,'GT':638,'KT':563,'CY':370,'FY':629,'TY':638}
def key(a,b): return frozenset((a,b)) if a!=b else frozenset((a,))
B={}
for p in zero: B[key(p[0],p[1])]=0.0
for p,v in other.items(): B[key(p[0],p[1])]=float(v)
def bval(a,b): return B.get(key(a,b),637.0)
def aval(a,b):
    if {a,b}=={'C','Y'}: return 5750.0
    if a=='F' and b=='F': return 4470.0
    return 10000.0
def i3par(a,b):
    for k,v in I3K.items():
        if key(k[0],k[1])==key(a,b): return [f32(v[0]),float(v[1]),f32(v[2]),f32(v[3]),f32(v[4])]
    return [f32(5.5),6.0,f32(10.3),f32(-0.48),f32(0.63)]
def e_i2(d,m):
    p1,p2,p3,p4,p5=[f32(x) for x in I2[m]]
    return p5+p4*(d**4-4.0/3.0*(p1+2*p2)*d**3+2*(p2**2+p3**2+2*p1*p2)*d**2-4*p1*(p2**2+p3**2)*d)
def e_i3(d,a,b):
    p1,p2,p3,p4,p5=i3par(a,b)
    if d<p1: return p5*(d-p1)**2/(p1-p2)**2
    if p1<d<p2: return p5*(2*d**3-3*(p1+p2)*d**2+6*p1*p2*d+p1**3-3*p1**2*p2)/(p1-p2)**3
    if p2<d<p3:
        a1=6*(p5-p4)/(p3-p2)**3; a2=p4/a1+p3**3/6-p2*p3**2/2
        return a1*(d**3/3-(p2+p3)*d**2/2+p2*p3*d+a2)
    if d>p3: return p4+(p5-p4)*(d-p3)**2/(p1-p2)**2
    raise Exception('knot')
def e_l(d,a,b): return aval(a,b)/d**6-bval(a,b)/d**4
def ca(path):
    out={}
    for l in open(path):
        if l.startswith('ATOM') and l[13:16]=='CA ' and l[13]!='H':
            n=int(l[22:26])
            if n not in out: out[n]=(float(l[30:38]),float(l[38:46]),float(l[46:54]))
    return out
def energy(site,row,pos,flag):
    n=len(row); ok=lambda c: row[c] in A; has=lambda c: (c+1) in pos
    dist=lambda c,j: math.dist(pos[c+1],pos[j+1])
    e=0.0
    if flag in (1,2):
        for c in site:
            if c+3<n and ok(c) and ok(c+3) and has(c) and has(c+3) and ok(c+1) and ok(c+2):
                e+=e_i3(dist(c,c+3),row[c+1],row[c+2])
        for c in site:
            if c+2<n and ok(c) and ok(c+2) and has(c) and has(c+2) and ok(c+1):
                e+=e_i2(dist(c,c+2),row[c+1])
    if flag in (1,3):
        for c in site:
            if not (ok(c) and has(c)): continue
            for j in range(n):
                if abs(j-c)>=4 and ok(j) and has(j): e+=e_l(dist(c,j),row[j],row[c])
    return e
pos=ca("tests/data/pdb/1hpv_a1-30.pdb")
# Site of window 10..12, CA filter, radius 6.5 (site_functions_reference.py), as 0-based columns.
site=[c-1 for c in [10,11,12,8,9,21,22,23,24,13,20]]
rows=["PQITLWQRPLVTIKIGGQLKEALLDTGADD","PQITLWQ-PLVTIKIGGQLKEXLLDTGCDY"]
for r in rows:
    print([repr(energy(site,r,pos,f)) for f in (1,2,3)])
# The seven positions of the site members: unshifted, x+1, x-1, y+1, y-1, z+1, z-1.
shifts=[(0,0,0),(1,0,0),(-1,0,0),(0,1,0),(0,-1,0),(0,0,1),(0,0,-1)]
for r in rows:
    es=[]
    for s in shifts:
        p={n:((x+s[0],y+s[1],z+s[2]) if (n-1) in site else (x,y,z)) for n,(x,y,z) in pos.items()}
        es.append(energy(site,r,p,3))
    m=sum(es)/7
    print('f21 %r f22 %r'%(sum((e-m)**2 for e in es)/6, m))
