// Text drawing with FreeType. The game names its fonts as Windows does; they are
// matched against the faces it registered from memory and a few installed ones.
//
// Choices that the game library leaves to us:
// - (x, y) is the top-left of the line box: the baseline lies `ascent` pixels below y.
// - thickness 0..9 (-1 = 6): 0..5 draw the face as it is, 6..9 thicken the outline
//   by (thickness - 5) * size / 32 pixels. Advances stay those of the face, so a
//   fixed-pitch face keeps its cells.
// - type: bit 0 adds an edge (edge_size pixels, -1 = 1) drawn around the body,
//   outside the body's place; bit 1 anti-aliases, without it glyphs are 1-bit. -1 = plain.
// - Kerning is not applied, neither when drawing nor when measuring.
// - Control bytes (below 0x20, 0x7F) take no space; bytes that are no CP932 character draw '?'.
#include "platform/cp932.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_SIZES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* IPA_PGOTHIC_PATH = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
constexpr const char* IPA_GOTHIC_PATH = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* DEJAVU_SANS_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr int DEFAULT_SIZE = 16;
constexpr int DEFAULT_THICKNESS = 6;
constexpr int MAX_SIZE = 256;
constexpr int MAX_EDGE = 8;
constexpr int ATLAS_SIZE = 1024;
constexpr int MAX_ATLAS_PAGES = 8;   // past this the whole cache starts over
constexpr size_t MAX_TEXT_BYTES = 1 << 20;

struct Face {
    FT_Face face = nullptr;
    std::vector<std::string> names;   // normalised family names, see normalise_name
    bool registered = false;          // from register_font_memory
    std::string path;                 // installed file it came from
};

struct Glyph {
    int advance = 0;
    bool rendered = false;   // box known, and bitmap in the atlas when there is a renderer
    int page = -1;           // atlas page, -1: not in the atlas
    int left = 0, top = 0, w = 0, h = 0;   // body box, relative to the pen on the baseline; w 0: blank
    SDL_Rect body{};
    SDL_Rect edge{};         // dilated body; edge_size larger on every side
};

struct Font {
    int serial = 0;   // glyph cache key; the default font has its own
    Face* face = nullptr;
    FT_Size size_object = nullptr;
    int size = DEFAULT_SIZE;
    int thickness = 0;
    bool antialias = true;
    bool edged = false;
    int edge_size = 1;
    bool italic = false;
    int ascent = 0;
};

struct AtlasPage {
    SDL_Texture* texture = nullptr;
    int shelf_x = 0, shelf_y = 0, shelf_h = 0;
};

struct TextState {
    FT_Library library = nullptr;
    bool tried_init = false;
    std::vector<std::unique_ptr<std::vector<unsigned char>>> blobs;   // registered bytes
    std::vector<std::unique_ptr<Face>> faces;
    std::map<int, std::unique_ptr<Font>> fonts;   // by handle
    std::unique_ptr<Font> default_font;
    int next_serial = 1;
    std::unordered_map<uint64_t, Glyph> glyphs;   // (serial << 32) | code point
    std::unordered_map<uint16_t, uint32_t> cp932_pairs;   // 2-byte code -> code point, 0 invalid
    SDL_Renderer* atlas_renderer = nullptr;
    std::vector<AtlasPage> pages;
};
TextState g_text;

bool ensure_library() {
    if (g_text.library) return true;
    if (g_text.tried_init) return false;
    g_text.tried_init = true;
    if (FT_Init_FreeType(&g_text.library) != 0) {
        g_text.library = nullptr;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- CP932 decoding

bool is_trail_byte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Next code point of a UTF-8 string; 0 at the end or on a broken sequence.
uint32_t utf8_next(const std::string& s, size_t* at) {
    uint32_t cp = 0;
    if (*at >= s.size() || !utf8_decode(s, at, &cp)) {
        *at = s.size();
        return 0;
    }
    return cp;
}

// A two-byte character through iconv once, then from the table.
uint32_t decode_pair(unsigned char lead, unsigned char trail) {
    const uint16_t key = static_cast<uint16_t>(lead << 8 | trail);
    const auto it = g_text.cp932_pairs.find(key);
    if (it != g_text.cp932_pairs.end()) return it->second;
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const std::string utf8 = cp932_to_utf8(std::string(bytes, 2));
    size_t at = 0;
    uint32_t cp = utf8_next(utf8, &at);
    // A pair iconv refuses comes back as '?' plus the trail byte: not one character.
    if (at != utf8.size() || cp < 0x80) cp = 0;
    g_text.cp932_pairs.emplace(key, cp);
    return cp;
}

// CP932 bytes to code points; control bytes are dropped, broken bytes become '?'.
void decode_cp932(const std::string& text, std::vector<uint32_t>* out) {
    out->clear();
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            ++i;
        } else if (c < 0x80) {
            out->push_back(c);
            ++i;
        } else if (c >= 0xA1 && c <= 0xDF) {
            out->push_back(0xFF61 + (c - 0xA1));   // half-width katakana
            ++i;
        } else if (cp932_is_lead(c) && i + 1 < text.size() && is_trail_byte(static_cast<unsigned char>(text[i + 1]))) {
            const uint32_t cp = decode_pair(c, static_cast<unsigned char>(text[i + 1]));
            out->push_back(cp ? cp : '?');
            i += 2;
        } else {
            out->push_back('?');   // 0x80, 0xA0, 0xFD..0xFF, a lead byte without its trail
            ++i;
        }
    }
}

