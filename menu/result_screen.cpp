// The result screen: the first frame settles the run, the following frames show
// the training score sheet and the summary until decide or cancel.
#include "menu/result_screen.h"

#include <algorithm>
#include <cstdio>

#include "action/geometry.h"
#include "action/draw_prims.h"
#include "action/records.h"
#include "boss/records.h"
#include "menu/center_text.h"
#include "menu/mission_bonus.h"
#include "menu/mission_select.h"
#include "menu/records.h"
#include "menu/replay_end.h"
#include "menu/result_awards.h"
#include "menu/title_menu.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/records.h"

namespace {

constexpr int32_t AP_CAP = 99999;
// Kept as a double so that the score can be limited before it is cast to an integer.
constexpr double SCORE_MAX = 9999999;

// Maps the hits taken to a factor in steps of a tenth: 4 hits give 1.7, 51 or more give 1.0.
// HIT_LABELS repeats these limits as text, so both must change together.
double hit_factor(int h) {
    if (h <= 0) return 2.0;
    if (h == 1) return 1.9;
    if (h <= 3) return 1.8;
    if (h <= 5) return 1.7;
    if (h <= 10) return 1.6;
    if (h <= 15) return 1.5;
    if (h <= 20) return 1.4;
    if (h <= 30) return 1.3;
    if (h <= 40) return 1.2;
    if (h <= 50) return 1.1;
    return 1.0;
}

bool pressed(int button) { return CheckStatePad(button) == 1; }
bool decide_or_cancel() { return pressed(key_config.shot) || pressed(key_config.blade); }

void ask(int j) {
    if (j >= 0 && j < REWARD_FLAGS) reward_flags[j] = 1;
}

// ---- First frame: story --------------------------------------------------------------

void judge_extra_missions(int route, int stage) {
    // An alias entry with a nonzero stage redirects both the check and the record to another stage
    // and route, so the two cells share one set of Extra Mission records.
    int s = stage, r = route;
    if (bonus_alias[stage][route][0] != 0) {
        s = bonus_alias[stage][route][0];
        r = bonus_alias[stage][route][1];
    }
    for (int i = 0; i < BONUS_SLOTS; ++i) {
        const int kind = check_mission_bonus(r, i, s);
        // The slot is overwritten even when the mission was not met, which removes the result of
        // an earlier run. met_conditions also counts missions met before; is_new marks those
        // recorded now.
        bonus_result[i] = {kind, 0};
        if (kind == 0) continue;
        battle.met_conditions += 1;
        if (progress.mission_record[s][r][i] == 0) {
            progress.mission_record[s][r][i] = 1;
            bonus_result[i].is_new = 1;
        }
    }
}

// A run with skips or with option 5 on gets no Extra Missions and no replay, but its awards still
// run. The order matters: some hard courses depend on the mission records and the clear marks, so
// both must be written before apply_hard_course_unlocks.
void settle_story(int route, int stage, int32_t score) {
    if (stage >= MISSION_STAGES || route < 0 || route >= MISSION_ROUTES) return;
    if (gl.skip_count == 0 && progress.option[5] == 0) {
        judge_extra_missions(route, stage);
        if (stage < 19 && !(stage == 17 && route == 5)) replay_write(score);
    }
    apply_story_awards(route, stage, reward_flags);
    apply_hard_course_unlocks(reward_flags);
}

// ---- First frame: training -----------------------------------------------------------------

constexpr int LOSS_SHARE[12] = {0, 50, 60, 70, 80, 90, 100, 130, 140, 160, 180, 200};

// Entries 0 to 8 of a row are the bests by character and entry 9 is the best of the course. A
// training score is at least 1, so 0 in entry 9 can stand for a course not beaten yet, and that
// case alone gives the `first` unlocks.
void course_records(int course, int col, int32_t score) {
    int32_t* rec = progress.training_record[course][col];
    int32_t* grade = progress.grade_record[course][col];
    const CourseAward* award = course_award_row(gl.mode, gl.category, course);
    if (award != nullptr) {
        progress.active_point += award->ap;
        tmp_rank = grade_of(score);
        if (rec[9] == 0) {
            for (const Unlock& u : award->first) apply_unlock(u, reward_flags);
            rec[9] = score;
            grade[9] = tmp_rank;
            record_flag = 1;
        } else if (rec[9] < score) {
            rec[9] = score;
            grade[9] = tmp_rank;
            record_flag = 1;
        }
        const int seen = award->grade_still_seen;
        // The grade tested is the best one after the update, so an A or S from an earlier run
        // counts too. A negative `seen` means that no still has to be viewed first; otherwise the
        // unlock waits for a later win after the viewing.
        if (grade[9] >= 3 && (seen < 0 || progress.still_seen[seen] == 1)) apply_unlock(award->grade, reward_flags);
    }
    const int c = player.chara;
    // A course record outranks a character record on the sheet, so record_flag becomes 2 only when
    // it is still 0.
    if (c >= 0 && c <= 8 && rec[c] < score) {
        rec[c] = score;
        grade[c] = tmp_rank;
        if (record_flag == 0) record_flag = 2;
    }
}

// The replay and the restore come before the range checks and so happen for any course. The
// restore must also precede course_records, or it would take back the records and unlocks written
// there.
void settle_training(int course, int32_t score) {
    const bool beaten = boss.hp <= 0;
    if (beaten) replay_write(score);
    if (mode_cursor == 3) restore_after_replay();   // the one restore of an event run
    if (course < 0 || course >= RECORD_ROWS) return;
    // Columns 0 and 1 are modes 1 and 2 of category 0, columns 2 and 3 those of category 1. Even
    // columns are therefore mode 1, which rank_count_now relies on.
    const int col = 2 * gl.category + gl.mode - 1;
    if (col < 0 || col >= RECORD_COLUMNS) return;
    if (beaten) course_records(course, col, score);
    if (gl.category == 0) {
        bool all_s = true;
        // Courses 1 to 11 must all have grade 4 in this mode. The test also runs after a loss and
        // on later visits, which is harmless because the unlock does nothing once its flag is set.
        for (int k = 1; k <= 11; ++k) all_s = all_s && progress.grade_record[k][gl.mode - 1][9] == 4;
        if (all_s) apply_unlock({UNLOCK_STILL, gl.mode == 1 ? 12 : 24, 1, 0}, reward_flags);
    }
    if (gl.mode == 2 && gl.category == 0) {
        int32_t* rec = progress.training_record[course][col];
        const int32_t best = *std::max_element(rec, rec + 9);
        // The course best may not exceed the highest character best: with 50000 in entry 9 and
        // 40000 as the highest of entries 0 to 8, it drops to 40000.
        if (rec[9] > best) rec[9] = best;
    }
    // A lost run of mode 1 still earns AP for the share of boss HP removed. Half the HP on course
    // 7 of category 0 gives 0.5 x 130 = 65. The hp_max test keeps the division from a zero.
    if (!beaten && gl.mode == 1 && boss.hp_max > 0) {
        const double share = (boss.hp_max - boss.hp) / boss.hp_max;
        if (gl.category == 0) {
            const int k = course >= 1 && course <= 11 ? LOSS_SHARE[course] : 20 * course;
            progress.active_point += trunc_to_int(share * k);
        } else if (course != 0) {
            progress.active_point += trunc_to_int(share * 100);
        }
    }
}

// ---- First frame: settlement, rank, unlocks ----------------------------------------------------

void use_up(int k) {
    // An item that is not in use keeps its stock.
    if (progress.temp_item[k] != 1) return;
    progress.temp_stock[k] = 0;
    progress.temp_item[k] = 0;
}

void settle_active_point() {
    const int32_t a0 = ap_before;
    int32_t e = progress.active_point;
    // Half of the gain is added on top, and a won event run then multiplies the whole gain by
    // five. From 1000 to 1100 AP the gain grows to 150, and the event makes it 750: 5 x 1150 - 4 x
    // 1000 = 1750.
    e = e + (e - a0) / 2;
    if (mode_cursor == 3 && boss.hp <= 0) {
        if (progress.chara_open[4] == 0) {
            progress.chara_open[4] = 1;
            ask(344);
        }
        e = 5 * e - 4 * a0;
    }
    progress.active_point = std::min(e, AP_CAP);
    // A run with skips gives back its entire gain and uses up no items. Option 5 also gives back
    // the gain, but the items used are still spent.
    if (gl.skip_count != 0) {
        progress.active_point = a0;
        ask(349);
    } else {
        if (progress.option[5] == 1) {
            progress.active_point = a0;
            ask(348);
        }
        if (player.shot_power > 0) use_up(1);
        if (player.blade_power > 0) use_up(3);
        use_up(4);
        if (battle.bombs_used > 0) use_up(5);
    }
    // The refill follows the use-up so that items just spent can be bought again. It goes in index
    // order at 20 AP apiece while the points last: 50 AP and three empty stocks buy two items and
    // leave 10.
    if (progress.option[3] == 1) {
        for (int k = 1; k <= 5; ++k) {
            if (progress.temp_stock[k] == 0 && progress.episode[k][0][2] == 1 && progress.active_point >= 20) {
                progress.active_point -= 20;
                progress.temp_stock[k] = 1;
                progress.temp_item[k] = 1;
                refill_count += 1;
            }
        }
    }
}

// The count is rebuilt from the records, so this must run after the awards have written them. The
// old count is kept for the RankPoint line of the summary.
void recount_rank() {
    rank_count_before = progress.rank_count;
    const int count = rank_count_now();
    progress.rank = rank_of(count);
    progress.rank_count = count;
    reload_rank_picture();
}

// Runs once per result. The AP and rank from before are taken first, because the summary shows the
// differences, and the awards come before the settlement that multiplies their AP. Option 3 is
// judged after the rank is recounted, so a rise to rank 4 opens it at once.
void settle(int route, int stage, const ResultScore& s) {
    ap_before = progress.active_point;
    rank_before = progress.rank;
    judge_route_open(route_snapshot);
    if (gl.mode == 0) {
        settle_story(route, stage, s.score);
    } else {
        settle_training(stage, s.score);
    }
    settle_active_point();
    recount_rank();
    if (progress.option_open[3] == 0 && progress.rank >= 4) {
        progress.option_open[3] = 1;
        ask(341);
    }
    if (progress.fail_points >= 250 && progress.option_open[5] == 0) {
        progress.option_open[5] = 1;
        ask(342);
    }
    // result_scene passes this value as the stage, so 0 keeps the next frames from settling the
    // same run again.
    gl.result_stage = 0;
}

// ---- Display ----------------------------------------------------------------------------------

const char* hp_label(int w, char* buf, size_t n) {
    if (w >= 20) return "(体力100％)";
    std::snprintf(buf, n, "(体力%d％以上)", (w - 10) * 10);
    return buf;
}

// Indexed by the factor times ten minus 11: entry 0 belongs to 1.1 and entry 9 to 2.0.
const char* const HIT_LABELS[10] = {
    "(被弾数５０以下)", "(被弾数４０以下)", "(被弾数３０以下)", "(被弾数２０以下)", "(被弾数１５以下)",
    "(被弾数１０以下)", "(被弾数５以下)",   "(被弾数３以下)",   "(被弾数１)",       "(被弾数０)",
};

const char* const GRADE_TEXT[5] = {nullptr, "GRADE:C", "GRADE:B", "GRADE:A", "GRADE:S"};

void text(int x, int y, int font, int colour, const char* s) {
    draw_text_format_font(x, y, color_table[colour], font_handle[font], "%s", s);
}

// A factor of 1.7 becomes 17 and is drawn as the digits 1 and 7. A factor of 1 earned no bonus and
// shows a dash.
void draw_factor(double factor, int y, bool hp) {
    if (factor > 1) {
        const int w = static_cast<int>(factor * 10);
        draw_num_dot(w % 10, w / 10, y);
        char buf[48];
        const char* label = hp ? hp_label(w, buf, sizeof buf) : HIT_LABELS[std::clamp(w, 11, 20) - 11];
        text(380, y, 0, 2, label);
    } else {
        text(340, y, 0, 0, "―");
    }
}

// result_step is the timeline: the velocity counts up to step 100, the factors appear from 151,
// 201 and 251, the score counts up from 301 to 400, and the grade follows at 451.
void draw_sheet(const ResultScore& s) {
    draw_center_text(0, "TRAINING RESULT", 5, 130);
    text(100, 180, 0, 0, "Damage Velocity：");
    text(100, 210, 0, 0, "HP Bonus：");
    text(100, 240, 0, 0, "No Hit Bonus：");
    text(100, 270, 0, 0, "Level Bonus：");
    text(280, 210, 0, 0, "×");
    text(280, 240, 0, 0, "×");
    draw_line(100, 308, 540, 308, static_cast<unsigned>(color_table[0]), 1);
    text(100, 315, 0, 0, "SCORE:");
    const int step = result_step;
    const int32_t v = step <= 100 ? static_cast<int32_t>(step / 100.0 * s.velocity) : s.velocity;
    draw_num_right(std::max(v, 0), 358, 180, 12);
    if (step >= 151) draw_factor(s.hp, 210, true);
    if (step >= 201) draw_factor(s.hit, 240, false);
    if (step >= 251) {
        if (s.level > 1) {
            // The level bonus is shown as the difference between the score with and without it.
            // For velocity 1000, one charge and both other factors at 1, that is 2500 + 200000 -
            // 1000 = 201500. The score limit is not applied here.
            const int32_t with = trunc_to_int(s.level * s.velocity * s.hit * s.hp + s.bonus);
            const int32_t without = trunc_to_int(s.velocity * s.hit * s.hp);
            draw_num_right(std::max<int64_t>(int64_t{with} - without, 0), 358, 270, 12);
            char buf[32];
            std::snprintf(buf, sizeof buf, "(Lv%d)", boss.charges);
            text(380, 270, 0, 2, buf);
        } else {
            draw_center_text(0, "―", 0, 270);
        }
    }
    if (step >= 301 && step <= 400) {
        draw_num_right(static_cast<int32_t>((step - 300) / 100.0 * s.score), 358, 315, 12);
    } else if (step >= 401) {
        draw_num_right(s.score, 358, 315, 12);
        if (record_flag == 1) text(380, 315, 0, 2, "(NEW RECORD)");
        if (record_flag == 2) text(380, 315, 0, 2, "(CHARA RECORD)");
    }
    if (step >= 451) {
        if (tmp_rank >= 1 && tmp_rank <= 4) {
            draw_center_text(0, GRADE_TEXT[tmp_rank], 2, 350);
        } else {
            print_debug_overlay("不正なtmp_rank");
        }
    }
    // The first press jumps to 499, where everything is visible, and without one the count stops
    // there by itself. A press at 499 sets 500, which makes result_main switch to the summary.
    if (result_step < 499) {
        result_step = decide_or_cancel() ? 499 : result_step + 1;
    } else if (decide_or_cancel()) {
        result_step = 500;
    }
}

// These values outlive the screen, so they must be cleared for the next result: a result_step left
// at 500 would skip its score sheet, and reward flags left set would list old messages.
void leave() {
    result_delay = 0;
    result_grow = 0;
    result_step = 0;
    std::fill(std::begin(reward_flags), std::end(reward_flags), 0);
    for (BonusResult& b : bonus_result) b = {0, 0};
    record_flag = 0;
    tmp_rank = 0;
    refill_count = 0;
    judge_ending();
    // No second restore for an event run: the first one already ran before the
    // awards, and another would take back the unlocks this screen announced.
    for (int c = 0; c < 10; ++c) progress.equip[c][4] = 0;
    gl.func_state = 30;
}

void draw_summary() {
    char buf[96];
    if (progress.active_point >= AP_CAP) {
        draw_center_text(0, "Thanks and Sorry AP Count Stop", 5, 100);
    } else {
        // The amount is the settled change plus the enemy bonus, so it already has refills
        // deducted and can be negative.
        std::snprintf(buf, sizeof buf, "Get Active Point %d", progress.active_point + gl.active_point - ap_before);
        draw_center_text(1, buf, 5, 100);
        if (progress.option[3] == 1) {
            std::snprintf(buf, sizeof buf, "Enemy Bonus (+%d) Use(-%d)", gl.active_point, 20 * refill_count);
        } else {
            std::snprintf(buf, sizeof buf, "Enemy Bonus (+%d)", gl.active_point);
        }
        draw_center_text(1, buf, 5, 120);
    }
    // `n` is the last line used and is raised before drawing, so the first line lies at y = 154.
    // draw_reward_message advances it by as many lines as it takes.
    int n = 0;
    if (progress.rank > rank_before) draw_center_text(1, "-ランクが上昇した-", 2, 130 + 24 * ++n);
    if (progress.rank_count > rank_count_before) {
        std::snprintf(buf, sizeof buf, "RankPoint %d⇒%d", rank_count_before, progress.rank_count);
        draw_center_text(1, buf, 3, 130 + 24 * ++n);
    }
    for (int i = 1; i <= BONUS_SLOTS; ++i) {
        if (bonus_result[i - 1].kind == 0) continue;
        std::snprintf(buf, sizeof buf, "Extra Mission%d CLEAR!", i);
        // A mission that was already recorded is drawn faintly; the blend mode is reset after it
        // so that the next line is not affected.
        if (bonus_result[i - 1].is_new == 0) set_blend_mode(1, 150);
        draw_center_text(0, buf, 0, 130 + 24 * ++n);
        set_blend_mode(0, 0);
    }
    for (int j = 0; j < REWARD_FLAGS; ++j) {
        if (reward_flags[j] == 1) draw_reward_message(j, &n);
    }
    if (n == 0) draw_center_text(0, "特別報酬特になし", 3, 130 + 24 * ++n);
    if (gl.mode == 1 && boss.hp > 0 && boss.hp_max > 0) {
        // The percentage of boss HP removed in a lost run: 30 left of 120 gives 75.
        std::snprintf(buf, sizeof buf, "達成率:%d％", trunc_to_int(100 - boss.hp / boss.hp_max * 100));
        draw_center_text(0, buf, 0, 160 + 24 * n);
    }
    if (decide_or_cancel()) leave();
}

}  // namespace

