// A second-part boss fight recorded from the stage set-up and played back at
// x1, x2, x5 and x9 with the world-state hash equal on every action frame.
#pragma once

#include "boss/records.h"
#include "platform/platform.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "stage/records.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SecondFight {
    const char* name;
    int stage, mode, route, category, kind;
    int frames;
    std::set<int> attack_acts;   // every one must run in the recording
    // (attack act, act to start): after frame 1200 of the fight, a choice still
    // to come starts the first pair whose attack act has not run yet, as a roll
    // might have (the same in recording and playback).
    std::vector<std::pair<int, int>> steer = {};
    int wound_at = 600;          // fighting frame that drops the boss below a third of its HP
    bool item50 = false;         // sub-weapon 50 in the fifth slot
    int sp_flag = 0;             // 1 for the special chapters, as the mission select sets it
    std::function<void(int)> also = nullptr;   // run after the recorder's own step on each world frame
    std::function<bool()> done = nullptr;      // ends the run early once true
};

namespace second_fight {

inline int fought = 0;
inline std::set<int> acts;
inline int knocked_at = 0;   // world frame of the first knock-down into pose 7, 0 = none

inline ScriptedRun run_of(const SecondFight& f) {
    ScriptedRun run;
    run.stage = f.stage;
    run.mode = f.mode;
    run.route = f.route;
    run.category = f.category;
    run.max_frames = f.frames + 100;
    run.sp_flag = f.sp_flag;
    // Circle the field firing, slow now and then.
    run.keys = [](int n) {
        std::vector<int> k{KEY_Z};
        const int leg = (n / 90) % 4;
        k.push_back(leg == 0 ? KEY_RIGHT : leg == 1 ? KEY_DOWN : leg == 2 ? KEY_LEFT : KEY_UP);
        if (n % 200 < 40) k.push_back(KEY_LSHIFT);
        return k;
    };
    run.after_setup = [f] {
        required_kills = 1;
        if (f.item50) progress.equip[player.chara][4] = 50;
    };
    run.after_world_frame = [f](int n) {
        if (n == 40) gl.kill_count = 1;
        if (player.anim == 7 && knocked_at == 0) knocked_at = n;
        if (boss.kind == f.kind && boss.state == 2) {
            fought += 1;
            acts.insert(boss.act);
            if (fought == f.wound_at) boss.hp = boss.hp_max * 0.3;
            if (fought > 1200 && boss.act == 0) {
                for (const auto& [attack, start] : f.steer) {
                    if (acts.count(attack) != 0) continue;
                    boss.act = start;
                    boss.cnt = 1;
                    break;
                }
            }
            if (boss.hp < boss.hp_max * 0.05) boss.hp = boss.hp_max * 0.3;   // the fight goes on to the end
        }
        if (player.hp < 100) player.hp = player.hp_max;   // the recording stays alive
        if (f.also) f.also(n);
    };
    run.before_frame = [](int) {
        if (text_mode == 1 && scenario.end != 1) scenario.end = 1;
    };
    const int frames = f.frames;
    const std::function<bool()> done = f.done;
    run.stop = [frames, done](int n) { return n >= frames || (done && done()); };
    return run;
}

// adjust, when given, changes the run the same way for recording and playback.
inline void record_and_play(const SecondFight& f, const std::function<void(ScriptedRun&)>& adjust = nullptr) {
    SCOPED_TRACE(f.name);
    TempRoot root;
    HeadlessPlatform platform(root.path, false);
    fought = 0;
    knocked_at = 0;
    acts.clear();
    clear_debug_overlay();
    const auto run_for = [&] {
        ScriptedRun run = run_of(f);
        if (adjust) adjust(run);
        return run;
    };
    const RunResult recorded = record_run(run_for());
    ASSERT_GT(fought, 300) << "the boss was set up and fought";
    std::string seen;
    for (int a : acts) seen += " " + std::to_string(a);
    for (int a : f.attack_acts) EXPECT_EQ(acts.count(a), 1u) << "attack act " << a << " ran; acts:" << seen;
    ASSERT_GT(recorded.slot, 0);
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        const std::string line = debug_overlay_line(i);
        EXPECT_EQ(line.find("\x95\x73\x96\xbe" "boss.act"), std::string::npos) << "不明なboss.act";
        EXPECT_EQ(line.find("\x83\x66\x83\x74\x83\x48\x82\xcc\x83\x7b\x83\x58"), std::string::npos) << "デフォのボス";
    }
    for (int speed : {1, 2, 5, 9}) {
        fought = 0;
        acts.clear();
        const RunResult played = play_run(run_for(), recorded.slot, speed);
        ASSERT_EQ(played.hashes.size(), recorded.hashes.size()) << "x" << speed;
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "x" << speed << " world frame " << i + 1;
        }
    }
}

}  // namespace second_fight
