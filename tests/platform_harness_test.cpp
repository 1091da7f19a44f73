// The headless harness: its options, the scripted keyboard and screenshots.
#include "platform/harness.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// A program name goes in front because argv[0] holds it in a C argument vector and the options
// begin at argv[1]. args is taken by value, so the pointers gathered in argv point into strings
// that live until harness_parse returns. No null pointer follows the last argument; the count
// alone marks the end.
bool parse(std::vector<std::string> args, PlatformOptions* p, HarnessOptions* h) {
    args.insert(args.begin(), "quorveth");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return harness_parse(static_cast<int>(argv.size()), argv.data(), p, h);
}
}  // namespace

TEST(PlatformHarness, ParsesItsOptionsAndRefusesOthers) {
    PlatformOptions p;
    HarnessOptions h;
    // --shot-at takes two values and may be repeated, each use adding a pair to shots in order,
    // while --screenshot keeps a single path.
    ASSERT_TRUE(parse({"--headless", "--frames", "30", "--shot-at", "5", "a.png", "--shot-at", "9",
                       "b.png", "--screenshot", "c.png", "--root", "/tmp/x", "--input", "keys.txt"},
                      &p, &h));
    EXPECT_TRUE(p.headless);
    EXPECT_FALSE(p.no_pixels);
    EXPECT_FALSE(h.help);
    EXPECT_EQ(p.root, "/tmp/x");
    EXPECT_EQ(h.frames, 30);
    // The size is asserted before shots[1] is read, since a shorter vector would make that read
    // run past its end.
    ASSERT_EQ(h.shots.size(), 2u);
    EXPECT_EQ(h.shots[1], (std::pair<int, std::string>{9, "b.png"}));
    EXPECT_EQ(h.screenshot, "c.png");
    EXPECT_EQ(h.input_file, "keys.txt");
    PlatformOptions quiet;
    HarnessOptions quiet_h;
    ASSERT_TRUE(parse({"--headless", "--no-pixels", "--frames", "3"}, &quiet, &quiet_h));
    EXPECT_TRUE(quiet.no_pixels);
    // Each refusal says what is wrong, a missing value by what it is.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "x"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--shot-at", "5"}, "--shot-at needs a file after the frame number"},
        {{"--shot-at"}, "--shot-at needs a frame number and a file"},
        {{"--headless", "--screenshot"}, "--screenshot needs a file"},
        {{"--root"}, "--root needs a folder"},
        {{"--input"}, "--input needs a script file"},
        {{"--fast"}, "unknown option --fast"},
        {{"--no-pixels"}, "--no-pixels needs --headless"},
        {{"--headless", "--no-pixels", "--screenshot", "a.png"}, "--no-pixels draws nothing"},
        {{"--headless", "--no-pixels", "--shot-at", "3", "a.png"}, "--no-pixels draws nothing"},
    };
    // Each case gets fresh option structs, so nothing stored by one refused parse can influence
    // the next.
    for (const auto& c : bad) {
        PlatformOptions p2;
        HarnessOptions h2;
        // Only one capture of stderr can be open at a time, so each pass starts its own and ends
        // it with GetCapturedStderr before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(c.args, &p2, &h2)) << c.says;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.says), std::string::npos) << c.says;
    }
    // --help stops the parse, whatever follows it.
    PlatformOptions p3;
    HarnessOptions h3;
    // --fast on its own is refused in the table above, so success here shows that nothing after
    // --help was examined.
    EXPECT_TRUE(parse({"--help", "--fast"}, &p3, &h3));
    EXPECT_TRUE(h3.help);
    for (const char* option : {"--root", "--headless", "--no-pixels", "--frames", "--screenshot", "--shot-at", "--input"})
        EXPECT_NE(std::string(harness_usage()).find(option), std::string::npos) << option;
}

TEST(PlatformHarness, ScreenshotsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    TempRoot root;
    std::filesystem::create_directories(root.file("shots"));
    std::filesystem::create_directories(root.file("locked"));
    // Read and execute without write let the owner enter the folder but not create a file in it.
    std::filesystem::permissions(root.file("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool root_user = geteuid() == 0;   // root writes anywhere
    const struct {
        std::string shot;
        bool ok;
    } cases[] = {
        {root.file("shots/a.png"), true},
        {root.file("missing/a.png"), false},
        {root.file("shots"), false},               // a folder in the file's place
        {root.file("locked/a.png"), root_user},
    };
    for (const auto& c : cases) {
        HarnessOptions h;
        // The frame number plays no part in the check; only the path differs from case to case.
        h.shots.emplace_back(5, c.shot);
        std::string error;
        EXPECT_EQ(harness_outputs_writable(h, &error), c.ok) << c.shot;
        if (!c.ok) {
            EXPECT_NE(error.find(c.shot), std::string::npos) << error;
        }
    }
    // Write permission is given back so that no read-only folder is left inside the temporary
    // root.
    std::filesystem::permissions(root.file("locked"), std::filesystem::perms::owner_all);
}

TEST(PlatformHarness, KeyNamesAreTheKeyboardsOwn) {
    EXPECT_EQ(harness_key_code("z"), KEY_Z);
    EXPECT_EQ(harness_key_code("Esc"), KEY_ESCAPE);
    EXPECT_EQ(harness_key_code("LShift"), KEY_LSHIFT);
    EXPECT_EQ(harness_key_code("F2"), KEY_F2);
    EXPECT_EQ(harness_key_code("Up"), KEY_UP);
    EXPECT_EQ(harness_key_code("9"), KEY_9);
    // An unknown name gives -1, which cannot be confused with a key code, since those index the
    // 256 entries of the key state array.
    EXPECT_EQ(harness_key_code("Hyper"), -1);
}

TEST(PlatformHarness, ScriptedKeysArriveOnTheirFrames) {
    TempRoot root;
    const std::string script = root.file("keys.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. The events are listed for frames 2, 5 and 3, so a script need not
    // be in frame order.
    std::ofstream(script) << "# shot on frame 2, held to frame 4; tap Esc on frame 3\n"
                             "2 press Z\n5 release Z\n3 tap Esc\n";
    HeadlessPlatform platform(root.path);
    harness_set(HarnessOptions{});
    std::string error;
    ASSERT_TRUE(harness_load_input(script, &error)) << error;
    std::vector<int> z, esc;
    // One pass is one game frame. The keys are read after process_messages and before
    // present_frame, so the entry at index n belongs to frame n.
    for (int frame = 0; frame < 7; ++frame) {
        process_messages();
        char keys[256];
        get_all_key_states(keys);
        z.push_back(keys[KEY_Z]);
        esc.push_back(keys[KEY_ESCAPE]);
        present_frame();
    }
    // Z goes down on frame 2 and is already up on frame 5, which leaves it held on 2, 3 and 4. A
    // tap lasts for exactly one frame.
    EXPECT_EQ(z, (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(esc, (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(harness_frame(), 7);
}

TEST(PlatformHarness, BadScriptsAreReportedWithTheirLine) {
    TempRoot root;
    const std::string script = root.file("bad.txt");
    std::ofstream(script) << "1 press Z\n2 squeeze Z\n";
    std::string error;
    EXPECT_FALSE(harness_load_input(script, &error));
    // The first line is valid and the second has an unknown verb, so the message must carry 2
    // between colons, counting from 1.
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    EXPECT_FALSE(harness_load_input(root.file("missing.txt"), &error));
}
