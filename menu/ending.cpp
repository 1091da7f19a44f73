// Scene 110, the end rolls: the light roll over one still picture, and the
// actor roll along a layered landscape. Both are timed by their music alone
// and end in the result screen.
#include "menu/ending.h"

#include "action/geometry.h"
#include "menu/center_text.h"
#include "menu/ending_actors.h"
#include "menu/records.h"
#include "platform/constants.h"
#include "platform/platform.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "stage/chara_assets.h"
#include "stage/records.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// ---- the credits -------------------------------------------------------------------------------------

constexpr int NAME_LINES = 4;

// A row with fewer than four names ends at its first nullptr. A full row has no terminator and
// relies on the NAME_LINES bound in draw_caption. A null role is skipped.
struct Credit {
    const char* role;                // at y 200
    const char* names[NAME_LINES];   // from y 224, 28 apart; nullptr ends the row
};

// The position of a row is its time slot: row n belongs to roll times from 600 * n. actor_credits
// also copies rows by index, so inserting or moving one here changes both rolls.
constexpr Credit LIGHT_CREDITS[] = {
    {"-ACT CG1-", {"Quorveth sheet generator"}},
    {"-ACT CG2-", {"Cell labels in IPA Gothic"}},
    {"-illustration1/character design-", {"The Quorveth team"}},
    {"-illustration2-", {"Placeholder hues and outlines"}},
    {"-illustration3/background-", {"Layered placeholder landscapes"}},
    {"-sound1-", {"The make_data tone generator"}},
    {"-sound2-", {"Ogg Vorbis"}},
    {"-design/programing-", {"The Quorveth engineers"}},
    {"-testplay-", {"Headless pilots", "Recorded replays", "GoogleTest", "Sanitizer builds"}},
    {"-testplay-", {"llvmpipe", "The software renderer", "The offscreen video driver"}},
    {"-ＥＲ～ＨＲまでの協力-", {}},
    {"-illustration-", {"FreeType"}},
    {"-ACT CG-", {"SDL2", "libpng", "libjpeg"}},
    {"-プログラミング参考-", {"The Quorveth design notes"}},
    {"-Special Thanks-", {"CMake and Ninja", "zlib and libcurl"}},
    {"-Special Thanks-", {"and you..."}},
    {"-制作-", {"Brindlecast"}},
    {"-NORMAL END-", {}},
};
static_assert(std::size(LIGHT_CREDITS) == 18);

// The actor roll keeps the light roll's first fourteen slots, "-test play-" spelt
// with its space, spreads the thanks over three slots and ends on the stage's true end.
constexpr std::array<Credit, 19> actor_credits() {
    std::array<Credit, 19> c{};
    for (int i = 0; i < 14; ++i) c[static_cast<size_t>(i)] = LIGHT_CREDITS[i];
    c[8].role = c[9].role = "-test play-";
    // Row 14 of the light roll is split over slots 14 and 15, which pushes its rows 15 and 16 one
    // slot later. Its row 17, the normal end, is left out.
    c[14] = {"-Special Thanks-", {"CMake and Ninja"}};
    c[15] = {"-Special Thanks-", {"zlib and libcurl"}};
    c[16] = LIGHT_CREDITS[15];
    c[17] = LIGHT_CREDITS[16];
    // The table is built at compile time, while this caption depends on gl.stage, so actor_caption
    // fills it in when it draws.
    c[18] = {nullptr, {}};   // the stage's true end, below
    return c;
}
constexpr std::array<Credit, 19> ACTOR_CREDITS = actor_credits();
static_assert(std::size(ACTOR_CREDITS) == 19);

constexpr int CREDIT_ROLE_Y = 200;
constexpr int CREDIT_NAME_Y = 224;
constexpr int CREDIT_LINE_STEP = 28;

// Both rolls share this layout and differ only in the draw callback, which takes a text and its y.
// A fourth name lands at y 308.
template <class Draw>
void draw_caption(const Credit& c, Draw draw) {
    if (c.role != nullptr) draw(c.role, CREDIT_ROLE_Y);
    for (int i = 0; i < NAME_LINES && c.names[i] != nullptr; ++i) draw(c.names[i], CREDIT_NAME_Y + CREDIT_LINE_STEP * i);
}

// ---- the clock and the skip --------------------------------------------------------------------------

