// The episode results. The booking runs once on the first frame: waits and
// progress, the seen mark, the route choice, bond and affinity, then at most
// one item, sub-weapon, temporary weapon and unlock, and the gallery stills.
#include "menu/episode_result.h"

#include "action/backdrop.h"
#include "menu/center_text.h"
#include "menu/mission_select.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"
#include "stage/scenario_load.h"

namespace {

bool E(int c, int r, int k) { return progress.episode[c][r][k] == 1; }

// A wait set by one booking is run down by later ones for the same character. With a table wait of
// 2 the flag goes from 0 to 2, then 1, then 0, and the gain is added on that third booking, read
// with the third booking's answer. A wait of 0 adds it at once. Row 17 moves the wait along but
// adds no gain.
void wait_and_count(int c, int r, int a) {
    const int gain = ft_episode_gain[c][a];
    int& flag = progress.ft_flag[c];
    if (flag == 0) {
        flag = ft_episode_wait[c][a];
        if (flag == 0 && r != 17) progress.ft_count[c] += gain;
    } else if (flag > 0) {
        --flag;
        progress.wait_total += 1;
        if (flag == 0 && r != 17) progress.ft_count[c] += gain;
    }
}

// Special episodes count as seen only for the answers listed.
struct SpecialSeen {
    int c, r, k;
    int answers;   // bit a: answer a marks the episode
};
constexpr SpecialSeen SPECIAL_SEEN[] = {
    {1, 2, 3, 1 << 0}, {3, 1, 4, 1 << 2}, {3, 1, 6, 1 << 1}, {3, 2, 8, (1 << 0) | (1 << 2)},
    {4, 0, 8, 1 << 2}, {5, 1, 8, 1 << 2}, {5, 3, 3, 1 << 2},
};

// An ordinary episode is marked whatever the answer. A special one needs a SPECIAL_SEEN row for
// the same cell with the answer's bit set: a mask of 5 accepts answers 0 and 2 but not 1. A mark
// made earlier is not cleared here.
void seen_mark(int c, int r, int k, int a) {
    if (ft_episode_special[c] != 1) {
        progress.episode[c][r][k] = 1;
        return;
    }
    bool marked = false;
    for (const SpecialSeen& s : SPECIAL_SEEN) {
        if (s.c == c && s.r == r && s.k == k && ((s.answers >> a) & 1)) {
            progress.episode[c][r][k] = 1;
            marked = true;
        }
    }
    // Sepia's others give their gain back, so the episode is offered again.
    if (c == 4 && !marked) progress.ft_count[4] -= ft_episode_gain[4][a];
}

int at_most(int v, int cap) { return v > cap ? cap : v; }
int at_least(int v, int floor) { return v < floor ? floor : v; }

// The gain stops at the receiver's bond and the loss at 0: with af[5] at 50 and bond[5] at 60, the
// sum of 70 becomes 60. Answer 2 does nothing, and sets no message, unless the story flag and all
// three thresholds hold.
void route_choice(int c, int r, int k, int a) {
    if (c != 1 || r != 4 || k != 0) return;
    int* af = progress.affinity;
    const int* bond = progress.bond;
    if (a == 1) {
        af[5] = at_most(af[5] + 20, bond[5]);
        af[3] = at_least(af[3] - 20, 0);
        episode_reward = 550;
    } else if (a == 2 && progress.story_flag[14] == 1 && af[3] > 40 && bond[3] > 60 && bond[5] > 29) {
        af[5] = at_least(af[5] - 20, 0);
        af[3] = at_most(af[3] + 20, bond[3]);
        episode_reward = 551;
    }
}

// These episodes can be marked as seen and still add nothing to the bond. In row 17 only columns
// 2, 5, 6 and 8 count.
bool counts_for_bond(int c, int r, int k) {
    if (r == 0 && (k == 1 || k == 19)) return false;
    if (r == 18 && k == 0) return false;
    if (r == 17 && k != 2 && k != 5 && k != 6 && k != 8) return false;
    if (c == 5 && r == 0 && k == 17) return false;
    return true;
}

void bond(int c) {
    int seen = 0;
    for (int r = 0; r < 20; ++r) {
        for (int k = 0; k < 20; ++k) seen += E(c, r, k) && counts_for_bond(c, r, k);
    }
    // The bond is rebuilt from the marks, not added to, so repeating an episode cannot raise it
    // twice. 17 counted episodes give 34; from 50 on it stays at 100.
    progress.bond[c] = at_most(2 * seen, 100);
}

// The change a present of kind k makes; the orb and point gifts come with it.
int present_affinity(int c, int k) {
    const bool riel = c == 3;
    switch (k) {
    case 1: return 2;
    case 2:
        if (!riel) {
            if (progress.item_level[21] < 9) progress.item_level[21] += 1;
            episode_reward = 121;
        }
        return 5;
    case 3: return -1;
    case 4: return riel ? -3 : -2;
    case 5: return riel ? 1 : -1;
    case 6: return 6;
    case 7:
        if (riel) return 1;
        if (progress.item_level[20] < 9) progress.item_level[20] += 1;
        episode_reward = 122;
        return -4;
    case 8:
        if (riel) {
            progress.active_point = at_most(progress.active_point + 200, 99999);
            episode_reward = 552;
        } else {
            progress.fail_points += 5;
            // From zero, the 50th gift reaches 250 and opens option 5. Points go on rising
            // afterwards, but the option_open test keeps the unlock and its message from
            // repeating.
            if (progress.fail_points >= 250 && progress.option_open[5] == 0) {
                progress.option_open[5] = 1;
                episode_reward = 305;
            }
        }
        return 2;
    case 9: return riel ? -1 : -4;
    }
    return 0;
}

// Row 17 goes by the present. In other rows a positive wait for the chosen answer decides the
// change, and only without one does the episode itself count.
void affinity(int c, int r, int k, int a) {
    if (c != 3 && c != 5) return;
    int& af = progress.affinity[c];
    if (r == 17) {
        if (k == 15 && c == 5) {
            const int riel = progress.affinity[3];
            // Brings af to at least 21 below Riel's value. With riel at 60, an af of 30 just drops
            // to 24, while an af of 50 gives 60 - 50 - 20 = -10 and is set to 39. A negative
            // result is raised to 0 at the end.
            if (riel - af - 20 > 0) af -= 6;
            else af = riel - 21;
        } else {
            af += present_affinity(c, k);
        }
    } else if (const int w = ft_episode_wait[c][a]; w > 0) {
        // Taken from the table and not from the running ft_flag, so a wait of 3 costs 12 on each
        // booking with that answer.
        af -= 4 * w;
    } else if (r == 0 && k == 18) {
        af += 1;
    } else if (!((r == 0 && (k == 1 || k == 19)) || (r == 18 && k == 0) || (c == 5 && r == 0 && k == 17))) {
        // The exceptions match those of counts_for_bond outside row 17, so a change to one list
        // concerns the other.
        af += 2;
    }
    if (af > 100) af = 100;
    else if (af > progress.bond[c]) af = progress.bond[c];
    else if (af < 0) af = 0;
}

// Item rewards: the first whose episode is seen and whose flag stands at `from`.
struct ItemReward {
    int c, k;     // episode (c, 0, k)
    int item;     // progress.item_flag entry, also the message code
    int from;
};
// The order is the priority, since item_reward stops at its first match. Items 8, 16, 17 and 18
// appear twice: item 16 comes from episode (1, 0, 4) at level 1, and (1, 0, 7) then raises it to
// 2.
constexpr ItemReward ITEM_REWARDS[] = {
    {1, 3, 1, 0},  {2, 3, 21, 0}, {3, 3, 17, 0}, {5, 4, 22, 0}, {1, 4, 16, 0}, {2, 4, 8, 0},
    {3, 4, 6, 0},  {4, 10, 14, 0}, {1, 5, 2, 0}, {3, 5, 18, 0}, {4, 12, 12, 0}, {1, 6, 4, 0},
    {1, 7, 16, 1}, {3, 6, 17, 1}, {2, 5, 26, 0}, {1, 8, 10, 0}, {2, 6, 8, 1},  {3, 7, 18, 1},
};

// Searches all the seen marks, not just the episode now played, so a reward passed over because
// another matched first is paid by a later booking.
void item_reward() {
    for (const ItemReward& it : ITEM_REWARDS) {
        if (E(it.c, 0, it.k) && progress.item_flag[it.item] == it.from) {
            progress.item_flag[it.item] = it.from + 1;
            episode_reward = it.item;
            return;
        }
    }
}

void sub_weapon_reward() {
    int* lv = progress.item_level;
    struct Auto {
        int c, k, level, from, code;
    };
    static constexpr Auto AUTO[] = {
        {4, 4, 0, 0, 101}, {4, 5, 1, 0, 102}, {5, 5, 2, 0, 103}, {4, 11, 5, 0, 104}, {4, 7, 9, 0, 105},
    };
    // First grants come before the chain below and return at once, so an upgrade waits for a
    // booking with no first grant due.
    for (const Auto& w : AUTO) {
        if (E(w.c, 0, w.k) && lv[w.level] == w.from) {
            lv[w.level] = 1;
            episode_reward = w.code;
            return;
        }
    }
    // Testing level 11 as well keeps 106 from being granted again after 107 has taken level 12
    // from 1 back to 0.
    if (E(5, 0, 7) && lv[12] == 0 && lv[11] == 0) {
        lv[12] = 1;
        episode_reward = 106;
    } else if (E(4, 0, 8) && lv[11] == 0) {
        lv[12] -= 1;
        lv[11] = 1;
        episode_reward = 107;
    } else if (E(4, 0, 13) && lv[0] == 1) {
        lv[0] = 2;
        episode_reward = 101;
    } else if (E(5, 0, 8) && lv[2] == 1) {
        lv[2] = 2;
        episode_reward = 103;
    }
}

// Goes by the episode just played, whether or not it was marked, and pays only into an empty
// stock. The code follows the character: c = 4 gives 204.
void temp_weapon_reward(int c, int r, int k) {
    const bool episode = r == 0 && (k == 2 || (k == 3 && (c == 4 || c == 5)));
    if (episode && progress.temp_stock[c] == 0) {
        progress.temp_stock[c] = 1;
        episode_reward = 200 + c;
    }
}

// Grants one unlock at most, the first whose episode is seen and whose flag is still 0. Setting
// that flag is what stops it from repeating and lets a later branch have its turn.
void unlock_reward() {
    // The two words after option_open hold the encoder's and the rubbish's unlocks.
    int* unlock = progress.unlock_flags;
    if (E(1, 0, 10) && progress.chara_open[1] == 0) {
        progress.chara_open[1] = 1;
        episode_reward = 401;
    } else if (E(3, 3, 8) && progress.chara_open[3] == 0) {
        progress.chara_open[3] = 1;
        episode_reward = 404;
    } else if (E(4, 0, 6) && unlock[0] == 0 && !E(4, 0, 7)) {
        unlock[0] = 1;
        episode_reward = 402;
    } else if (E(5, 0, 6) && unlock[1] == 0 && !E(4, 0, 7)) {
        unlock[1] = 1;
        episode_reward = 403;
    } else if (E(4, 0, 16) && progress.vuzuriv_open == 0) {
        progress.vuzuriv_open = progress.item_level[13] = progress.option_open[7] = 1;
        episode_reward = 405;
    } else if (E(5, 0, 17) && progress.cpu_reward == 0) {
        progress.cpu_reward = progress.item_level[14] = progress.chara_open[8] = 1;
        episode_reward = 406;
    }
}

int course_grade(int course) { return progress.grade_record[course][0][9]; }

// The stills are tested independently, so one booking can open several, while episode_gallery
// keeps the code of the last.
void gallery_reward() {
    if (E(5, 0, 4) && course_grade(5) >= 3 && progress.cg_open[5] == 0) {
        progress.cg_open[5] = 1;
        episode_gallery = 305;
    }
    if (E(3, 2, 0) && course_grade(6) >= 3 && progress.cg_open[6] == 0) {
        progress.cg_open[6] = 1;
        episode_gallery = 306;
    }
    // still_seen[6] is set by scene_start when episode (5, 2, 4) is started.
    if (E(5, 2, 4) && progress.still_seen[6] == 1 && course_grade(8) >= 3 && progress.cg_open[8] == 0) {
        progress.cg_open[8] = 1;
        episode_gallery = 308;
    }
}

struct RewardText {
    int code;
    const char* text;
    const char* strengthened;   // level 2 of the items that read their level, else a second line
};
constexpr RewardText REWARD_TEXTS[] = {
    {1, "サブウェポン「ホーミングガン」を入手した", nullptr},
    {2, "サブウェポン「ライトニングガン」を入手した", nullptr},
    {4, "サブウェポン「ヘビィガン」を入手した", nullptr},
    {6, "サブウェポン「ライトブレイド」を入手した", nullptr},
    {8, "サブウェポン「自然治癒増進装置」を入手した", "サブウェポン「自然治癒増進装置」を強化した"},
    {10, "サブウェポン「メガチャージャー」を入手した", nullptr},
    {12, "サブウェポン「ドエススーツ」を入手した", nullptr},
    {14, "サブウェポン「ドエムスーツ」を入手した", nullptr},
    {16, "サブウェポン「ペネトレイトガン」を入手した", "サブウェポン「ペネトレイトガン」を強化した"},
    {17, "サブウェポン「ワイドブレイド」を入手した", "サブウェポン「ワイドブレイド」を強化した"},
    {18, "サブウェポン「バーストブレイド」を入手した", "サブウェポン「バーストブレイド」を強化した"},
    {21, "サブウェポン「自然治癒促進装置」を入手した", nullptr},
    {22, "サブウェポン「位牌Ｇ」を入手した", nullptr},
    {26, "サブウェポン「馬鹿につける薬」を入手した", nullptr},
    {101, "自動サブウェポン「おまろり」を入手した", "自動サブウェポン「おまろり」を強化した"},
    {102, "自動サブウェポン「秘孔ぶち抜き」を入手した", nullptr},
    {103, "自動サブウェポン「おまじない」を入手した", "自動サブウェポン「おまじない」を強化した"},
    {104, "自動サブウェポン「マル秘回避術」を入手した", nullptr},
    {105, "自動サブウェポン「マテリアルエンコーダ」を入手した", nullptr},
    {106, "自動サブウェポン「宝吸石」を入手した", nullptr},
    {107, "自動サブウェポン「センメツァー」を入手した", nullptr},
    {121, "自動サブウェポン「魚玉」を１つ入手した", nullptr},
    {122, "自動サブウェポン「虫玉」を１つ入手した", nullptr},
    {201, "一時サブウェポン「ショット強化装置」を入手した", nullptr},
    {202, "一時サブウェポン「不思議回復くん」を入手した", nullptr},
    {203, "一時サブウェポン「ブレイド強化装置」を入手した", nullptr},
    {204, "一時サブウェポン「カロリーメイド」を入手した", nullptr},
    {205, "一時サブウェポン「高エネルギー装置」を入手した", nullptr},
    {305, "選択サブウェポン「不屈魂」を入手した", nullptr},
    {401, "自機「ビスク」が使えるようになった", nullptr},
    {402, "「壊れたマテリアルエンコーダ」をもらった", nullptr},
    {403, "「ゴミ」をもらった", nullptr},
    {404, "自機「リエル」が使えるようになった", nullptr},
    {405, "「vuva」が使えるようになった", "選択サブウェポン「vuvaテルス」が使えるようになった"},
    {406, "「vuvaレース参加けん」を入手した", "特別自機「vuva」が使えるようになった"},
    {550, "アイ恋情度＋２０　リエル恋情度－２０", nullptr},
    {551, "リエル恋情度＋２０　アイ恋情度－２０", nullptr},
    {552, "ActivePoint200Pを獲得した", nullptr},
};

// The level the message of a code reads, or -1 for codes whose text is fixed.
int reward_level(int code) {
    // Read after the booking has raised the level, so 1 means just obtained and 2 just
    // strengthened.
    switch (code) {
    case 8: case 16: case 17: case 18: case 21: return progress.item_flag[code];
    case 101: return progress.item_level[0];
    case 103: return progress.item_level[2];
    }
    return -1;
}

void draw_reward(int code) {
    const RewardText* row = nullptr;
    for (const RewardText& t : REWARD_TEXTS) {
        if (t.code == code) row = &t;
    }
    // Code 0, left when no step set a reward, has no row and ends here.
    if (row == nullptr) {
        draw_center_text(0, "特別報酬特になし", 0, 130);
        return;
    }
    const int level = reward_level(code);
    // A fixed text draws its second column as an extra line, as 405 and 406 do. A code with a
    // level draws one of the two columns, and nothing for a level other than 1 or 2.
    if (level == -1) {
        draw_center_text(0, row->text, 3, 130);
        if (row->strengthened) draw_center_text(0, row->strengthened, 3, 150);
    } else if (level == 1) {
        draw_center_text(0, row->text, 3, 130);
    } else if (level == 2 && row->strengthened) {
        draw_center_text(0, row->strengthened, 3, 130);
    }
}

void draw_gallery(int code) {
    if (code == 305) draw_center_text(0, "ギャラリー「ゴキブリくん」を入手した", 3, 150);
    if (code == 306) draw_center_text(0, "ギャラリー「一緒に訓練」を入手した", 3, 150);
    if (code == 308) draw_center_text(0, "ギャラリー「タヌキ寝入りの代償」を入手した", 3, 170);
}

bool pressed(int index) { return CheckStatePad(index) == 1; }

}  // namespace

