// Entry point: the harness options, then the game.
#include "platform/harness.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    PlatformOptions platform;
    HarnessOptions harness;
    if (!harness_parse(argc, argv, &platform, &harness)) {
        print_stderr("quorveth --help lists the options\n");
        return 2;
    }
    if (harness.help) {
        print_stdout(harness_usage());
        return 0;
    }
    std::string error;
    if (!platform.root.empty() && !std::filesystem::is_directory(platform.root)) {
        error = "the game folder " + platform.root + " does not exist (--root names an existing folder)";
    } else {
        harness_outputs_writable(harness, &error);   // leaves it empty when every shot can be written
    }
    if (!error.empty()) {
        print_stderr((utf8_to_cp932("quorveth: " + error) + "\n").c_str());   // it names a path from the command line
        return 2;
    }
    platform_set_options(platform);
    harness_set(harness);
    if (!harness.input_file.empty()) {
        if (!harness_load_input(harness.input_file, &error)) {
            print_stderr((utf8_to_cp932(error) + "\n").c_str());   // it names a path from the command line
            return 2;
        }
    }
    return game_main();
}