void read_roll_time() {
    // The roll time is the music position divided by 360 and rounded down, so 3600 gives 10.
    // Without a valid channel, or at a position of 0 or less, it is 0.
    int position = 0;
    if (bgm_current >= 0 && bgm_current < BGM_CHANNELS) position = get_sound_position(bgm_channel[bgm_current].handle);
    roll_time = position > 0 ? position / 360 : 0;
}

// The hint while shot is held; true once it was held long enough, or the music reached `end`.
bool roll_over(int end) {
    if (CheckStatePad(key_config.shot) >= 1) {
        draw_text_format_font(500, 458, color_table[0], font_handle[0], "%s", "長押しでスキップ");
    }
    // Either condition ends the roll. The caller does the cleanup, because each roll owns
    // different graphics.
    return CheckStatePad(key_config.shot) >= ROLL_SKIP_FRAMES || roll_time >= end;
}

void drop_graphic(int& handle) {
    if (handle > 0) delete_graphic(handle);
    // Clearing the caller's handle keeps a second call from deleting the same graphic again.
    handle = 0;
}

// ---- the light roll ----------------------------------------------------------------------------------

void light_setup() {
    play_bgm(35, BGM_RESTART);
    light_back_graph = load_graphic("etc/data/img/back/endroll/lastkami2.jpg");
    light_graph = load_graphic("etc/data/img/back/endroll/light.png");
    std::memset(light_particle, 0, sizeof light_particle);
    for (int i = 0; i < LIGHT_PARTICLES; ++i) {
        LightParticle& p = light_particle[i];
        p.x = static_cast<float>(random_int(320) + 160);
        // The lights start below the screen, 24 pixels apart, so they rise into view one after
        // another instead of all at once.
        p.y = static_cast<float>(random_int(10) + 480 + 24 * i);
        // The integer division gives 0 to 4, which folds around 2 to a scale of 3, 4 or 5. A draw
        // of 2500 gives 1, then 1 after the fold, and a scale of 4.
        p.scale = static_cast<float>(std::abs(random_int(10000) * 4 / 10000 - 2) + 3);
        p.drift = static_cast<float>(random_int(10000) * 0.2 / 10000 - 0.1);
        p.phase = random_int(100);
    }
}

}  // namespace

void move_lights() {
    for (LightParticle& p : light_particle) {
        p.x = static_cast<float>(p.x + std::sin(p.phase * PI / 200) * p.drift);
        p.phase += 1;
        // Larger lights rise faster: 0.6 pixels a frame at scale 3 and 0.8 at scale 5.
        p.y = static_cast<float>(p.y - (p.scale * 0.1 + 0.3));
        if (p.y < -25) {
            p.x = static_cast<float>(random_int(320) + 160);
            // Once the roll time reaches LIGHT_RESPAWN_END, a light that left at the top is no
            // longer put back below, so the picture empties before the end.
            if (roll_time < LIGHT_RESPAWN_END) p.y = 500;
        }
    }
}

