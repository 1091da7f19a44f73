// The mission select (scene 70): the route map, its cursor, the mission's title
// and conditions, and the judgements of which routes and partners are open.
#pragma once

#include <cstdint>

#include "menu/records.h"

// Eight route-open flags: [1], [2] first-year routes, [3]..[5] second-year routes.
void judge_route_open(int32_t flags[ROUTE_FLAGS]);

// Whether stage 21 may open once `cleared_routes` routes have cleared it.
bool final_mission_open(int cleared_routes);

// 1 when the mission has a sortie list with an open character (copied into
// `list`), 2 for the story's own sorties (they set progress.sortie_chara), else
// 0 after clearing progress.sortie_chara.
int sortie_list(uint8_t list[SORTIE_LIST], int stage, int route);

int map_layout_now();   // 0, 1 or 2 by the story's progress
// Reachable nodes of every route, the final-mission gate applied.
void route_node_counts(int32_t count[MISSION_ROUTES]);
// The last reachable stage of a route, `offset` when it has no node.
int last_reachable(int route, const int32_t count[MISSION_ROUTES]);

void mission_menu();   // scene 70
