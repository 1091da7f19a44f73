// Helpers shared by tests: a temporary game root, a headless platform, PNG reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A fresh folder under the build tree, with the dat/ folders made and etc/ linked
// to the repository's data. Removed when the object goes.
struct TempRoot {
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    std::string path;
    std::string file(const std::string& relative) const { return path + "/" + relative; }
};

// Starts the platform headless with `root` as the game folder; ends it when the object goes.
struct HeadlessPlatform {
    explicit HeadlessPlatform(const std::string& root, bool pixels = true);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    double mean_brightness() const;   // mean of R, G and B over the image, 0..255
};
bool read_png(const std::string& path, Image* image);

// Runs the game binary with arguments; returns its exit code, stderr in *err.
int run_game(const std::vector<std::string>& args, std::string* err);

bool all_zero(const void* p, size_t n);

// Fills the record with a pattern, runs `clear`, and tells whether every byte
// (padding included) became 0: code scans free slots too.
template <class T, class Clear>
bool clears_whole(T& record, Clear clear) {
    std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
    clear();
    return all_zero(&record, sizeof record);
}
