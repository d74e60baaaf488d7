#pragma once
// Shared by the window tests: the fixture content, a game built on it, and a display to open a
// real window on (the one in DISPLAY, else a private Xvfb started for this process).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "app/game.h"
#include "app/game_window.h"
#include "engine/log.h"
#include "engine/temp_folder.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "engine/widgets.h"
#include "render/register_types.h"

extern char** environ;

namespace sf::test {

namespace fs = std::filesystem;

// From the build, not __FILE__: a compiler cache may make that relative to the build folder.
inline const fs::path kSourceRoot = fs::path(STEELFALL_SOURCE_CONTENT).parent_path();
inline const fs::path kFixtureContent = kSourceRoot / "tests" / "window" / "content";

// Where the screenshots of the last run are kept for a person to look at.
inline fs::path screenshotDir() {
    if (const char* d = std::getenv("STEELFALL_SCREENSHOT_DIR"); d && *d) return d;
    return kSourceRoot / "build" / "screenshots";
}

// A game on the fixture content, launched in `scene`.
struct FixtureGame {
    TempFolder data{"steelfall-window"};
    std::unique_ptr<Game> game;
    std::vector<std::string> errors;

    explicit FixtureGame(const std::string& scene, bool headless = true,
                         std::vector<fs::path> contentDirs = {kFixtureContent}) {
        registerEngineTypes(registry());
        registerRenderTypes(registry());
        GameOptions o;
        o.contentDirs = std::move(contentDirs);
        o.dataDir = data.path();
        o.headless = headless;
        o.echoLog = false;
        game = std::make_unique<Game>(o, errors);
        if (errors.empty() && !scene.empty() && !game->launch(scene)) errors.push_back("no scene " + scene);
    }
    Engine& engine() { return game->engine(); }
    GameObject* find(const std::string& path) { return engine().scene().find(path); }
    template <class T>
    T* get(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) game->frame(dt);
    }
};

// Runs the launched `game` for a few frames in a real window of `width` × `height` and keeps the
// last one as `name`.png in the screenshot folder.
inline void shootWindow(Game& game, int width, int height, const std::string& name) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.frames = 12;
    o.screenshotFile = (screenshotDir() / (name + ".png")).string();
    fs::remove(o.screenshotFile);
    const int rc = runWindowed(game, o);
    if (rc != 0) {
        std::string why;
        for (const std::string& l : log().lines()) why += l + "\n";
        ADD_FAILURE() << "the window run failed (" << rc << ")\n" << why;
    }
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(o.screenshotFile.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot " << o.screenshotFile;
    stbi_image_free(px);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

// A display for a real window: an Xvfb of our own for this process, so that windows of tests run
// side by side never take each other's focus (a focus loss pauses and lets go of the controls).
// Without Xvfb, or with STEELFALL_TEST_ON_DISPLAY=1, the display in DISPLAY is used.
class Display {
public:
    // Empty when a display is there; otherwise why there is none.
    static std::string ensure() {
        static Display d;
        return d.problem_;
    }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st = 0;
            waitpid(pid_, &st, 0);
        }
    }

private:
    Display() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        const char* d = std::getenv("DISPLAY");
        const bool haveDisplay = d && *d;
        const char* onDisplay = std::getenv("STEELFALL_TEST_ON_DISPLAY");
        if (haveDisplay && onDisplay && std::string(onDisplay) == "1") return;
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) {
            if (!haveDisplay) problem_ = "no DISPLAY and no /usr/bin/Xvfb (apt-get install xvfb)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            problem_ = "pipe failed";
            return;
        }
        // Xvfb picks a free display and writes its number to the pipe.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", "2400x1080x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid_, xvfb, &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            close(fds[0]);
            problem_ = "cannot start Xvfb";
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char buf[16];
        while (poll(&p, 1, 10000) > 0) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
        if (number.empty()) {
            problem_ = "Xvfb did not report a display within 10 s";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    pid_t pid_ = -1;
    std::string problem_;
};

// A test that opens a real window: skipped where no display can be had, the screenshot folder ready.
template <class Base = ::testing::Test>
class WindowTest : public Base {
protected:
    void SetUp() override {
        const std::string problem = Display::ensure();
        if (!problem.empty()) GTEST_SKIP() << "no display for a real window: " << problem;
        fs::create_directories(screenshotDir());
    }
};

}  // namespace sf::test
