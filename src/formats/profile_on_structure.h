// Profiles onto the structure: a per-column profile written into the B-factor column of a copy
// of the loaded structure's PDB file, so that molecular viewers can colour the residues by it.
// The residue number of a record is its alignment column, as everywhere in the program.
#pragma once

#include <string>
#include <vector>

// The file beside the structure for a profile: the structure's name with "-" and tag before its
// extension ("1HPV.PDB" and "hydropathy" give "1HPV-hydropathy.pdb"); characters of tag other
// than letters, digits, '-' and '_' become '_'.
std::string bfactor_file_name(const std::string &pdb_path, const std::string &tag);

// Copies the PDB file at pdb_path to out_path with the B-factor (columns 61-66) of every ATOM
// and HETATM record set to values[r - 1], r its residue number (columns 23-26); records of
// residues outside 1..values.size() or with a value that is not finite get 0. Values are
// written with two decimals, or fewer when the largest needs it. Other records are copied as
// they are. Returns 0, or -1 with reason set when the file cannot be read or written or a value
// does not fit the six columns even without decimals (nothing is written then).
int profile_into_bfactors(const std::string &pdb_path, const std::vector<double> &values,
                          const std::string &out_path, std::string &reason);
