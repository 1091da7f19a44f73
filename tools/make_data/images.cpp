// make_data: the placeholder pictures, PNG or JPEG.
#include "tools/make_data/make_data.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace make_data {

namespace {

// Paints a grid of cells on one RGBA canvas, picking a style for each image (title, ground, panel
// or plain), and then saves the canvas as PNG or JPEG. The painters set pixels with put, which
// overwrites, and then place text whose size comes from best_px; without a font face they paint
// the shapes alone. The face carries its current pixel size from call to call, so set_px has to
// run before a line is measured. Both writers fill a temporary file and hand it to commit_temp
// only once it is complete.
struct CellBox {
    int x, y, w, h, index;
};

// The label and the cell number, as large as the cell allows; a tall cell
// takes the text turned on its side when that reads larger.
void label_cell(Canvas& cv, FT_Face face, const CellBox& b, const Lines& main, const Lines& fallback, Rgb fg,
                Rgb edge)
{
    if (!face) return;
    // A 16 by 16 cell keeps a margin of 1 and leaves 14 by 14 for text; from 24 pixels both ways
    // the margin is 3.
    int margin = b.w >= 24 && b.h >= 24 ? 3 : 1;
    int max_px = std::min(48, std::max(b.w, b.h));
    const Lines* options[2] = {&main, &fallback};
    // The fallback is tried only when the main lines are empty or fit neither upright nor turned.
    // If it does not fit either, the cell stays unlabelled.
    for (const Lines* lines : options) {
        if (lines->empty()) continue;
        int bw = b.w - 2 * margin, bh = b.h - 2 * margin;
        int flat = best_px(face, *lines, bw, bh, MIN_LABEL_PX, max_px);
        // Turned text is measured with the box sides swapped, and only in a cell over one and a
        // half times as high as wide: 40 by 100 qualifies (100 > 60), 40 by 60 does not. A size of
        // 0 means no fit, and a tie stays upright.
        int side = b.h > b.w * 3 / 2 ? best_px(face, *lines, bh, bw, MIN_LABEL_PX, max_px) : 0;
        if (!flat && !side) continue;
        bool rotated = side > flat;
        int px = rotated ? side : flat;
        draw_text(cv, face, *lines, px, rotated ? bh : bw, rotated ? bw : bh, b.x + b.w / 2, b.y + b.h / 2, rotated,
                  fg, edge);
        return;
    }
}

// Without alpha the whole rectangle is filled and opacity is ignored.
void draw_plain_cell(Canvas& cv, const CellBox& b, Rgb fill, bool alpha, double opacity)
{
    Rgb rim = scaled(fill, 0.45);
    if (!alpha) {
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                bool edge = x == 0 || y == 0 || x == b.w - 1 || y == b.h - 1;
                cv.put(b.x + x, b.y + y, edge ? rim : fill, 1.0);
            }
        return;
    }
    // Transparent background, an opaque ellipse with a dark rim.
    double rx = b.w / 2.0, ry = b.h / 2.0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            // Distances are taken from pixel centres and scaled so that the ellipse ends at 1. In
            // a 4 by 4 cell the corner pixel has dx = dy = -0.75, so d is 1.125 and it stays
            // transparent.
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            double d = dx * dx + dy * dy;
            if (d > 1.0) continue;
            // The second ellipse is one pixel smaller each way, and what lies between the two is
            // rim. A cell 2 pixels wide has rx = 1, which would make the divisor zero, so such a
            // narrow axis counts as 0.
            double inner_x = rx > 1.5 ? (x + 0.5 - rx) / (rx - 1) : 0, inner_y = ry > 1.5 ? (y + 0.5 - ry) / (ry - 1) : 0;
            bool edge = inner_x * inner_x + inner_y * inner_y > 1.0;
            cv.put(b.x + x, b.y + y, edge ? rim : fill, opacity);
        }
}

