// Scene 0: the assets that live for the whole run.
#include "stage/common_assets.h"

#include "platform/platform.h"
#include "shell/gl.h"

void load_common() {
    set_sound_load_mode(2);
    logo_graphic = load_graphic("etc/data/img/back/still/logo.jpg");
    // TODO(owner: stage data) the rest of the common assets: sheets, sound effects, colours and fonts.
}
