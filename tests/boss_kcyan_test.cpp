// Kcyan, the final boss: the act-0 choice, the scheduler and cast pose, the
// upkeep, the defeat sequence, the form shift and last stand, and her mine
// spokes and tangent tridents called through her own scheduler.
#include "action/action_layers.h"
#include "action/records.h"
#include "boss/boss_act.h"
#include "boss/second/boss_summon.h"
#include "boss/second/kcyan/kcyan.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "stage/records.h"
#include "tests/boss_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A blank Kcyan fight in her first form on stage 20; tests call it again to
// start a case afresh.
void reset_kcyan_world() {
    // The shared boss reset runs first because the lines after it override its values. Everything
    // a Kcyan case relies on has to be set here, since tables of cases call this function between
    // rows and would otherwise inherit state from the row before.
    reset_boss_world();
    boss.kind = 30;
    boss.no_cast_pose = 1;
    boss.form = 1;
    boss.hp = boss.hp_max = 30000;
    // With a count of 1 the next choice is the second, which keeps forms 3 and 4 off their forced
    // acts. Those come up when the raised count, or that count plus 4 or plus 8, reaches 9.
    boss.act_count = 1;
    gl.stage = 20;
    // The play clock must stay below 360000, where the periodic steps of the upkeep stop.
    gl.play_time = 1000;
    player.x = 200;
    player.y = 176;
    // The defeat's quakes each need a free emitter. With the table full they draw no random
    // numbers, so leftovers from an earlier case would change the draw counts.
    for (Emitter& e : emitter) e.kind = 0;
}

// Fixture that puts every test on the blank Kcyan fight. The base set-up has to come first, as the
// reset builds on the world it prepares.
struct KcyanWorld : BossWorld {
    void SetUp() override {
        BossWorld::SetUp();
        reset_kcyan_world();
    }
};

// A seed whose next boss_pick_attack gives a roll in [lo, hi].
uint32_t seed_for_roll(int lo, int hi) {
    // Tries seeds 1 to 4999 by brute force. The attack memory is wiped before each try, so the
    // roll depends on the seed and the boss state and not on the earlier tries. The last try
    // leaves its own traces in the memory and in the random stream, so a caller must clear and
    // seed again to get the same roll.
    for (uint32_t s = 1; s < 5000; ++s) {
        std::memset(boss.memory, 0, sizeof boss.memory);
        boss.memory_idx = 0;
        boss.memory_full = 0;
        seed_random(s);
        const int r = boss_pick_attack();
        if (lo <= r && r <= hi) return s;
    }
    // Zero means that no seed fits. The search starts at 1, so it can't be confused with a result.
    return 0;
}

// Frames of the scheduler with a probe callback: opening, first call, end frame seen.
int probe_calls = 0;
// The first call of the probe overwrites these four, so a test only has to set probe_calls back to
// 0 before it drives the scheduler again.
int probe_first_cnt = -1;
int probe_first_t = -1;
int probe_end_frame = -1;
int probe_next_act = -1;
void probe(int next_act, int end_frame) {
    // The post-increment lets only the first call record. Later calls are counted and leave the
    // recorded opening values alone.
    if (probe_calls++ == 0) {
        probe_first_cnt = boss.cnt;
        probe_first_t = current_barrage().cnt;
        probe_end_frame = end_frame;
        probe_next_act = next_act;
    }
}

// Runs the driver until the act leaves `act` or `limit` frames pass; the
// boss.cnt of the frame that left it.
int drive_until_act_leaves(int act, int limit) {
    // The count is read before the driver runs, because the driver has already rewritten it when
    // it returns. When act 86 ends on count 464, for example, boss.cnt reads 2 afterwards.
    for (int i = 0; i < limit; ++i) {
        const int c = boss.cnt;
        bossact_kcyan_air();
        if (boss.act != act) return c;
    }
    // The act outlasted the limit. No frame count is negative, so a comparison with the expected
    // frame fails clearly.
    return -1;
}

// Calls a pattern through the scheduler from the frame the barrage opens.
// Returns the boss.cnt on which the act ended, or -1.
int run_cast(barrage_fn fn, int end, int limit, int stop_at_t = -1) {
    // Act 99 is a marker: any change away from it means that the pattern ended the act. Count 16
    // is the frame on which a cast without windup opens its barrage.
    boss.act = 99;
    boss.cnt = 16;
    for (int i = 0; i < limit; ++i) {
        const int c = boss.cnt;
        // The check comes before the scheduler, so the barrage is left at the wanted t with that
        // frame's call still to be made by the test. Up to count 16 the current barrage is still
        // the previous one, whose count could match by chance, hence the lower bound.
        if (stop_at_t >= 0 && boss.cnt > 16 && current_barrage().cnt == stop_at_t) return -1;
        kcyan_schedule(2, 0, end, fn, 0);
        if (boss.act != 99) return c;
        // Moving the barrage also advances its count. Together with the next line this keeps t at
        // boss.cnt - 17 for a cast without windup: count 17 is t 0 and count 617 is t 600.
        barrage_move();
        boss.cnt += 1;
    }
    return -1;
}

// Pi / 15 is 12 degrees, the step between 30 beams spread evenly over a full circle.
constexpr double FIFTEENTH_OF_PI = 0.2094395102393192;

// draws_made over a window wide enough for a scatter frame.
int many_draws(const std::function<void()>& fn) {
    // Counts draws by position: the first 600 raw numbers of a seed are stored, the stream is
    // restarted, fn runs, and the next raw number is looked up in the list. If fn took 240
    // numbers, the next one equals seq[240] and the result is 240. The function reseeds the
    // generator, so fn sees the same numbers on every call.
    seed_random(4357);
    std::vector<uint32_t> seq;
    for (int i = 0; i < 600; ++i) seq.push_back(random_raw());
    seed_random(4357);
    fn();
    const uint32_t next = random_raw();
    for (int i = 0; i < 600; ++i) {
        if (seq[i] == next) return i;
    }
    // fn took 600 numbers or more, or reseeded the stream itself.
    return -1;
}

// Slots of the current barrage that fn filled, in slot order.
std::vector<int> new_bullets(const std::function<void()>& fn) {
    // Compares the slots before and after the call. A slot that was already in use is not reported
    // even if fn rewrote it. Both passes read the current barrage, so fn must not open another
    // one, or the two states would belong to different barrages.
    std::vector<int> before;
    for (const Bullet& b : current_barrage().bullet) before.push_back(b.active);
    fn();
    std::vector<int> made;
    for (int j = 0; j < BARRAGE_BULLETS; ++j) {
        if (before[j] == 0 && current_barrage().bullet[j].active != 0) made.push_back(j);
    }
    return made;
}

}  // namespace

