// The set-up scripts share build folders (scripts/run and scripts/test both
// build build/release). A CMake cache keeps every option a script leaves out,
// so each build line names every option of the project: a test changed after
// scripts/run must be rebuilt by scripts/test, never run stale.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The commands of a shell script with their continuation lines joined.
std::vector<std::string> commands(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line, joined;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\\') {
            joined += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        out.push_back(joined + line);
        joined.clear();
    }
    return out;
}

}  // namespace

TEST(SetUpScripts, EveryBuildNamesEveryOption) {
    const std::string cmake = read_text(std::string(QV_SOURCE_DIR) + "/CMakeLists.txt");
    std::vector<std::string> options;
    const std::regex option_line(R"(option\((QUORVETH_[A-Z_]+))");
    for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), option_line); it != std::sregex_iterator(); ++it)
        options.push_back((*it)[1]);
    options.push_back("CMAKE_BUILD_TYPE");
    ASSERT_GE(options.size(), 5u);
    int builds = 0;
    for (const char* script : {"scripts/run", "scripts/test"}) {
        const std::string text = read_text(std::string(QV_SOURCE_DIR) + "/" + script);
        ASSERT_FALSE(text.empty()) << script;
        for (const std::string& command : commands(text)) {
            if (command.find("scripts/build\"") == std::string::npos) continue;
            ++builds;
            for (const std::string& option : options)
                EXPECT_NE(command.find("-D" + option + "="), std::string::npos) << script << ": " << option << " in\n"
                                                                                << command;
        }
    }
    EXPECT_EQ(builds, 4) << "the game's build and the three of the tests";
}