// The order matters: bond counts the mark that seen_mark has just made, affinity uses the new bond
// as a limit, and the reward steps read the marks too. Later steps overwrite episode_reward, so if
// an item and an unlock are both granted, both are kept but only the unlock is announced.
void episode_book(int c, int r, int k, int a) {
    judge_route_open(route_snapshot);
    wait_and_count(c, r, a);
    seen_mark(c, r, k, a);
    route_choice(c, r, k, a);
    bond(c);
    affinity(c, r, k, a);
    item_reward();
    sub_weapon_reward();
    temp_weapon_reward(c, r, k);
    unlock_reward();
    gallery_reward();
}

void reward_main() {
    stop_bgm();
    graph_back();
    if (gl.action_on == 1) graph_back_eff();
    set_blend_mode(1, 100);
    draw_graphic_quad(70, 50, 570, 50, 570, 400, 70, 400, result_window_graph, 1);
    set_blend_mode(0, 0);
    if (episode_frame == 0) {
        // Entry 0 is read in place of an out-of-range character to keep the table reads in bounds;
        // the range test below then rejects c itself.
        const int c = ft_char, r = ft_episode_row[c >= 0 && c < FT_CHARAS ? c : 0];
        const int k = ft_episode_col[c >= 0 && c < FT_CHARAS ? c : 0];
        const int a = scenario.chosen;
        // The schedule and the engine set these; a value outside the tables books nothing.
        if (c >= 1 && c <= 5 && r >= 0 && r < 20 && k >= 0 && k < 20 && a >= 0 && a < FT_ANSWERS) {
            episode_book(c, r, k, a);
        } else {
            judge_route_open(route_snapshot);
        }
    }
    ++episode_frame;
    if (episode_frame <= 20) return;
    draw_reward(episode_reward);
    draw_gallery(episode_gallery);
    const bool leave = pressed(key_config.shot) || pressed(key_config.blade);
    // The text is drawn from the 21st call on, but leaving is accepted only from the 51st.
    if (leave && episode_frame >= 51) {
        // Zeroing the frame counter makes the next visit book again, and clearing the codes keeps
        // old messages out of it.
        episode_reward = episode_gallery = episode_frame = 0;
        play_bgm(31, BGM_RESTART);
        delete_script_graphics();
        gl.func_state = 80;
    }
}
