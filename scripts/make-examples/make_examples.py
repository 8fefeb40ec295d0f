#!/usr/bin/env python3
"""Makes the bundled example data set (examples/) from the published source files.

Usage: make_examples.py DATA_DIR OUT_DIR

DATA_DIR holds the source files, laid out as follows (each is converted, never edited):
  hivpr/PI_DataSet.txt   HIV-1 protease isolates with drug susceptibility (fold change) from the
                         Stanford HIV Drug Resistance Database (PhenoSense assay), as published in
                         the GitHub repository kerrymcgowan/Data-Analytics-With-Python (Apache-2.0)
  hivpr/1hpv.pdb         PDB entry 1HPV, HIV-1 protease with the inhibitor VX-478 (as shipped by
                         Debian's pymol-data)
  scales/aaindex1        AAindex1 amino-acid indices (Kawashima and Kanehisa), from the GitHub
                         repository amckenna41/aaindex (MIT)
  matrices/BLOSUM62      NCBI BLOSUM62 (public domain); matrices/PAM250 in the same layout
  peptides/ACE_tripeptides_150.tsv
                         ACE-inhibitory tripeptides (Liu et al. 2012), from the GitHub repository
                         ZhijunBioinf/Pattern-Recognition-and-Prediction

Files written to OUT_DIR, in the program's own formats:
  HIVPR.ALI .SEQ .ACT .EXP  the first 400 isolates with a lopinavir (LPV) value and a fully
                            defined sequence; activity log10(LPV fold change)
  HIVNFV.ALI .SEQ .ACT .EXP every isolate with a nelfinavir (NFV) value (the large example);
                            activity log10(NFV fold change), unknown residues as X
  1HPV.PDB                  a copy of 1hpv.pdb
  SCALES.PPT                a selection of AAindex scales
  IDENTITY.MAT BLOSUM62.MAT PAM250.MAT
                            residue similarity matrices of 0 and 1
  ACE.ALI .SEQ .ACT         the 150 tripeptides with their activities

Only the Python standard library is used; the output does not depend on anything but the input.
"""

import csv
import math
import os
import shutil
import sys

ALPHABET = "ACDEFGHIKLMNPQRSTVWY"  # residue order of the program's scales and matrices
MAX_PROTEINS = 400

# Subtype-B consensus of HIV-1 protease: '-' in the isolate table means "as the consensus".
CONSENSUS = ("PQITLWQRPLVTIKIGGQLKEALLDTGADDTVLEEMNLPGRWKPKMIGGIGGFIKVRQYDQILIEICGHKAIGTVLVGPT"
             "PVNIIGRNLLTQIGCTLNF")

# Exposure rule: a residue of chain A is exposed when fewer than EXPOSED_BELOW C-alpha atoms of
# the dimer lie within NEIGHBOUR_RADIUS angstrom of its own C-alpha.
NEIGHBOUR_RADIUS = 10.0
EXPOSED_BELOW = 16

# AAindex1 entries written to SCALES.PPT, in this order.
SCALES = [
    "KYTJ820101",  # hydropathy (Kyte-Doolittle)
    "HOPT810101",  # hydrophilicity (Hopp-Woods)
    "EISD840101",  # consensus hydrophobicity (Eisenberg)
    "GRAR740102",  # polarity (Grantham)
    "GRAR740103",  # volume (Grantham)
    "FAUJ880103",  # normalized van der Waals volume
    "ZIMJ680102",  # bulkiness
    "ZIMJ680104",  # isoelectric point
    "KLEP840101",  # net charge
    "CHOP780201",  # alpha-helix frequency (Chou-Fasman)
    "CHOP780202",  # beta-sheet frequency (Chou-Fasman)
    "CHOP780203",  # beta-turn frequency (Chou-Fasman)
    "JANJ780101",  # average accessible surface area
    "BHAR880101",  # average flexibility
    "FASG760101",  # molecular weight
]
# Residue order of the two value lines of an AAindex1 entry.
AAINDEX_ORDER = "ARNDCQEGHILKMFPSTWYV"


