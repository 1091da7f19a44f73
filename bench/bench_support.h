// What the benchmarks share: a headless platform start on a chosen renderer and
// a game folder that holds the generated data.
#pragma once

#include "platform/internal.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/main_loop.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/common_assets.h"
#include "stage/stage_setup.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

// A game folder under the build with dat/ and a link to the repository's etc/.
inline bool bench_make_root(const std::string& root) {
    mkdir(root.c_str(), 0755);
    for (const char* dir : {"/dat", "/dat/rep", "/dat/rep_dl", "/dat/vuzuriv", "/dat/vuzuriv_dl"}) {
        mkdir((root + dir).c_str(), 0755);
    }
    const std::string etc = root + "/etc";
    struct stat st{};
    return lstat(etc.c_str(), &st) == 0 || symlink(QV_SOURCE_DIR "/etc", etc.c_str()) == 0;
}

// Starts the platform headless; renderer is "opengl", "software" or nullptr for no pixels.
inline bool bench_start_headless(const char* renderer, const std::string& root = ".") {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (renderer) {
        setenv("QUORVETH_RENDERER", renderer, 1);
    } else {
        unsetenv("QUORVETH_RENDERER");
    }
    PlatformOptions options;
    options.headless = true;
    options.no_pixels = renderer == nullptr;
    options.root = root;
    platform_set_options(options);
    if (platform_init() != 0) return false;
    set_draw_target(DRAW_BACK_BUFFER);
    return true;
}

// True when the platform really draws through `name` (it falls back otherwise).
inline bool bench_renderer_is(const char* name) {
    SDL_RendererInfo info{};
    return video_renderer() && SDL_GetRendererInfo(video_renderer(), &info) == 0 && SDL_strcmp(info.name, name) == 0;
}

// A cell's stage set-up as the start-up and the menus leave it for scene 99:
// the common images (the HUD's), the stage's own and slot 0's character, no
// sound effects. The defaults are a story stage.
inline void bench_stage_setup(int stage, int route = 0, int sp_flag = 0, int mode = 0, int category = 0) {
    std::memset(&config, 0, sizeof config);
    config.volume = 2;
    replay_alloc_buffer();
    replay.state = 0;
    gl = GameState{};
    gl.mode = mode;
    gl.stage = stage;
    gl.route = route;
    gl.category = category;
    gl.sp_flag = sp_flag;
    gl.frame = 1;
    gl.func_state = 99;
    text_mode = 0;
    progress.sortie_chara = 0;
    load_common();
    scene_stage_setup();
}

// Story stage 1 set up as the start-up and NEWGAME leave it.
inline void bench_stage1_setup() { bench_stage_setup(1); }

// The action scene's frame values graph_action reads, mid-fight with no text.
inline void bench_in_action_scene() {
    gl.func_state = 100;
    gl.action_on = 1;
    gl.frame = 200;
    gl.count = 200;
    text_mode = 0;
}
