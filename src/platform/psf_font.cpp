// PSF console font reader: PSF1 (8 pixels wide, UCS-2 table) and PSF2 (any width, UTF-8 table),
// decompressed with zlib when gzipped (gzread passes plain files through unchanged).
#include "platform/psf_font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>


namespace {

// Counted on the bytes after decompression, so a small gzip file that expands enormously is
// stopped too.
constexpr std::size_t max_font_bytes = 8u << 20; // real console fonts are a few kilobytes
constexpr std::uint32_t max_glyphs = 65536;

std::uint32_t rd32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Decodes one UTF-8 code point at p (end e); returns its length, 0 when malformed.
std::size_t utf8_decode(const std::uint8_t* p, const std::uint8_t* e, char32_t& cp) {
    // Reads p[0] without a length test, so the caller must make sure that p is before e.
    unsigned c = p[0];
    std::size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (std::size_t(e - p) < n)
        return 0;
    // Each continuation byte adds its low six bits. For E2 94 80 the lead byte leaves 2, then 2 <<
    // 6 | 0x14 gives 0x94, then 0x94 << 6 | 0 gives U+2500.
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (p[i] & 0x3F);
    }
    return n;
}

// Expects the two magic bytes to be checked already. On false, f may be half filled; psf_parse
// throws it away.
bool parse_psf1(const std::uint8_t* d, std::size_t size, PsfFont& f) {
    if (size < 4)
        return false;
    unsigned mode = d[2];
    int height = d[3];
    int count = (mode & 0x01) ? 512 : 256;
    if (height == 0)
        return false;
    // A row is one byte at this fixed width, so 256 glyphs of 16 rows take 4096 bytes.
    std::size_t glyph_bytes = std::size_t(count) * height;
    // Subtracting the header from size cannot wrap, because size is at least 4 here.
    if (size - 4 < glyph_bytes)
        return false;
    f.width = 8;
    f.height = height;
    f.glyph_count = count;
    f.bytes_per_row = 1;
    f.bitmaps.assign(d + 4, d + 4 + glyph_bytes);
    if (!(mode & 0x06))
        return true;
    // Unicode table: per glyph, 16-bit little-endian code points, 0xFFFE starts the sequences
    // (combinations, not used here), 0xFFFF ends the glyph's entry.
    const std::uint8_t* p = d + 4 + glyph_bytes;
    const std::uint8_t* e = d + size;
    for (int g = 0; g < count; ++g) {
        bool in_seq = false;
        for (;;) {
            if (e - p < 2)
                return false;
            unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
            p += 2;
            if (v == 0xFFFF)
                break;
            if (v == 0xFFFE) {
                in_seq = true;
                continue;
            }
            // Codes after the marker are read only to reach the end of the entry. emplace keeps
            // the first glyph when a code point is listed twice.
            if (!in_seq)
                f.unicode.emplace(char32_t(v), g);
        }
    }
    return true;
}

bool parse_psf2(const std::uint8_t* d, std::size_t size, PsfFont& f) {
    if (size < 32)
        return false;
    std::uint32_t header = rd32(d + 8), flags = rd32(d + 12), count = rd32(d + 16),
                  charsize = rd32(d + 20), height = rd32(d + 24), width = rd32(d + 28);
    // These limits also keep the arithmetic below in range: at most 32 bytes per row and 256 rows
    // give 8192 bytes a glyph, and 65536 such glyphs are 512 MiB. header <= size keeps the later
    // size - header from wrapping.
    if (header < 32 || header > size || count == 0 || count > max_glyphs || width == 0 ||
        height == 0 || width > 256 || height > 256)
        return false;
    // Rounds up to whole bytes: a width of 9 needs 2 bytes per row.
    std::uint32_t bpr = (width + 7) / 8;
    if (charsize != bpr * height)
        return false;
    std::size_t glyph_bytes = std::size_t(count) * charsize;
    if (size - header < glyph_bytes)
        return false;
    f.width = int(width);
    f.height = int(height);
    f.glyph_count = int(count);
    f.bytes_per_row = int(bpr);
    f.bitmaps.assign(d + header, d + header + glyph_bytes);
    if (!(flags & 0x01))
        return true;
    // Unicode table: per glyph, UTF-8 code points, 0xFE starts the sequences, 0xFF ends it.
    const std::uint8_t* p = d + header + glyph_bytes;
    const std::uint8_t* e = d + size;
    for (std::uint32_t g = 0; g < count; ++g) {
        bool in_seq = false;
        for (;;) {
            if (p >= e)
                return false;
            // Both markers are tested before decoding, because utf8_decode rejects 0xFF and 0xFE
            // as lead bytes and the whole font would fail.
            if (*p == 0xFF) {
                ++p;
                break;
            }
            if (*p == 0xFE) {
                in_seq = true;
                ++p;
                continue;
            }
            char32_t cp;
            std::size_t n = utf8_decode(p, e, cp);
            if (n == 0)
                return false;
            p += n;
            if (!in_seq)
                f.unicode.emplace(cp, int(g));
        }
    }
    return true;
}

} // namespace

bool psf_parse(const std::uint8_t* data, std::size_t size, PsfFont& out) {
    // Parsing fills a local font that is moved to out only on success, which keeps out unchanged
    // after a failure.
    PsfFont f;
    bool ok = false;
    if (size >= 2 && data[0] == 0x36 && data[1] == 0x04)
        ok = parse_psf1(data, size, f);
    else if (size >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
        ok = parse_psf2(data, size, f);
    if (!ok)
        return false;
    // Also reached when a table is present but lists no single code points.
    if (f.unicode.empty())
        for (int g = 0; g < f.glyph_count; ++g)
            f.unicode.emplace(char32_t(g), g);
    out = std::move(f);
    return true;
}

bool psf_load(const std::string& path, PsfFont& out) {
    // Only a regular file: a named pipe would hold the start for ever, a directory or a device
    // is no font. Opened without waiting, so that the test itself cannot block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Tests the open descriptor rather than the path, so the file checked is the one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // From here a successful gzdopen owns fd and gzclose closes it; only on failure must fd be
    // closed directly.
    gzFile gz = gzdopen(fd, "rb");
    if (!gz) {
        ::close(fd);
        return false;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        int n = gzread(gz, chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Checked before the insert, so data never grows past the limit.
        if (data.size() + std::size_t(n) > max_font_bytes) {
            ok = false;
            break;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    gzclose(gz);
    return ok && psf_parse(data.data(), data.size(), out);
}

int psf_glyph(const PsfFont& font, char32_t cp) {
    auto it = font.unicode.find(cp);
    if (it != font.unicode.end())
        return it->second;
    it = font.unicode.find(U'?');
    return it != font.unicode.end() ? it->second : 0;
}

bool psf_pixel(const PsfFont& font, int glyph, int x, int y) {
    if (glyph < 0 || glyph >= font.glyph_count || x < 0 || x >= font.width || y < 0 ||
        y >= font.height)
        return false;
    // Rows of all glyphs lie one after another. With height 16 and 2 bytes per row, glyph 2, y 3
    // starts at (32 + 3) * 2 = 70; x 9 is then in byte 71, shifted right by 6.
    std::size_t row = (std::size_t(glyph) * font.height + y) * font.bytes_per_row;
    return (font.bitmaps[row + x / 8] >> (7 - x % 8)) & 1;
}