std::string format_text(const char* format, va_list args) {
    if (!format) return {};
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    const size_t length = std::min(static_cast<size_t>(n), MAX_TEXT_BYTES);
    std::string out(length + 1, '\0');
    vsnprintf(out.data(), out.size(), format, args);
    out.resize(length);
    return out;
}

// ---------------------------------------------------------------- face names

void append_utf8(std::string* s, uint32_t cp) {
    if (cp < 0x80) {
        s->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s->push_back(static_cast<char>(0xC0 | cp >> 6));
        s->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s->push_back(static_cast<char>(0xE0 | cp >> 12));
        s->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        s->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s->push_back(static_cast<char>(0xF0 | cp >> 18));
        s->push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        s->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        s->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Family names compare without spaces, case or the full-width/half-width difference
// of ASCII, so "ＭＳ ゴシック", "MS ゴシック" and "MSゴシック" all meet.
std::string normalise_name(const std::string& utf8) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        uint32_t cp = utf8_next(utf8, &at);
        if (cp == 0) break;
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;   // full-width ASCII
        if (cp == ' ' || cp == 0x3000 || cp == '\t') continue;
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        append_utf8(&out, cp);
    }
    return out;
}

std::string utf16be_to_utf8(const FT_Byte* data, FT_UInt length) {
    std::string out;
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        uint32_t cp = static_cast<uint32_t>(data[i]) << 8 | data[i + 1];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < length) {
            const uint32_t low = static_cast<uint32_t>(data[i + 2]) << 8 | data[i + 3];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        append_utf8(&out, cp);
    }
    return out;
}

