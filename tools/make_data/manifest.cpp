// make_data: reading the manifest, one entry per line.
#include "tools/make_data/make_data.h"

#include <algorithm>
#include <set>

namespace make_data {

namespace {

// Turns the manifest's text into Entry records, one line at a time. read_manifest finds the row of
// ENTRY_TYPES whose word starts the line, checks the output path and lets that row's parser fill
// in the fields of its kind. A parser reports the first fault it meets through err. A faulty line
// is logged and left out while reading goes on, so one run can report several bad lines, and the
// final result is then false.
bool parse_image(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() < 6) {
        err = "image needs <path> <cell_w> <cell_h> <across> <down>";
        return false;
    }
    if (!parse_int(w[2], 1, 4096, e.cell_w) || !parse_int(w[3], 1, 4096, e.cell_h) ||
        !parse_int(w[4], 1, 256, e.across) || !parse_int(w[5], 1, 256, e.down)) {
        err = "cell size must be 1..4096 and the grid 1..256 cells each way";
        return false;
    }
    // Sides that pass the checks above can still multiply to over a million pixels. Two cells of
    // 4096 just fit, three make 12288 and are refused.
    if ((long)e.cell_w * e.across > 8192 || (long)e.cell_h * e.down > 8192) {
        err = "image larger than 8192 pixels";
        return false;
    }
    e.jpeg = ends_with(e.path, ".jpg") || ends_with(e.path, ".jpeg");
    if (!e.jpeg && !ends_with(e.path, ".png")) {
        err = "image path must end in .png or .jpg";
        return false;
    }
    size_t i = 6;
    // Options end at the first word without a plus, so a label can contain such a word but not
    // begin with one.
    for (; i < w.size() && w[i][0] == '+'; ++i) {
        const std::string& o = w[i];
        if (o == "+alpha") e.alpha = true;
        else if (o == "+faint") {
            // Counts as alpha too, so the combination checks below also apply to +faint.
            e.alpha = true;
            e.opacity = 0.25;
        }
        else if (o == "+title") e.title = true;
        else if (o == "+panel") e.panel = true;
        else if (o == "+each") e.each = true;
        else if (o.rfind("+hue=", 0) == 0 && parse_int(o.substr(5), 0, 359, e.hue)) {
        } else if (o.rfind("+ground=", 0) == 0 && parse_int(o.substr(8), 0, 100, e.ground)) {
            e.alpha = true;
        } else {
            // A known option with a bad number ends up here as well: +hue=360 fails parse_int and
            // is reported as unknown.
            err = "unknown option " + o;
            return false;
        }
    }
    // The combinations are checked after the loop because options may come in any order. An
    // opacity below 1 is the mark of +faint.
    if (e.ground >= 0 && (e.title || e.panel || e.each || e.opacity < 1.0)) {
        err = "+ground takes only +hue";
        return false;
    }
    if (e.alpha && e.jpeg) {
        err = "+alpha needs a PNG";
        return false;
    }
    if (e.title && (e.alpha || e.each)) {
        err = "+title does not combine with +alpha or +each";
        return false;
    }
    // Alpha at full opacity means that +alpha was given without +faint.
    if (e.panel && (e.title || e.each || (e.alpha && e.opacity >= 1.0))) {
        err = "+panel takes only +faint and +hue";
        return false;
    }
    // With +each a word labels one cell; otherwise the words are joined with single spaces into
    // one label.
    for (; i < w.size(); ++i) {
        if (e.each) e.cell_labels.push_back(w[i]);
        else e.label += (e.label.empty() ? "" : " ") + w[i];
    }
    // Fewer labels than cells are allowed, and make_image numbers the remaining cells of a grid.
    if (e.each && (int)e.cell_labels.size() > e.across * e.down) {
        err = "+each has more labels than cells";
        return false;
    }
    return true;
}

// The extension alone chooses between WAV and Ogg output.
bool parse_audio_kind(Entry& e, std::string& err)
{
    e.wave = ends_with(e.path, ".wav");
    if (!e.wave && !ends_with(e.path, ".ogg")) {
        err = "audio path must end in .ogg or .wav";
        return false;
    }
    return true;
}

bool parse_music(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() < 3 || w.size() > 4) {
        err = "music needs <path> <seconds> [loop_ms]";
        return false;
    }
    if (!parse_audio_kind(e, err)) return false;
    if (!parse_seconds(w[2], 600000, e.length_ms)) {
        err = "seconds must be above 0 and at most 600";
        return false;
    }
    // Even the largest loop start, raised by 4000 below, gives 594000 ms and stays within the 600
    // seconds allowed above.
    if (w.size() == 4 && !parse_int(w[3], 0, 590000, e.loop_ms)) {
        err = "loop_ms must be 0..590000";
        return false;
    }
    // Always a few seconds past the loop start, so the loop has something to play.
    e.length_ms = std::max(e.length_ms, e.loop_ms + 4000);
    return true;
}

