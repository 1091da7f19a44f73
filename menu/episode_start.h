// Starting a free-time episode or present scene of characters 1..5: the
// script, its stills and the character's music. The lobby and the gallery's
// episode viewer both start episodes through here.
#pragma once

// Sets up the scenario text of episode (ft_episode_row[c], ft_episode_col[c]).
void episode_start(int c);
// Present scene p of character c: row 17, column p.
void present_start(int c, int p);
// Pays the episode's price and enters scene 82 with it.
void episode_enter(int c);
void present_enter(int c, int p);
