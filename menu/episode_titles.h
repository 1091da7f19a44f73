// The episode titles of the gallery's episode viewer.
#pragma once

struct EpisodeTitle {
    int chara, row, column;
    const char* title;
};
constexpr int EPISODE_TITLES = 231;
extern const EpisodeTitle episode_title[EPISODE_TITLES];
// The title of (character, row, column), nullptr when it has none.
const char* episode_title_of(int chara, int row, int column);
