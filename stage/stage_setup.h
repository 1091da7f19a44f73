// Scene 99: the stage set-up that empties the battle records, builds the
// player and loads the stage before the action scene starts.
#pragma once

void stage_setup(int stage, int route);
// The scene-table entry: stage_setup with gl.stage and gl.route.
void scene_stage_setup();
// Step 17: the boss, bullet, background and sound assets of the stage, route
// and mode (the tables below); clears bullet kinds 20..29 first.
void load_stage_assets(int stage, int route);
// Whether the route's mark on the stage is set, as the story set-up and the
// fight read it: from replay.route_flag when the set-up recorded or a
// playback read one (2 cleared, 1 not), else from the progress record.
bool stage_route_cleared(int stage, int route);
