// The game binary in a real window on Xvfb (GL through Mesa's software driver):
// from the first start through the title's NEWGAME and mission 1's road part to
// Gagami's fight, by scripted keys alone. Live seeds come from the real clock,
// so where the fight starts varies from run to run: shots are taken every two
// seconds and watched while the game runs, and the game is stopped once one
// shows the fight. Shots go to window_screens/.
#include "tests/support/mission_keys.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Seconds on the monotonic clock (<chrono> does not build with the CP932 literals).
double now_s() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}
void sleep_ms(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

const std::string SCREENS = std::string(QV_BINARY_DIR) + "/window_screens";

constexpr int MAX_FRAMES = 13000;   // the fight came by frame 9,300 in every trial start
constexpr int FIRST_WATCH = 5400;   // no trial reached it before 5,700
constexpr int WATCH_STEP = 120;
constexpr double WALL_LIMIT_S = 8 * 60;   // a slow machine runs below 60 fps

std::string find_on_path(const char* name) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::string candidate = dirs.substr(from, to - from) + "/" + name;
        if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return {};
}

// A child process that is always ended: SIGTERM, then SIGKILL if it lingers.
struct Child {
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    bool running() {
        if (pid <= 0 || exited) return false;
        if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
        return !exited;
    }
    void stop() {
        if (!running()) return;
        kill(pid, SIGTERM);
        const double until = now_s() + 10;
        while (running() && now_s() < until) sleep_ms(50);
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            exited = true;
        }
    }
};

// Starts Xvfb on the first free display of :90..:99; returns the display number or -1.
int start_xvfb(const std::string& binary, Child* server) {
    for (int n = 90; n <= 99; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        struct stat st{};
        if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);   // a test that dies takes the server with it
            if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
            execl(binary.c_str(), binary.c_str(), display.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
                  "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        server->pid = pid;
        server->exited = false;
        const double until = now_s() + 15;
        while (server->running() && now_s() < until) {
            if (stat(socket.c_str(), &st) == 0) return n;
            sleep_ms(50);
        }
        server->stop();   // taken meanwhile or too slow: the next display
    }
    return -1;
}

// The boss gauge along the top edge (x 3.., y 5..12) is drawn from hp_boss.png
// only while a boss enters or fights; a full one reaches far past x 200.
bool boss_gauge_shown(const Image& shot, const Image& gauge) {
    if (shot.width != 640 || shot.height != 480 || gauge.height != 8) return false;
    for (int y = 0; y < 8; ++y) {
        const uint8_t* want = gauge.at(0, y);
        for (int x = 10; x <= 200; x += 10) {
            const uint8_t* got = shot.at(x, 5 + y);
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) return false;
        }
    }
    return true;
}

}  // namespace

TEST(WindowScreens, NewGameInAWindowReachesGagamisFight) {
    const std::string xvfb = find_on_path("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
#ifdef QV_SANITIZED
    // The sanitized game runs several times slower; the window run is the release build's.
    GTEST_SKIP() << "the window run takes the release build";
#endif
    fs::create_directories(SCREENS);
    for (const auto& entry : fs::directory_iterator(SCREENS)) fs::remove(entry.path());
    Image gauge;
    ASSERT_TRUE(read_png(std::string(QV_SOURCE_DIR) + "/etc/data/img/etc/hp_boss.png", &gauge))
        << "generate the data first (scripts/gen_data)";

    TempRoot root;
    const std::string keys = root.file("keys.txt");
    std::ofstream(keys) << mission_keys(MAX_FRAMES);
    Child server;
    const int display = start_xvfb(xvfb, &server);
    ASSERT_GE(display, 0) << "no free display in :90..:99";

    std::vector<std::string> args = {std::string(QV_BINARY_DIR) + "/quorveth", "--root", root.path, "--input", keys,
                                     "--frames", std::to_string(MAX_FRAMES)};
    auto shot_at = [&args](int frame, const std::string& path) {
        args.insert(args.end(), {"--shot-at", std::to_string(frame), path});
    };
    shot_at(282, SCREENS + "/title.png");
    shot_at(2400, SCREENS + "/road.png");
    std::vector<int> watched;
    for (int f = FIRST_WATCH; f < MAX_FRAMES; f += WATCH_STEP) {
        watched.push_back(f);
        shot_at(f, root.file("watch_" + std::to_string(f) + ".png"));
    }
    Child game;
    game.pid = fork();
    ASSERT_GE(game.pid, 0);
    if (game.pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string log = SCREENS + "/game_log.txt";
        if (freopen(log.c_str(), "w", stderr) == nullptr || freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    // A shot is complete once the next one exists or the game has ended.
    int found = -1;
    size_t next = 0;
    bool fight_before = false;
    const double until = now_s() + WALL_LIMIT_S;
    while (found < 0 && next < watched.size() && now_s() < until) {
        const bool alive = game.running();
        const std::string path = root.file("watch_" + std::to_string(watched[next]) + ".png");
        const bool complete =
            next + 1 < watched.size() ? fs::exists(root.file("watch_" + std::to_string(watched[next + 1]) + ".png"))
                                      : !alive;
        if (!complete) {
            if (!alive && !fs::exists(path)) break;
            sleep_ms(200);
            continue;
        }
        Image shot;
        const bool fight = read_png(path, &shot) && boss_gauge_shown(shot, gauge);
        // Two shots in a row: two seconds into the fight, past the entry.
        if (fight && fight_before) found = watched[next];
        fight_before = fight;
        next += 1;
    }
    game.stop();
    server.stop();
    ASSERT_TRUE(game.exited);
    EXPECT_FALSE(WIFEXITED(game.status) && WEXITSTATUS(game.status) != 0)
        << "the game failed; see " << SCREENS << "/game_log.txt";
    ASSERT_GE(found, 0) << "no shot up to frame " << (next < watched.size() ? watched[next] : MAX_FRAMES)
                        << " showed the boss gauge";
    fs::copy_file(root.file("watch_" + std::to_string(found) + ".png"), SCREENS + "/gagami.png",
                  fs::copy_options::overwrite_existing);
    Image title, road;
    ASSERT_TRUE(read_png(SCREENS + "/title.png", &title));
    ASSERT_TRUE(read_png(SCREENS + "/road.png", &road));
    EXPECT_GT(title.mean_brightness(), 40.0) << "the title backdrop shows in the window";
    EXPECT_FALSE(boss_gauge_shown(road, gauge)) << "the road part has no boss";
    std::ofstream(SCREENS + "/gagami_frame.txt") << found << "\n";
}
