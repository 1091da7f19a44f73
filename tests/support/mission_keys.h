// The harness key script of a first start that plays mission 1 without looking
// at the screen, shared by the window test and the mission memory benchmark.
#pragma once

#include <cstdint>
#include <string>

// Title: NEWGAME is one step down. Then the shot held (let go one frame in
// twelve, so that texts see fresh presses), the blade tapped every 40 frames
// (a tap skips a text whole), and a walk of 15..60-frame steps leaning right,
// where the road goes on. The steps are fixed; only the enemies vary.
inline std::string mission_keys(int frames) {
    std::string s;
    auto add = [&s](int f, const char* verb, const char* key) {
        s += std::to_string(f) + " " + verb + " " + key + "\n";
    };
    add(275, "tap", "Down");
    add(285, "tap", "Z");
    const int start = 330;
    add(start, "press", "Z");
    for (int f = start; f < frames; f += 12) {
        add(f + 10, "release", "Z");
        add(f + 11, "press", "Z");
    }
    for (int f = start; f < frames; f += 40) add(f, "tap", "X");
    uint32_t r = 4;
    auto next = [&r](uint32_t n) {
        r = r * 1664525u + 1013904223u;
        return (r >> 16) % n;
    };
    for (int f = start; f < frames;) {
        const uint32_t pick = next(100);
        const char* key = pick < 35 ? "Right" : pick < 60 ? "Left" : pick < 80 ? "Up" : "Down";
        const int length = 15 + static_cast<int>(next(46));
        add(f, "press", key);
        add(f + length, "release", key);
        f += length + 1;
    }
    return s;
}
