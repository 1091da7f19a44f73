// Scene 110: the end rolls after the last special chapter, then the result screen.
#pragma once

// One frame of scene 110: the light roll on stage 20 with ending 0, the actor
// roll on stage 20 with ending 1 and on stage 21.
void ending_main();
void endroll_light();
void endroll_actors();

// One caption line centred on the screen, blurred with `blur`, the top of its
// 48-pixel band at y.
void draw_credit(const char* text, int y, int blur);

// The captions shown at a roll time (music position / 360).
void light_caption(int time);
void actor_caption(int time);
// One frame of the light roll's particles: sway, rise, and re-entry while roll_time allows.
void move_lights();

// Blur strength of an actor-roll caption at d (roll_time mod 1000), -1 while none shows.
int credit_blur(int d);
// The actor roll's scroll value at a frame count.
int actor_roll_scroll(int count);
// Screen x of a repeating layer at scroll s moving at `rate`: -1124..0.
int layer_x(int s, double rate);

constexpr int LIGHT_ROLL_END = 11394;
constexpr int ACTOR_ROLL_END = 19200;
constexpr int LIGHT_RESPAWN_END = 9300;   // particles leaving the top come back only before this
constexpr int ROLL_SKIP_FRAMES = 90;
constexpr int ROLL_SCROLL_END = 8400;