// A window the game draws its own text over: a dark plain panel with a light
// rim (with +faint a light see-through one), and the label small in the top
// left corner, so that the text on it reads in any of the game's colours.
void draw_panel_cell(Canvas& cv, FT_Face face, const CellBox& b, double hue, bool faint, double opacity,
                     const Lines& lines)
{
    Rgb fill = faint ? hsv(hue, 0.25, 0.95) : hsv(hue, 0.45, 0.24);
    Rgb rim = faint ? hsv(hue, 0.35, 0.9) : hsv(hue, 0.35, 0.72);
    double a = faint ? opacity : 1.0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            bool edge = x == 0 || y == 0 || x == b.w - 1 || y == b.h - 1;
            // The rim of a faint panel is twice as opaque as its inside: opacity 0.25 gives a rim
            // of 0.5.
            cv.put(b.x + x, b.y + y, edge ? rim : fill, edge ? std::min(1.0, a * 2) : a);
        }
    if (!face || lines.empty()) return;
    // A panel 40 high allows text up to 8 pixels and one 100 high is capped at 12; a very low one
    // still asks for the minimum size.
    int max_px = std::clamp(b.h / 5, MIN_LABEL_PX, 12);
    int px = best_px(face, lines, b.w / 2, std::max(MIN_LABEL_PX, b.h / 3), MIN_LABEL_PX, max_px);
    // best_px only reports a size, so it is set here before the widths and heights below are
    // measured.
    if (!px || !set_px(face, px)) return;
    int tw = 0;
    for (const auto& line : lines) tw = std::max(tw, line_width(face, line));
    int th = line_height(face) * (int)lines.size();
    Rgb fg = faint ? hsv(hue, 0.5, 0.3) : hsv(hue, 0.15, 0.78);
    Rgb edge = faint ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
    // draw_text takes a centre, so half the measured block is added to the inset of 3 and 2 pixels
    // to hold the text in the corner.
    draw_text(cv, face, lines, px, tw, th, b.x + 3 + tw / 2, b.y + 2 + th / 2, false, fg, edge);
}

// A landscape layer: transparent sky over a solid land whose top rolls gently
// around `top_pct` of the height, its label small in the land's left corner,
// so that layers drawn over each other all show.
void draw_ground_cell(Canvas& cv, FT_Face face, const CellBox& b, double hue, int top_pct, const Lines& lines)
{
    Rgb fill = hsv(hue, 0.45, 0.55), rim = scaled(fill, 0.55);
    // The swing is capped by the room under the base line, so the curve cannot sink below the
    // cell. With a height of 160 and top_pct 50 the land top moves between 70 and 90; at 100 the
    // swing is 0 and no land is drawn.
    const double base = b.h * top_pct / 100.0, swing = std::min(b.h / 16.0, b.h - base);
    int land_top = b.h;
    for (int x = 0; x < b.w; ++x) {
        // One full sine period spans the cell, so the land leaves the right side at the height
        // where it enters on the left, and copies set side by side join up.
        int top = (int)std::lround(base - swing * std::sin(6.283185307179586 * x / b.w));
        top = std::clamp(top, 0, b.h);
        land_top = std::min(land_top, top);
        for (int y = top; y < b.h; ++y) cv.put(b.x + x, b.y + y, y < top + 2 ? rim : fill, 1.0);
    }
    if (!face || lines.empty() || b.h - land_top < MIN_LABEL_PX) return;
    // The label may use a third of the land's height at its highest point, not of the cell: 90
    // pixels of land give a box 30 high.
    int px = best_px(face, lines, b.w / 3, std::max(MIN_LABEL_PX, (b.h - land_top) / 3), MIN_LABEL_PX, 12);
    if (!px || !set_px(face, px)) return;
    int tw = 0;
    for (const auto& line : lines) tw = std::max(tw, line_width(face, line));
    int th = line_height(face) * (int)lines.size();
    draw_text(cv, face, lines, px, tw, th, b.x + 3 + tw / 2, b.y + b.h - 3 - th / 2, false, hsv(hue, 0.15, 0.9),
              Rgb{0, 0, 0});
}