// The family name and every family or full-name entry of the name table
// (Windows Unicode and Macintosh Roman/Japanese records).
std::vector<std::string> face_names(FT_Face face) {
    std::vector<std::string> names;
    auto add = [&](const std::string& utf8) {
        const std::string n = normalise_name(utf8);
        if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    if (face->family_name) add(face->family_name);
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName entry;
        if (FT_Get_Sfnt_Name(face, i, &entry) != 0) continue;
        if (entry.name_id != TT_NAME_ID_FONT_FAMILY && entry.name_id != TT_NAME_ID_FULL_NAME &&
            entry.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        if (entry.platform_id == TT_PLATFORM_MICROSOFT &&
            (entry.encoding_id == TT_MS_ID_UNICODE_CS || entry.encoding_id == TT_MS_ID_UCS_4)) {
            add(utf16be_to_utf8(entry.string, entry.string_len));
        } else if (entry.platform_id == TT_PLATFORM_MACINTOSH && entry.encoding_id == TT_MAC_ID_JAPANESE) {
            add(cp932_to_utf8(std::string(reinterpret_cast<const char*>(entry.string), entry.string_len)));
        } else if (entry.platform_id == TT_PLATFORM_MACINTOSH && entry.encoding_id == TT_MAC_ID_ROMAN) {
            std::string ascii;
            for (FT_UInt k = 0; k < entry.string_len; ++k)
                if (entry.string[k] < 0x80) ascii.push_back(static_cast<char>(entry.string[k]));
            add(ascii);
        }
    }
    return names;
}

Face* find_registered(const std::string& normalised) {
    for (const auto& f : g_text.faces)
        if (f->registered && std::find(f->names.begin(), f->names.end(), normalised) != f->names.end())
            return f.get();
    return nullptr;
}

Face* open_installed(const char* path) {
    for (const auto& f : g_text.faces)
        if (!f->registered && f->path == path) return f.get();
    if (!ensure_library()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(g_text.library, path, 0, &face) != 0) return nullptr;
    auto entry = std::make_unique<Face>();
    entry->face = face;
    entry->names = face_names(face);
    entry->path = path;
    g_text.faces.push_back(std::move(entry));
    return g_text.faces.back().get();
}

// Windows faces and the IPA names, each to a family to look for among the
// registered faces first and an installed file after.
// Names are UTF-8 (u8 literals): narrow literals are CP932 in this program.
struct FaceAlias {
    const char8_t* name;     // normalised
    const char8_t* family;   // normalised family of the stand-in
    const char* path;
};
const FaceAlias FACE_ALIASES[] = {
    {u8"ipapゴシック", u8"ipapゴシック", IPA_PGOTHIC_PATH},
    {u8"ipapgothic", u8"ipapゴシック", IPA_PGOTHIC_PATH},
    {u8"ipaゴシック", u8"ipaゴシック", IPA_GOTHIC_PATH},
    {u8"ipagothic", u8"ipaゴシック", IPA_GOTHIC_PATH},
    // Windows faces: the fixed-pitch IPA Gothic, on which 1-byte characters are half a cell.
    {u8"msゴシック", u8"ipaゴシック", IPA_GOTHIC_PATH},
    {u8"msgothic", u8"ipaゴシック", IPA_GOTHIC_PATH},
    {u8"mspゴシック", u8"ipaゴシック", IPA_GOTHIC_PATH},
    {u8"mspgothic", u8"ipaゴシック", IPA_GOTHIC_PATH},
    {u8"msuigothic", u8"ipaゴシック", IPA_GOTHIC_PATH},
};

std::string utf8_of(const char8_t* text) { return reinterpret_cast<const char*>(text); }

Face* default_face() {
    if (Face* f = find_registered(utf8_of(u8"ipapゴシック"))) return f;
    if (Face* f = open_installed(IPA_PGOTHIC_PATH)) return f;
    return open_installed(DEJAVU_SANS_PATH);
}

Face* resolve_face(const char* cp932_name) {
    const std::string name = normalise_name(cp932_to_utf8(cp932_name ? cp932_name : ""));
    if (!name.empty()) {
        if (Face* f = find_registered(name)) return f;
        for (const FaceAlias& alias : FACE_ALIASES) {
            if (name != utf8_of(alias.name)) continue;
            if (Face* f = find_registered(utf8_of(alias.family))) return f;
            if (Face* f = open_installed(alias.path)) return f;
            break;
        }
    }
    return default_face();
}

// ---------------------------------------------------------------- fonts and glyphs

bool setup_font(Font* font, Face* face, int size, int thickness, int type, int edge_size, bool italic) {
    if (!face) return false;
    if (FT_New_Size(face->face, &font->size_object) != 0) return false;
    FT_Activate_Size(font->size_object);
    font->size = std::clamp(size < 0 ? DEFAULT_SIZE : size, 1, MAX_SIZE);
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(font->size)) != 0) {
        FT_Done_Size(font->size_object);
        font->size_object = nullptr;
        return false;
    }
    font->serial = g_text.next_serial++;
    font->face = face;
    font->thickness = std::clamp(thickness < 0 ? DEFAULT_THICKNESS : thickness, 0, 9);
    const int t = type < 0 ? 0 : type;
    font->edged = (t & 0x01) != 0;
    font->antialias = (t & 0x02) != 0;
    font->edge_size = std::clamp(edge_size < 0 ? 1 : edge_size, 1, MAX_EDGE);
    font->italic = italic;
    font->ascent = static_cast<int>((font->size_object->metrics.ascender + 63) >> 6);
    return true;
}

void release_font(Font* font) {
    if (font->size_object) FT_Done_Size(font->size_object);
    font->size_object = nullptr;
    const uint64_t key = static_cast<uint64_t>(font->serial);
    for (auto it = g_text.glyphs.begin(); it != g_text.glyphs.end();)
        it = (it->first >> 32) == key ? g_text.glyphs.erase(it) : std::next(it);
}

Font* font_of(int handle) {
    if (handle_kind(handle) != HandleKind::Font) return nullptr;
    const auto it = g_text.fonts.find(handle);
    return it == g_text.fonts.end() ? nullptr : it->second.get();
}

