// Arbitrary bytes as a companion record file: the reader's checks, then a unit
// set up from whatever it accepted fighting a few frames beside an enemy and
// the boss, so every record field that picks a table row is exercised.
#include "boss/records.h"
#include "enemy/records.h"
#include "player/companions.h"
#include "player/player.h"
#include "player/records.h"
#include "shell/progress.h"
#include "shell/records.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::make_root("vuzuriv_read")) make_dir("dat/vuzuriv");
    if (!fuzz::write_input("dat/vuzuriv/vuzuriv1.dat", data, size)) return 0;
    VuzurivRecord r{};
    const int result = vuzuriv_read(&r, 0, 1);
    if (result != 0 && result != -1) abort();
    if (result != 0) return 0;
    if (!vuzuriv_in_bounds(r)) abort();
    for (Shot& s : shot) clear_shot(s);
    for (Item& it : item) clear_item(it);
    for (Companion& c : companion) clear_companion(c);
    for (Enemy& e : enemy) clear_enemy(e);
    clear_player();
    clear_boss();
    player.x = 160;
    player.y = 176;
    player.angle = 1.570796326794894;
    player.hp = player.hp_max = 1000;
    player.state = 3;   // the bomb runs: ability 50's lasers too
    enemy[0].active = 1;
    enemy[0].x = 260;
    enemy[0].y = 150;
    boss.active = 1;
    boss.state = 2;
    boss.hp = 100;
    boss.x = 400;
    boss.y = 200;
    gl.count = 100;
    progress.vuzuriv_slot = 1;
    companion[0].record = r;
    companion[1].record = r;
    vuzuriv_setup();
    vuzuriv_reset();
    companion[1] = companion[0];   // unit 1 too, as a replay could make it
    for (int f = 0; f < 40; ++f) {
        shot_move();
        vuzuriv_main();
        gl.play_time += 1;
    }
    return 0;
}
