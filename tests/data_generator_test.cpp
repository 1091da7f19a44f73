// The placeholder data generator: runs the built make_data on small manifests
// and reads back what it wrote.
#include <gtest/gtest.h>

#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the built make_data through the shell on manifests written by each test, then decodes the
// images, sounds and copied files it produced. Every test works in its own temporary directory,
// where the output and the stamp file survive from one run to the next; the rebuild and copy tests
// rely on that. Tests that draw labelled images need this font and are skipped where it is not
// installed, while the sound and copy tests run without it.
const char* const LABEL_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

std::string read_text(const fs::path& p)
{
    // Binary mode keeps every byte. A file that cannot be opened reads as an empty string, so
    // callers that care about existence ask for it separately.
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_text(const fs::path& p, const std::string& text)
{
    // Replaces the whole file. The directory has to exist already, and a failed write is not
    // reported.
    std::ofstream f(p, std::ios::binary);
    f << text;
}

struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Rows follow each other without padding, four bytes to a pixel. In a picture 72 wide, (1, 2)
    // starts at byte (2 x 72 + 1) x 4 = 580. Coordinates are not checked against the size.
    const unsigned char* at(int x, int y) const { return &px[((size_t)y * w + x) * 4]; }
    unsigned colour(int x, int y) const
    {
        const unsigned char* p = at(x, y);
        // Packs the pixel as red, green, blue, alpha from the top byte down, so one number can be
        // compared or kept in a set. Opaque red is 0xFF0000FF.
        return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
    }
};

bool read_png(const fs::path& p, Rgba& out)
{
    png_image img;
    // libpng wants the structure zeroed and its version filled in before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, p.c_str())) return false;
    // The format may be chosen only after the header is read, and before PNG_IMAGE_SIZE, which
    // depends on it. Asking for RGBA gives files without transparency an alpha of 255.
    img.format = PNG_FORMAT_RGBA;
    out.w = (int)img.width;
    out.h = (int)img.height;
    out.px.assign(PNG_IMAGE_SIZE(img), 0);
    return png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr) != 0;
}

// Width and height from the JPEG frame header.
bool jpeg_size(const fs::path& p, int& w, int& h)
{
    std::string b = read_text(p);
    // The first segment follows the two bytes of the start marker, which the next line verifies.
    size_t i = 2;
    if (b.size() < 4 || (unsigned char)b[0] != 0xFF || (unsigned char)b[1] != 0xD8) return false;
    // The bound covers the furthest byte read below, i + 8, so a truncated file ends in false.
    while (i + 9 < b.size()) {
        if ((unsigned char)b[i] != 0xFF) return false;
        unsigned char marker = (unsigned char)b[i + 1];
        size_t len = (unsigned char)b[i + 2] << 8 | (unsigned char)b[i + 3];
        // These markers open a baseline, extended or progressive frame. After marker and length
        // comes one byte of precision, then height before width, each with the high byte first.
        if (marker >= 0xC0 && marker <= 0xC2) {
            h = (unsigned char)b[i + 5] << 8 | (unsigned char)b[i + 6];
            w = (unsigned char)b[i + 7] << 8 | (unsigned char)b[i + 8];
            return true;
        }
        // The stored length includes its own two bytes but not the marker's two. A segment of
        // length 16 at offset 2 leads to offset 20.
        i += 2 + len;
    }
    return false;
}

class DataGenerator : public ::testing::Test {
protected:
    fs::path dir, out;