Font* the_default_font() {
    if (!g_text.default_font) {
        if (!ensure_library()) return nullptr;
        auto font = std::make_unique<Font>();
        if (!setup_font(font.get(), default_face(), DEFAULT_SIZE, 0, 0x02, -1, false)) return nullptr;
        g_text.default_font = std::move(font);
    }
    return g_text.default_font.get();
}

// Loads the glyph outline of a code point at the font's size, shaped as the font asks.
bool load_glyph(Font* font, uint32_t cp) {
    FT_Face face = font->face->face;
    FT_Activate_Size(font->size_object);
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    // Outlines only: the embedded bitmaps of the IPA faces are 1-bit and cannot thicken.
    FT_Int32 flags = FT_LOAD_NO_BITMAP;
    flags |= font->antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    return FT_Load_Glyph(face, index, flags) == 0;
}

Glyph* glyph_of(Font* font, uint32_t cp) {
    const uint64_t key = static_cast<uint64_t>(font->serial) << 32 | cp;
    const auto it = g_text.glyphs.find(key);
    if (it != g_text.glyphs.end()) return &it->second;
    Glyph glyph;
    if (load_glyph(font, cp)) glyph.advance = static_cast<int>((font->face->face->glyph->advance.x + 32) >> 6);
    return &g_text.glyphs.emplace(key, glyph).first->second;
}

void drop_atlas() {
    for (auto& [key, glyph] : g_text.glyphs) {
        glyph.rendered = false;
        glyph.page = -1;
    }
    // Textures belong to their renderer; when it changed they went with the old one.
    if (g_text.atlas_renderer && g_text.atlas_renderer == video_renderer())
        for (AtlasPage& page : g_text.pages)
            if (page.texture) SDL_DestroyTexture(page.texture);
    g_text.pages.clear();
    g_text.atlas_renderer = nullptr;
}

bool new_page(SDL_Renderer* renderer) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, ATLAS_SIZE, ATLAS_SIZE);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<uint8_t> clear(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE * 4, 0);
    SDL_UpdateTexture(texture, nullptr, clear.data(), ATLAS_SIZE * 4);
    g_text.pages.push_back(AtlasPage{texture, 0, 0, 0});
    return true;
}

// A place for a w x h bitmap (with a 1-pixel gutter) on the newest page.
bool atlas_place(int w, int h, int* page_index, SDL_Rect* rect) {
    SDL_Renderer* renderer = video_renderer();
    if (!renderer || w + 1 > ATLAS_SIZE || h + 1 > ATLAS_SIZE) return false;
    if (renderer != g_text.atlas_renderer) {
        drop_atlas();
        g_text.atlas_renderer = renderer;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!g_text.pages.empty()) {
            AtlasPage& page = g_text.pages.back();
            if (page.shelf_x + w + 1 > ATLAS_SIZE) {
                page.shelf_x = 0;
                page.shelf_y += page.shelf_h;
                page.shelf_h = 0;
            }
            if (page.shelf_y + h + 1 <= ATLAS_SIZE) {
                *page_index = static_cast<int>(g_text.pages.size() - 1);
                *rect = SDL_Rect{page.shelf_x, page.shelf_y, w, h};
                page.shelf_x += w + 1;
                page.shelf_h = std::max(page.shelf_h, h + 1);
                return true;
            }
        }
        if (static_cast<int>(g_text.pages.size()) >= MAX_ATLAS_PAGES) {
            // Full: start over; glyphs queued for drawing must reach the renderer first.
            gfx_flush();
            drop_atlas();
            g_text.atlas_renderer = renderer;
        }
        if (!new_page(renderer)) return false;
    }
    return false;
}

void upload(int page, const SDL_Rect& rect, const std::vector<uint8_t>& coverage) {
    std::vector<uint8_t> rgba(static_cast<size_t>(rect.w) * rect.h * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    SDL_UpdateTexture(g_text.pages[static_cast<size_t>(page)].texture, &rect, rgba.data(), rect.w * 4);
}

// Every pixel within `radius` of a covered pixel, as strong as the strongest of them.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& src, int w, int h, int radius) {
    const int ow = w + 2 * radius, oh = h + 2 * radius;
    std::vector<uint8_t> out(static_cast<size_t>(ow) * oh, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = src[static_cast<size_t>(y) * w + x];
            if (v == 0) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    uint8_t& o = out[static_cast<size_t>(y + radius + dy) * ow + (x + radius + dx)];
                    o = std::max(o, v);
                }
        }
    return out;
}