// Each row sets up one situation, finds a seed whose roll lands in the wanted band, and lets
// kcyan_choose decide. Rows with band 1 to 100 are those where the roll must not matter, because a
// form end or a forced act wins over it.
TEST_F(KcyanWorld, ActZeroPicksByFormRollAndTheFormEndRules) {
    struct Case {
        int form, stage, ending, act_count;
        double hp, player_hp;   // shares of the maxima
        int lo, hi;             // roll band
        int stuck;
        double x;
        int act;
        int special;
    };
    // HP shares are of 30000. Form 1 ends below 29000, so 29/30 still fights while 0.96, or 28800,
    // gives act 200. Form 3 ends below 17250, with 0.57 (17100) and 0.58 (17400) on either side. A
    // stuck value of 201 is the first above the limit of 200. Forced attacks use the raised count:
    // a starting count of 8 makes it 9 and gives act 131 in form 3 but 121 in form 4.
    const Case cases[] = {
        {1, 20, 0, 1, 1, 1, 1, 10, 0, 400, 1, 0},
        {1, 20, 0, 1, 1, 1, 91, 100, 0, 400, 81, 0},   // 91..100 repeats 81
        {2, 20, 0, 1, 1, 1, 1, 10, 0, 400, 21, 0},
        {2, 20, 0, 1, 1, 1, 91, 100, 0, 400, 111, 0},
        {3, 20, 0, 1, 1, 1, 21, 30, 0, 400, 51, 0},
        {3, 20, 0, 8, 1, 1, 21, 30, 0, 400, 131, 0},    // 9th choice
        {3, 20, 0, 4, 1, 1, 21, 30, 0, 400, 141, 0},    // 5 + 4 = 9
        {4, 21, 0, 8, 1, 1, 1, 10, 0, 400, 121, 0},
        {4, 21, 0, 4, 1, 1, 1, 10, 0, 400, 131, 0},
        {4, 21, 0, 0, 1, 1, 1, 10, 0, 400, 141, 0},     // 1 + 8 = 9
        {4, 21, 0, 1, 1, 1, 81, 90, 0, 400, 101, 0},
        {3, 20, 0, 8, 1, 1, 21, 30, 201, 400, -3, 0},   // forced acts do not override -3
        {1, 20, 0, 1, 1, 1, 1, 100, 0, -5, -1, 0},
        {1, 20, 0, 1, 29.0 / 30, 1, 1, 10, 0, 400, 1, 0},      // at the threshold: still fighting
        {1, 20, 0, 1, 0.96, 1, 1, 100, 201, 400, 200, 0},      // below it: over -3
        {2, 20, 0, 1, 0.93, 1, 1, 100, 0, -5, 200, 0},         // over -1
        {3, 20, 0, 8, 0.57, 1, 1, 100, 0, 400, 200, 0},        // 115 / 200 = 0.575
        {3, 20, 0, 1, 0.58, 1, 21, 30, 0, 400, 51, 0},
        {4, 20, 0, 1, 1.0 / 30000, 1, 1, 10, 0, 400, 201, 1},  // 1 HP in stage 20's last form
        {4, 20, 0, 1, 0.4, 0.2, 1, 10, 0, 400, 201, 0},        // half HP and the player low
        {4, 20, 0, 1, 0.4, 0.2, 1, 100, 201, 400, 201, 0},     // also over -3
        {4, 20, 0, 1, 0.4, 0.3, 1, 10, 0, 400, 21, 0},
        {4, 20, 1, 1, 1.0 / 30000, 1, 1, 10, 0, 400, 21, 0},   // the other ending: no finale
        {4, 21, 0, 1, 1.0 / 30000, 0.1, 1, 10, 0, 400, 21, 0}, // stage 21: no finale
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "form " << k.form << " stage " << k.stage << " count " << k.act_count
                                        << " hp " << k.hp << " act " << k.act);
        // The reset comes before the row's values, since it sets form, stage, HP and count itself.
        reset_kcyan_world();
        boss.form = k.form;
        gl.stage = k.stage;
        gl.ending = k.ending;
        boss.act_count = k.act_count;
        boss.hp = boss.hp_max * k.hp;
        player.hp = static_cast<int32_t>(player.hp_max * k.player_hp);
        boss.stuck = k.stuck;
        boss.x = k.x;
        // For a stuck or lost boss the search could never succeed, as -1 lies in no band, and the
        // assertion below would fail. Such rows take a fixed seed instead.
        const bool rolls = k.stuck <= 200 && k.x >= 0;   // a stuck or lost boss rolls -1
        const uint32_t s = rolls ? seed_for_roll(k.lo, k.hi) : 1;
        ASSERT_NE(s, 0u);
        // The search called boss_pick_attack and so used the memory. Clearing and seeding as the
        // search did makes the choice see the very roll that was found.
        std::memset(boss.memory, 0, sizeof boss.memory);
        boss.memory_idx = 0;
        boss.memory_full = 0;
        seed_random(s);
        // A value other than 0, so that the check below proves that the choice puts the sheet
        // back.
        boss.sheet = 2;
        boss.act = 0;
        kcyan_choose();
        EXPECT_EQ(boss.act, k.act);
        EXPECT_EQ(battle.special, k.special);
        EXPECT_EQ(boss.cnt, 1);
        EXPECT_EQ(boss.sheet, 0);
        EXPECT_EQ(boss.act_count, k.act_count + 1);
    }
}

// The ally is recognised by an active enemy with pattern 46. While one exists, summon stays 1;
// once none does, it becomes 2. The HP share of 0.4 lets the same call show the half-HP mark.
TEST_F(KcyanWorld, ActZeroSeesTheAllyGoneAndMarksHalfHp) {
    boss.summon = 1;
    boss.hp = boss.hp_max * 0.4;
    enemy[3].active = 1;
    enemy[3].pattern = 46;
    kcyan_choose();
    EXPECT_EQ(boss.summon, 1);
    EXPECT_EQ(boss.phase2, 1);
    // The enemy stays active and only its pattern changes, so a check that looked at the active
    // flag alone would miss that the ally is gone.
    enemy[3].pattern = 45;
    kcyan_choose();
    EXPECT_EQ(boss.summon, 2);
    boss.summon = 3;   // a pattern's own value is left alone
    boss_summon_check();
    EXPECT_EQ(boss.summon, 3);
}

// Steps the scheduler by hand with the probe as its pattern and records on which count the barrage
// opens, on which the pattern is first called, and which end frame it is handed.
TEST_F(KcyanWorld, SchedulerOpensCallsAndEndsOnItsFrames) {
    struct Case {
        int windup, end, extra;
        int open_cnt, first_cnt, end_frame;
    };
    // The barrage opens on windup + 16 and the pattern is first called one count later. The end
    // frame is end + extra + 14 and leaves the windup out: 600 + 30 + 14 = 644 for the second row,
    // and 700 + 14 = 714 for the third in spite of its windup of 100.
    const Case cases[] = {{0, 450, 0, 16, 17, 464}, {30, 600, 30, 46, 47, 644}, {100, 700, 0, 116, 117, 714}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.windup);
        reset_kcyan_world();
        probe_calls = 0;
        int opened = -1;
        // boss.cnt is itself the loop variable, because the scheduler works from it. Three counts
        // past the first call are enough, as the probe records nothing after that.
        for (boss.cnt = 1; boss.cnt < k.first_cnt + 3; ++boss.cnt) {
            const int before = boss.barrage;
            kcyan_schedule(1, k.windup, k.end, probe, k.extra);
            // An opening shows as a change of the barrage index. The second condition keeps the
            // first one seen.
            if (boss.barrage != before && opened < 0) opened = boss.cnt;
            barrage_move();
        }
        EXPECT_EQ(opened, k.open_cnt);
        EXPECT_EQ(probe_first_cnt, k.first_cnt);
        // The barrage_move on the opening frame is what brings the barrage to t 0 by the first
        // call.
        EXPECT_EQ(probe_first_t, 0);
        EXPECT_EQ(probe_end_frame, k.end_frame);
        EXPECT_EQ(probe_next_act, 0);
    }
}

// Covers the ways an attack act runs: ended by its own pattern, cut off by the driver, or not
// known to the tables at all.
TEST_F(KcyanWorld, AttackActsEndByTheirPatternOrByTheCutAt800) {
    // air2 act 86 in form 1: the tangent trident, end 450 -> boss.cnt 464.
    boss.act = 86;
    // Starts at count 1, as after a choice, so that the driver goes through windup, opening and
    // pattern by itself.
    boss.cnt = 1;
    EXPECT_EQ(drive_until_act_leaves(86, 900), 464);
    EXPECT_EQ(boss.cnt, 2);
    // The long walking fan of form 4 would end at boss.cnt 831: the cut at 800 comes first.
    reset_kcyan_world();
    // This fan has a windup of 100 and an end of 700 and ends by barrage time, so t 714 would fall
    // on count 117 + 714 = 831.
    boss.form = 4;
    boss.act = 46;
    boss.cnt = 1;
    EXPECT_EQ(drive_until_act_leaves(46, 900), 800);
    // The cut also marks the barrage as ended, so the pattern's barrage is closed together with
    // the act.
    EXPECT_EQ(current_barrage().end, 1);
    // An act outside the tables logs and carries on.
    reset_kcyan_world();
    boss.act = 57;
    boss.cnt = 5;
    bossact_kcyan_air();
    ASSERT_EQ(debug_overlay_line_count(), 1);
    EXPECT_NE(std::string(debug_overlay_line(0)).find("boss.act"), std::string::npos);
    EXPECT_EQ(boss.act, 57);
}