    void SetUp() override
    {
        std::random_device rd;
        // The test name and a random number keep tests that run at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() /
              ("qv_make_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(rd()));
        // Only dir is created here; out is left for make_data to make.
        out = dir / "out";
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code form does not throw when something cannot be deleted.
        fs::remove_all(dir, ec);
    }

    // Runs make_data on the manifest text; true when it exits with 0.
    bool run(const std::string& manifest, const std::string& extra = "")
    {
        // The fixed name m.txt matters: the test of bad lines looks for it in the error message.
        write_text(dir / "m.txt", manifest);
        // The log holds both output streams and is overwritten by each run, so log() tells about
        // the latest run only. All paths are quoted for the shell.
        std::string cmd = std::string("\"") + QV_BINARY_DIR + "/make_data\" --manifest \"" + (dir / "m.txt").string() +
                          "\" --out \"" + out.string() + "\" --stamp \"" + (out / ".generated").string() +
                          "\" --jobs 3 " + extra + " >\"" + (dir / "log.txt").string() + "\" 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    std::string log() { return read_text(dir / "log.txt"); }
    bool have_font() { return fs::is_regular_file(LABEL_FONT); }
    std::string font_line() { return std::string("font ") + LABEL_FONT + "\n"; }
};

// A landscape layer: see-through sky above, solid land below its line.
TEST_F(DataGenerator, GroundLayersHaveAClearSkyOverSolidLand)
{
    if (!have_font()) GTEST_SKIP() << "label font not installed";
    // Three cells of 100 x 80 side by side, with the land line at row 50.
    ASSERT_TRUE(run(font_line() + "image img/hills.png 100 80 3 1 +ground=50 hills\n")) << log();
    Rgba hills;
    ASSERT_TRUE(read_png(out / "img/hills.png", hills));
    ASSERT_EQ(hills.w, 300);
    // Steps of 7 px pass through all three cells. Rows 10 and 70 lie well clear of the land line
    // on either side.
    for (int x = 0; x < hills.w; x += 7) {
        EXPECT_EQ(hills.at(x, 10)[3], 0) << x;
        EXPECT_EQ(hills.at(x, 70)[3], 255) << x;
    }
    // Both lines must be refused: JPEG has no transparency for the sky, and a panel does not
    // combine with a ground line.
    EXPECT_NE(run(font_line() + "image img/hills.jpg 100 80 1 1 +ground=50\n"), true);
    EXPECT_NE(run(font_line() + "image img/hills.png 100 80 1 1 +ground=50 +panel\n"), true);
}

TEST_F(DataGenerator, SheetsHaveTheirGridAndDistinctLabelledCells)
{
    if (!have_font()) GTEST_SKIP() << "label font not installed";
    ASSERT_TRUE(run(font_line() + "image img/grid.png 24 20 3 2\n"
                                  "image img/dot.png 16 16 2 1 +alpha\n"
                                  "image img/logo.png 64 48 1 1 +title Quorveth | sub\n"
                                  "image img/still/logo.jpg 640 480 1 1 +title Quorveth\n"
                                  "image img/win.png 200 80 1 1 +panel window\n"))
        << log();

    Rgba grid;
    ASSERT_TRUE(read_png(out / "img/grid.png", grid));
    ASSERT_EQ(grid.w, 72);
    ASSERT_EQ(grid.h, 40);
    std::set<unsigned> fills;
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 3; ++cx) {
            std::set<unsigned> seen;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 24; ++x) {
                    seen.insert(grid.colour(cx * 24 + x, cy * 20 + y));
                    EXPECT_EQ(grid.at(cx * 24 + x, cy * 20 + y)[3], 255);
                }
            // Fill, border and the anti-aliased label and number.
            EXPECT_GT(seen.size(), 4u) << "cell " << cy * 3 + cx << " has no label";
            // One pixel in from the corner is past the border and outside the label, so it shows
            // the cell's own fill.
            fills.insert(grid.colour(cx * 24 + 1, cy * 20 + 1));
        }
    EXPECT_EQ(fills.size(), 6u) << "two cells share a colour";

    Rgba dot;
    ASSERT_TRUE(read_png(out / "img/dot.png", dot));
    ASSERT_EQ(dot.w, 32);
    ASSERT_EQ(dot.h, 16);
    // Both cells are checked, because the transparent corners belong to each cell and not just to
    // the sheet's outer edge.
    for (int cell = 0; cell < 2; ++cell) {
        EXPECT_EQ(dot.at(cell * 16, 0)[3], 0) << "corner of cell " << cell << " not transparent";
        EXPECT_EQ(dot.at(cell * 16 + 15, 15)[3], 0);
        EXPECT_EQ(dot.at(cell * 16 + 8, 3)[3], 255) << "cell " << cell << " has no opaque body";
    }

    // Faded by brightness: no part of the background may be near black.
    Rgba title;
    ASSERT_TRUE(read_png(out / "img/logo.png", title));
    ASSERT_EQ(title.w, 64);
    // The step of h - 1 visits exactly two rows, the first and the last: 0 and 47 here.
    for (int y = 0; y < title.h; y += title.h - 1) {
        const unsigned char* p = title.at(0, y);
        EXPECT_GT(p[0] + p[1] + p[2], 120) << "row " << y;
    }

    // A window for text: dark, opaque and plain where the text goes, its label only in the corner.
    Rgba win;
    ASSERT_TRUE(read_png(out / "img/win.png", win));
    ASSERT_EQ(win.w, 200);
    // The centre of the panel stands for the fill that the rest is compared with.
    const unsigned fill = win.colour(100, 40);
    const unsigned char* f = win.at(100, 40);
    EXPECT_LT(f[0] + f[1] + f[2], 3 * 90) << "a light panel";
    std::set<unsigned> corner;
    for (int y = 0; y < win.h; ++y)
        for (int x = 0; x < win.w; ++x) {
            EXPECT_EQ(win.at(x, y)[3], 255);
            // Leaves out the one-pixel border and the 100 x 20 corner with the label; everywhere
            // else a single differing pixel fails.
            if (x > 0 && y > 0 && x < win.w - 1 && y < win.h - 1 && (x >= 100 || y >= 20)) {
                EXPECT_EQ(win.colour(x, y), fill) << x << "," << y;
            }
            if (x < 100 && y < 20) corner.insert(win.colour(x, y));
        }
    EXPECT_GT(corner.size(), 3u) << "no label in the corner";