// Renders a glyph the first time it is drawn: its box always, its bitmap into the
// atlas when there is a renderer.
void render_glyph(Font* font, uint32_t cp, Glyph* glyph) {
    glyph->rendered = true;
    glyph->page = -1;
    glyph->w = glyph->h = 0;
    if (!load_glyph(font, cp)) return;
    FT_GlyphSlot slot = font->face->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    if (font->thickness >= 6) {
        const FT_Pos strength = static_cast<FT_Pos>(font->thickness - 5) * font->size * 64 / 32;
        FT_Outline_Embolden(&slot->outline, strength);
    }
    if (font->italic) {
        const FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, font->antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w <= 0 || h <= 0) return;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->w = w;
    glyph->h = h;
    if (!video_renderer()) return;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t v = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                v = bitmap.num_grays == 256 ? row[x]
                                            : static_cast<uint8_t>(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
            }
            coverage[static_cast<size_t>(y) * w + x] = v;
        }
    }
    // Body and edge side by side in one place, so that both are on the same page.
    const int e = font->edged ? font->edge_size : 0;
    const int region_w = font->edged ? w + 1 + w + 2 * e : w;
    const int region_h = h + 2 * e;
    int page = -1;
    SDL_Rect region{};
    if (!atlas_place(region_w, region_h, &page, &region)) return;
    glyph->body = SDL_Rect{region.x, region.y, w, h};
    upload(page, glyph->body, coverage);
    if (font->edged) {
        glyph->edge = SDL_Rect{region.x + w + 1, region.y, w + 2 * e, h + 2 * e};
        upload(page, glyph->edge, dilate(coverage, w, h, e));
    }
    // Placing may have started the atlas over and cleared this glyph too.
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->w = w;
    glyph->h = h;
    glyph->page = page;
    glyph->rendered = true;
}

uint8_t red_of(unsigned color) { return static_cast<uint8_t>(color >> 16 & 0xFF); }
uint8_t green_of(unsigned color) { return static_cast<uint8_t>(color >> 8 & 0xFF); }
uint8_t blue_of(unsigned color) { return static_cast<uint8_t>(color & 0xFF); }

int measure(Font* font, const std::string& text) {
    std::vector<uint32_t> cps;
    decode_cp932(text, &cps);
    int width = 0;
    for (uint32_t cp : cps) width += glyph_of(font, cp)->advance;
    return width;
}

void draw(Font* font, int x, int y, unsigned color, unsigned edge_color, const std::string& text) {
    // Without a renderer (--no-pixels) every glyph is still laid out and submitted,
    // with no texture, so that the draw calls are the same.
    SDL_Renderer* renderer = video_renderer();
    if (renderer != g_text.atlas_renderer) {
        drop_atlas();
        g_text.atlas_renderer = renderer;
    }
    struct Placed {
        Glyph* glyph;
        int pen;
    };
    static std::vector<uint32_t> cps;   // reused: text is drawn every frame
    static std::vector<Placed> placed;
    decode_cp932(text, &cps);
    placed.clear();
    int pen = x;
    for (uint32_t cp : cps) {
        Glyph* glyph = glyph_of(font, cp);
        if (!glyph->rendered) render_glyph(font, cp, glyph);
        placed.push_back(Placed{glyph, pen});
        pen += glyph->advance;
    }
    // Rendering may have started the atlas over; glyphs placed before that lost their page.
    for (size_t i = 0; i < placed.size(); ++i)
        if (!placed[i].glyph->rendered) render_glyph(font, cps[i], placed[i].glyph);
    auto texture_of = [&](const Glyph& g) -> SDL_Texture* {
        return g.page >= 0 ? g_text.pages[static_cast<size_t>(g.page)].texture : nullptr;
    };
    auto drawable = [&](const Glyph& g) { return g.w > 0 && (g.page >= 0 || !renderer); };
    const int baseline = y + font->ascent;
    if (font->edged) {
        // The whole edge first, so that no edge covers the body of its neighbour.
        const int e = font->edge_size;
        for (const Placed& p : placed) {
            const Glyph& g = *p.glyph;
            if (!drawable(g)) continue;
            const SDL_Rect src = renderer ? g.edge : SDL_Rect{0, 0, g.w + 2 * e, g.h + 2 * e};
            gfx_draw_texture_tinted(texture_of(g), src, static_cast<float>(p.pen + g.left - e),
                                    static_cast<float>(baseline - g.top - e), static_cast<float>(src.w),
                                    static_cast<float>(src.h), red_of(edge_color), green_of(edge_color),
                                    blue_of(edge_color), 255);
        }
    }
    for (const Placed& p : placed) {
        const Glyph& g = *p.glyph;
        if (!drawable(g)) continue;
        const SDL_Rect src = renderer ? g.body : SDL_Rect{0, 0, g.w, g.h};
        gfx_draw_texture_tinted(texture_of(g), src, static_cast<float>(p.pen + g.left),
                                static_cast<float>(baseline - g.top), static_cast<float>(src.w),
                                static_cast<float>(src.h), red_of(color), green_of(color), blue_of(color), 255);
    }
}

