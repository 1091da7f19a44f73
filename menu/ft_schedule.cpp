// The free-time schedule: per character an ordered list of rules, the first
// that holds decides the offer. The rules read the TIME the player chose in
// the mission select, the progress count, running waits, seen episodes,
// story clears and owned items.
#include "menu/ft_schedule.h"

#include <cstring>

#include "menu/records.h"
#include "platform/platform.h"
#include "shell/progress.h"

namespace {

// One character's evaluation. Every helper that decides returns true, so a
// rule reads `if (cond) return decide();`.
struct Rule {
    // The character index, 1 to 5. It selects this character's slot in the ft_ arrays that the
    // helpers below write, so a rule never passes it to them.
    int c;
    int n;       // progress.ft_count[c]
    int stage;   // progress.mission_stage
    int route;   // progress.mission_route

    // Takes its own character argument because many rules depend on what another character has
    // already shown. Only the value 1 counts as seen.
    static bool E(int c, int r, int k) { return progress.episode[c][r][k] == 1; }
    static bool MC(int s, int r) { return progress.mission_clear[s][r] == 1; }

    // Const because it writes the shared ft_ arrays and not the Rule. It leaves ft_open alone, so
    // an offer stands as open through the 1 that rule_for() stored.
    bool offer(int r, int k, int price) const {
        ft_episode_row[c] = r;
        ft_episode_col[c] = k;
        ft_episode_cost[c] = price;
        return true;
    }
    // An offer that also puts 10 in gain slot 0. The slot is zeroed at the start of each schedule
    // run, so a plain offer() carries no gain.
    bool offer_gain(int r, int k, int price) const {
        offer(r, k, price);
        ft_episode_gain[c][0] = 10;
        return true;
    }
    // Row r at its first unseen column in 0..m, priced by the row's formula
    // a * k + b; with every column seen the column and price stay as they were.
    // Gives the column now offered.
    int row_offer(int r, int m, int a, int b) const {
        // The row is stored before the search, so it changes even when no unseen column is found.
        ft_episode_row[c] = r;
        for (int k = 0; k <= m; ++k) {
            if (E(c, r, k)) continue;
            ft_episode_col[c] = k;
            // With a = 2 and b = 15, a row whose columns 0 to 2 are seen offers column 3 for 2 * 3
            // + 15 = 21.
            ft_episode_cost[c] = a * k + b;
            break;
        }
        return ft_episode_col[c];
    }
    // The strongest refusal: besides closing the character it sets ft_closed, which shut() leaves
    // alone. The schedule does not take that mark back on a later run.
    bool closed() const {
        progress.ft_open[c] = 0;
        ft_closed[c] = 1;
        return true;
    }
    // Closes the character for this run only. An offer written just before keeps its row, column
    // and price, which lets a rule call row_offer() first and then refuse by the column it got.
    bool shut() const {
        progress.ft_open[c] = 0;
        return true;
    }
    // A third state between open (1) and closed (0). Like shut() it only overrides ft_open and
    // must therefore come after the offer it limits.
    bool presents_only() const {
        progress.ft_open[c] = 2;
        return true;
    }
    void wait(int answer, int frames) const { ft_episode_wait[c][answer] = frames; }
    void special() const { ft_episode_special[c] = 1; }
};

// Opens the character before any rule runs, so only a refusal has to touch ft_open afterwards. The
// count, stage and route are copies: a rule that changes progress does not alter the values the
// later tests see.
Rule rule_for(int c) {
    progress.ft_open[c] = 1;
    return Rule{c, progress.ft_count[c], progress.mission_stage, progress.mission_route};
}

bool bisq() {
    const Rule R = rule_for(1);
    const int n = R.n, route = R.route;
    auto E = Rule::E;
    auto MC = Rule::MC;
    // Closed between the clears of MC(4, 0) and MC(5, 0), and again past stage 15. This stands
    // first so that no offer can slip in ahead of it.
    if ((MC(4, 0) && !MC(5, 0)) || R.stage > 15) return R.closed();
    if (n == 0) return R.offer_gain(0, 0, 0);
    // One link of a chain through the characters' column 16 in row 0: 3 first, then 1, 2, 5 and 4.
    // Each looks at the episode seen by the one before, not at its offer, so the next link waits
    // until that episode has been watched.
    if (E(3, 0, 16) && !E(1, 0, 16)) return R.offer(0, 16, 20);
    if (!E(1, 0, 6) && n >= 30 && progress.rank >= 2) return R.offer(0, 6, 40);
    // The gain offers of row 0 follow a finished row: column 3 needs the last column of row 1,
    // column 4 that of row 2. They stand above the row offers so that a completed row leads here.
    if (n >= 10 && !E(1, 0, 3) && E(1, 1, 8)) return R.offer_gain(0, 3, 20);
    if (!E(1, 0, 10) && E(1, 0, 3)) return R.offer(0, 10, 20);
    if (n >= 20 && !E(1, 0, 4) && E(1, 2, 4)) return R.offer_gain(0, 4, 30);
    if (n >= 30 && !E(1, 0, 5) && E(1, 3, 6)) return R.offer_gain(0, 5, 40);
    if (route == 4) {
        if (n >= 40 && !E(1, 0, 7) && E(1, 4, 5)) return R.offer_gain(0, 7, 60);
        if (E(1, 5, 2) && !E(1, 0, 8)) return R.offer_gain(0, 8, 80);
    }
    // The comma drops the column that row_offer() gives. Returned directly, column 0 would turn
    // into false, though the rule has decided.
    if (n == 10) return R.row_offer(1, 8, 1, 5), true;
    // Rolled anew on each run that gets this far, so two runs on the same progress can differ. A
    // roll of 0 to 4 brings the row 18 episode early, at a price equal to the count; near the end
    // the same offer needs no luck once the count is 30.
    const int x = random_int(100);
    if (x <= 4 && E(3, 18, 0) && !E(1, 18, 0)) return R.offer(18, 0, n);
    if (n == 20) {
        // Column 3 (price 21) depends on two episodes of other characters. With both seen it is
        // marked special, otherwise the offer stays written but the character is shut.
        if (R.row_offer(2, 4, 2, 15) == 3) {
            if (E(2, 1, 6) && E(4, 1, 0)) R.special();
            else R.shut();
        }
        return true;
    }
    if (n == 30) {
        const int k = R.row_offer(3, 6, 3, 30);
        if ((k == 1 && !E(3, 2, 5)) || (k == 2 && !MC(5, 0)) || (k == 3 && !MC(6, 0))) R.shut();
        return true;
    }
    // Has no seen test, so this episode can be offered again whenever the stock is 0. It ranks
    // below the rows for counts 10 to 30 but above rows 4 and 5.
    if (progress.temp_stock[1] == 0) return R.offer(0, 2, 20);
    if (n == 40 && !E(1, 4, 5)) {
        const int k = R.row_offer(4, 5, 4, 40);
        // Columns 0, 4 and 5 each need a clear on route 4 and also that route being chosen now.
        // With MC(8, 4) cleared but route 3 chosen, column 4 is priced at 4 * 4 + 40 = 56 and
        // still shut.
        const bool open = (k == 0 && MC(7, 4)) || (k == 4 && MC(8, 4)) || (k == 5 && MC(10, 4));
        if ((k == 0 || k == 4 || k == 5) && !(open && route == 4)) R.shut();
        return true;
    }
    if (E(1, 4, 5) && !E(1, 5, 2)) {
        const int k = R.row_offer(5, 2, 5, 50);
        const bool open = (k == 1 && MC(12, 4)) || (k == 2 && MC(15, 4));
        if ((k == 1 || k == 2) && !(open && route == 4)) R.shut();
        return true;
    }
    if (n >= 30 && E(3, 18, 0) && !E(1, 18, 0)) return R.offer(18, 0, n);
    return R.shut();
}

// Same scheme as bisq(), without a random roll. Routes 1 and 2 close the character altogether,
// which is why the later route tests only have to tell 3 and 4 apart from the rest.
bool cyan() {
    const Rule R = rule_for(2);
    const int n = R.n, route = R.route;
    auto E = Rule::E;
    auto MC = Rule::MC;
    if (route == 1 || route == 2 || R.stage > 15) return R.closed();
    if (n == 0) return R.offer_gain(0, 0, 0);
    if (E(1, 0, 16) && !E(2, 0, 16)) return R.offer(0, 16, 20);
    if (n >= 10 && !E(2, 0, 3) && E(2, 1, 8)) return R.offer_gain(0, 3, 20);
    if (n >= 20 && !E(2, 0, 4) && E(2, 2, 8)) return R.offer_gain(0, 4, 30);
    if (route >= 3 && n >= 30 && !E(2, 0, 5) && E(2, 3, 7)) return R.offer_gain(0, 5, 60);
    if (E(2, 4, 2) && !E(2, 0, 6)) return R.offer_gain(0, 6, 80);
    if (progress.stage20_clear && !E(2, 0, 10) && progress.bond[2] >= 65 && progress.rank >= 10) {
        return R.offer(0, 10, 20);
    }
    if (n == 10) {
        if (R.row_offer(1, 8, 1, 5) == 3 && !MC(2, 0)) R.shut();
        return true;
    }
    if (n == 20) return R.row_offer(2, 8, 2, 15), true;
    if (progress.temp_stock[2] == 0) return R.offer(0, 2, 20);
    if (n == 30 && !E(2, 3, 7)) {
        const int k = R.row_offer(3, 7, 4, 40);
        // Column 3 needs route 4 and column 5 needs route 3, so finishing this row takes a visit
        // with each of the two routes chosen.
        if (k == 3 && !(MC(8, 4) && route == 4)) R.shut();
        if (k == 5 && !(MC(8, 3) && route == 3)) R.shut();
        return true;
    }
    if (E(2, 3, 7) && !E(2, 4, 2)) {
        if (R.row_offer(4, 2, 4, 40) == 2 && !(MC(10, 4) && route == 4)) R.shut();
        return true;
    }
    return R.shut();
}

bool riel() {
    const Rule R = rule_for(3);
    const int n = R.n, route = R.route;
    auto E = Rule::E;
    auto MC = Rule::MC;
    if (R.stage >= 16) return R.closed();
    if (n == 0) return R.offer_gain(0, 0, 0);
    // While this flag is set it outranks everything except closing and the very first episode.
    if (progress.ft_flag[3] != 0) return R.offer(0, 1, 5);
    if (!E(3, 0, 16) && E(2, 1, 3) &&
        (progress.story_flag[13] || progress.story_flag[14] || progress.mission_record[7][0][2] == 1)) {
        return R.offer(0, 16, 20);
    }
    if (n >= 10 && !E(3, 0, 3) && E(3, 1, 6)) return R.offer_gain(0, 3, 20);
    if (n >= 20 && !E(3, 0, 4) && E(3, 2, 9)) return R.offer_gain(0, 4, 30);
    if (n >= 30 && !E(3, 0, 5) && E(3, 3, 9)) return R.offer_gain(0, 5, 40);
    if (route == 5 && E(3, 4, 3) && !E(3, 0, 6)) {
        // Evaluating the rules changes saved progress here: the count becomes 40 on each run until
        // the episode is seen. The local n keeps its old value, which does not matter because the
        // rule returns at once.
        progress.ft_count[3] = 40;
        return R.offer_gain(0, 6, 60);
    }
    if (route == 5 && E(3, 5, 2) && !E(3, 0, 7)) return R.offer_gain(0, 7, 80);
    // Tests for at least 10 and an unseen last column, where bisq() asks for exactly 10. Row 1
    // therefore keeps coming at higher counts until column 6 is seen; rows 2 and 3 work the same
    // way.
    if (n >= 10 && !E(3, 1, 6)) {
        const int k = R.row_offer(1, 6, 1, 5);
        if (k == 1) R.wait(2, 1);
        if (k == 4) R.wait(1, 1), R.special();
        if (k == 6) R.wait(2, 1), R.special();
        return true;
    }
    const int x = random_int(100);
    if (x <= 4 && E(5, 18, 0) && !E(3, 18, 0)) return R.offer(18, 0, n);
    if (n >= 20 && !E(3, 2, 9)) {
        const int k = R.row_offer(2, 9, 2, 15);
        // Columns 2 to 5 each wait for something outside this row. Until it is there the character
        // still takes presents instead of being shut.
        if ((k == 2 && !E(1, 1, 4)) || (k == 3 && !E(2, 1, 0)) || (k == 4 && !MC(4, 0)) ||
            (k == 5 && !E(1, 2, 0))) {
            R.presents_only();
        }
        if (k == 8) R.wait(1, 1), R.special();
        return true;
    }
    if (n >= 30 && !E(3, 3, 9)) {
        if (R.row_offer(3, 9, 3, 30) == 5 && !E(1, 3, 3)) R.presents_only();
        return true;
    }
    if (progress.temp_stock[3] == 0 && n >= 30) return R.offer(0, 2, 20);
    if (E(3, 3, 9) && !E(3, 4, 3)) {
        const int k = R.row_offer(4, 3, 4, 40);
        // Refused unless listed: columns 0 to 2 belong to route 5, while column 3 needs route 4
        // with its clear. The player has to change route to finish the row.
        const bool open = (k == 1 && MC(9, 5) && route == 5) || ((k == 0 || k == 2) && route == 5) ||
                          (k == 3 && MC(10, 4) && route == 4);
        if (!open) R.presents_only();
        return true;
    }
    if (E(3, 4, 3) && !E(3, 5, 2)) {
        const int k = R.row_offer(5, 2, 5, 50);
        const bool open = (k == 0 && route == 5) || (k == 1 && route == 5 && progress.item_level[6] >= 1) ||
                          (k == 2 && route == 5 && MC(15, 5));
        if (!open) R.presents_only();
        return true;
    }
    if (n >= 30 && E(5, 18, 0) && !E(3, 18, 0)) return R.offer(18, 0, n);
    // Reached only when no story offer is left to make. It has no seen test, so it can return as
    // long as the affinity is below a bond above 50.
    if (progress.bond[3] > 50 && progress.affinity[3] < progress.bond[3]) return R.offer(0, 18, 100);
    return R.presents_only();
}

bool sepia() {
    const Rule R = rule_for(4);
    const int n = R.n, route = R.route;
    auto E = Rule::E;
    auto MC = Rule::MC;
    if (R.stage >= 16) return R.closed();
    if (n == 0) return R.offer_gain(0, 0, 0);
    if (progress.ft_flag[4] != 0) return R.offer(0, 1, 5);
    if (E(5, 0, 16) && !E(4, 0, 16)) return R.offer(0, 16, 20);
    if (!E(4, 0, 12) && E(4, 0, 10) && progress.rank >= 4) return R.offer(0, 12, 40);
    if (!E(4, 0, 11) && progress.wait_total >= 10) return R.offer(0, 11, 15);
    // One low count is enough to fail: 20, 30, 20, 20, 10 gives false because of the fifth.
    bool all_twenty = true;
    for (int c = 1; c <= 5; ++c) all_twenty = all_twenty && progress.ft_count[c] >= 20;
    if (!E(4, 0, 10) && all_twenty) return R.offer(0, 10, 15);
    // The two words after option_open: the unlocks of the broken encoder and the rubbish.
    if (!E(4, 0, 7) && progress.unlock_flags[0] && progress.unlock_flags[1]) return R.offer(0, 7, 40);
    if (n >= 10 && !E(4, 0, 4) && E(4, 1, 6)) return R.offer_gain(0, 4, 20);
    if (n >= 20 && !E(4, 0, 5) && E(4, 2, 3)) return R.offer_gain(0, 5, 30);
    if (n >= 30 && !E(4, 0, 6) && E(4, 3, 4)) return R.offer_gain(0, 6, 20);
    if (progress.item_level[12] >= 1 && !E(4, 0, 8) && E(4, 4, 5) && n >= 40) {
        R.special();
        return R.offer_gain(0, 8, 60);
    }
    if (route >= 3 && E(4, 5, 1) && !E(4, 0, 13)) return R.offer_gain(0, 13, 80);
    if (progress.stage20_clear && !E(4, 0, 17)) return R.offer(0, 17, 20);
    if (n == 10) return R.row_offer(1, 6, 1, 5), true;
    if (n == 20) return R.row_offer(2, 3, 2, 15), true;
    if (n == 30) return R.row_offer(3, 4, 3, 30), true;
    // Column 2 comes first; once it is seen, column 3 takes its place and goes on repeating.
    if (progress.temp_stock[4] == 0) return R.offer(0, E(4, 0, 2) ? 3 : 2, 20);
    if (n == 40 && !E(4, 4, 5)) {
        const int k = R.row_offer(4, 5, 4, 40);
        if (k == 4 && !(MC(8, 4) && route == 4)) R.presents_only();
        if (k == 5 && !(MC(9, 3) && route == 3)) R.presents_only();
        return true;
    }
    if (E(4, 4, 5) && !E(4, 5, 1)) {
        const int k = R.row_offer(5, 1, 5, 50);
        const bool any14 = MC(14, 3) || MC(14, 4) || MC(14, 5);
        if (k == 0 && route < 3) R.presents_only();
        if (k == 1 && !(route >= 3 && any14)) R.presents_only();
        return true;
    }
    // Counterpart of the column 11 rule above: this offer repeats while wait_total is at most 9,
    // and from 10 on that rule takes over.
    if (progress.wait_total <= 9 && n >= 31) {
        R.wait(2, 2);
        return R.offer(0, 15, 20);
    }
    return R.presents_only();
}

bool ai() {
    const Rule R = rule_for(5);
    const int n = R.n, route = R.route, stage = R.stage;
    auto E = Rule::E;
    auto MC = Rule::MC;
    // Not available before MC(4, 0) is cleared. Afterwards the limit depends on the route: past
    // stage 9 on routes 1 and 2, from stage 9 on route 5, past stage 15 on any.
    if (!MC(4, 0) || ((route == 1 || route == 2) && stage > 9) || (route == 5 && stage >= 9 && stage <= 16) ||
        stage > 15) {
        return R.closed();
    }
    if (n == 0) return R.offer_gain(0, 0, 0);
    if (progress.ft_flag[5] != 0) return R.offer(0, 1, 5);
    if (n >= 10 && !E(5, 0, 4) && E(5, 1, 8)) return R.offer_gain(0, 4, 20);
    if (n >= 20 && !E(5, 0, 5) && E(5, 2, 4)) return R.offer_gain(0, 5, 30);
    if (n >= 30 && !E(5, 0, 6) && E(5, 3, 9)) return R.offer_gain(0, 6, 20);
    if (route == 3) {
        if (n >= 40 && !E(5, 0, 7) && E(5, 4, 3)) return R.offer_gain(0, 7, 60);
        if (E(5, 5, 2) && !E(5, 0, 8)) return R.offer_gain(0, 8, 80);
    }
    if (E(2, 0, 16) && !E(5, 0, 16)) return R.offer(0, 16, 20);
    if (progress.vuzuriv_open && !progress.cpu_reward && MC(13, 5) && !E(5, 0, 17)) return R.offer(0, 17, 20);
    if (n >= 10 && !E(5, 1, 8)) {
        const int k = R.row_offer(1, 8, 1, 5);
        if (k == 3) R.wait(2, 1);
        if (k == 8) R.special();
        return true;
    }
    const int x = random_int(100);
    // Starts the row 18 chain, so it asks for nobody else's episode: character 3 follows once this
    // one is seen, and character 1 after that.
    if (x <= 4 && !E(5, 18, 0)) return R.offer(18, 0, n);
    if (n >= 20 && !E(5, 2, 4)) return R.row_offer(2, 4, 2, 15), true;
    if (n >= 30 && !E(5, 3, 9)) {
        if (R.row_offer(3, 9, 3, 30) == 3) R.wait(0, 2), R.special();
        return true;
    }
    if (progress.temp_stock[5] == 0) return R.offer(0, E(5, 0, 2) ? 3 : 2, 20);
    if (n >= 40 && !E(5, 4, 3)) {
        R.row_offer(4, 3, 4, 40);
        // On another route the next episode and its price are written all the same, but ft_open
        // drops to 2.
        if (route != 3) R.presents_only();
        return true;
    }
    if (E(5, 4, 3) && !E(5, 5, 2)) {
        R.row_offer(5, 2, 5, 50);
        if (route != 3) R.presents_only();
        return true;
    }
    if (n >= 30 && !E(5, 18, 0)) return R.offer(18, 0, n);
    if (progress.bond[5] > 50 && progress.affinity[5] < progress.bond[5]) return R.offer(0, 18, 100);
    return R.presents_only();
}

// The story time an offer belongs to, as (stage, route).
void set_time(int c) {
    // Works from the row and column left by the rules, so a shut or limited character gets a time
    // as well.
    const int r = ft_episode_row[c], k = ft_episode_col[c];
    const int mission_route = progress.mission_route;
    int stage = 0, route = 0;
    switch (c) {
    case 1:
        if (r <= 3 && k > 6) route = mission_route;
        // Each stage is one above the clear that bisq() asks for: column 4 waits for MC(8, 4) and
        // belongs to stage 9. Change the two together. Other columns keep stage 0.
        if (r == 4) route = 4, stage = k == 0 ? 8 : k == 4 ? 9 : k == 5 ? 11 : 0;
        if (r == 5) route = 4, stage = k == 1 ? 13 : k == 2 ? 16 : 0;
        break;
    case 2:
        if (r <= 2 && k > 4) route = mission_route;
        if (r == 3) route = mission_route, stage = k == 3 || k == 5 ? 9 : 0;
        if (r == 4) route = mission_route, stage = k == 2 ? 11 : 0;
        break;
    case 3:
        if (r <= 3 && k > 5) route = mission_route;
        if (r == 4) route = mission_route, stage = k == 1 ? 10 : k == 3 ? 11 : 0;
        if (r == 5) route = mission_route;
        break;
    case 4:
        if (r <= 3 && k == 8) route = mission_route;
        if (r == 4) route = mission_route, stage = k == 4 ? 9 : k == 5 ? 10 : 0;
        if (r == 5) route = mission_route;
        break;
    case 5:
        if (r <= 3 && k > 6) route = mission_route;
        if (r == 4 || r == 5) route = mission_route;
        // Must come after the first test of this case, which also matches column 17 and would
        // leave the chosen route in place of 5.
        if (r == 0 && k == 17) stage = 13, route = 5;
        break;
    }
    ft_episode_time[c][0] = stage;
    ft_episode_time[c][1] = route;
}

}  // namespace

void free_time_schedule() {
    // The rules only ever set gains, waits and special marks, so last run's values must go first.
    // Row, column and price are not cleared: a character closed before any offer keeps the
    // previous ones.
    std::memset(ft_episode_gain, 0, sizeof ft_episode_gain);
    std::memset(ft_episode_wait, 0, sizeof ft_episode_wait);
    std::memset(ft_episode_special, 0, sizeof ft_episode_special);
    bisq();
    cyan();
    // Runs before sepia(), which reads all five counts and so sees the 40 that riel() may have
    // just stored.
    riel();
    sepia();
    ai();
    // Comes last because the times are derived from the offers the five calls have settled.
    for (int c = 1; c <= 5; ++c) set_time(c);
}