bool parse_sound(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() != 4) {
        err = "sound needs <path> <ms> <kind>";
        return false;
    }
    if (!parse_audio_kind(e, err)) return false;
    if (!parse_int(w[2], 10, 10000, e.length_ms)) {
        err = "ms must be 10..10000";
        return false;
    }
    // The field starts as 0, which is a valid index into SOUND_KINDS, so it is set to -1 to tell
    // an unknown name from the first kind.
    e.sound_kind = -1;
    for (int k = 0; k < SOUND_KIND_COUNT; ++k)
        if (w[3] == SOUND_KINDS[k].name) e.sound_kind = k;
    if (e.sound_kind < 0) {
        err = "unknown sound kind " + w[3];
        return false;
    }
    return true;
}

bool parse_copy(Entry& e, const std::vector<std::string>& w, std::string& err)
{
    if (w.size() < 3) {
        err = "copy needs <dest> <source> [fallback...]";
        return false;
    }
    // Skips the entry word and the destination. Nothing is looked up on disk here; run does that
    // later through pick_source, in this order.
    e.sources.assign(w.begin() + 2, w.end());
    return true;
}

typedef bool (*ParseFn)(Entry&, const std::vector<std::string>&, std::string&);

struct EntryType {
    const char* word;
    int kind;
    ParseFn parse;
};

// Rows are found by their word, so their order is free, unlike MAKERS in main.cpp, which is
// indexed by kind and must follow EntryKind.
const EntryType ENTRY_TYPES[] = {
    {"image", ENTRY_IMAGE, parse_image},
    {"music", ENTRY_MUSIC, parse_music},
    {"sound", ENTRY_SOUND, parse_sound},
    {"copy", ENTRY_COPY, parse_copy},
};

}  // namespace

bool read_manifest(const std::string& path, Manifest& m)
{
    std::vector<unsigned char> bytes;
    if (!read_file(path, bytes)) {
        log_error(path, "cannot read the manifest");
        return false;
    }
    std::string all(bytes.begin(), bytes.end());
    // A UTF-8 byte order mark would otherwise stick to the first word of the file and make it
    // unknown.
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);
    bool ok = true;
    std::set<std::string> seen;
    size_t start = 0;
    int line_no = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // The last line may lack a newline; start then moves past the end and the loop stops.
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = split_words(line);
        // Skipped lines have already been counted, so reported numbers match the file.
        if (w.empty() || w[0][0] == '#') continue;
        std::string where = path + ":" + std::to_string(line_no);
        if (w[0] == "font") {
            // Lines count from 1, so a font_line of 0 means that no font line was accepted yet.
            if (w.size() < 2 || m.font_line) {
                log_error(where, w.size() < 2 ? "font needs <source> [fallback...]" : "a second font line");
                ok = false;
                continue;
            }
            m.font_sources.assign(w.begin() + 1, w.end());
            m.font_line = line_no;
            continue;
        }
        const EntryType* type = nullptr;
        for (const EntryType& t : ENTRY_TYPES)
            if (w[0] == t.word) type = &t;
        if (!type) {
            log_error(where, "unknown entry " + w[0]);
            ok = false;
            continue;
        }
        Entry e;
        e.kind = type->kind;
        e.line_no = line_no;
        e.path = w.size() > 1 ? w[1] : "";
        // Built from the split words, so a change in spacing alone leaves the entry's hash as it
        // was and causes no rebuild.
        for (const std::string& s : w) e.text += (e.text.empty() ? "" : " ") + s;
        std::string err;
        if (!safe_relative_path(e.path)) {
            err = "the output path must be relative and stay inside the output folder";
        } else if (ends_with(e.path, ".make_data.tmp")) {
            err = "reserved output name";
        } else if (!seen.insert(e.path).second) {
            err = "a second entry for " + e.path;
        } else {
            // The result is not read; the check below goes by err, so a parser that fails must
            // always set it.
            type->parse(e, w, err);
        }
        if (!err.empty()) {
            log_error(where, err);
            ok = false;
            continue;
        }
        m.entries.push_back(e);
    }
    return ok;
}

}  // namespace make_data
