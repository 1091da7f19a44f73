/*
 * Gives tests a throwaway game folder, a headless platform, decoded PNG images and a way to run
 * the game binary as a separate process. TempRoot has to outlive a HeadlessPlatform that uses its
 * path, so declare it first. A set-up step that fails aborts the test process.
 */
#include "tests/support/test_support.h"

#include "platform/platform.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TempRoot::TempRoot() {
    std::string pattern = std::string(QV_BINARY_DIR) + "/test_root_XXXXXX";
    // mkdtemp writes the final name into its argument, so it needs a writable buffer with a
    // terminator.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) abort();
    path = buf.data();
    for (const char* dir : {"dat", "dat/rep", "dat/rep_dl", "dat/vuzuriv", "dat/vuzuriv_dl"}) {
        fs::create_directories(path + "/" + dir);
    }
    fs::create_directory_symlink(std::string(QV_SOURCE_DIR) + "/etc", path + "/etc");
}

TempRoot::~TempRoot() {
    // With an error code, removal reports failure without throwing from the destructor.
    std::error_code ec;
    fs::remove(path + "/etc", ec);   // the link only, never the data behind it
    fs::remove_all(path, ec);
}

HeadlessPlatform::HeadlessPlatform(const std::string& root, bool pixels) {
    PlatformOptions options;
    options.headless = true;
    options.no_pixels = !pixels;
    options.root = root;
    platform_set_options(options);
    // The 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (platform_init() != 0) abort();
    set_draw_target(DRAW_BACK_BUFFER);
}

HeadlessPlatform::~HeadlessPlatform() { platform_end(); }

double Image::mean_brightness() const {
    if (rgba.empty()) return 0;
    double sum = 0;
    // Alpha is left out: one pixel of 30, 60, 90 sums to 180, and 180 / 3 gives 60.
    for (size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum / (static_cast<double>(rgba.size()) / 4 * 3);
}

bool read_png(const std::string& path, Image* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Must be set before the size is computed, as PNG_IMAGE_SIZE depends on it; libpng converts to
    // four bytes a pixel, which at() relies on.
    png.format = PNG_FORMAT_RGBA;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgba.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

int run_game(const std::vector<std::string>& args, std::string* err) {
    std::string command = std::string(QV_BINARY_DIR) + "/quorveth";
    // Quotes keep spaces within one argument, so an argument must not contain a single quote
    // itself.
    for (const std::string& a : args) command += " '" + a + "'";
    // The process id keeps tests running side by side from sharing a file.
    const std::string err_file = std::string(QV_BINARY_DIR) + "/run_game_stderr_" + std::to_string(getpid());
    command += " 2>'" + err_file + "' >/dev/null";
    const int status = system(command.c_str());
    if (err) {
        err->clear();
        if (FILE* f = fopen(err_file.c_str(), "rb")) {
            std::array<char, 4096> buf{};
            size_t n = 0;
            while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) err->append(buf.data(), n);
            fclose(f);
        }
    }
    remove(err_file.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool all_zero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}