// result_main calls this on every frame, so the fight's values must stay unchanged until the
// screen is left.
ResultScore result_score() {
    ResultScore s{};
    s.hit = hit_factor(battle.hits);
    // Whole tenths count: 57 percent HP gives 5 and a factor of 1.5. The clamp holds the factor
    // between 1 and 2.
    const int tenths = std::clamp(trunc_to_int(player.hp / player.hp_max * 100) / 10, 0, 10);
    s.hp = tenths * 0.1 + 1;
    const int n = std::max(boss.charges, 0);
    s.level = n > 0 ? 2 + n * 0.5 : 1;
    // Each charge adds half of the boss's full HP: 1000 HP and two charges count as 2000. The sum
    // is made in 64 bits so that the enemies' HP cannot overflow it.
    const int64_t dealt = int64_t{trunc_to_int(boss.hp_max + n * (boss.hp_max * 0.5))} + battle.enemy_hp_total;
    // A zero play time or a huge product must not reach a plain cast.
    s.velocity = trunc_to_int(static_cast<double>(dealt) / gl.play_time * 100);
    // The flat bonus stops growing at five charges, or 1000000, while the level factor goes on
    // rising.
    s.bonus = std::min(n, 5) * 200000;
    if (gl.mode == 0) {
        s.score = 1;
    } else {
        const double raw = s.velocity * s.hit * s.hp * s.level + s.bonus;
        // The limit is applied before the cast, and anything below 1 becomes 1, which keeps a
        // beaten course apart from an empty record.
        s.score = static_cast<int32_t>(raw >= 1 ? std::min(raw, SCORE_MAX) : 1.0);
    }
    return s;
}