// Calls the pose code directly with chosen counts, then checks through the draw log that the
// strength it leaves in boss.alpha reaches the two layers that draw the boss.
TEST_F(KcyanWorld, CastOverlayRisesHoldsAndFadesInFormsThreeAndFour) {
    struct Step {
        int cnt, alpha;
    };
    // Kind 2, windup 0, end 100: 255 / 16 = 15 a frame, release (100 - c) * 18 + 255.
    const Step steps[] = {{1, 255}, {2, 30}, {15, 225}, {16, 255}, {99, 255}, {100, 255},
                          {101, 237}, {114, 3}, {115, 255}};
    // Worked values: count 2 gives 2 * 15 = 30 and count 15 gives 225. After the end at 100, count
    // 101 gives 255 - 18 = 237 and count 114 gives 255 - 252 = 3. Count 115 lies past the fade,
    // where the strength is back at 255. Forms 1 and 2 and cast kind 1 stay at 0.
    for (int form : {1, 2, 3, 4}) {
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "form " << form << " cnt " << s.cnt);
            boss.form = form;
            boss.cnt = s.cnt;
            kcyan_pose_cast(2, 0, 100);
            EXPECT_EQ(boss.alpha, form >= 3 ? s.alpha : 0);
            kcyan_pose_cast(1, 0, 100);
            EXPECT_EQ(boss.alpha, 0) << "kind 1";
        }
    }
    // The draw log: the light of both halves is drawn in alpha blend at that
    // strength, and not at all while the strength is 0.
    int saved_eff[16];
    // The first row of effect images is replaced with handles 9000 to 9015, which makes the cast
    // light easy to pick out of the log. The table is global, so the row must be put back below
    // for later tests.
    std::memcpy(saved_eff, boss_eff_graph[0], sizeof saved_eff);
    for (int c = 0; c < 16; ++c) boss_eff_graph[0][c] = 9000 + c;
    const Step drawn[] = {{2, 30}, {15, 225}, {101, 237}, {114, 3}};
    for (int form : {2, 3}) {
        for (const Step& s : drawn) {
            SCOPED_TRACE(testing::Message() << "drawn, form " << form << " cnt " << s.cnt);
            boss.form = form;
            boss.cnt = s.cnt;
            kcyan_pose_cast(2, 0, 100);
            draw_log_start();
            graph_boss();
            graph_boss_upper();
            draw_log_stop();
            int lights = 0;
            for (const DrawCall& d : draw_log()) {
                if (d.handle < 9000 || d.handle >= 9016) continue;
                lights += 1;
                EXPECT_EQ(d.blend, 1);
                EXPECT_EQ(d.blend_param, s.alpha);
            }
            // One light comes from graph_boss and one from graph_boss_upper. In form 2 the
            // strength is 0 and neither may appear.
            EXPECT_EQ(lights, form >= 3 ? 2 : 0);
        }
    }
    // The checks above are all non-fatal, so this restore is reached even when one of them fails.
    std::memcpy(boss_eff_graph[0], saved_eff, sizeof saved_eff);
    // Kind 6 holds in pose 4 on frames 6-7 facing left, 14-15 facing right.
    boss.cnt = 44;
    // The angle alone selects the side: the right-facing frame is the left-facing one plus 8, so 7
    // becomes 15 on the same count.
    boss.ang = PI;
    kcyan_pose_cast(6, 0, 100);
    EXPECT_EQ(boss.pose, 4);
    EXPECT_EQ(boss.frame, 7);
    boss.ang = 0;
    kcyan_pose_cast(6, 0, 100);
    EXPECT_EQ(boss.frame, 15);
    boss.cnt = 115;
    kcyan_pose_cast(6, 0, 100);
    EXPECT_EQ(boss.pose, 0);
}

// Form 1 appears in place and only waits, while a later form starts to the right and walks in with
// falling speed.
TEST_F(KcyanWorld, EntranceOfFormOneLasts301FramesAndLaterFormsWalkIn) {
    boss.state = 1;
    boss.enter_cnt = 0;
    boss.x = 560;
    int frames = 0;
    while (boss.state == 1 && frames < 400) {
        // Cleared on every frame, so a request seen at entrance count 220 was made by that frame.
        // The limit of 400 keeps the loop finite if the entrance never ends.
        se_request[97] = 0;
        bossact_kcyan_air();
        frames += 1;
        if (boss.enter_cnt == 220) {
            EXPECT_EQ(se_request[97], 1);
        }
    }
    EXPECT_EQ(frames, 301);
    EXPECT_EQ(boss.x, 560);
    reset_kcyan_world();
    boss.state = 1;
    boss.form = 3;
    boss.x = 740;
    // The walk takes 79 + 20 + 10 + 10 = 119 frames, and 130 calls run past it. The extra ones
    // prove that she stays at 570.8 with speed 0.
    for (int i = 0; i < 130; ++i) kcyan_enter();
    // 79 x 1.8 + 20 x 1 + 10 x 0.5 + 10 x 0.2
    EXPECT_NEAR(boss.x, 740 - 142.2 - 20 - 5 - 2, 1e-9);
    EXPECT_EQ(boss.spd, 0);
}

// Each row is one upkeep call at a chosen fight time. It covers the regeneration window, the
// attack rate and the tension push, which depend on different conditions.
TEST_F(KcyanWorld, UpkeepRegeneratesRaisesTheRateAndPushesTension) {
    struct Case {
        int boss_time, play_time;
        double hp;
        int boost, stage, form;
        double hp_after, rate;
        int se93, se95, tension_up;
    };
    // Healing is 500 a frame on the first 51 frames of each 1000, and its sound comes on the first
    // of them. With boost on, the rate is 3 plus a quarter per 3600 frames: 14400 frames give 3 +
    // 1 = 4 and 100800 give 3 + 7 = 10. At that point sounds 95 and 96 are no longer requested.
    // Time 3200 pushes tension in the fourth form of stage 21, but not in its third or on stage
    // 20.
    const Case cases[] = {
        {1000, 1000, 20000, 0, 20, 1, 20500, 1, 1, 0, 0},
        {1050, 1000, 20000, 0, 20, 1, 20500, 1, 0, 0, 0},      // last frame of the window
        {1051, 1000, 20000, 0, 20, 1, 20000, 1, 0, 0, 0},
        {2000, 1000, 10, 0, 20, 1, 10, 1, 0, 0, 0},            // at 10 HP: nothing
        {2000, 1000, 29800, 0, 20, 1, 30000, 1, 1, 0, 0},      // capped
        {2000, 1000, 30000, 0, 20, 1, 30000, 1, 1, 0, 0},
        {0, 1000, 20000, 2, 20, 1, 20500, 3, 1, 1, 0},
        {14400, 1000, 20000, 3, 20, 1, 20000, 4, 0, 1, 0},
        {100799, 1000, 20000, 2, 20, 1, 20000, 3 + 100799 * 0.25 / 3600, 0, 0, 0},
        {100800, 1000, 20000, 2, 20, 1, 20000, 10, 0, 0, 0},
        {3200, 1000, 20000, 0, 21, 4, 20000, 1, 0, 0, 1},
        {3200, 1000, 20000, 0, 21, 3, 20000, 1, 0, 0, 0},
        {3200, 1000, 20000, 0, 20, 4, 20000, 1, 0, 0, 0},
        // The stopped clock: the periodic steps wait, the rate formula runs on.
        {14400, 359999, 20000, 2, 21, 4, 20000, 4, 0, 1, 1},
        {5000, 359999, 20000, 0, 20, 1, 20500, 1, 1, 0, 0},
        {5000, 360000, 20000, 0, 20, 1, 20000, 1, 0, 0, 0},
        {14400, 360000, 20000, 2, 21, 4, 20000, 4, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "t " << k.boss_time << " play " << k.play_time << " hp " << k.hp);
        reset_kcyan_world();
        gl.boss_time = k.boss_time;
        gl.play_time = k.play_time;
        boss.hp = k.hp;
        boss.boost = k.boost;
        gl.stage = k.stage;
        boss.form = k.form;
        // Starts well under 200, so that reaching 200 can only come from the push.
        player.tension = 50;
        kcyan_upkeep();
        EXPECT_DOUBLE_EQ(boss.hp, k.hp_after);
        EXPECT_DOUBLE_EQ(boss.atk_rate, k.rate);
        EXPECT_EQ(se_request[93], k.se93);
        EXPECT_EQ(se_request[95], k.se95);
        EXPECT_EQ(se_request[96], k.se95);
        EXPECT_EQ(player.tension >= 200, k.tension_up == 1);
    }
    // A whole window below the maximum adds 51 x 500.
    reset_kcyan_world();
    // Starting at 1000 leaves room for the whole gain: 1000 + 25500 = 26500 stays below the
    // maximum of 30000, so the cap can't hide a wrong frame count.
    boss.hp = 1000;
    for (gl.boss_time = 3000; gl.boss_time < 4000; ++gl.boss_time) kcyan_upkeep();
    EXPECT_EQ(boss.hp, 1000 + 25500);
}

