// The end rolls' heaviest frames.
//   EndRollActorsUpdate         the parade's update pass, every actor on its busiest phase
//                               (its own shot or effect phase), effects made (goal: 1 ms)
//   EndRollActorsDraw           the same frame's draw calls without pixels: five layers,
//                               shadows, bodies, effects and five caption lines made, blurred
//                               at strength 174, drawn and deleted (goal: 1 ms)
//   EndRollActorsFrame/<renderer>  that frame whole, cleared, drawn and presented: "none"
//                               no pixels, "opengl" on llvmpipe (goal: 16.7 ms), "software"
//                               on SDL's own rasterizer
//   EndRollCreditLine/<renderer>  one draw_credit line at strength 174
//   EndRollActorsSetUp          the set-up frame (ten layers and every sheet loaded) and the
//                               end that frees it all, no pixels
//   EndRollLightFrame/<renderer>  one light-roll frame with a caption (goal: 1 ms)
#include "bench/bench_support.h"
#include "menu/ending.h"
#include "menu/ending_actors.h"
#include "menu/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/gl.h"
#include "shell/records.h"
#include "stage/common_assets.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kRoot = std::string(QV_BINARY_DIR) + "/bench_endroll_root";

bool start(const char* renderer) {
    if (!bench_make_root(kRoot) || !bench_start_headless(renderer, kRoot)) return false;
    return !renderer || bench_renderer_is(renderer);
}

void reset_roll_state() {
    std::memset(&config, 0, sizeof config);
    config.volume = 2;
    gl = GameState{};
    gl.func_state = 110;
    gl.stage = 21;
    gl.ending = 1;
    gl.route = 4;
    key_config = KeyConfig{1, 3, 2, 0, 4, 5, 6, 7, 8, 9, 10};
    std::memset(pad, 0, sizeof pad);
    companion[0].present = 1;
    companion[0].record.type = 22;
    companion[0].record.variant = 0;
}

// The parade set up, each actor driven to the frame its busiest phase starts.
struct Parade {
    std::vector<int> busy;   // scroll value per actor
    Parade() {
        reset_roll_state();
        load_common();
        endroll_actors();   // set-up and the first frame
        for (int i = 0; i < actor_count; ++i) {
            EndingObject& a = *actor_list[i];
            int s = static_cast<int>(ending_cue(a, 2));
            if (auto* c = dynamic_cast<Calm*>(&a)) s = static_cast<int>(ending_cue(*c, 0)) + c->reset_at[0] + 20;
            if (auto* j = dynamic_cast<Jey*>(&a)) s = static_cast<int>(ending_cue(*j, 0)) + j->reset_at[0] + 20;
            if (auto* k = dynamic_cast<Kei*>(&a)) s = static_cast<int>(ending_cue(*k, 0)) + k->reset_at[2] + 20;
            a.act(s);   // the owners make their effects here
            busy.push_back(s + 1);
        }
    }
    ~Parade() {
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        endroll_actors();
        pad[key_config.shot] = 0;
    }
    void update() const {
        for (int i = 0; i < actor_count; ++i) {
            const int s = busy[static_cast<size_t>(i)];
            actor_list[i]->update(s);
            actor_list[i]->move(s);
            actor_list[i]->animate(s);
        }
    }
    // The draw passes as the roll makes them, each actor at its own phase; five caption lines.
    void draw() const {
        const int s = 4000;
        draw_graphic(layer_x(s, -0.05), 0, actor_roll_graph[0], 1);
        draw_graphic(layer_x(s, -0.05) + 1125, 0, actor_roll_graph[0], 1);
        const double rates[] = {-0.3, -0.5, -1};
        for (int g = 6; g < 9; ++g) {
            draw_graphic(layer_x(s, rates[g - 6]), 25, actor_roll_graph[g], 1);
            draw_graphic(layer_x(s, rates[g - 6]) + 1125, 25, actor_roll_graph[g], 1);
        }
        draw_graphic(0, 25, actor_roll_graph[9], 1);
        // Each actor drawn at the screen centre of its busiest phase.
        auto at = [this](int i) { return static_cast<int>(actor_list[i]->x) - 320; };
        set_draw_filter_mode(1);
        for (int i = 0; i < actor_count; ++i) actor_list[i]->draw_shadow(at(i));
        set_draw_filter_mode(0);
        for (int i = 0; i < actor_count; ++i) actor_list[i]->draw_back(at(i));
        for (int i = 0; i < actor_count; ++i) actor_list[i]->draw_front(at(i));
        for (int i = 0; i < actor_count; ++i) actor_list[i]->act(busy[static_cast<size_t>(i)]);
        for (int y : {200, 224, 252, 280, 308}) draw_credit("-illustration1/character design-", y, 174);
    }
};

void EndRollActorsUpdate(benchmark::State& state) {
    if (!start(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    {
        const Parade parade;
        for (auto _ : state) parade.update();
    }
    platform_end();
}

void EndRollActorsDraw(benchmark::State& state) {
    if (!start(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    {
        const Parade parade;
        for (auto _ : state) parade.draw();
    }
    platform_end();
}

void EndRollActorsFrame(benchmark::State& state, const char* renderer) {
    if (!start(renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    {
        const Parade parade;
        for (auto _ : state) {
            clear_draw_target();
            parade.update();
            parade.draw();
            present_frame();
        }
    }
    platform_end();
}

void EndRollCreditLine(benchmark::State& state, const char* renderer) {
    if (!start(renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    reset_roll_state();
    load_common();
    for (auto _ : state) draw_credit("-illustration1/character design-", 200, static_cast<int>(state.range(0)));
    platform_end();
}

void EndRollActorsSetUp(benchmark::State& state) {
    if (!start(nullptr)) {
        state.SkipWithError("platform_init failed");
        return;
    }
    reset_roll_state();
    load_common();
    for (auto _ : state) {
        gl.func_state = 110;
        endroll_actors();
        state.PauseTiming();
        pad[key_config.shot] = ROLL_SKIP_FRAMES;
        endroll_actors();
        pad[key_config.shot] = 0;
        state.ResumeTiming();
    }
    platform_end();
}

void EndRollLightFrame(benchmark::State& state, const char* renderer) {
    if (!start(renderer)) {
        platform_end();
        state.SkipWithError("renderer not available");
        return;
    }
    reset_roll_state();
    gl.stage = 20;
    gl.ending = 0;
    load_common();
    endroll_light();
    for (auto _ : state) {
        clear_draw_target();
        endroll_light();
        light_caption(4900);   // slot 8: five lines
        present_frame();
    }
    pad[key_config.shot] = ROLL_SKIP_FRAMES;
    endroll_light();
    platform_end();
}

}  // namespace

BENCHMARK(EndRollActorsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(EndRollActorsDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EndRollActorsFrame, none, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndRollActorsFrame, opengl, "opengl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndRollActorsFrame, software, "software")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndRollCreditLine, none, nullptr)->Arg(174)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EndRollCreditLine, opengl, "opengl")->Arg(174)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EndRollCreditLine, software, "software")->Arg(174)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(EndRollActorsSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndRollLightFrame, none, nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EndRollLightFrame, opengl, "opengl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EndRollLightFrame, software, "software")->Unit(benchmark::kMicrosecond);
