/*
 * Sets up a character's episode or present scene and, through the enter functions, switches to
 * state 82 to run it. Both kinds meet in scene_start, which loads the script and starts the music.
 * A present is first written into the character's row and column as row 17, so the results screen
 * finds it in the same place as an episode. The enter functions also set ft_char, which the
 * booking reads.
 */
#include "menu/episode_start.h"

#include "menu/records.h"
#include "shell/gl.h"
#include "shell/progress.h"
#include "shell/shell.h"
#include "platform/platform.h"
#include "stage/chara_assets.h"
#include "stage/records.h"
#include "stage/scenario_load.h"

namespace {

// The three episodes whose still the script shows as picture 30; the gallery
// counts the still as seen from then on.
struct EpisodeStill {
    int chara, row, column;
    const char* path;
    int seen;   // progress.still_seen entry
};
constexpr EpisodeStill EPISODE_STILLS[] = {
    {3, 2, 0, "etc/data/img/back/still/with.jpg", 4},
    {5, 0, 4, "etc/data/img/back/still/goki.jpg", 3},
    {5, 2, 4, "etc/data/img/back/still/tanuki.jpg", 6},
};

void scene_start(int c, int row, int column, bool episode) {
    gl.back_num = c + 10;
    gl.backG_eff = 0;
    gl.action_on = 0;
    gl.frame = 1;
    scenario_clear();
    load_simu(c, row, column);
    if (episode) {
        for (const EpisodeStill& still : EPISODE_STILLS) {
            if (still.chara != c || still.row != row || still.column != column) continue;
            // The old picture is released before its handle is overwritten, since afterwards
            // nothing here could reach it.
            delete_graphic(picture_graph[STILL_PICTURE_FIRST]);
            picture_graph[STILL_PICTURE_FIRST] = load_graphic(still.path);
            progress.still_seen[still.seen] = 1;
        }
    }
    play_bgm(180 + c, BGM_RESTART);
}

bool valid_chara(int c) { return c >= 0 && c < FT_CHARAS; }

}  // namespace

void episode_start(int c) {
    if (!valid_chara(c)) return;
    scene_start(c, ft_episode_row[c], ft_episode_col[c], true);
}

void present_start(int c, int p) {
    if (!valid_chara(c)) return;
    ft_episode_row[c] = 17;
    ft_episode_col[c] = p;
    scene_start(c, 17, p, false);
}

void episode_enter(int c) {
    if (!valid_chara(c)) return;
    // The balance is not compared with the price here, so that check belongs to the caller.
    progress.active_point -= ft_episode_cost[c];
    ft_char = c;
    episode_start(c);
    gl.func_state = 82;
    se_request[21] = 1;
}

void present_enter(int c, int p) {
    if (!valid_chara(c)) return;
    ft_char = c;
    present_start(c, p);
    gl.func_state = 82;
    se_request[21] = 1;
}