// Runs the frame code for a beaten boss with the count set by hand, and attributes every shake,
// sound and draw to one frame by clearing them first.
TEST_F(KcyanWorld, DefeatQuakesDrawAndFlashFrameByFrame) {
    gl.stage = 21;
    boss.active = 0;
    boss.state = 3;
    flash.strength = 0;
    int quakes = 0;
    for (int c = 0; c < 320; ++c) {
        SCOPED_TRACE(c);
        boss.cnt = c;
        se_request[6] = 0;
        shake.active = 0;
        // Quakes come every 30 frames up to 240, which makes 9, and from 150 on also halfway
        // between, at 165, 195, 225 and 255. That gives the 13 checked after the loop.
        const bool quake = c < 270 && (c % 30 == 0 || (c % 30 == 15 && c >= 150));
        const int draws = draws_made([] { kcyan_frame(); });
        EXPECT_EQ(shake.active, quake ? 1 : 0);
        EXPECT_EQ(se_request[6], quake ? 1 : 0);
        // Each quake takes two random numbers and a quiet frame takes none. The count matters
        // because the generator is shared, so an extra draw would shift what follows.
        EXPECT_EQ(draws, quake ? 2 : 0);
        if (quake) {
            EXPECT_EQ(shake.duration, 40);
            EXPECT_EQ(shake.amplitude, 10);
            for (Emitter& e : emitter) e.kind = 0;   // a free emitter for the next quake
        }
        quakes += quake ? 1 : 0;
        EXPECT_EQ(boss.pose, 5);
        // The defeat frame advances every 30 counts from 0 to 8 and then holds. The flash rises by
        // 3 from count 300 on, to 60 at count 319, as nothing in this loop lowers it.
        EXPECT_EQ(boss.frame, c < 270 ? c / 30 : 8);
        EXPECT_EQ(flash.strength, c < 300 ? 0 : (c - 299) * 3);
    }
    EXPECT_EQ(quakes, 13);
    // Stage 20 has no closing flash; a full emitter table draws nothing.
    gl.stage = 20;
    flash.strength = 0;
    // Every emitter is in use. Count 30 would otherwise be a quake frame with two draws.
    for (Emitter& e : emitter) e.kind = 2;
    boss.cnt = 30;
    EXPECT_EQ(draws_made([] { kcyan_frame(); }), 0);
    boss.cnt = 310;
    kcyan_frame();
    EXPECT_EQ(flash.strength, 0);
}

// 128 standing frames must take 128 / 32 = 4 random numbers. After that the pick is set by hand,
// so the frames shown don't depend on a draw.
TEST_F(KcyanWorld, IdlePickIsDrawnEvery32StandingFrames) {
    boss.pose = 0;
    boss.spd = 0;
    int draws = 0;
    for (int c = 0; c < 128; ++c) {
        boss.cnt = c;
        draws += draws_made([] { kcyan_frame(); });
    }
    EXPECT_EQ(draws, 4);
    kcyan_idle_pick = 6;
    boss.cnt = 33;
    boss.ang = PI;
    kcyan_frame();
    EXPECT_EQ(boss.frame, 5);
    boss.ang = 0;
    boss.cnt = 48 + 17;
    kcyan_frame();
    EXPECT_EQ(boss.frame, 11);
    // Act -2 overrides the idle picture with a pose of its own, even though the boss still stands
    // with no speed.
    boss.act = -2;
    kcyan_frame();
    EXPECT_EQ(boss.pose, 5);
    EXPECT_EQ(boss.frame, 19);
}

// The gauge is drained before each driver call, so finding it full afterwards proves that it is
// refilled on every frame and not just once. The section must go up on a single frame, since each
// raise moves the chapter on by one form.
TEST_F(KcyanWorld, FormShiftRaisesTheSectionOnceAndKeepsTheGaugeFull) {
    boss.gauge_max = 5000;
    boss.act = 200;
    boss.cnt = 1;
    gl.section = 0;
    for (int i = 0; i < 12; ++i) {
        boss.gauge = 100;
        bossact_kcyan_bir();
        if (boss.cnt > 3) {
            EXPECT_EQ(boss.gauge, 5000);
            EXPECT_EQ(boss.sheet, 2);
        }
        if (boss.cnt == 4) {
            EXPECT_EQ(gl.section, 0);
        }
        // The driver has advanced the count when it returns, so reading 5 here means that the
        // frame of count 4 has just run.
        if (boss.cnt == 5) {   // on the frame of boss.cnt 4
            EXPECT_EQ(gl.section, 1);
        }
    }
    // Several more frames have passed since the raise, and the section is still 1.
    EXPECT_EQ(gl.section, 1);
    EXPECT_EQ(boss.act, 200);
}

// Plays act 202 from its first count past its end. The scene is for show only: beams and bullets
// must do no harm, and the knock-down and the raised section come from the act itself.
TEST_F(KcyanWorld, LastStandKnocksThePlayerDownAndEndsTheSection) {
    boss.form = 4;
    boss.act = 202;
    boss.cnt = 1;
    gl.section = 3;
    flash.strength = 0;
    int max_beams = 0;
    bool harmful = false;
    for (int i = 0; i < 480; ++i) {
        // Both counts are read before the driver changes them. Until count 16 the barrage is an
        // older one, so checks on t also ask for c > 16. From there t is c - 17, which puts the
        // knock-down at t 130 on count 147.
        const int t = current_barrage().cnt;
        const int c = boss.cnt;
        bossact_kcyan_air();
        int beams = 0;
        for (Blade& b : blade) {
            if (b.active == 0) continue;
            beams += 1;
            // No blade update runs in this loop, so the count that the beams' timing depends on is
            // advanced here.
            b.cnt += 1;   // the blade update's count
            EXPECT_EQ(b.damage, 0);
            EXPECT_EQ(b.length, 0);
        }
        max_beams = beams > max_beams ? beams : max_beams;
        for (const Bullet& b : current_barrage().bullet) harmful = harmful || (b.active == 1 && b.power != 0);
        if (c == 460) {
            EXPECT_EQ(beams, 0);
        }
        if (c > 16 && t == 130) {
            EXPECT_EQ(player.anim, 7);
            EXPECT_EQ(player.knock_flag, 1);
            EXPECT_EQ(player.knock_cnt, 0);
        }
        if (c > 16 && t == 129) {
            EXPECT_NE(player.knock_flag, 1);
        }
        // The raise falls on count 477 exactly. Checking the frame before it as well would catch
        // one that comes too early.
        if (c == 476) {
            EXPECT_EQ(gl.section, 3);
        }
        if (c == 477) {
            EXPECT_EQ(gl.section, 4);
        }
    }
    EXPECT_EQ(max_beams, 4);
    EXPECT_FALSE(harmful);
    EXPECT_EQ(flash.strength, 44 * 3);   // t 56..99; the action frame lowers it elsewhere
    EXPECT_EQ(boss.act, 202);
}

// The first call makes three orbs 150 px from the boss in slots 0 to 2, then four mines in slots 3
// to 6, and takes one random number for all of them.
TEST_F(KcyanWorld, MineSpokesSpawnOrbsThenFusedSpokes) {
    boss.barrage = 2;
    boss.act = 99;
    boss.cnt = 16;
    kcyan_schedule(2, 0, 650, kcyan_mine_spokes3, 0);   // opens
    barrage_move();
    boss.cnt = 17;
    EXPECT_EQ(draws_made([] { kcyan_schedule(2, 0, 650, kcyan_mine_spokes3, 0); }), 1);
    const Barrage& g = current_barrage();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(g.bullet[k].kind, 27);
        EXPECT_EQ(g.bullet[k].life, 440);
        EXPECT_NEAR(std::hypot(g.bullet[k].x - boss.x, g.bullet[k].y - boss.y), 150, 1e-9);
    }
    const double speeds[] = {0.5, 1, 1.5, 2};
    for (int j = 0; j < 4; ++j) {
        const Bullet& m = g.bullet[3 + j];
        EXPECT_EQ(m.behaviour, 8);
        EXPECT_EQ(m.additive, 1);
        EXPECT_EQ(m.life, 100);
        // For these mines work acts as a fuse in frames that balances the speed: 0.5 * 600, 1 *
        // 300, 1.5 * 200 and 2 * 150 all come to 300. A new speed needs a new fuse, or the spokes
        // no longer burst at one distance.
        EXPECT_DOUBLE_EQ(m.spd * m.work, 300) << "bursts 300 px out";
        EXPECT_EQ(m.spd, speeds[j]);
    }
    EXPECT_EQ(live_bullets(boss.barrage), 7);
}

