// Headless test harness: options of the command line that drive the real main
// loop for tests. None of them changes how the game plays. It sits above the
// platform: it calls the platform, and the platform reaches it only through the
// frame hooks that harness_set installs.
#pragma once

#include <string>
#include <vector>

struct HarnessOptions {
    int frames = -1;                        // quit after this many frames (-1: never)
    std::string screenshot;                 // PNG of the last presented frame
    std::vector<std::pair<int, std::string>> shots;   // (frame, PNG path)
    std::string input_file;                 // scripted key presses by frame
    bool help = false;                      // --help: print harness_usage and stop
};

// One line per option, for --help and a bad command line.
const char* harness_usage();

// Parses argv; returns false (and prints why) on a bad option.
bool harness_parse(int argc, char** argv, struct PlatformOptions* platform, HarnessOptions* harness);
// Takes the options and hooks the harness into the platform's frame: from then on
// each frame feeds the scripted keys, counts itself and writes the requested shots.
void harness_set(const HarnessOptions& options);
const HarnessOptions& harness_options();
// Before the run: every screenshot path can be written (its folder exists and
// takes files); false with the path and the reason.
bool harness_outputs_writable(const HarnessOptions& options, std::string* error);
// At the end of the run: writes --screenshot; false when it or a --shot-at
// file could not be written (each said so on stderr).
bool harness_finish();
// Loads the --input script; false with a message when it cannot be read or parsed.
bool harness_load_input(const std::string& path, std::string* error);
int harness_frame();                        // frames presented since harness_set
bool harness_done();                        // --frames reached
// Writes the last presented frame as PNG; false on failure.
bool harness_write_screenshot(const std::string& path);
// DirectInput code of a key named as on the keyboard ("Z", "Esc", "Up", "F2"), -1 if unknown.
int harness_key_code(const std::string& name);
