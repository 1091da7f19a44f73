// Entry point: the harness options, then the game.
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

#include <string>

int main(int argc, char** argv) {
    PlatformOptions platform;
    HarnessOptions harness;
    if (!harness_parse(argc, argv, &platform, &harness)) {
        print_stderr("usage: quorveth [--root DIR] [--headless [--no-pixels]] [--frames N] [--screenshot FILE]\n"
                     "                [--shot-at N FILE]... [--input FILE]\n");
        return 2;
    }
    platform_set_options(platform);
    harness_set(harness);
    if (!harness.input_file.empty()) {
        std::string error;
        if (!harness_load_input(harness.input_file, &error)) {
            print_stderr((utf8_to_cp932(error) + "\n").c_str());   // it names a path from the command line
            return 2;
        }
    }
    return game_main();
}