int grade_of(int32_t score) {
    // The limits are exclusive: exactly 1000000 is still grade 3.
    if (score > 1000000) return 4;
    if (score > 200000) return 3;
    if (score > 10000) return 2;
    return 1;
}

int rank_of(int count) {
    static constexpr int FROM[13] = {20, 50, 90, 140, 190, 250, 300, 370, 430, 520, 580, 650, 720};
    int rank = 0;
    // The last threshold reached decides: a count of 100 passes 20, 50 and 90 and gives rank 3.
    for (int i = 0; i < 13; ++i) {
        if (count >= FROM[i]) rank = i + 1;
    }
    return rank;
}

// A clear is worth 6, an Extra Mission 1 and a grade its own number, plus 4 in the even columns of
// mode 1. An S there gives 8, in mode 2 it gives 4. Repeating a result adds nothing.
int rank_count_now() {
    int count = 0;
    for (int s = 0; s < RECORD_ROWS; ++s) {
        for (int r = 0; r < RECORD_COLUMNS; ++r) {
            count += 6 * (progress.mission_clear[s][r] == 1);
            for (int i = 0; i < 4; ++i) count += progress.mission_record[s][r][i] == 1;
            const int32_t grade = progress.grade_record[s][r][9];
            if (grade > 0) count += grade + (r % 2 == 0 ? 4 : 0);
        }
    }
    return count;
}

void result_main(int route, int stage) {
    const ResultScore s = result_score();
    if (result_grow < 60) result_grow += 1;
    if (result_delay < 80) result_delay += 1;
    progress.bgm_heard[36] = 1;
    // The window's lower edge moves down 5 pixels a frame, from 95 to 390.
    const int bottom = 90 + 5 * result_grow;
    set_blend_mode(1, 100);
    draw_graphic_quad(70, 85, 570, 85, 570, bottom, 70, bottom, result_window_graph, 1);
    set_blend_mode(0, 0);
    // The settlement happens while the window is still opening; the texts wait until result_delay
    // reaches 80. A negative stage shows the window alone.
    if (stage > 0) settle(route, stage, s);
    if (stage < 0 || result_delay < 80) return;
    // The score sheet is for beaten training bosses. Story results and lost runs go straight to
    // the summary.
    if (gl.mode != 0 && result_step < 500 && boss.hp <= 0) {
        draw_sheet(s);
    } else {
        draw_summary();
    }
}

void result_scene() {
    if (replay.state == 0) {
        result_main(gl.route, gl.result_stage);
    } else if (replay.state == 1) {
        replay_end();
    }
}
