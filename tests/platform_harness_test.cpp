// The headless harness: its options, the scripted keyboard and screenshots.
#include "platform/harness.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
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
    ASSERT_TRUE(parse({"--headless", "--no-pixels", "--frames", "30", "--shot-at", "5", "a.png", "--shot-at", "9",
                       "b.png", "--screenshot", "c.png", "--root", "/tmp/x", "--input", "keys.txt"},
                      &p, &h));
    EXPECT_TRUE(p.headless);
    EXPECT_TRUE(p.no_pixels);
    EXPECT_EQ(p.root, "/tmp/x");
    EXPECT_EQ(h.frames, 30);
    ASSERT_EQ(h.shots.size(), 2u);
    EXPECT_EQ(h.shots[1], (std::pair<int, std::string>{9, "b.png"}));
    EXPECT_EQ(h.screenshot, "c.png");
    EXPECT_EQ(h.input_file, "keys.txt");
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "x"}, {"--frames", "-3"}, {"--shot-at", "5"}, {"--fast"}, {"--no-pixels"}}) {
        PlatformOptions p2;
        HarnessOptions h2;
        EXPECT_FALSE(parse(bad, &p2, &h2)) << bad[0];
    }
}

TEST(PlatformHarness, KeyNamesAreTheKeyboardsOwn) {
    EXPECT_EQ(harness_key_code("z"), KEY_Z);
    EXPECT_EQ(harness_key_code("Esc"), KEY_ESCAPE);
    EXPECT_EQ(harness_key_code("LShift"), KEY_LSHIFT);
    EXPECT_EQ(harness_key_code("F2"), KEY_F2);
    EXPECT_EQ(harness_key_code("Up"), KEY_UP);
    EXPECT_EQ(harness_key_code("9"), KEY_9);
    EXPECT_EQ(harness_key_code("Hyper"), -1);
}

TEST(PlatformHarness, ScriptedKeysArriveOnTheirFrames) {
    TempRoot root;
    const std::string script = root.file("keys.txt");
    std::ofstream(script) << "# shot on frame 2, held to frame 4; tap Esc on frame 3\n"
                             "2 press Z\n5 release Z\n3 tap Esc\n";
    HeadlessPlatform platform(root.path);
    harness_set(HarnessOptions{});
    std::string error;
    ASSERT_TRUE(harness_load_input(script, &error)) << error;
    std::vector<int> z, esc;
    for (int frame = 0; frame < 7; ++frame) {
        process_messages();
        char keys[256];
        get_all_key_states(keys);
        z.push_back(keys[KEY_Z]);
        esc.push_back(keys[KEY_ESCAPE]);
        present_frame();
    }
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
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    EXPECT_FALSE(harness_load_input(root.file("missing.txt"), &error));
}