namespace {

void light_draw() {
    set_draw_filter_mode(1);
    draw_graphic_rotated(320, 240, 1.0, 0.0, light_back_graph, 0, 0);
    for (const LightParticle& p : light_particle) {
        set_blend_mode(2, 255);
        draw_graphic_rotated_f(p.x, p.y, p.scale, 0.0, light_graph, 1, 0);
        // The second drawing pulses between 55 and 255 over 200 frames of phase, on top of the
        // steady one. The swing of 100 around 155 keeps the strength within 255.
        set_blend_mode(2, 155 + trunc_to_int(100 * std::sin(p.phase * PI / 100)));
        draw_graphic_rotated_f(p.x, p.y, p.scale, 0.0, light_graph, 1, 0);
        set_blend_mode(0, 0);
    }
    set_draw_filter_mode(0);
}

// ---- the actor roll ----------------------------------------------------------------------------------

constexpr const char* LAYER_FILES[ACTOR_BACKGROUNDS] = {
    "etc/data/img/endroll/ed_05_01.png", "etc/data/img/endroll/ed_05_02.png", "etc/data/img/endroll/ed_05_03.png",
    "etc/data/img/endroll/ed_05_04.png", "etc/data/img/endroll/ed_05_05.png", "etc/data/img/endroll/ed_05_06.png",
    "etc/data/img/endroll/ed_04.png",    "etc/data/img/endroll/ed_03.png",    "etc/data/img/endroll/ed_02.png",
    "etc/data/img/endroll/ed_01.png",
};
// Distance in pixels after which a scrolling layer repeats. draw_layer_pair places its second copy
// this far to the right, and layer_x wraps at the same value, so the two must agree.
constexpr int LAYER_REPEAT = 1125;

void destroy_actors() {
    for (int i = 0; i < actor_count && i < ACTOR_LIST_MAX; ++i) {
        delete actor_list[i];
        actor_list[i] = nullptr;
    }
    actor_count = 0;
}

template <class Actor>
void add_actor() {
    // A full list drops the new actor silently, so ACTOR_LIST_MAX has to cover the longest cast.
    if (actor_count < ACTOR_LIST_MAX) actor_list[actor_count++] = new Actor();
}

void actors_setup() {
    free_stage_graph();
    play_bgm(37, BGM_RESTART);
    for (int i = 0; i < ACTOR_BACKGROUNDS; ++i) actor_roll_graph[i] = load_graphic(LAYER_FILES[i]);
    // Empties the list first, since add_actor appends at actor_count.
    destroy_actors();
    add_actor<Gagami>();
    add_actor<Yagami>();
    add_actor<Hebigami>();
    add_actor<Kagami>();
    add_actor<Kawakami>();
    add_actor<Okugami>();
    add_actor<Sumire>();
    add_actor<Anglay>();
    add_actor<Tial>();
    add_actor<Calm>();
    add_actor<Luna>();
    add_actor<Kotori>();
    add_actor<Vuzuriv>();
    add_actor<Win>();
    add_actor<Flor>();
    add_actor<Kumita>();
    add_actor<Kiichi>();
    add_actor<Jey>();
    add_actor<Kei>();
    add_actor<Ai>();
    add_actor<Weno>();
    add_actor<Every>();
    add_actor<Kcyan>();
    add_actor<Bisq>();
    add_actor<Sepia>();
    add_actor<Riel>();
    add_actor<AiM>();
    // The cast order is also the drawing order within each pass, so a later actor covers an
    // earlier one.
    if (gl.stage == 21) add_actor<Cyan>();
    if (gl.route == 4) add_actor<Sumire2>();
    add_actor<Ao>();   // last: over everyone in its pass
}

void draw_layer_pair(int graph, int x, int y) {
    draw_graphic(x, y, graph, 1);
    draw_graphic(x + LAYER_REPEAT, y, graph, 1);
}

void actors_background(int s) {
    // Six pictures take turns, five frames each: a counter of 17 shows picture 3. The slower rates
    // of the layers behind give the landscape its depth.
    draw_layer_pair(actor_roll_graph[(actor_roll_anim % 30) / 5], layer_x(s, -0.05), 0);
    draw_layer_pair(actor_roll_graph[6], layer_x(s, -0.3), 25);
    draw_layer_pair(actor_roll_graph[7], layer_x(s, -0.5), 25);
    draw_layer_pair(actor_roll_graph[8], (-s) % LAYER_REPEAT, 25);
    // The last layer does not scroll and covers the others where they overlap.
    draw_graphic(0, 25, actor_roll_graph[9], 1);
}

void actors_passes(int s) {
    const int n = actor_count;
    // Each actor finishes its three steps before the next one starts, so an actor later in the
    // list finds the earlier ones already moved.
    for (int i = 0; i < n; ++i) {
        actor_list[i]->update(s);
        actor_list[i]->move(s);
        actor_list[i]->animate(s);
    }
    set_draw_filter_mode(1);
    // Each pass runs over the whole cast before the next begins. This keeps every shadow below
    // every body, and everything from draw_front above everything from draw_back.
    for (int i = 0; i < n; ++i) actor_list[i]->draw_shadow(s);
    set_draw_filter_mode(0);
    for (int i = 0; i < n; ++i) actor_list[i]->draw_back(s);
    for (int i = 0; i < n; ++i) actor_list[i]->draw_front(s);
    for (int i = 0; i < n; ++i) actor_list[i]->act(s);
}

const char* true_end_caption() {
    if (gl.stage == 20) return "-TRUE END(JUSTICE)-";
    if (gl.stage == 21) return "-TRUE END(EGOIST)-";
    return nullptr;
}

}  // namespace

void actor_caption(int time) {
    const int slot = time / 1000;
    // At time 4400 the slot is 4 and the offset 400, which gives a blur of 75. A negative blur
    // means the gap between captions.
    const int blur = credit_blur(time % 1000);
    if (blur < 0 || slot < 0 || slot >= static_cast<int>(std::size(ACTOR_CREDITS))) return;
    // A copy, because the role of slot 18 is replaced and the table is constant.
    Credit c = ACTOR_CREDITS[static_cast<size_t>(slot)];
    if (slot == 18) c.role = true_end_caption();
    draw_caption(c, [blur](const char* text, int y) { draw_credit(text, y, blur); });
}

