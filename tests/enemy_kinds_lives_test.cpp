// The kinds of 10 to 62 with a life of their own: the leaving menace, the
// diving p41, the breaking shield, the children, the summons, the hiding
// plants, the fade, the pass-through jump, the boss's partners and the rushes
// that carry a second group.
#include "action/damage.h"
#include "action/effects.h"
#include "action/hit_passes.h"
#include "action/records.h"
#include "enemy/bullet_groups.h"
#include "enemy/enemy_spawn.h"
#include "enemy/enemy_table.h"
#include "tests/support/enemy_fixture.h"

#include <cstring>
#include <set>

namespace {

using EnemyLives = EnemyWorld;

// Entry counts whose cycle value is 0, 25, 50, 75, 100 (row 0).
constexpr int COUNT_FOR_ENTRY[5] = {7, 0, 2, 1, 6};

int active_items() {
    int n = 0;
    for (const Item& it : item) n += it.active != 0;
    return n;
}

// Serves the enemies and groups for n frames, as the action frame does.
void frames(int n) {
    for (int f = 0; f < n; ++f) {
        enemy_main();
        bullet_group_main();
        hit_wall();
    }
}

TEST_F(EnemyLives, MenaceFromAScreenRowLeavesFreesItsScreenAndDropsNothing) {
    for (Item& it : item) it = Item{};
    // The mirrored aim of a player straight above is straight down.
    player.x = 320;
    player.y = 50;
    Enemy& e = place(0, 11, 3, 320, 176);
    e.screen_spawn = 1;
    gl.screen_enemies = 1;
    e.entry_count = COUNT_FOR_ENTRY[2];
    enemy_main();
    EXPECT_EQ(e.act, -3);
    int f = 0;
    while (e.active == 1 && f < 300) {
        enemy_main();
        ++f;
    }
    EXPECT_EQ(e.active, 0);
    EXPECT_GT(e.y, 352.0);
    EXPECT_EQ(gl.kill_count, 1);
    EXPECT_EQ(gl.screen_enemies, 0);
    EXPECT_EQ(battle.menace_left, 1);
    EXPECT_STREQ(player.msg[0], "■不思議なメナスは去って行った");
    EXPECT_EQ(active_items(), 0);
    EXPECT_EQ(battle.summon_kills, 0);

    // A summoned menace leaves without counting a kill.
    reset();
    player.x = 320;
    player.y = 50;
    Enemy& s = place(0, 11, 3, 320, 340);
    s.summoned = 1;
    s.act = -3;
    enemy_main();
    for (int k = 0; k < 100 && s.active == 1; ++k) enemy_main();
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(gl.kill_count, 0);
}

TEST_F(EnemyLives, DiverIsGuardedYoungTurnsBackEarlyAndVanishesLater) {
    player.x = 100;
    player.y = 176;
    Enemy& e = place(0, 41, 0, 320, 176);
    enemy_main();   // entry -> act 1
    EXPECT_EQ(e.guard, 1);
    enemy_main();   // b = 2: the dive and its sound
    EXPECT_EQ(se_request[57], 1);
    EXPECT_EQ(bullet_group[0].pattern, 0);
    EXPECT_EQ(e.shot_mode, 41);
    e.total = 25;
    enemy_main();
    EXPECT_EQ(e.guard, 0);

    // Act -2 gives way at once, not after 50 frames.
    e.act = -2;
    e.cnt = 3;
    enemyact_table[41][0](0);
    EXPECT_EQ(e.act, 0);

    // Out of the field within 40 frames: back into the dive.
    e.act = -1;
    e.total = 39;
    enemyact_table[41][0](0);
    EXPECT_EQ(e.act, 1);
    EXPECT_EQ(e.cnt, 1);
    EXPECT_EQ(e.active, 1);

    // Later it vanishes: a kill, its screen freed, its first group ended, no drops.
    for (Item& it : item) it = Item{};
    e.screen_spawn = 1;
    gl.screen_enemies = 1;
    e.act = -1;
    e.total = 40;
    bullet_group[0].state = 1;
    enemyact_table[41][0](0);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(gl.kill_count, 1);
    EXPECT_EQ(gl.screen_enemies, 0);
    EXPECT_EQ(bullet_group[0].state, 2);
    EXPECT_EQ(active_items(), 0);

    // A summoned one counts among the summon kills.
    Enemy& s = place(1, 41, 3, 320, 176);
    s.summoned = 1;
    s.act = -1;
    s.total = 60;
    enemyact_table[41][3](1);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(battle.summon_kills, 1);
    EXPECT_EQ(gl.kill_count, 1);

    // Variant 1 also fires its drizzle with the dive.
    Enemy& d = place(2, 41, 1, 320, 176);
    d.act = 1;
    d.cnt = 2;
    enemyact_table[41][1](2);
    EXPECT_EQ(bullet_group[1].pattern, 0);
    EXPECT_EQ(bullet_group[2].pattern, 50);
    EXPECT_EQ(d.shot_kind, 4);
}

TEST_F(EnemyLives, ArcingDiverVanishesOnItsLastEntryAndKeepsTheSkeletonsHalt) {
    Enemy& e = place(0, 41, 2, 320, 176);
    e.entry_count = COUNT_FOR_ENTRY[4];
    enemy_main();
    EXPECT_EQ(e.act, -1);
    EXPECT_EQ(e.active, 1);
    enemy_main();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(gl.kill_count, 1);

    Enemy& h = place(1, 41, 2, 320, 176);
    h.act = -2;
    h.cnt = 50;
    enemyact_table[41][2](1);
    EXPECT_EQ(h.act, -2);
    h.cnt = 51;
    enemyact_table[41][2](1);
    EXPECT_EQ(h.act, 0);
}

TEST_F(EnemyLives, SarugamiShieldBreaksOnceAtAnEighth) {
    Enemy& e = place(0, 42, 0, 320, 176);
    e.hp_max = 1001;   // an eighth is 125 by integer division
    e.act = 9;
    e.hp = 126;
    enemyact_table[42][0](0);
    EXPECT_EQ(e.shield_broken, 0);
    EXPECT_EQ(e.shield, 1.570796326794894);
    EXPECT_EQ(e.frame >= 10, true);   // the shield sheet
    e.hp = 125;
    enemyact_table[42][0](0);
    EXPECT_EQ(e.shield_broken, 1);
    EXPECT_EQ(e.hp, 1001);
    EXPECT_EQ(se_request[31], 1);
    EXPECT_EQ(e.shield, 0.0);
    EXPECT_LT(e.frame, 10);
    // Once only: low again, it stays low.
    e.hp = 100;
    enemyact_table[42][0](0);
    EXPECT_EQ(e.hp, 100);
    // Its act 4 now fires bullet kind 2.
    e.act = 4;
    e.cnt = 2;
    enemyact_table[42][0](0);
    EXPECT_EQ(bullet_group[0].pattern, 37);
    EXPECT_EQ(e.shot_kind, 2);
}

TEST_F(EnemyLives, PuragamiIsGuardedYoungAndLeavesTwoChildren) {
    Enemy& e = place(0, 22, 1, 300, 200);
    e.act = 9;
    e.total = 39;
    enemyact_table[22][1](0);
    EXPECT_EQ(e.guard, 1);
    e.total = 40;
    enemyact_table[22][1](0);
    EXPECT_EQ(e.guard, 0);
    e.hp = 0;
    enemy_defeat(0);
    std::set<std::pair<double, double>> children;
    for (const Enemy& c : enemy) {
        if (c.active == 1 && c.pattern == 23) {
            EXPECT_EQ(c.variant, 1);
            children.insert({c.x, c.y});
        }
    }
    EXPECT_EQ(children, (std::set<std::pair<double, double>>{{260, 160}, {340, 240}}));
}

TEST_F(EnemyLives, KogamiAndSKogamiWarpADiverInTowardThePlayer) {
    player.x = 400;
    player.y = 176;
    Enemy& k = place(0, 29, 2, 300, 176);
    k.act = 3;
    k.cnt = 30;
    enemyact_table[29][2](0);
    const auto find_child = []() -> const Enemy* {
        for (const Enemy& c : enemy) {
            if (c.active == 1 && c.pattern == 41) return &c;
        }
        return nullptr;
    };
    const Enemy* c = find_child();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->variant, 2);
    EXPECT_EQ(c->x, 400.0);
    EXPECT_EQ(c->y, 176.0);
    EXPECT_EQ(se_request[55], 1);
    EXPECT_EQ(k.act, 3);