// Checks the end of the act by calling the patterns directly with a matching count and end frame,
// then compares what the orbs drop in the two forms.
TEST_F(KcyanWorld, MineSpokesEndAndOnlyTheFourthFormTossesForAct22) {
    // The run stops at t 600, before the end frame of 664, so -1 here means that the act was still
    // going.
    EXPECT_EQ(run_cast(kcyan_mine_spokes3, 650, 700, 600), -1);
    boss.cnt = 664;
    EXPECT_EQ(draws_made([] { kcyan_mine_spokes3(0, 664); }), 0);
    EXPECT_EQ(boss.act, 0);
    boss.act = 99;
    boss.cnt = 664;
    EXPECT_EQ(draws_made([] { kcyan_mine_spokes4(0, 664); }), 1);
    // The pattern picks between the two acts at random, so the test accepts both and relies on the
    // draw count to show that a choice was made.
    EXPECT_TRUE(boss.act == 0 || boss.act == 22);
    // On t 152 the orbs drop their first mines: moving ones in the fourth form,
    // bursts in place in the third.
    for (barrage_fn fn : {kcyan_mine_spokes3, kcyan_mine_spokes4}) {
        reset_kcyan_world();
        run_cast(fn, 650, 200, 152);
        // An end frame of 9999 can't match the count, so this call fires without ending the act.
        // The first four new bullets are the regular spokes and the last three come from the orbs.
        // The moving ones go 2 * 150 = 300 px.
        const std::vector<int> made = new_bullets([fn] { fn(0, 9999); });
        ASSERT_EQ(made.size(), 7u);
        for (int i = 4; i < 7; ++i) {
            const Bullet& m = current_barrage().bullet[made[i]];
            EXPECT_EQ(m.spd, fn == kcyan_mine_spokes4 ? 2 : 0);
            if (fn == kcyan_mine_spokes4) {
                EXPECT_EQ(m.work, 150);
            }
        }
    }
}

// Follows the first volleys through the scheduler, then jumps the barrage count to the end of the
// firing window. The fourth form adds seven orbs and seven bullets from them to the first volley,
// and only the orbs' seven shots to later ones.
TEST_F(KcyanWorld, TridentVolleysAndTheirOrbs) {
    struct Case {
        barrage_fn fn;
        int kind;
        double scale;
        int at_t0, at_t4, last;   // bullets new on t 0, on t 4, last volley frame
    };
    const Case cases[] = {
        {kcyan_tan_trident, 4, 1, 21, 21, 299},
        {kcyan_tan_trident3, 12, 0.5, 21, 21, 299},
        {kcyan_tan_trident4, 4, 1, 7 + 21 + 7, 28, 449},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        reset_kcyan_world();
        std::vector<int> counts;
        boss.act = 99;
        boss.cnt = 16;
        for (int i = 0; i < 6; ++i) {
            const int before = live_bullets(boss.barrage);
            kcyan_schedule(3, 0, 450, k.fn, 0);
            // On the first pass the scheduler opens a new barrage, so the earlier number belongs
            // to another one and is not subtracted. Entry 1 is then t 0 and entry 5 is t 4.
            counts.push_back(live_bullets(boss.barrage) - (i == 0 ? 0 : before));
            barrage_move();
            boss.cnt += 1;
        }
        EXPECT_EQ(counts[1], k.at_t0);
        EXPECT_EQ(counts[5], k.at_t4);
        // The first volley leans: u runs from aim - 4 pi / 14 to aim + 2 pi / 14.
        const Bullet& first = current_barrage().bullet[k.at_t0 > 21 ? 7 : 0];
        EXPECT_EQ(first.kind, k.kind);
        EXPECT_EQ(first.scale, k.scale);
        EXPECT_NEAR(first.ang - current_barrage().ang, -4 * 0.2243994752564134, 1e-9);
        // The last volley frame fires, the next multiple of 4 does not.
        const int last = k.last - k.last % 4;
        current_barrage().cnt = last;
        EXPECT_EQ(new_bullets([&k] { k.fn(0, 9999); }).size(), static_cast<size_t>(k.at_t4));
        current_barrage().cnt = last + 4;
        EXPECT_EQ(new_bullets([&k] { k.fn(0, 9999); }).size(), 0u);
    }
}

// All slots are taken and marked with kind 5. Patterns set fields on a bullet after making it, so
// when no slot is free they must skip those writes and not touch a live bullet.
TEST_F(KcyanWorld, AFullBarrageMakesNothingAndWritesNothing) {
    boss.act = 99;
    boss.cnt = 16;
    kcyan_schedule(2, 0, 650, kcyan_mine_spokes4, 0);
    barrage_move();
    Barrage& g = current_barrage();
    for (Bullet& b : g.bullet) {
        b.active = 1;
        b.kind = 5;
    }
    boss.cnt = 17;
    for (int i = 0; i < 200; ++i) {
        kcyan_schedule(2, 0, 650, kcyan_mine_spokes4, 0);
        kcyan_tan_trident4(0, 999);
        boss.cnt += 1;
        // The barrage is not moved here, because bullets could leave and free their slots. Its
        // count is advanced by hand, so firing frames still come up.
        g.cnt += 1;
    }
    for (const Bullet& b : g.bullet) {
        EXPECT_EQ(b.kind, 5);
        EXPECT_EQ(b.additive, 0);
        EXPECT_EQ(b.work, 0);
    }
}

namespace {

// Result of one cast. The defaults of -1 mark values that were never reached, so an act that
// doesn't end fails its comparison.
struct CastRun {
    int first_spawns = 0;   // bullets made by the first call (t 0)
    int first_draws = -1;
    int end_cnt = -1;       // boss.cnt of the call that ended the act
};

// A pattern through the scheduler from the frame its barrage opens.
CastRun cast(barrage_fn fn, int kind, int windup, int end, int extra, int limit = 900) {
    // Opens the barrage on windup + 16, measures the first pattern call on its own, then steps on
    // until the act leaves 99. Random numbers start from a fixed seed at the first call, because
    // many_draws reseeds, so the rest of the cast is repeatable as well.
    CastRun r;
    boss.act = 99;
    boss.cnt = windup + 16;
    kcyan_schedule(kind, windup, end, fn, extra);
    barrage_move();
    boss.cnt += 1;
    // The two counters are nested around a single scheduler call, since a second call on the same
    // frame would fire again and measure a different state.
    r.first_draws = many_draws([&] {
        r.first_spawns = static_cast<int>(new_bullets([&] { kcyan_schedule(kind, windup, end, fn, extra); }).size());
    });
    // The default of 900 further frames is more than the longest cast in the tables needs, which
    // ends on count 117 + 714 = 831.
    for (int i = 0; i < limit && boss.act == 99; ++i) {
        barrage_move();
        boss.cnt += 1;
        const int c = boss.cnt;
        kcyan_schedule(kind, windup, end, fn, extra);
        if (boss.act != 99) r.end_cnt = c;
    }
    return r;
}


// A pattern's first volley, its draws and the frame its act ends, case by case.
struct CastCase {
    // The last three fields are the expected results. Sums in the tables keep a pattern's parts
    // apart, such as orbs and the bullets of the main figure.
    const char* name;
    barrage_fn fn;
    int kind, windup, end;
    int first_spawns, first_draws, end_cnt;
};

template <std::size_t N>
void expect_casts(const CastCase (&cases)[N]) {
    // The array length is deduced from the argument, so a table can grow without a separate count.
    // The extra argument of the scheduler is fixed at 0 here, so patterns that need it have a
    // table of their own.
    for (const CastCase& k : cases) {
        SCOPED_TRACE(k.name);
        reset_kcyan_world();
        const CastRun r = cast(k.fn, k.kind, k.windup, k.end, 0);
        EXPECT_EQ(r.first_spawns, k.first_spawns);
        EXPECT_EQ(r.first_draws, k.first_draws);
        EXPECT_EQ(r.end_cnt, k.end_cnt);
    }
}

}  // namespace