// A gradient that never goes dark, a big first line and smaller lines below.
void draw_title_cell(Canvas& cv, FT_Face face, const CellBox& b, double hue, const Lines& lines)
{
    Rgb top = hsv(hue, 0.65, 0.42), bottom = hsv(hue + 50, 0.45, 0.85);
    for (int y = 0; y < b.h; ++y) {
        // Runs from 0 on the first row to exactly 1 on the last; a single row would divide by
        // zero.
        double t = b.h > 1 ? (double)y / (b.h - 1) : 0;
        Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
        for (int x = 0; x < b.w; ++x) cv.put(b.x + x, b.y + y, c, 1.0);
    }
    if (!face || lines.empty()) return;
    // With a one-line label rest is empty, so rest_h and the gap come out as 0 and the headline is
    // centred alone.
    Lines head(lines.begin(), lines.begin() + 1), rest(lines.begin() + 1, lines.end());
    int bw = b.w * 9 / 10;
    int head_h = b.h * 2 / 5;
    // In a cell 480 high the headline gets a box of 192 and at most 144 pixels, the other lines a
    // box of 120 and at most 33.
    int head_px = best_px(face, head, bw, head_h, MIN_LABEL_PX, std::max(MIN_LABEL_PX, b.h * 3 / 10));
    int rest_px = best_px(face, rest, bw, b.h / 4, MIN_LABEL_PX, std::max(MIN_LABEL_PX, b.h * 7 / 100));
    if (head_px) {
        set_px(face, head_px);
        // Replaces the allowed height by the real one, because the centring below needs what the
        // text really takes up.
        head_h = line_height(face);
    } else {
        head_h = 0;
    }
    int rest_h = 0;
    if (rest_px) {
        set_px(face, rest_px);
        rest_h = line_height(face) * (int)rest.size();
    }
    int gap = rest_h ? std::max(2, head_px / 4) : 0;
    int top_y = b.y + (b.h - head_h - gap - rest_h) / 2;
    Rgb fg{1, 1, 1}, edge = hsv(hue, 0.7, 0.2);
    if (head_px) draw_text(cv, face, head, head_px, bw, head_h, b.x + b.w / 2, top_y + head_h / 2, false, fg, edge);
    if (rest_px)
        draw_text(cv, face, rest, rest_px, bw, rest_h, b.x + b.w / 2, top_y + head_h + gap + rest_h / 2, false, fg,
                  edge);
}

