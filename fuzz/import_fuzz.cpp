// Fuzzing the readers of tessarin-import, one harness program per reader: the build defines
// IMPORT_READER as 1 alignments (every format, and the guess), 2 substitution matrices, 3 AAindex
// scales, 4 mmCIF structures, 5 activity tables.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/alignment_import.h"
#include "formats/matrix_import.h"
#include "formats/scale_import.h"
#include "formats/structure_import.h"
#include "formats/table_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    import_fault f;
#if IMPORT_READER == 1
    for (alignment_format fmt : {alignment_format::fasta, alignment_format::clustal,
                                 alignment_format::stockholm, alignment_format::msf,
                                 guess_alignment_format(text)}) {
        imported_alignment a;
        read_alignment("in.aln", text, fmt, a, f);
    }
#elif IMPORT_READER == 2
    substitution_matrix m;
    read_substitution_matrix("in.mat", text, m, f);
#elif IMPORT_READER == 3
    std::vector<aaindex_entry> entries;
    read_aaindex("in.aaindex", text, entries, f);
#elif IMPORT_READER == 4
    std::string pdb;
    mmcif_to_pdb("in.cif", text, pdb, f);
#elif IMPORT_READER == 5
    imported_table t;
    read_table("in.tsv", text, t, f);
#endif
    return 0;
}