// Two kinds of end appear in the table. Patterns that end by boss.cnt stop on end + extra + 14,
// such as 600 + 30 + 14 = 644 for spiral6. Those that end by barrage time stop windup + 17 counts
// later, such as 87 + 464 = 551 for walk_fan with its windup of 70.
TEST_F(KcyanWorld, SharedAndFanPatternsFireTheirFirstVolleyAndEndOnTheirFrames) {
    struct Case {
        const char* name;
        barrage_fn fn;
        int kind, windup, end, extra;
        int first_spawns, first_draws, end_cnt;
        bool stops;
    };
    const Case cases[] = {
        {"spiral6", kcyan_spiral6, 1, 30, 600, 30, 6, 0, 644, false},
        {"spiral10", kcyan_spiral10, 1, 30, 400, 30, 10, 0, 444, false},
        {"cross_fan", kcyan_cross_fan, 1, 50, 500, 0, 1, 0, 514, false},
        {"wing_fan", kcyan_wing_fan, 2, 50, 500, 0, 2 + 1 + 2, 0, 514, false},
        {"blade_sweep", kcyan_blade_sweep, 3, 50, 500, 0, 1, 0, 67 + 514, true},      // by t
        {"blade_sweep4", kcyan_blade_sweep4, 6, 50, 500, 0, 2 + 1 + 2, 0, 67 + 514, true},
        {"petal", kcyan_petal, 1, 0, 600, 0, 30, 0, 17 + 614, false},
        {"petal4", kcyan_petal4, 2, 0, 600, 0, 30, 0, 17 + 614, false},
        {"walk_fan", kcyan_walk_fan, 2, 70, 450, 0, 8, 0, 87 + 464, false},
        {"walk_fan4", kcyan_walk_fan4, 3, 100, 700, 0, 8, 0, 117 + 714, false},
        {"twin_spin", kcyan_twin_spin, 1, 0, 500, 0, 8, 1, 514, false},
        {"wing_spin3", kcyan_wing_spin3, 1, 0, 600, 0, 3 + 8 + 3, 1, 614, false},
        {"wing_spin6", kcyan_wing_spin6, 1, 0, 600, 0, 6 + 8 + 6, 1, 614, false},
        {"wave_wall", kcyan_wave_wall, 3, 0, 500, 0, 0, 0, 17 + 514, false},
        {"wave_wall4", kcyan_wave_wall4, 4, 0, 550, 0, 0, 0, 17 + 564, false},
        {"mine_spokes", kcyan_mine_spokes, 2, 0, 650, 0, 4, 1, 664, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_kcyan_world();
        // A speed other than 0, so that the rows marked as stopping prove that the pattern halts
        // the boss.
        boss.spd = 0.5;
        const CastRun r = cast(k.fn, k.kind, k.windup, k.end, k.extra);
        EXPECT_EQ(r.first_spawns, k.first_spawns);
        EXPECT_EQ(r.first_draws, k.first_draws);
        EXPECT_EQ(r.end_cnt, k.end_cnt);
        if (k.stops) {
            EXPECT_EQ(boss.spd, 0);
        }
        for (const Bullet& b : current_barrage().bullet) {
            if (b.active == 0) continue;
            // A fatal check, as one NaN or infinite value would spread through every later
            // position.
            ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.spd));
        }
    }
}

// The speed rises and falls with t and changes sign, and the sign picks the look: kind, scale and
// pierce switch together when the bullets fly backwards.
TEST_F(KcyanWorld, SpiralBulletsRestAtZeroSpeedThenFlyForwardAndBack) {
    struct Case {
        int t;
        int kind;        // 10 forward, 3 backward
        double lo, hi;   // speed range
    };
    const Case cases[] = {{0, 10, 0, 0}, {50, 10, 3.9, 4.01}, {100, 10, 0.99, 1.01},
                          {150, 3, -4.01, -3.9}, {200, 3, -1.01, -0.99}, {300, 10, 0.99, 1.01}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        reset_kcyan_world();
        boss.barrage = 0;
        barrage_open();
        // Setting the barrage count jumps straight to a point of the pattern without the frames
        // before it. Several tests below use the same shortcut after opening a barrage by hand.
        current_barrage().cnt = k.t;
        const std::vector<int> made = new_bullets([] { kcyan_spiral6(0, 9999); });
        ASSERT_EQ(made.size(), 6u);
        for (int j : made) {
            const Bullet& b = current_barrage().bullet[j];
            EXPECT_EQ(b.kind, k.kind);
            EXPECT_EQ(b.scale, k.kind == 10 ? 1.5 : 0.5);
            EXPECT_EQ(b.pierce, k.kind == 10 ? 1 : 2);
            EXPECT_GE(b.spd, k.lo);
            EXPECT_LE(b.spd, k.hi);
        }
    }
    // The rested bullets of t 0 stay on the boss and never turn into a NaN.
    reset_kcyan_world();
    cast(kcyan_spiral6, 1, 30, 600, 30, 20);
    EXPECT_EQ(current_barrage().bullet[0].x, boss.x);
}

// The jitter is drawn before it is known whether a slot is free, so the random stream advances by
// eight in both cases. If the draws depended on free slots, a crowded screen would change every
// later random value.
TEST_F(KcyanWorld, WaveWallDrawsItsJitterEvenWhenTheBarrageIsFull) {
    boss.barrage = 0;
    barrage_open();
    Barrage& g = current_barrage();
    g.cnt = 26;   // e = 8: a firing frame
    EXPECT_EQ(draws_made([] { kcyan_wave_wall4(0, 9999); }), 8);
    for (Bullet& b : g.bullet) b.active = 1;
    g.cnt = 28;
    EXPECT_EQ(draws_made([] { kcyan_wave_wall4(0, 9999); }), 8);
    g.cnt = 24;   // e < 0
    EXPECT_EQ(draws_made([] { kcyan_wave_wall4(0, 9999); }), 0);
}

// The parity of the choice count decides whether she moves. The 200 further frames reach past the
// windup into the walk, well before the act ends.
TEST_F(KcyanWorld, WalkingFanWalksOnEvenChoices) {
    for (int count : {1, 2}) {
        reset_kcyan_world();
        boss.act_count = count;
        const double x0 = boss.x;
        cast(kcyan_walk_fan, 2, 70, 450, 0, 200);
        EXPECT_EQ(boss.x > x0, count == 2) << count;
    }
}

// All six end by barrage time, so an end of 650 falls on count 17 + 664 = 681. The orbs of the
// third and fourth forms cost two more draws than the plain flare line.
TEST_F(KcyanWorld, FlareLinesAndRosesDrawTheirNumbersAndEndByTStopped) {
    struct Case {
        const char* name;
        barrage_fn fn;
        int kind, end;
        int first_spawns, first_draws, end_cnt;
    };
    const Case cases[] = {
        {"flare_line", kcyan_flare_line, 3, 650, 3, 9, 17 + 664},
        {"flare_line3", kcyan_flare_line3, 4, 650, 2 + 3 + 2, 9 + 2, 17 + 664},
        {"flare_line4", kcyan_flare_line4, 5, 650, 2 + 3 + 2, 9 + 2, 17 + 664},
        {"rose", kcyan_rose, 1, 550, 6, 1, 17 + 564},
        {"rose3", kcyan_rose3, 2, 550, 6 + 6 + 12, 1, 17 + 564},
        {"rose4", kcyan_rose4, 2, 550, 6 + 6 + 12, 1, 17 + 564},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_kcyan_world();
        boss.spd = 1;
        const CastRun r = cast(k.fn, k.kind, 0, k.end, 0);
        EXPECT_EQ(r.first_spawns, k.first_spawns);
        EXPECT_EQ(r.first_draws, k.first_draws);
        EXPECT_EQ(r.end_cnt, k.end_cnt);
        EXPECT_EQ(boss.spd, 0);
    }
    // Quiet frames still draw: nine per flare frame up to t 439, one per rose call always.
    reset_kcyan_world();
    boss.barrage = 0;
    barrage_open();
    // Frames 439 and 440 lie on either side of the end of the flare window, while the rose still
    // draws at t 500.
    current_barrage().cnt = 440;
    EXPECT_EQ(draws_made([] { kcyan_flare_line(0, 9999); }), 0);
    current_barrage().cnt = 439;
    EXPECT_EQ(draws_made([] { kcyan_flare_line(0, 9999); }), 9);
    current_barrage().cnt = 500;
    EXPECT_EQ(draws_made([] { kcyan_rose(0, 9999); }), 1);
}

// The first flare of the volley carries work 1 and the next one 0, so the whole line doesn't go
// off at once.
TEST_F(KcyanWorld, OnlyTheNearFlareSetsOffAndRoseOrbsKeepTheirShortLife) {
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    const std::vector<int> made = new_bullets([] { kcyan_flare_line(0, 9999); });
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(current_barrage().bullet[made[0]].work, 1);
    EXPECT_EQ(current_barrage().bullet[made[1]].work, 0);
    EXPECT_EQ(current_barrage().bullet[made[0]].life, 100);
    reset_kcyan_world();
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    kcyan_rose3(0, 9999);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(current_barrage().bullet[k].kind, 27);
        EXPECT_EQ(current_barrage().bullet[k].life, 400);
    }
    // One free slot left: the doubled orb shot makes one bullet.
    Barrage& g = current_barrage();
    // Only empty slots are filled, so the six orbs made above stay alive and can still shoot.
    for (Bullet& b : g.bullet) {
        if (b.active == 0) {
            b.active = 1;
            b.kind = 5;
        }
    }
    // Frees exactly one slot. The orbs want to make more than that, and the shot must stop at one
    // bullet without touching another slot.
    g.bullet[BARRAGE_BULLETS - 1] = Bullet{};
    g.cnt = 16;   // t mod 10 = 6: only the orbs fire
    EXPECT_EQ(new_bullets([] { kcyan_rose3(0, 9999); }).size(), 1u);
}