def write_text(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")


def seq_entry(name):
    """One entry of a sequence file, as the program's own writer makes them."""
    return ["DE " + name, "//"]


# ---- HIV-1 protease ----

def hiv_isolates(path):
    """(SeqID, LPV fold change, sequence) of the first 400 usable isolates, in file order."""
    out = []
    with open(path, newline="") as f:
        rows = csv.reader(f, delimiter="\t")
        header = next(rows)
        lpv = header.index("LPV")
        p1 = header.index("P1")
        for row in rows:
            if row[lpv] == "NA" or float(row[lpv]) <= 0:
                continue
            cells = row[p1:p1 + 99]
            # '.' (not sequenced), mixtures ("DV") and stops ('*') leave the isolate out.
            if len(cells) != 99 or not all(c == "-" or (len(c) == 1 and c in ALPHABET)
                                           for c in cells):
                continue
            seq = "".join(CONSENSUS[i] if c == "-" else c for i, c in enumerate(cells))
            out.append((row[0], float(row[lpv]), seq))
            if len(out) == MAX_PROTEINS:
                break
    return out


def lpv_class(fold):
    """The usual lopinavir cut-offs: susceptible below 3-fold, resistant from 10-fold."""
    return "S" if fold < 3 else ("I" if fold < 10 else "R")


def pdb_chain_a(path):
    """C-alpha coordinates of both chains, and the secondary structure of chain A by residue."""
    ca = {}
    helix, strand = set(), set()
    with open(path) as f:
        for line in f:
            rec = line[:6]
            if rec == "ATOM  " and line[12:16] == " CA " and line[16] in " A":
                ca[(line[21], int(line[22:26]))] = (float(line[30:38]), float(line[38:46]),
                                                    float(line[46:54]))
            elif rec == "HELIX " and line[19] == "A" and line[31] == "A":
                helix.update(range(int(line[21:25]), int(line[33:37]) + 1))
            elif rec == "SHEET " and line[21] == "A" and line[32] == "A":
                strand.update(range(int(line[22:26]), int(line[33:37]) + 1))
            elif rec == "ENDMDL":
                break
    return ca, helix, strand


def exposure_lines(pdb_path, width):
    ca, helix, strand = pdb_chain_a(pdb_path)
    exp, sec = [], []
    for res in range(1, width + 1):
        own = ca.get(("A", res))
        if own is None:
            exp.append("0")
        else:
            near = sum(1 for key, xyz in ca.items()
                       if key != ("A", res) and math.dist(own, xyz) < NEIGHBOUR_RADIUS)
            exp.append("1" if near < EXPOSED_BELOW else "0")
        sec.append("H" if res in helix else ("E" if res in strand else " "))
    return "".join(exp), "".join(sec)


def hiv_drug_isolates(path, drug):
    """(SeqID, fold change, sequence) of every isolate with a value for drug, in file order.

    A residue that was not sequenced ('.'), a mixture ("DV") or an 'X' of the table is written
    X, the program's unknown residue; an isolate with a stop ('*') is left out."""
    out = []
    with open(path, newline="") as f:
        rows = csv.reader(f, delimiter="\t")
        header = next(rows)
        col = header.index(drug)
        p1 = header.index("P1")
        for row in rows:
            if row[col] == "NA" or float(row[col]) <= 0:
                continue
            cells = row[p1:p1 + 99]
            if len(cells) != 99 or any("*" in c for c in cells):
                continue
            seq = "".join(CONSENSUS[i] if c == "-" else (c if len(c) == 1 and c in ALPHABET
                                                         else "X")
                          for i, c in enumerate(cells))
            out.append((row[0], float(row[col]), seq))
    return out


def make_hiv_drug_set(data, out, drug, base):
    isolates = hiv_drug_isolates(os.path.join(data, "hivpr", "PI_DataSet.txt"), drug)
    write_text(os.path.join(out, base + ".ALI"), ["Seq.file 99"] + [s for _, _, s in isolates])
    seq = []
    for seqid, fold, _ in isolates:
        seq += seq_entry("%-6s %s %5.1f" % (seqid, drug, fold))
    write_text(os.path.join(out, base + ".SEQ"), seq)
    write_text(os.path.join(out, base + ".ACT"), ["%.4f" % math.log10(f) for _, f, _ in isolates])
    pdb = os.path.join(data, "hivpr", "1hpv.pdb")
    write_text(os.path.join(out, base + ".EXP"), list(exposure_lines(pdb, 99)))
    return len(isolates)


def make_hivpr(data, out):
    isolates = hiv_isolates(os.path.join(data, "hivpr", "PI_DataSet.txt"))
    write_text(os.path.join(out, "HIVPR.ALI"), ["Seq.file 99"] + [s for _, _, s in isolates])
    seq = []
    for seqid, fold, _ in isolates:
        seq += seq_entry("%-6s %s LPV %5.1f" % (seqid, lpv_class(fold), fold))
    write_text(os.path.join(out, "HIVPR.SEQ"), seq)
    write_text(os.path.join(out, "HIVPR.ACT"), ["%.4f" % math.log10(f) for _, f, _ in isolates])
    pdb = os.path.join(data, "hivpr", "1hpv.pdb")
    write_text(os.path.join(out, "HIVPR.EXP"), list(exposure_lines(pdb, 99)))
    shutil.copyfile(pdb, os.path.join(out, "1HPV.PDB"))
    return len(isolates)


# ---- property scales ----

def aaindex_entries(path):
    """{accession: (description, authors, [20 value texts in AAINDEX_ORDER])}."""
    entries = {}
    acc = desc = auth = None
    values = None
    with open(path) as f:
        for line in f:
            tag = line[:2]
            if tag == "H ":
                acc, desc, auth, values = line[2:].strip(), "", "", None
            elif tag == "D ":
                desc = line[2:].strip()
            elif tag == "A ":
                auth = line[2:].strip()
            elif tag == "I ":
                values = []
            elif line.startswith("//"):
                if acc and values is not None:
                    entries[acc] = (desc, auth, values)
                acc = None
                values = None
            elif values is not None and line.startswith("  "):
                values += line.split()
    return entries


def make_scales(data, out):
    entries = aaindex_entries(os.path.join(data, "scales", "aaindex1"))
    lines = []
    for acc in SCALES:
        desc, auth, values = entries[acc]
        if len(values) != 20 or "NA" in values:
            raise SystemExit("%s: not 20 values" % acc)
        by_res = dict(zip(AAINDEX_ORDER, values))
        ordered = [by_res[r] for r in ALPHABET]
        lines.append(("%s %s" % (acc, desc))[:80])
        lines.append(("AAindex1 %s; %s" % (acc, auth))[:79])
        lines.append(" ".join(ordered[:10]))
        lines.append(" ".join(ordered[10:]))
    write_text(os.path.join(out, "SCALES.PPT"), lines)
    return len(SCALES)


# ---- similarity matrices ----

def score_matrix(path):
    """{(row letter, column letter): score} of an NCBI-layout substitution matrix."""
    scores = {}
    cols = None
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.split()
            if cols is None:
                cols = parts
                continue
            for c, v in zip(cols, parts[1:]):
                scores[(parts[0], c)] = int(v)
    return scores


MATRIX_NOTE = [
    "Rows and columns 1-20: the residues A C D E F G H I K L M N P Q R S T V W Y.",
    "Row and column 21: a gap or any other character. It is 0 throughout, the gap against",
    "a gap included: a gap or an unknown residue is never counted as alike, so columns of",
    "gaps neither look conserved nor match a motif.",
]


def write_matrix(path, title1, title2, alike):
    lines = [title1, title2]
    for a in range(21):
        lines.append(" ".join("1" if a < 20 and b < 20 and alike(ALPHABET[a], ALPHABET[b])
                              else "0" for b in range(21)))
    write_text(path, lines + [""] + MATRIX_NOTE)


def make_matrices(data, out):
    write_matrix(os.path.join(out, "IDENTITY.MAT"), "Identity: 1 for the same residue, else 0",
                 "Order ACDEFGHIKLMNPQRSTVWY, then gap/other (all 0)", lambda a, b: a == b)
    for name in ("BLOSUM62", "PAM250"):
        scores = score_matrix(os.path.join(data, "matrices", name))
        write_matrix(os.path.join(out, name + ".MAT"),
                     "%s positive: 1 where the %s score is above 0, else 0" % (name, name),
                     "Order ACDEFGHIKLMNPQRSTVWY, then gap/other (all 0)",
                     lambda a, b, s=scores: s[(a, b)] > 0)


# ---- ACE tripeptides ----

def make_ace(data, out):
    peptides = []
    with open(os.path.join(data, "peptides", "ACE_tripeptides_150.tsv")) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and all(c in ALPHABET for c in parts[0]):
                peptides.append((parts[0], parts[1]))
    peptides = peptides[:MAX_PROTEINS]
    width = len(peptides[0][0])
    if any(len(p) != width for p, _ in peptides):
        raise SystemExit("ACE: peptides of different lengths")
    write_text(os.path.join(out, "ACE.ALI"), ["Seq.file %d" % width] + [p for p, _ in peptides])
    seq = []
    for p, _ in peptides:
        seq += seq_entry(p)
    write_text(os.path.join(out, "ACE.SEQ"), seq)
    write_text(os.path.join(out, "ACE.ACT"), [v for _, v in peptides])
    return len(peptides)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    data, out = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    n = make_hivpr(data, out)
    big = make_hiv_drug_set(data, out, "NFV", "HIVNFV")
    k = make_scales(data, out)
    make_matrices(data, out)
    a = make_ace(data, out)
    print("HIVPR: %d proteins; HIVNFV: %d proteins; SCALES.PPT: %d scales; 3 matrices; "
          "ACE: %d peptides" % (n, big, k, a))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