bool write_png(const std::string& target, const Canvas& cv, std::string& err)
{
    std::string tmp = temp_name(target);
    png_image img;
    // libpng needs the structure zeroed, its opaque pointer included, before the version and the
    // other fields are set.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)cv.w;
    img.height = (png_uint_32)cv.h;
    img.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are packed without gaps, as they are in cv.px.
    if (!png_image_write_to_file(&img, tmp.c_str(), 0, cv.px.data(), 0, nullptr)) {
        err = std::string("cannot write PNG: ") + img.message;
        png_image_free(&img);
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return commit_temp(tmp, target, err);
}

// mgr must stay the first member: libjpeg only knows a pointer to it, and jpeg_fail casts that
// pointer back to the whole record.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default handler, which ends the process. It must not return, so it
// stores the message and jumps back into encode_jpeg.
void jpeg_fail(j_common_ptr info)
{
    JpegError* e = (JpegError*)info->err;
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Plain C: nothing with a destructor lives across the setjmp.
bool encode_jpeg(FILE* f, const unsigned char* rgb, int w, int h, char* message, size_t message_size)
{
    jpeg_compress_struct c;
    JpegError e;
    // The handlers are installed, and the jump target set, before jpeg_create_compress, since that
    // call can already fail.
    c.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = jpeg_fail;
    e.message[0] = 0;
    if (setjmp(e.jump)) {
        jpeg_destroy_compress(&c);
        // The message is copied out because e disappears with this call.
        std::snprintf(message, message_size, "%s", e.message);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
    // because it replaces the default tables.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 88, TRUE);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline itself. In an image 100 wide, row 2 starts at
    // byte 600.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = (JSAMPROW)(rgb + (size_t)c.next_scanline * w * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

bool write_jpeg(const std::string& target, const Canvas& cv, std::string& err)
{
    // JPEG has no alpha channel, so the fourth byte of each pixel is dropped: bytes 20 to 22 of
    // the canvas become bytes 15 to 17 here.
    std::vector<unsigned char> rgb((size_t)cv.w * cv.h * 3);
    for (size_t i = 0, n = (size_t)cv.w * cv.h; i < n; ++i)
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = cv.px[i * 4 + k];
    std::string tmp = temp_name(target);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        err = "cannot create " + tmp;
        return false;
    }
    char message[JMSG_LENGTH_MAX + 1] = {0};
    bool ok = encode_jpeg(f, rgb.data(), cv.w, cv.h, message, sizeof message);
    // fclose stands first so that the file is closed even after a failed encode; its own failure
    // counts too, as buffered data may not have reached the disk.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        err = std::string("cannot write JPEG: ") + message;
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    return commit_temp(tmp, target, err);
}

}  // namespace

bool make_image(const Entry& e, FontContext& font, const std::string& target, std::string& err)
{
    Canvas cv(e.cell_w * e.across, e.cell_h * e.down);
    FT_Face face = font.face;
    // A negative hue means none was given; hashing the path then gives a file the same colour on
    // every run.
    double base_hue = e.hue >= 0 ? e.hue : (double)(fnv1a(e.path) % 360);
    std::string name = e.label.empty() ? base_name(e.path) : e.label;
    bool grid = e.across * e.down > 1;
    for (int row = 0; row < e.down; ++row)
        for (int col = 0; col < e.across; ++col) {
            int index = row * e.across + col;
            CellBox b{col * e.cell_w, row * e.cell_h, e.cell_w, e.cell_h, index};
            // The sum is not reduced, so hsv gets hues beyond 360: cell 3 already adds about
            // 412.5.
            double hue = base_hue + index * 137.508;   // golden angle: neighbours never look alike
            Lines lines = split_label(name);
            if (e.title) {
                draw_title_cell(cv, face, b, hue, lines);
                continue;
            }
            if (e.ground >= 0) {
                if (grid) lines.push_back(decode_utf8(std::to_string(index)));
                draw_ground_cell(cv, face, b, hue, e.ground, lines);
                continue;
            }
            if (e.panel) {
                if (grid) lines.push_back(decode_utf8(std::to_string(index)));
                draw_panel_cell(cv, face, b, hue, e.alpha, e.opacity, lines);
                continue;
            }
            // Every third cell (index 2, 5, 8) is darker, 0.70 instead of 0.82.
            Rgb fill = hsv(hue, 0.55, 0.82 - 0.12 * (index % 3 == 2));
            draw_plain_cell(cv, b, fill, e.alpha, e.opacity);
            std::string number = std::to_string(index);
            Lines fallback = grid ? Lines{decode_utf8(number)} : Lines{};
            if (e.each) {
                // Cells past the end of the list show their number in a grid. The fallback is
                // emptied, so a given label that does not fit leaves its cell blank.
                lines = index < (int)e.cell_labels.size() ? Lines{decode_utf8(e.cell_labels[index])} : fallback;
                fallback.clear();
            } else if (grid) {
                lines.push_back(decode_utf8(number));
            }
            bool dark_text = luma(fill) > 0.55;
            Rgb fg = dark_text ? Rgb{0, 0, 0} : Rgb{1, 1, 1};
            Rgb edge = dark_text ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
            label_cell(cv, face, b, lines, fallback, fg, edge);
        }
    bool ok = e.jpeg ? write_jpeg(target, cv, err) : write_png(target, cv, err);
    // The picture is already in place here, but false makes run report the entry and leave it out
    // of the stamp, so a later run draws it again.
    if (ok && !face) {
        err = "no label font: drawn without labels";
        return false;
    }
    return ok;
}

}  // namespace make_data
