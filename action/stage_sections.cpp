// The special chapters' driver.
#include "action/action_scene.h"

// TODO(owner: chapters) the chapters' sections; until then only the world frame runs.
void action_main_sp(int stage, int route) {
    (void)route;
    action_update(stage);
}