// The lattices end by barrage time, on count 17 + 464, and the rings and scatters by boss.cnt.
// Each scatter bullet takes one random number: 240 bullets, 240 draws.
TEST_F(KcyanWorld, RingsScatterAndLatticesFireAndEnd) {
    const CastCase cases[] = {
        {"ring_rain", kcyan_ring_rain, 2, 0, 500, 150, 2, 514},
        {"ring_rain3", kcyan_ring_rain3, 2, 0, 650, 4 + 150, 2, 664},
        {"ring_scatter", kcyan_ring_scatter, 1, 0, 500, 240, 240, 514},
        {"ring_scatter3", kcyan_ring_scatter3, 3, 0, 600, 6 + 240, 240, 614},
        {"lattice", kcyan_lattice, 2, 0, 450, 30, 0, 17 + 464},
        {"lattice3", kcyan_lattice3, 2, 0, 450, 30, 0, 17 + 464},
    };
    expect_casts(cases);
    // A rain ring re-forms into 30 beams of five.
    reset_kcyan_world();
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    kcyan_ring_rain(0, 9999);
    const Barrage& g = current_barrage();
    // Slot 7 is 5 * 1 + 2, so it holds place 2 in beam 1, and its second angle is one beam step of
    // pi / 15 away from the barrage's angle.
    EXPECT_EQ(g.bullet[7].work, 2);
    EXPECT_NEAR(g.bullet[7].ang2 - g.ang, FIFTEENTH_OF_PI, 1e-12);
    EXPECT_EQ(g.bullet[7].life, 100);
}

// With no free slot, t 40 still takes all 240 numbers and t 41 takes none, so the stream depends
// on the frame alone.
TEST_F(KcyanWorld, ScatterDrawsAllItsNumbersEvenIntoAFullBarrage) {
    boss.barrage = 0;
    barrage_open();
    Barrage& g = current_barrage();
    for (Bullet& b : g.bullet) b.active = 1;
    g.cnt = 40;
    EXPECT_EQ(many_draws([] { kcyan_ring_scatter(0, 9999); }), 240);
    g.cnt = 41;
    EXPECT_EQ(draws_made([] { kcyan_ring_scatter(0, 9999); }), 0);
}

// Checks the lasers on every frame: each reads position and angle through pointers to its source,
// requests the beam sound, and may hurt only from a half width of 30 on.
TEST_F(KcyanWorld, OrbLasersFollowTheirOrbsWidenByTheirRuleAndClearAt550) {
    boss.act = 99;
    boss.cnt = 16;
    int most = 0;
    bool harmful_thin = false;
    bool harmful_seen = false;
    for (int i = 0; i < 560; ++i) {
        se_request[12] = se_request[32] = 0;
        kcyan_schedule(3, 0, 600, kcyan_ring_scatter3, 0);
        int beams = 0;
        for (Blade& b : blade) {
            if (b.active == 0) continue;
            beams += 1;
            // Fatal on purpose, since the next lines read through the source pointers.
            ASSERT_NE(b.src.x, nullptr);
            EXPECT_EQ(b.x, *b.src.x);
            EXPECT_EQ(b.angle, *b.src.angle);
            EXPECT_EQ(b.damage, 5);
            if (b.length > 0) harmful_seen = true;
            if (b.length > 0 && b.half_width < 30) harmful_thin = true;
            EXPECT_EQ(se_request[12], 1);
            b.cnt += 1;   // the blade update's count
        }
        most = beams > most ? beams : most;
        // The lasers go on boss.cnt 550, which is t 533, well before the act's end on count 614.
        // None is left to point at an orb after the act.
        if (boss.cnt == 550) {
            EXPECT_EQ(beams, 0);
        }
        barrage_move();
        boss.cnt += 1;
    }
    // Twelve at once shows that the lasers were really made. Without this and the check below, the
    // loop could pass with no beam at all.
    EXPECT_EQ(most, 12);
    EXPECT_TRUE(harmful_seen);
    EXPECT_FALSE(harmful_thin);
}

// Compares the first volleys and end frames, then checks the geometry of the far wheel and the
// arcs by direct calls.
TEST_F(KcyanWorld, BreathingRingsArcsAndFarWheels) {
    const CastCase cases[] = {
        {"breath_ring3", kcyan_breath_ring3, 4, 0, 500, 10, 10, 514},   // collapsed: all ten jittered
        {"breath_ring4", kcyan_breath_ring4, 5, 0, 650, 2 + 10, 10, 664},
        {"arc_sweep3", kcyan_arc_sweep3, 5, 0, 550, 20, 0, 564},
        {"arc_sweep4", kcyan_arc_sweep4, 6, 0, 550, 20, 0, 564},
        {"far_wheel3", kcyan_far_wheel3, 5, 0, 550, 10, 0, 564},
        {"far_wheel4", kcyan_far_wheel4, 6, 0, 550, 4 + 10, 0, 564},
    };
    expect_casts(cases);
    // The far wheel turns about (480, 176) wherever the boss stands; the
    // fourth form's arcs alternate straight and crossed every ten frames.
    reset_kcyan_world();
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    // Moves the boss far from the wheel, so a centre taken from her position would miss the
    // expected radius of 80.
    boss.x = 100;
    for (int j : new_bullets([] { kcyan_far_wheel3(0, 9999); })) {
        const Bullet& b = current_barrage().bullet[j];
        EXPECT_NEAR(std::hypot(b.x - 480, b.y - 176), 80, 1e-9);
        EXPECT_EQ(b.life, 100);
    }
    for (int t : {2, 12}) {
        current_barrage().cnt = t;
        const std::vector<int> made = new_bullets([] { kcyan_arc_sweep4(0, 9999); });
        ASSERT_EQ(made.size(), 20u);
        const Bullet& b = current_barrage().bullet[made[0]];
        // The direction from the boss to the bullet. Straight bullets fly along it and crossed
        // ones don't. Both angles are normalised first, as equal directions may differ by whole
        // turns.
        const double place = std::atan2(b.y - boss.y, b.x - boss.x);
        EXPECT_EQ(std::fabs(rad_normalize(b.ang) - rad_normalize(place)) < 1e-9, t == 2) << t;
    }
}

// Collects the barrage times on which a beam can hurt, so the first and last of them give the
// edges of the cycle.
TEST_F(KcyanWorld, FarWheelBeamsAimFireAndRestInTheirCycle) {
    boss.act = 99;
    boss.cnt = 16;
    std::vector<int> firing;   // t of the frames with a harmful beam
    for (int i = 0; i < 460; ++i) {
        const int t = current_barrage().cnt;
        kcyan_schedule(6, 0, 550, kcyan_far_wheel4, 0);
        bool harmful = false;
        for (Blade& b : blade) {
            if (b.active == 0) continue;
            harmful = harmful || b.length > 0;
            b.cnt += 1;   // the blade update's count
        }
        if (harmful) firing.push_back(t);
        if (boss.cnt >= 450) {
            for (const Blade& b : blade) EXPECT_EQ(b.active, 0) << boss.cnt;
        }
        barrage_move();
        boss.cnt += 1;
    }
    // Reading the ends of an empty list is undefined, so the test has to stop here if no beam ever
    // fired.
    ASSERT_FALSE(firing.empty());
    // At count 87 the width is 2 * 87 - 160 = 14, still too thin. At 88 it is 16, and 10 + 88
    // gives t 98.
    EXPECT_EQ(firing.front(), 98);   // made at t 10; w = 2c - 160 reaches 15 at c 88
    // The third volley (harmful from t 398) is cut when boss.cnt reaches 450, at t 433.
    EXPECT_EQ(firing.back(), 432);
}