// What every formatted entry point does: format, then draw or measure; -1 without a font.
struct TextJob {
    Font* font;
    bool measure_only;
    int x, y;
    unsigned color, edge_color;
    int font_handle;   // as the caller named it, for the draw-call log
};

int formatted(const TextJob& job, const char* format, va_list args) {
    // Text is logged before the font check, so a test sees it even without a font.
    if (job.measure_only ? !job.font : !job.font && !draw_log_on()) return -1;
    const std::string text = format_text(format, args);
    if (!job.measure_only && draw_log_on()) draw_log_text(job.x, job.y, job.color, job.font_handle, text);
    if (!job.font) return -1;
    if (job.measure_only) return measure(job.font, text);
    draw(job.font, job.x, job.y, job.color, job.edge_color, text);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void text_init() { ensure_library(); }

void text_end() {
    drop_atlas();
    for (auto& [handle, font] : g_text.fonts) {
        release_font(font.get());
        handle_release(handle);
    }
    g_text.fonts.clear();
    if (g_text.default_font) release_font(g_text.default_font.get());
    g_text.default_font.reset();
    g_text.glyphs.clear();
    for (auto& face : g_text.faces) FT_Done_Face(face->face);
    g_text.faces.clear();
    g_text.blobs.clear();
    if (g_text.library) FT_Done_FreeType(g_text.library);
    g_text.library = nullptr;
    g_text.tried_init = false;
}

// ---------------------------------------------------------------- game calls

int register_font_memory(const void* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX) || !ensure_library()) return 0;
    auto blob = std::make_unique<std::vector<unsigned char>>(static_cast<const unsigned char*>(data),
                                                             static_cast<const unsigned char*>(data) + size);
    FT_Face probe = nullptr;
    if (FT_New_Memory_Face(g_text.library, blob->data(), static_cast<FT_Long>(blob->size()), -1, &probe) != 0)
        return 0;
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    int opened = 0;
    for (FT_Long i = 0; i < count; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(g_text.library, blob->data(), static_cast<FT_Long>(blob->size()), i, &face) != 0)
            continue;
        auto entry = std::make_unique<Face>();
        entry->face = face;
        entry->names = face_names(face);
        entry->registered = true;
        g_text.faces.push_back(std::move(entry));
        ++opened;
    }
    if (opened > 0) g_text.blobs.push_back(std::move(blob));
    return opened;
}

int create_font(const char* name, int size, int thickness, int type, int charset, int edge_size, int italic) {
    (void)charset;   // text is always CP932
    if (!ensure_library()) return -1;
    auto font = std::make_unique<Font>();
    if (!setup_font(font.get(), resolve_face(name), size, thickness, type, edge_size, italic != 0)) return -1;
    const int handle = handle_new(HandleKind::Font);
    g_text.fonts.emplace(handle, std::move(font));
    return handle;
}

int delete_font(int font) {
    Font* f = font_of(font);
    if (!f) return -1;
    release_font(f);
    g_text.fonts.erase(font);
    handle_release(font);
    return 0;
}

int draw_text_format_font(int x, int y, unsigned color, int font, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = formatted({font_of(font), false, x, y, color, 0, font}, format, args);
    va_end(args);
    return result;
}

int draw_text_format_font_edge(int x, int y, unsigned color, unsigned edge_color, int font, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = formatted({font_of(font), false, x, y, color, edge_color, font}, format, args);
    va_end(args);
    return result;
}

int measure_text_format_font(int font, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = formatted({font_of(font), true, 0, 0, 0, 0, font}, format, args);
    va_end(args);
    return result;
}

int draw_text_format(int x, int y, unsigned color, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = formatted({the_default_font(), false, x, y, color, 0, 0}, format, args);
    va_end(args);
    return result;
}

int measure_text_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = formatted({the_default_font(), true, 0, 0, 0, 0, 0}, format, args);
    va_end(args);
    return result;
}
