// Menu picture sets by scene. Every set is freed before the next one loads, so
// a scene never draws a picture of the scene before it.
#include "menu/menu_images.h"

#include <cstdio>
#include <iterator>

#include "menu/records.h"
#include "platform/platform.h"
#include "shell/progress.h"

namespace {

constexpr const char* MENU_DIR = "etc/data/img/back/menu/";

// One scene's pictures: windows 0..4, scene pictures by index (nullptr = none).
struct MenuImageSet {
    // Scene number, compared with the argument of load_menu_images. Lists shorter than the arrays
    // below leave the remaining entries null, and null entries are skipped when loading.
    int state;
    const char* windows[MENU_WINDOWS];
    const char* scene[MENU_SCENE_PICTURES];
};

// A picture's position is the index the scene draws it by. The seven nullptr entries of scene 90
// are therefore needed: they put ft/1.png to ft/6.png at 11 to 16.
const MenuImageSet MENU_IMAGE_SETS[] = {
    {15, {"2line.png"}, {"ex/no.png", "ex/yes.png"}},
    {70, {"mi_win.png"}, {"back.png"}},   // 1..19 by the map set, below
    {75, {"tr/tr_win.png", "tr/level.png", "tr/score.png", "tr/grade.png", "cs/win2.png"},
     {"back.png", "tr/cate1.png", "tr/cate2.png"}},
    {76, {"tr/tr_win.png", "tr/level.png", "tr/score.png", "tr/grade.png", "cs/win2.png"},
     {"back.png", "tr/cate1.png", "tr/cate2.png"}},
    {80, {"ft/ft_win0.png", "thum_win.png"},
     {"back.png", "ft/1.png", "ft/2.png", "ft/3.png", "ft/4.png", "ft/5.png", "ft/6.png", "ft/7.png", "ft/8.png",
      "ft/9.png", "ft/tokuni.png", "ft/kunren.png", "ft/kaiwa.png", "ft/present.png", "ft/kaimono.png",
      "ft/bougyo.png", "ft/tairyoku.png", "ft/music.png", "ft/mini_present.png", "ft/sonota.png"}},
    {87, {"mn/ga_win0.png", "mn/ga_win1.png", "thum_win.png", "mn/vuzuriv_win.png", "mn/ga_win4.png"},
     {"mn/0.png", "mn/1.png", "mn/2.png"}},
    {89, {"re/ga_win0.png", "re/ga_win1.png", "thum_win.png", "re/replay.png", "re/ga_win4.png"},
     {"re/0.png", "re/1.png", "re/2.png", "re/3.png"}},
    {90, {"ga/ga_win0.png", "ga/ga_win1.png", "thum_win.png", "ft/ft_win_gal.png", "ga/ga_win4.png"},
     {"ga/0.png", "ga/1.png", "ga/2.png", "ga/3.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      "ft/1.png", "ft/2.png", "ft/3.png", "ft/4.png", "ft/5.png", "ft/6.png"}},
    {95, {"2line.png"}, {"sa/yes.png", "sa/no.png"}},
};

int load_menu_picture(const char* name) {
    char path[128];
    std::snprintf(path, sizeof path, "%s%s", MENU_DIR, name);
    return load_graphic(path);
}

// The -1 marks the slot as empty. A set fills just some of the slots, so the others would
// otherwise keep handles that have been deleted.
void free_handle(int& h) {
    delete_graphic(h);
    h = -1;
}

// Covers the ft_ arrays too, although scene 80 alone fills them, so the caller needs no knowledge
// of which scene was shown before.
void free_menu_images() {
    for (int& h : menu_window_graph) free_handle(h);
    for (int& h : menu_scene_graph) free_handle(h);
    for (int& h : ft_small_graph) free_handle(h);
    for (int& h : ft_walk_graph) free_handle(h);
    for (auto& set : ft_arrow_graph) {
        for (int& h : set) free_handle(h);
    }
    for (int& h : ft_gauge_graph) free_handle(h);
}

// The mission select's numbered pictures follow the map set and its story flag.
const char* mission_picture_folder() {
    // Map set 1 with story_flag[11] at anything but 1 or 2, and map sets other than 0 and 1, give
    // nullptr; scene 70 then keeps just its window and back.png.
    if (progress.map_set == 0) return "mi0";
    if (progress.map_set == 1 && progress.story_flag[11] == 1) return "miair1";
    if (progress.map_set == 1 && progress.story_flag[11] == 2) return "mirir1";
    return nullptr;
}

void load_lobby_extras() {
    ft_gauge_graph[0] = load_menu_picture("ft/feel.png");
    ft_gauge_graph[1] = load_menu_picture("ft/closeness.png");
    // Numbered from 1 like the file names, which leaves ft_small_graph[0] at -1.
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ft/kaiwa%d.png", i);
        ft_small_graph[i] = load_menu_picture(name);
    }
    load_graphic_grid("etc/data/img/back/menu/ft/ft_ao_ani.png", FT_WALK_CELLS, 8, 1, 30, 64, ft_walk_graph);
    load_graphic_grid("etc/data/img/back/menu/ft/feel_up.png", 2, 2, 1, 20, 20, ft_arrow_graph[0]);
    load_graphic_grid("etc/data/img/back/menu/ft/feel_down.png", 2, 2, 1, 20, 20, ft_arrow_graph[1]);
}

// "small_still/<name>.jpg" of backdrops 1..44, in order.
const char* const SMALL_STILL[STILLS] = {
    "title_back", "pochi", "outdoor", "seiza", "goki", "with", "mugi_sepia", "tanuki", "death", "service",
    "title_back2", "pledge", "bistia", "embrace", "sepirie", "jey", "jeyao", "aojey", "earthai", "aiao1",
    "rielaoai", "aoai", "ainuko", "thanks", "title_back3", "rielbisq0", "aibisq0", "kyoujin0", "kyoujin1",
    "hospital_rb", "riel_trouble", "sepiao", "haraai", "sumire", "arm_battle", "weno", "title_back4", "kiichi0",
    "aihug", "wev0", "ai_a", "kaigi", "riev", "vuzuriv",
};
// The position in the list is the number kept in progress.menu_back, less one. Reordering or
// removing a name would change the background that an existing value selects.
static_assert(std::size(SMALL_STILL) == 44);

}  // namespace

void load_menu_images(int state) {
    // Comes before the range test, so a scene without a set also drops the earlier pictures.
    free_menu_images();
    // 15 and 95 are the lowest and highest scenes in the table. A set added outside them needs
    // this range widened, or it will not be reached.
    if (state < 15 || state > 95) return;
    for (const MenuImageSet& set : MENU_IMAGE_SETS) {
        if (set.state != state) continue;
        for (int i = 0; i < MENU_WINDOWS; ++i) {
            if (set.windows[i]) menu_window_graph[i] = load_menu_picture(set.windows[i]);
        }
        for (int i = 0; i < MENU_SCENE_PICTURES; ++i) {
            if (set.scene[i]) menu_scene_graph[i] = load_menu_picture(set.scene[i]);
        }
        // The table gave index 0 its back.png; this fills 1 to 19 from the folder for the current
        // progress.
        if (state == 70) {
            if (const char* folder = mission_picture_folder()) {
                for (int i = 1; i <= 19; ++i) {
                    char name[32];
                    std::snprintf(name, sizeof name, "%s/%d.png", folder, i);
                    menu_scene_graph[i] = load_menu_picture(name);
                }
            }
        }
        if (state == 80) load_lobby_extras();
        return;
    }
}

// Still paths are built in one static buffer, so a result holds until the next call that names a
// still. Value 2 gives SMALL_STILL[1], pochi.jpg; 0 and other values outside -1 and 1..STILLS fall
// back to the main menu picture.
const char* menu_back_path(int menu_back) {
    static char path[96];
    if (menu_back == -1) return "etc/org/org_back.jpg";
    if (menu_back >= 1 && menu_back <= STILLS) {
        std::snprintf(path, sizeof path, "etc/data/img/back/small_still/%s.jpg", SMALL_STILL[menu_back - 1]);
        return path;
    }
    return "etc/data/img/back/menu/MainMenu_back.jpg";
}

const char* gallery_still_name(int n) { return n >= 1 && n <= STILLS ? SMALL_STILL[n - 1] : nullptr; }

void load_thumbs() {
    // The old handle is released before it is overwritten, so repeated calls do not pile up
    // pictures. progress.menu_back has to be set beforehand.
    delete_graphic(menu_back_graph);
    menu_back_graph = load_graphic(menu_back_path(progress.menu_back));
}