    // s_kogami summons at every b mod 300 = 30, also while halted or returning.
    for (const int act : {-2, -1, 1}) {
        for (const int b : {30, 330, 31, 300}) {
            reset();
            player.x = 320;
            player.y = 276;
            Enemy& s = place(0, 62, 0, 320, 176);
            s.act = act;
            s.cnt = b;
            enemyact_table[62][0](0);
            const Enemy* d = find_child();
            const bool due = b % 300 == 30;
            EXPECT_EQ(d != nullptr, due) << "act " << act << " b " << b;
            if (d != nullptr) {
                EXPECT_EQ(d->x, 320.0);
                EXPECT_EQ(d->y, 276.0);
            }
        }
    }
}

TEST_F(EnemyLives, PlantsHideWhileTheStageScrollsAndEmergeLater) {
    for (const int kind : {50, 51, 52}) {
        reset();
        Enemy& e = place(0, kind, 0, 320, 176);
        stage_moving = 1;
        for (int f = 0; f < 30; ++f) enemy_main();
        EXPECT_EQ(e.act, -1) << kind;
        EXPECT_EQ(e.guard, 1) << kind;
        EXPECT_EQ(e.total, 1) << kind;   // held at 0 before each act, then counted
        EXPECT_EQ(e.x, 320.0) << kind;   // it does not steer back
        if (kind != 50) { EXPECT_EQ(e.angle, 3.141592653589788) << kind; }
        if (kind == 51) { EXPECT_EQ(e.draw_dy, 6) << kind; }
        stage_moving = 0;
        int waited = 0;
        while (e.act == -1 && waited < 200) {
            enemy_main();
            ++waited;
        }
        EXPECT_EQ(e.guard, 0) << kind;
        EXPECT_EQ(waited, 101) << kind;   // leaves act -1 once its life clock passes 100
        if (kind == 51) { EXPECT_EQ(e.draw_dy, 0) << kind; }
    }
    // Kaigami of variant 0 starts its group twice in one frame.
    reset();
    Enemy& k = place(0, 51, 0, 320, 176);
    k.act = 2;
    k.cnt = 2;
    enemyact_table[51][0](0);
    EXPECT_EQ(bullet_group[0].pattern, 19);
    EXPECT_EQ(bullet_group[1].pattern, 19);
    EXPECT_EQ(bullet_group[1].state, 1);
}

