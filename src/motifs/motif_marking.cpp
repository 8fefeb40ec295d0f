// Motif marking (see motif_marking.h).
#include "motifs/motif_marking.h"

#include "motifs/motif_menu.h"
#include "motifs/motif_search.h"
#include "ui/message_boxes.h"

#include <algorithm>
#include <new>

int mark_motif(const double* prop_rel, const redtxt1& v1, const markbl& m, uchar* text,
               const char* word, int len_word, int* num_motif) {
    if (len_word < 1 || len_word > MOTIF_MAX_LENGTH || text == nullptr || v1.colf < 1) return 0;
    int code[MOTIF_MAX_LENGTH];
    for (int p = 0; p < len_word; ++p) {
        const unsigned char ch = static_cast<unsigned char>(word[p]);
        code[p] = ch == '-' ? MOTIF_WILDCARD : motif_code(ch);
    }
    const int lines = std::clamp(v1.nstrf, 0, static_cast<int>(m.marklin.size()));
    const int first = std::max(m.markcol1[0], 1) - 1;
    const int end = std::min(m.markcol2[0], v1.colf - 1); // the line end is not text
    int found = 0;
    for (int p = 0; p < lines; ++p) {
        if (m.marklin[p] != m.curmlin) continue;
        uchar* row = text + static_cast<std::size_t>(p) * v1.colf;
        for (int c = first; c + len_word <= end; ++c) {
            bool occurs = true;
            for (int k = 0; k < len_word && occurs; ++k) {
                const int a = code[k];
                const int ch = row[c + k];
                const int b = ch == '-' ? MOTIF_WILDCARD : motif_code(ch);
                if (a == MOTIF_WILDCARD || (b == MOTIF_WILDCARD && ch != '-')) continue;
                occurs = prop_rel[21 * a + b] >= 1.0;
            }
            if (!occurs) continue;
            ++found;
            if (num_motif != nullptr) ++num_motif[p];
            for (int k = 0; k < len_word; ++k) {
                const int ch = row[c + k];
                if (code[k] != MOTIF_WILDCARD && ch != '-' && motif_code(ch) != MOTIF_WILDCARD &&
                    ch < 'Z')
                    row[c + k] = static_cast<uchar>(ch + 32);
            }
        }
    }
    return found;
}

int set_motif(const redtxt1& v1, const markbl& m, uchar* text, const std::string& path_prog,
              const char* word, int len_word, int* num_motif, const int* color_sn) {
    std::vector<double> mat;
    if (motif_choose_matrix(path_prog, color_sn, "Uncorrect matrix similarity", mat) <= 0)
        return 0;
    pr_wait("  WAIT !!! \n\r Calculation.");
    mark_motif(mat.data(), v1, m, text, word, len_word, num_motif);
    return 0;
}
