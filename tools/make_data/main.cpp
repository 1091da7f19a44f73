// make_data: builds the repository's own placeholder images, music and sound
// effects from the data manifest, so that the game starts, draws, plays and can
// be read on screen from a fresh clone: the repository ships no art, only this
// recipe for it.  Build tool, not game code: it calls libpng, libjpeg,
// libvorbisenc and FreeType directly.
//
//   make_data --manifest tools/data_manifest.txt --out etc/data
//             [--stamp etc/data/.generated] [--jobs N] [--check]
//
// With --stamp an entry is skipped when its output exists and its manifest
// line (and the inputs it depends on) did not change; outputs that the stamp
// lists but the manifest no longer does are removed.  --check only parses.
//
// Every file of the tool is compiled with a CP932 execution charset: keep every
// narrow literal ASCII.  Labels come from the manifest as UTF-8 and stay UTF-8.

#include "tools/make_data/make_data.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

namespace make_data {

namespace {

bool load_font(const std::vector<std::string>& sources)
{
    for (const std::string& s : sources) {
        std::error_code ec;
        if (!fs::is_regular_file(s, ec)) continue;
        if (!read_file(s, g_font.bytes) || g_font.bytes.empty()) continue;
        g_font.path = s;
        return true;
    }
    return false;
}

void open_font(FontContext& fc)
{
    if (g_font.bytes.empty()) return;
    if (FT_Init_FreeType(&fc.lib) != 0) {
        fc.lib = nullptr;
        return;
    }
    if (FT_New_Memory_Face(fc.lib, g_font.bytes.data(), (FT_Long)g_font.bytes.size(), 0, &fc.face) != 0)
        fc.face = nullptr;
}

void close_font(FontContext& fc)
{
    if (fc.face) FT_Done_Face(fc.face);
    if (fc.lib) FT_Done_FreeType(fc.lib);
    fc.face = nullptr;
    fc.lib = nullptr;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: make_data --manifest <file> --out <folder> [--stamp <file>] [--jobs N] [--check]\n");
    return 2;
}

long cost(const Entry& e)
{
    if (e.kind == ENTRY_MUSIC) return 1000L + e.length_ms;
    if (e.kind == ENTRY_IMAGE) return (long)e.cell_w * e.cell_h * e.across * e.down / 1000;
    return 1;
}


const MakeFn MAKERS[] = {make_image, make_music, make_sound, make_copy};

}  // namespace

int run(int argc, char** argv)
{
    std::string manifest_path, out_dir, stamp_path;
    int jobs = (int)std::thread::hardware_concurrency();
    bool check_only = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--manifest" && has_value) manifest_path = argv[++i];
        else if (a == "--out" && has_value) out_dir = argv[++i];
        else if (a == "--stamp" && has_value) stamp_path = argv[++i];
        else if (a == "--jobs" && has_value) {
            if (!parse_int(argv[++i], 1, 256, jobs)) return usage();
        } else if (a == "--check") check_only = true;
        else return usage();
    }
    if (manifest_path.empty() || (out_dir.empty() && !check_only)) return usage();
    if (jobs < 1) jobs = 1;
    {
        std::random_device rd;
        g_temp_tag = hex64((uint64_t)rd() << 32 | rd());
    }

    Manifest m;
    if (!read_manifest(manifest_path, m)) return 2;
    for (const Entry& e : m.entries)
        if (!stamp_path.empty() &&
            (fs::path(out_dir) / e.path).lexically_normal() == fs::path(stamp_path).lexically_normal()) {
            log_error(manifest_path + ":" + std::to_string(e.line_no), "the output is the stamp file");
            return 2;
        }
    if (check_only) {
        std::printf("make_data: %s: %zu entries\n", manifest_path.c_str(), m.entries.size());
        return 0;
    }
    {
        std::error_code ec;
        fs::create_directories(out_dir, ec);
        if (ec) {
            log_error(out_dir, "cannot create the folder: " + ec.message());
            return 1;
        }
    }

    bool any_image = false;
    for (const Entry& e : m.entries) any_image = any_image || e.kind == ENTRY_IMAGE;
    std::string font_identity = "no font";
    if (any_image) {
        if (load_font(m.font_sources))
            font_identity = g_font.path + " " + std::to_string(g_font.bytes.size());
        else
            log_error(manifest_path, m.font_sources.empty() ? "no font line: images get no labels"
                                                            : "no font source exists: images get no labels");
    }

    std::map<std::string, std::string> stamp = read_stamp(stamp_path);
    std::vector<size_t> todo;
    std::vector<bool> done(m.entries.size(), false);
    std::set<std::string> listed;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        Entry& e = m.entries[i];
        std::string extra;
        if (e.kind == ENTRY_IMAGE) extra = font_identity;
        if (e.kind == ENTRY_COPY) pick_source(e, &extra);
        e.hash = fnv1a(extra, fnv1a(e.text + "\n", fnv1a(std::string(GENERATOR_VERSION) + "\n")));
        listed.insert(e.path);
        std::error_code ec;
        auto it = stamp.find(e.path);
        if (it != stamp.end() && it->second == hex64(e.hash) && fs::is_regular_file(fs::path(out_dir) / e.path, ec))
            done[i] = true;
        else
            todo.push_back(i);
    }

    // What an earlier manifest made and this one no longer lists goes away.
    int removed = 0;
    for (const auto& [path, hash] : stamp) {
        if (listed.count(path) || !safe_relative_path(path)) continue;
        std::error_code ec;
        if (fs::remove(fs::path(out_dir) / path, ec)) ++removed;
    }

    bool dirs_ok = true;
    for (size_t i : todo) {
        std::error_code ec;
        fs::path parent = (fs::path(out_dir) / m.entries[i].path).parent_path();
        fs::create_directories(parent, ec);
        if (ec) {
            log_error(parent.string(), "cannot create the folder: " + ec.message());
            dirs_ok = false;
        }
    }
    if (!dirs_ok) return 1;

    // Longest first, so the long titles do not finish alone at the end.
    std::stable_sort(todo.begin(), todo.end(),
                     [&](size_t a, size_t b) { return cost(m.entries[a]) > cost(m.entries[b]); });
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<char> made(m.entries.size(), 0);
    auto worker = [&]() {
        FontContext fc;
        bool font_open = false;
        for (size_t k = next++; k < todo.size(); k = next++) {
            const Entry& e = m.entries[todo[k]];
            if (e.kind == ENTRY_IMAGE && !font_open) {
                open_font(fc);
                font_open = true;
            }
            std::string err;
            std::string target = (fs::path(out_dir) / e.path).string();
            if (MAKERS[e.kind](e, fc, target, err)) {
                made[todo[k]] = 1;
            } else {
                log_error(manifest_path + ":" + std::to_string(e.line_no), e.path + ": " + err);
                ++failed;
            }
        }
        close_font(fc);
    };
    int threads = std::max(1, std::min(jobs, (int)todo.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    bool stamp_ok = true;
    if (!stamp_path.empty()) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < m.entries.size(); ++i)
            if (done[i] || made[i]) lines.push_back(hex64(m.entries[i].hash) + " " + m.entries[i].path);
        stamp_ok = write_stamp(stamp_path, lines);
    }
    std::printf("make_data: %zu entries: %zu made, %zu up to date, %d failed, %d removed\n", m.entries.size(),
                todo.size() - (size_t)failed.load(), m.entries.size() - todo.size(), failed.load(), removed);
    return failed.load() == 0 && stamp_ok ? 0 : 1;
}

}  // namespace make_data

int main(int argc, char** argv) { return make_data::run(argc, argv); }
