// Structures in mmCIF written as the ATOM (and HETATM) records of a ".PDB" file, the layout the
// structure loader reads. The CIF syntax is read by gemmi's parser; this module checks the
// atom_site table and writes the fixed columns.
#pragma once

#include <string>

#include "formats/import_text.h"

// Reads the first data block of an mmCIF text and writes the atoms of its first model as PDB
// records into pdb (ending with "END"). Refused, with the line: a CIF syntax error, no atom_site
// table, a missing required column (Cartn_x/y/z, an atom name, a residue name, a residue
// number), a coordinate or residue number that is not a number or does not fit the PDB columns,
// a chain name longer than one character. 0 or IMPORT_MALFORMED.
int mmcif_to_pdb(const std::string &file, const std::string &text, std::string &pdb,
                 import_fault &f);