TEST_F(EnemyLives, MeregamiFadesOverEachPeriodAndShowsWhileReturning) {
    struct Case {
        int total, act, fade0, fade;
    };
    const Case cases[] = {
        {50, 9, 10, 7},   {50, 9, 2, 0},     {99, 9, 10, 7},  {100, 9, 10, 12},
        {650, 9, 3, 0},   {700, 9, 254, 255}, {300, -1, 200, 0},
    };
    for (const Case& c : cases) {
        reset();
        // Outside the field a return is still under way after its step.
        Enemy& e = place(0, 27, 0, c.act == -1 ? 10 : 320, 176);
        e.total = c.total;
        e.act = c.act;
        e.fade = c.fade0;
        enemyact_table[27][0](0);
        EXPECT_EQ(e.fade, c.fade) << "total " << c.total << " fade " << c.fade0;
    }
}

TEST_F(EnemyLives, KaegamiLetsShotsThroughInTheSecondHalfOfItsJump) {
    struct Case {
        int cnt;
        double speed;
        int guard;
    };
    const Case cases[] = {{19, 1, 2}, {18, 1, 0}, {35, 1, 2}, {36, 1, 0}, {19, 0, 0}};
    for (const Case& c : cases) {
        reset();
        Enemy& e = place(0, 25, 0, 320, 176);
        e.act = 9;
        e.angle = 3.141592653589788;
        e.cnt = c.cnt;
        e.speed = c.speed;
        e.move_angle = 1.570796326794894;
        enemyact_table[25][0](0);
        EXPECT_EQ(e.guard, c.guard) << "cnt " << c.cnt << " speed " << c.speed;
    }
}

TEST_F(EnemyLives, BossPartnerFlinchesOnlyFromOneFramesDamageAndStartsOverAt700) {
    boss.active = 1;
    Enemy& e = place(0, 46, 0, 320, 176);
    e.act = 100;
    e.damage_sum = 50;
    enemyact_table[46][0](0);
    EXPECT_EQ(e.damage_sum, 0);
    e.damage_sum = 50;
    enemyact_table[46][0](0);
    EXPECT_EQ(e.flinch_cnt, 0);   // 50 and 50 in two frames do not add up
    e.damage_sum = 81;
    enemyact_table[46][0](0);
    EXPECT_EQ(e.flinches, 1);
    EXPECT_EQ(e.damage_sum, 0);

    reset();
    Enemy& r = place(0, 46, 0, 320, 176);
    r.act = 100;
    r.cnt = 600;
    enemyact_table[46][0](0);
    EXPECT_EQ(r.act, 100);
    r.cnt = 700;
    enemyact_table[46][0](0);
    EXPECT_EQ(r.act, 0);
    EXPECT_EQ(r.cnt, 1);
    // Its returns and halts become its own orbiting acts.
    r.act = -1;
    enemyact_table[46][0](0);
    EXPECT_EQ(r.act, 100);
    r.act = -2;
    enemyact_table[46][0](0);
    EXPECT_EQ(r.act, 99);
}