// The mirror crosses end by barrage time and the others by boss.cnt, which is why an end of 650
// gives 681 while 550 gives 564.
TEST_F(KcyanWorld, CrossesVolleysAndSquareBurstsFireAndEnd) {
    struct Case {
        const char* name;
        barrage_fn fn;
        int kind, end;
        int first_spawns, first_draws, end_cnt;
    };
    const Case cases[] = {
        {"mirror_cross", kcyan_mirror_cross, 2, 650, 4, 0, 17 + 664},
        {"mirror_cross3", kcyan_mirror_cross3, 4, 650, 4 + 4 + 4, 0, 17 + 664},
        {"side_volley", kcyan_side_volley, 4, 550, 1, 3, 564},
        {"side_volley3", kcyan_side_volley3, 5, 550, 2 + 1, 3, 564},
        {"square_burst", kcyan_square_burst, 1, 400, 41, 0, 414},
        {"square_burst3", kcyan_square_burst3, 1, 500, 4 + 41 + 4, 0, 514},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_kcyan_world();
        boss.spd = 1;
        const CastRun r = cast(k.fn, k.kind, 0, k.end, 0);
        EXPECT_EQ(r.first_spawns, k.first_spawns);
        EXPECT_EQ(r.first_draws, k.first_draws);
        EXPECT_EQ(r.end_cnt, k.end_cnt);
    }
    // The third side volley's orbs add one draw each on every 20th frame from 120.
    reset_kcyan_world();
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    kcyan_side_volley3(0, 9999);
    // At t 120 the two orbs add their draws to the three of the volley. At t 100, also a multiple
    // of 20, they are still silent.
    current_barrage().cnt = 120;
    EXPECT_EQ(draws_made([] { kcyan_side_volley3(0, 9999); }), 3 + 2);
    current_barrage().cnt = 100;
    EXPECT_EQ(draws_made([] { kcyan_side_volley3(0, 9999); }), 3);
    // The mirror cross pauses on frames 17..19 of every 20.
    current_barrage().cnt = 37;
    EXPECT_EQ(new_bullets([] { kcyan_mirror_cross(0, 9999); }).size(), 0u);
}

// The speed depends on the angle so that the larger of the two components, measured from the
// boss's direction, is 2. A bullet straight ahead flies at 2 and one on a corner at about 2.83, so
// after 10 frames they lie on a square that reaches 20 px to each side.
TEST_F(KcyanWorld, SquareBurstBulletsStayOnOneSquare) {
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    const std::vector<int> made = new_bullets([] { kcyan_square_burst(0, 9999); });
    ASSERT_EQ(made.size(), 41u);
    for (int j : made) {
        const Bullet& b = current_barrage().bullet[j];
        const double m = b.ang - boss.ang;   // turn 0 on t 0
        const double side = std::max(std::fabs(b.spd * std::cos(m)), std::fabs(b.spd * std::sin(m)));
        EXPECT_NEAR(side, 2, 1e-9) << j;
        EXPECT_EQ(b.additive, 0);
    }
}

// cage_rows3 makes nothing at t 0, as its rows start later; the four first bullets of the fourth
// form are its additions. offset_fan4 ends on 100 + 17 + 564 = 681.
TEST_F(KcyanWorld, CagesOffsetFansAndSheetStarsFireAndEnd) {
    const CastCase cases[] = {
        {"cage_rows3", kcyan_cage_rows3, 2, 0, 600, 0, 0, 614},
        {"cage_rows4", kcyan_cage_rows4, 2, 0, 600, 4, 0, 614},
        {"offset_fan3", kcyan_offset_fan3, 3, 0, 550, 9, 1, 17 + 564},
        {"offset_fan4", kcyan_offset_fan4, 6, 100, 550, 2 + 9 + 18, 1, 117 + 564},
        {"sheet_star3", kcyan_sheet_star3, 1, 0, 550, 10, 0, 564},
        {"sheet_star4", kcyan_sheet_star4, 2, 0, 550, 3 + 8, 0, 564},
    };
    expect_casts(cases);
}

// Runs the cage twice, with a free blade table and with one so full that a border laser can't be
// made. The rows of bullets must come in the same number either way.
TEST_F(KcyanWorld, BorderLasersCageTheRowsAndFreeThemWhenTheyClear) {
    for (int taken : {0, 27}) {   // blade slots the player's own blades hold
        SCOPED_TRACE(taken);
        reset_kcyan_world();
        for (int i = 0; i < taken; ++i) {
            blade[i].active = 1;
            blade[i].follow = 1;
            // Anchor 2 sets these blades apart from the border lasers, which have anchor 0, so the
            // count below can skip them.
            blade[i].anchor = 2;
        }
        boss.act = 99;
        boss.cnt = 16;
        int rows_made = 0;
        for (int i = 0; i < 540; ++i) {
            const int t = current_barrage().cnt;
            const int before = live_bullets(boss.barrage);
            kcyan_schedule(2, 0, 600, kcyan_cage_rows3, 0);
            // Counts the frames on which the number of live bullets rose, not the bullets
            // themselves, so a row counts once whatever its size.
            rows_made += live_bullets(boss.barrage) > before ? 1 : 0;
            int beams = 0;
            bool hurts = false;
            for (Blade& b : blade) {
                if (b.active == 0 || b.anchor != 0) continue;
                beams += 1;
                hurts = hurts || b.length == 1;
                b.cnt += 1;   // the blade update's count
            }
            if (t == 20) {
                // With 27 slots taken only three are left, so the fourth laser is dropped without
                // disturbing the player's blades.
                EXPECT_EQ(beams, taken == 0 ? 4 : 3);
            }
            if (t == 49 || t == 50) {
                EXPECT_EQ(hurts, t == 50);
            }
            if (t == 519) {
                EXPECT_GT(beams, 0);
            }
            // When the borders clear, bullets that bounced off them must lose behaviour 15 on the
            // same frame, or they would go on bouncing off walls that are gone.
            if (t == 520) {
                EXPECT_EQ(beams, 0);
                int bouncing = 0;
                for (const Bullet& b : current_barrage().bullet) bouncing += b.active == 1 && b.behaviour == 15;
                EXPECT_EQ(bouncing, 0);
            }
            barrage_move();
            boss.cnt += 1;
        }
        EXPECT_EQ(rows_made, 9);
    }
}

// All of these end by boss.cnt on end + 14. The spoke spirals are the only ones here that take
// random numbers on their first call.
TEST_F(KcyanWorld, StarsWhorlsRingsAndSpokeSpiralsFireAndEnd) {
    const CastCase cases[] = {
        {"pulse_star", kcyan_pulse_star, 1, 0, 450, 5, 0, 464},
        {"pulse_star3", kcyan_pulse_star3, 1, 0, 650, 3 + 5, 0, 664},
        {"twin_whorl", kcyan_twin_whorl, 2, 0, 550, 20, 0, 564},
        {"twin_whorl3", kcyan_twin_whorl3, 6, 0, 650, 6 + 20 + 6, 0, 664},
        {"whorl_rings", kcyan_whorl_rings, 1, 0, 400, 20 + 10, 0, 414},
        {"whorl_rings3", kcyan_whorl_rings3, 1, 0, 500, 4 + 30, 0, 514},
        {"ring_bursts3", kcyan_ring_bursts3, 1, 0, 600, 10, 0, 614},
        {"ring_bursts4", kcyan_ring_bursts4, 2, 0, 700, 6 + 10, 0, 714},
        {"twin_rings3", kcyan_twin_rings3, 1, 0, 550, 20, 0, 564},
        {"twin_rings4", kcyan_twin_rings4, 2, 0, 550, 4 + 20 + 4, 0, 564},
        {"spoke_spiral3", kcyan_spoke_spiral3, 1, 0, 550, 14 + 10, 10, 564},
        {"spoke_spiral4", kcyan_spoke_spiral4, 2, 0, 550, 4 + 14 + 10 + 4, 10, 564},
    };
    expect_casts(cases);
    // The twin whorl alone tosses a coin at its end.
    reset_kcyan_world();
    boss.act = 99;
    boss.cnt = 564;
    EXPECT_EQ(draws_made([] { kcyan_twin_whorl(0, 564); }), 1);
    // The call above ended the act, so the marker is set again before the third-form pattern is
    // tried on its own end frame.
    boss.act = 99;
    EXPECT_EQ(draws_made([] { kcyan_twin_whorl3(0, 564); }), 0);
}

// The wheel's starting angle is fixed and doesn't follow the aim, while the boss herself still
// turns to the player.
TEST_F(KcyanWorld, SpokeSpiralsCountFromZeroAndDrawIntoAFullBarrage) {
    boss.barrage = 0;
    barrage_open();
    current_barrage().cnt = 0;
    player.y = 300;   // the aim points down; the wheel still starts to the right
    const std::vector<int> made = new_bullets([] { kcyan_spoke_spiral3(0, 9999); });
    ASSERT_EQ(made.size(), 24u);
    EXPECT_EQ(current_barrage().bullet[made[0]].ang, 0);
    EXPECT_EQ(current_barrage().bullet[made[0]].ang2, 0);
    EXPECT_NEAR(boss.ang, kcyan_aim(), 1e-12);
    // Every slot is taken, and the call must still use its ten numbers, which keeps the random
    // stream independent of how full the barrage is.
    for (Bullet& b : current_barrage().bullet) b.active = 1;
    current_barrage().cnt = 4;
    EXPECT_EQ(draws_made([] { kcyan_spoke_spiral3(0, 9999); }), 10);
}
