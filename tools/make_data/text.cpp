// make_data: labels set with FreeType into the pictures.
#include "tools/make_data/make_data.h"

#include <algorithm>

namespace make_data {

// Turns a label into glyphs blended onto a canvas. split_label cuts it into lines of code points,
// best_px finds the largest size at which they fit a box, and draw_text renders them into a
// coverage mask and stamps that in colour. line_height and line_width measure at the face's
// current size, so set_px must run first. In decode_utf8 a malformed byte becomes U+FFFD and
// decoding resumes at the next byte.
std::vector<uint32_t> decode_utf8(const std::string& s)
{
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // The lead byte's top bits give the number of continuation bytes: C3 A9 has one, and 03
        // shifted by six with 29 added makes E9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + (size_t)extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char t = (unsigned char)s[i + k];
            if ((t & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (t & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

Lines split_label(const std::string& label)
{
    Lines lines;
    size_t start = 0;
    while (true) {
        size_t bar = label.find('|', start);
        std::string part = label.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        // Blank parts vanish, so "A||B" gives two lines and a blank label gives none, for which
        // best_px returns 0.
        if (!part.empty()) lines.push_back(decode_utf8(part));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return lines;
}

bool set_px(FT_Face face, int px) { return FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px) == 0; }

int line_height(FT_Face face)
{
    // The metrics are in 64ths of a pixel and the descender is normally negative; adding 63 rounds
    // up, so 800 and -200 give 16.
    return (int)((face->size->metrics.ascender - face->size->metrics.descender + 63) >> 6);
}

int line_width(FT_Face face, const std::vector<uint32_t>& cps)
{
    long w = 0;
    for (uint32_t cp : cps) {
        // A glyph that fails to load adds no width, matching render_lines, which skips it too.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_DEFAULT) != 0) continue;
        w += face->glyph->advance.x;
    }
    return (int)((w + 63) >> 6) + 1;
}

namespace {

bool fits(FT_Face face, const Lines& lines, int px, int box_w, int box_h)
{
    if (!set_px(face, px)) return false;
    if ((int)lines.size() * line_height(face) > box_h) return false;
    for (const auto& l : lines)
        if (line_width(face, l) > box_w) return false;
    return true;
}

}  // namespace

// Tries sizes downwards, so the first that fits is the largest. Returns 0 when none fits, and
// otherwise leaves the face set to the returned size.
int best_px(FT_Face face, const Lines& lines, int box_w, int box_h, int min_px, int max_px)
{
    if (!face || lines.empty() || box_w <= 0 || box_h <= 0) return 0;
    for (int px = max_px; px >= min_px; --px)
        if (fits(face, lines, px, box_w, box_h)) return px;
    return 0;
}
namespace {

struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> a;
};

// The lines centred in a w x h coverage mask.
Mask render_lines(FT_Face face, const Lines& lines, int px, int w, int h)
{
    Mask m;
    m.w = w;
    m.h = h;
    m.a.assign((size_t)w * h, 0);
    if (!set_px(face, px)) return m;
    int lh = line_height(face);
    int asc = (int)(face->size->metrics.ascender >> 6);
    // This goes negative when the lines are taller than the mask; the bounds check below then
    // clips them.
    int y0 = (h - lh * (int)lines.size()) / 2;
    for (size_t li = 0; li < lines.size(); ++li) {
        int pen = (w - line_width(face, lines[li])) / 2;
        int base = y0 + (int)li * lh + asc;
        for (uint32_t cp : lines[li]) {
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned yy = 0; yy < bm.rows; ++yy)
                for (unsigned xx = 0; xx < bm.width; ++xx) {
                    int x = pen + g->bitmap_left + (int)xx, y = base - g->bitmap_top + (int)yy;
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    // Mono bitmaps pack eight pixels to a byte, highest bit first: xx = 10 reads
                    // byte 1, shifted right by 5.
                    unsigned char v = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                          ? ((bm.buffer[yy * bm.pitch + xx / 8] >> (7 - xx % 8)) & 1) * 255
                                          : bm.buffer[yy * bm.pitch + xx];
                    unsigned char& d = m.a[(size_t)y * w + x];
                    // Taking the maximum keeps overlapping glyphs from overflowing or erasing each
                    // other.
                    d = std::max(d, v);
                }
            pen += (int)(g->advance.x >> 6);
        }
    }
    return m;
}

// Grows the coverage by one pixel in all eight directions. It reads m and writes a copy, since
// working in place would spread the growth further. The size stays the same, so growth past the
// border is lost.
Mask dilate(const Mask& m)
{
    Mask o = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            unsigned char v = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < m.w && yy < m.h) v = std::max(v, m.a[(size_t)yy * m.w + xx]);
                }
            o.a[(size_t)y * m.w + x] = v;
        }
    return o;
}

// Puts a mask centred on (cx, cy); rotated masks read bottom to top.
void stamp_mask(Canvas& cv, const Mask& m, int cx, int cy, bool rotated, Rgb c)
{
    int ow = rotated ? m.h : m.w, oh = rotated ? m.w : m.h;
    int x0 = cx - ow / 2, y0 = cy - oh / 2;
    for (int v = 0; v < m.h; ++v)
        for (int u = 0; u < m.w; ++u) {
            unsigned char a = m.a[(size_t)v * m.w + u];
            if (!a) continue;
            int x = rotated ? x0 + v : x0 + u;
            // The mask's left column lands on the bottom row: with m.w = 10, u = 0 goes to y0 + 9
            // and u = 9 to y0.
            int y = rotated ? y0 + (m.w - 1 - u) : y0 + v;
            cv.blend(x, y, c, a / 255.0);
        }
}
}  // namespace

void draw_text(Canvas& cv, FT_Face face, const Lines& lines, int px, int box_w, int box_h, int cx, int cy,
               bool rotated, Rgb fg, Rgb edge)
{
    Mask m = render_lines(face, lines, px, box_w, box_h);
    // The widened edge goes down first so that the text covers its middle; below 9 pixels there is
    // no outline.
    if (px >= 9) stamp_mask(cv, dilate(m), cx, cy, rotated, edge);
    stamp_mask(cv, m, cx, cy, rotated, fg);
}

}  // namespace make_data