TEST_F(EnemyLives, LoneP45NeverChoosesActsOneOrSix) {
    for (int count = 0; count < 8; ++count) {
        reset();
        Enemy& e = place(0, 45, 0, 320, 176);
        e.entry_count = count;
        enemyact_table[45][0](0);
        EXPECT_NE(e.act, 1) << count;
        EXPECT_NE(e.act, 6) << count;
        EXPECT_GE(e.act, 2);
    }
    boss.active = 1;
    Enemy& e = place(0, 45, 0, 320, 176);
    enemyact_table[45][0](0);
    EXPECT_EQ(e.act, 1);
}

struct RushCase {
    int kind, variant, act, mode, companion, kind_after;
};
constexpr RushCase RUSHES[] = {
    {40, 0, 4, 40, 59, 5},
    {61, 0, 4, 40, 59, 5},
    {60, 0, 6, 60, 68, 4},
};

TEST_F(EnemyLives, RushAndCompanionStartInOneFrameRushFirst) {
    for (const RushCase& c : RUSHES) {
        reset();
        player.x = 100;
        player.y = 300;
        Enemy& e = place(0, c.kind, c.variant, 320, 176);
        e.act = c.act;
        e.cnt = 2;
        enemyact_table[c.kind][c.variant](0);
        EXPECT_EQ(bullet_group[0].pattern, 0) << c.kind;
        EXPECT_EQ(bullet_group[1].pattern, c.companion) << c.kind;
        EXPECT_EQ(bullet_group[1].owner, 0);
        EXPECT_EQ(e.shot_mode, c.mode) << c.kind;
        EXPECT_EQ(e.shot_kind, c.kind_after) << c.kind;   // the second start wins
        bullet_group_main();
        EXPECT_EQ(e.tackle, 1) << c.kind;
    }
    // Hitogami of variant 2 fires a cross instead.
    reset();
    Enemy& h = place(0, 60, 2, 320, 176);
    h.act = 6;
    h.cnt = 2;
    enemyact_table[60][2](0);
    EXPECT_EQ(bullet_group[0].pattern, 15);
    EXPECT_EQ(bullet_group[1].state, 0);
}

TEST_F(EnemyLives, DefeatDuringTheRushFreesBothGroupsAndTheSlot) {
    for (const RushCase& c : RUSHES) {
        reset();
        player.x = 100;
        player.y = 300;
        Enemy& e = place(0, c.kind, c.variant, 320, 176);
        e.act = c.act;
        e.cnt = 2;
        frames(10);
        ASSERT_EQ(e.tackle, 1) << c.kind;
        e.hp = 0;
        enemy_defeat(0);
        frames(400);
        EXPECT_EQ(bullet_group[0].state, 0) << c.kind;
        EXPECT_EQ(bullet_group[1].state, 0) << c.kind;
        EXPECT_EQ(enemy_alloc(), 0) << c.kind;
    }
}

// Kept as the game has it: once the rush is over at the owner's frame 200 the
// companion sends the owner back to its resume act on every call.
TEST_F(EnemyLives, CompanionKeepsSendingTheOwnerBackAfterTheRush) {
    player.x = 100;
    player.y = 300;
    Enemy& e = place(0, 40, 0, 320, 176);
    e.act = 4;
    e.cnt = 2;
    // Keep it in the field so that each entry check succeeds.
    for (int f = 0; f < 198; ++f) {
        enemy_main();
        bullet_group_main();
        e.x = 320;
        e.y = 176;
    }
    ASSERT_EQ(e.tackle, 0);
    ASSERT_EQ(bullet_group[1].state, 1);
    const int entries = e.entry_count;
    for (int f = 0; f < 5; ++f) {
        enemy_main();
        bullet_group_main();
        EXPECT_EQ(e.act, 0) << f;
        e.x = 320;
        e.y = 176;
    }
    EXPECT_EQ(e.entry_count, entries + 5);
}

}  // namespace