namespace {

void actors_end() {
    stop_bgm();
    // A count of 0 makes the next visit run actors_setup again.
    actor_roll_count = 0;
    actor_roll_anim = 0;
    gl.func_state = 25;
    destroy_actors();
    for (int& g : actor_roll_graph) drop_graphic(g);
}

}  // namespace

// Takes the offset within a 1000 unit slot. The caption is absent up to 350, sharpens from 100 at
// 351 to 31 at 489, holds 35 up to 860, and then blurs out to 174 at 999.
int credit_blur(int d) {
    if (d <= 350) return -1;
    const int e = d - 350;
    if (e > 510) return e - 475;
    if (e < 140) return 100 - e / 2;
    return 35;
}

// The landscape stands still for the first 250 frames.
int actor_roll_scroll(int count) { return count >= 250 ? count - 250 : 0; }

// The remainder keeps the sign of the product, so a negative rate gives 0 down to -1124. With s
// 3000 and rate -0.5, -1500 wraps to -375.
int layer_x(int s, double rate) { return trunc_to_int(s * rate) % LAYER_REPEAT; }

void draw_credit(const char* text, int y, int blur) {
    int width = measure_text_format_font(font_handle[1], "%s", text);
    // The text gets its own screen because the blur works on a whole graphic and would otherwise
    // smear the landscape too.
    const int work = create_draw_screen(640, 48, 1);
    if (work <= 0) return;   // nothing to draw into: the back buffer stays the target
    set_draw_target(work);
    if (width < 500) {
        draw_text_format_font(320 - width / 2, 0, color_table[0], font_handle[1], "%s", text);
    } else {
        width = measure_text_format_font(font_handle[3], "%s", text);
        draw_text_format_font(320 - width / 2, 0, color_table[0], font_handle[3], "%s", text);
    }
    filter_graphic_gauss(work, 8, blur);
    // The target must be the back buffer again before the strip is pasted, and the strip is
    // deleted on each call because each call creates one.
    set_draw_target(DRAW_BACK_BUFFER);
    draw_graphic(0, y, work, 1);
    delete_graphic(work);
}

void light_caption(int time) {
    const int slot = time / 600;
    // The first 200 units of a slot stay blank. Time 1500 is 300 into slot 2, so row 2 shows.
    if (time - slot * 600 > 200 && slot >= 0 && slot < static_cast<int>(std::size(LIGHT_CREDITS))) {
        draw_caption(LIGHT_CREDITS[slot], [](const char* text, int y) { draw_center_text(1, text, 0, y); });
    }
}

void endroll_light() {
    read_roll_time();
    if (light_count == 0) light_setup();
    move_lights();
    light_draw();
    light_count += 1;
    light_caption(roll_time);
    if (!roll_over(LIGHT_ROLL_END)) return;
    stop_bgm();
    // Back to 0 so that the next visit loads the graphics and restarts the music.
    light_count = 0;
    gl.func_state = 25;
    drop_graphic(light_back_graph);
    drop_graphic(light_graph);
}

void endroll_actors() {
    if (actor_roll_count == 0) actors_setup();
    // Read after the setup, so on the first frame the clock already belongs to the newly started
    // music.
    read_roll_time();
    const int s = actor_roll_scroll(actor_roll_count);
    actors_background(s);
    actors_passes(s);
    // The scroll stops at its end, but actor_roll_anim goes on counting, so the animated back
    // layer keeps moving.
    if (s < ROLL_SCROLL_END) actor_roll_count += 1;
    actor_roll_anim += 1;
    actor_caption(roll_time);
    // Must stay last, since actors_end deletes the actors and layers that the calls above use.
    if (roll_over(ACTOR_ROLL_END)) actors_end();
}

void ending_main() {
    if (gl.stage == 20 && gl.ending == 0) {
        endroll_light();
    } else if ((gl.stage == 20 && gl.ending == 1) || gl.stage == 21) {
        endroll_actors();
    } else {
        // No end roll belongs to this state; the result screen follows so the game goes on.
        print_debug_overlay("エンドロールのないステージです\n");
        // The same state that both rolls set when they finish.
        gl.func_state = 25;
    }
}
