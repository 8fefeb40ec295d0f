// B-factor export of profiles: PDB records rewritten in their fixed columns, the file written
// whole through the checked writes.
#include "formats/profile_on_structure.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "data/text_files.h"
#include "platform/file_write.h"

// Writes a copy of a PDB file with a profile value in the B-factor columns of its atom records.
// bfactor_file_name builds an output name from the input path and a tag, and profile_into_bfactors
// picks one number format for the profile, rewrites the records in memory and replaces the output
// in one call at the end. Failures before that call leave the output untouched.
std::string bfactor_file_name(const std::string &pdb_path, const std::string &tag) {
    std::string clean;
    for (char c : tag)
        clean += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    const std::size_t slash = pdb_path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot before the last slash belongs to a directory and doesn't count as the extension's.
    std::size_t dot = pdb_path.rfind('.');
    if (dot == std::string::npos || dot < start) dot = pdb_path.size();
    return pdb_path.substr(0, dot) + "-" + clean + ".pdb";
}

int profile_into_bfactors(const std::string &pdb_path, const std::vector<double> &values,
                          const std::string &out_path, std::string &reason) {
    // The most decimals (2, 1, 0) with which every value fits "%6.*f".
    int decimals = 2;
    // One choice serves the whole profile, so the values stay comparable. 1234.5 takes seven
    // characters as "1234.50" but six as "1234.5", so it brings the file down to one decimal.
    // Values that aren't finite are ignored, since they are written as 0.
    for (; decimals >= 0; --decimals) {
        bool fits = true;
        char buf[64];
        for (double v : values)
            if (std::isfinite(v) && std::snprintf(buf, sizeof buf, "%6.*f", decimals, v) > 6) fits = false;
        if (fits) break;
    }
    if (decimals < 0) {
        reason = "a profile value does not fit the six columns of the B-factor";
        return -1;
    }
    std::string text;
    if (file_read_all(pdb_path, text, reason) != 0) {
        if (reason.empty()) reason = "No such file";
        return -1;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const bool has_end = end != std::string::npos;
        if (!has_end) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = has_end ? end + 1 : end;
        // The carriage return is set aside so that padding goes before it, and it is put back
        // below; a last line without a break stays without one.
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        if (line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0) {
            // The residue number in columns 23 to 26 picks the value, counted from 1: residue 12
            // takes values[11]. Numbers outside the profile and short lines get 0.
            const long r = line.size() > 22 ? text_atoi(line.substr(22, 4)) : 0;
            double v = 0;
            if (r >= 1 && std::size_t(r) <= values.size() && std::isfinite(values[std::size_t(r - 1)]))
                v = values[std::size_t(r - 1)];
            char b[16];
            std::snprintf(b, sizeof b, "%6.*f", decimals, v);
            // Short records are padded so that columns 61 to 66 exist. The text is exactly six
            // characters wide thanks to the decimals chosen above, so later columns don't shift.
            if (line.size() < 66) line.resize(66, ' ');
            line.replace(60, 6, b);
        }
        out += line;
        if (cr) out += '\r';
        if (has_end) out += '\n';
    }
    return file_replace(out_path, out, reason) == 0 ? 0 : -1;
}