    int w = 0, h = 0;
    // The size is read from the header alone; the JPEG's pixels are not decoded.
    ASSERT_TRUE(jpeg_size(out / "img/still/logo.jpg", w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(DataGenerator, AudioDecodesPastItsLoopPoint)
{
    // Music lengths are in seconds, with an optional loop point in milliseconds; sound lengths are
    // in milliseconds. The first line asks for one second but loops at 1.5 s, so the length cannot
    // be kept as given.
    ASSERT_TRUE(run("music music/a.ogg 1 1500\n"
                    "music music/b.ogg 9.5\n"
                    "music music/novel/c.wav 5\n"
                    "sound se/d.ogg 80 blip\n"
                    "sound se/e.wav 120 hit\n"))
        << log();

    struct Ogg {
        const char* path;
        long min_frames;
    };
    const Ogg oggs[] = {
        {"music/a.ogg", (1500 + 4000) * 22050L / 1000},   // stretched past the loop point
        {"music/b.ogg", 9500 * 22050L / 1000},
        {"se/d.ogg", 80 * 22050L / 1000},
    };
    for (const Ogg& o : oggs) {
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen((out / o.path).c_str(), &vf), 0) << o.path;
        vorbis_info* vi = ov_info(&vf, -1);
        EXPECT_EQ(vi->rate, 22050) << o.path;
        EXPECT_EQ(vi->channels, 1) << o.path;
        long frames = 0, peak = 0;
        char buf[4096];
        int section = 0;
        // ov_read returns bytes, here of signed 16-bit samples with the low byte first. Zero at
        // the end and a negative error both stop the loop.
        for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0;) {
            // With one channel a frame is two bytes, so this count depends on the channel check
            // above.
            frames += n / 2;
            for (long i = 0; i + 1 < n; i += 2) {
                short s = (short)((unsigned char)buf[i] | (unsigned char)buf[i + 1] << 8);
                peak = std::max(peak, std::labs((long)s));
            }
        }
        // Also closes the file. vi points into vf, so it is not used after this.
        ov_clear(&vf);
        EXPECT_GE(frames, o.min_frames) << o.path;
        // Up to a second of extra sound is accepted, but not more.
        EXPECT_LT(frames, o.min_frames + 22050) << o.path;
        EXPECT_GT(peak, 2000) << o.path << " is silent";
        EXPECT_LT(peak, 32000) << o.path << " clips";
    }

    struct Wave {
        const char* path;
        unsigned frames;
    };
    // Lengths in frames: five seconds are 110250, and 120 ms are 2646.
    const Wave waves[] = {{"music/novel/c.wav", 5 * 22050}, {"se/e.wav", 120 * 22050 / 1000}};
    for (const Wave& wv : waves) {
        std::string b = read_text(out / wv.path);
        // The plain header takes 44 bytes, and the fields below are read at fixed places in it.
        ASSERT_GE(b.size(), 44u) << wv.path;
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        unsigned rate = 0, data = 0;
        // The number is stored low byte first, so the bytes are taken from the last to the first.
        for (int k = 3; k >= 0; --k) rate = rate << 8 | (unsigned char)b[24 + k];
        for (int k = 3; k >= 0; --k) data = data << 8 | (unsigned char)b[40 + k];
        EXPECT_EQ(rate, 22050u) << wv.path;
        // Two bytes for each frame, as the sound is 16-bit with one channel.
        EXPECT_EQ(data, wv.frames * 2) << wv.path;
        EXPECT_EQ(b.size(), 44u + data) << wv.path;
    }
}

TEST_F(DataGenerator, SecondRunRebuildsOnlyChangedLinesAndDropsRemovedOnes)
{
    const std::string keep = "sound se/keep.ogg 60 click\n", gone = "sound se/gone.ogg 60 click\n";
    ASSERT_TRUE(run(keep + "sound se/change.ogg 60 click\n" + gone)) << log();
    ASSERT_TRUE(fs::exists(out / "se/gone.ogg"));
    // Marks: a file that is rewritten loses its mark.
    write_text(out / "se/keep.ogg", "mark");
    // The marks do not make the files count as out of date: the unchanged line is still there and
    // so is its output.
    write_text(out / "se/change.ogg", "mark");

    // Between the runs one line is the same, one has a new length and one is gone, so a single run
    // shows all three outcomes.
    ASSERT_TRUE(run(keep + "sound se/change.ogg 90 click\n")) << log();
    EXPECT_EQ(read_text(out / "se/keep.ogg"), "mark") << "unchanged line rebuilt";
    EXPECT_NE(read_text(out / "se/change.ogg"), "mark") << "changed line not rebuilt";
    EXPECT_FALSE(fs::exists(out / "se/gone.ogg")) << "output of a removed line left behind";

    // A missing output is made again even though its line did not change.
    fs::remove(out / "se/keep.ogg");
    ASSERT_TRUE(run(keep + "sound se/change.ogg 90 click\n")) << log();
    // More than the four bytes of the mark, so a real sound was written.
    EXPECT_GT(fs::file_size(out / "se/keep.ogg"), 4u);
    // Only the deleted file is made again; the changed one has been up to date since the second
    // run.
    EXPECT_NE(log().find("1 made, 1 up to date"), std::string::npos) << log();
}

TEST_F(DataGenerator, CopyTakesTheFirstSourceThatExistsAndFailsWithoutOne)
{
    write_text(dir / "real.ttf", "font bytes");
    // Sources are tried in the order of the line, and the missing one comes first, so the copy has
    // to move on to the second.
    std::string missing = (dir / "missing.ttf").string(), real = (dir / "real.ttf").string();
    ASSERT_TRUE(run("copy font/a.ttf " + missing + " " + real + "\n")) << log();
    EXPECT_EQ(read_text(out / "font/a.ttf"), "font bytes");

    // A changed source is copied again although the line is the same.
    write_text(dir / "real.ttf", "newer font bytes, longer");
    // The new text has another length too, so the change is visible even if both writes carry the
    // same file time.
    ASSERT_TRUE(run("copy font/a.ttf " + missing + " " + real + "\n")) << log();
    EXPECT_EQ(read_text(out / "font/a.ttf"), "newer font bytes, longer");

    EXPECT_FALSE(run("copy font/b.ttf " + missing + "\n"));
    EXPECT_FALSE(fs::exists(out / "font/b.ttf"));
    // A stamped failure would pass for finished work on the next run, so the entry must stay out
    // of the stamp file.
    EXPECT_EQ(read_text(out / ".generated").find("font/b.ttf"), std::string::npos) << "a failed entry was stamped";
}

TEST_F(DataGenerator, BadLinesAreRefusedBeforeAnythingIsWritten)
{
    // Covers paths that leave the output directory, sizes and lengths out of range, missing
    // fields, unknown types and options, and options that contradict each other or the file type.
    // One row gives three values to +each for a sheet of two cells.
    const char* const bad[] = {
        "image ../escape.png 8 8 1 1",
        "image /tmp/escape.png 8 8 1 1",
        "image img//a.png 8 8 1 1",
        "image img/a.png 0 8 1 1",
        "image img/a.png 8 8 1",
        "image img/a.png 4096 8 3 1",
        "image img/a.bmp 8 8 1 1",
        "image img/a.jpg 8 8 1 1 +alpha",
        "image img/a.png 8 8 2 1 +each 1 2 3",
        "image img/a.png 8 8 1 1 +glow",
        "image img/a.png 8 8 1 1 +panel +title",
        "image img/a.png 8 8 1 1 +panel +alpha",
        "music music/a.ogg 0",
        "music music/a.ogg 1.2345",
        "music music/a.mp3 5",
        "music music/a.ogg 5 -1",
        "sound se/a.ogg 100 whistle",
        "sound se/a.ogg 5 blip",
        "copy font/a.ttf",
        "picture img/a.png",
        "sound se/ok.ogg 50 blip",   // the same path twice
    };
    for (const char* line : bad) {
        // Also removes the stamp file, which lies inside out, so each line starts without any
        // trace of the one before.
        fs::remove_all(out);
        EXPECT_FALSE(run(std::string("sound se/ok.ogg 50 blip\n") + line + "\n")) << line;
        EXPECT_NE(log().find("m.txt:2:"), std::string::npos) << line << ": " << log();
        EXPECT_FALSE(fs::exists(out / "se/ok.ogg")) << line << ": wrote output from a bad manifest";
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.png"));
}

TEST_F(DataGenerator, RepositoryManifestIsValid)
{
    // Does not go through run(), which would write a manifest of its own. With --check the command
    // needs neither an output directory nor a stamp, and only the log goes to the test's
    // directory.
    std::string cmd = std::string("\"") + QV_BINARY_DIR + "/make_data\" --check --manifest \"" + QV_SOURCE_DIR +
                      "/tools/data_manifest.txt\" >\"" + (dir / "log.txt").string() + "\" 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << log();
}

}  // namespace
