// Runs the game binary in a real window: under Xvfb with Mesa's software OpenGL, as CI does.
// The lobby is played through real SDL input events (the driver's `click`, which posts them to
// the window's event queue), and the screenshots are checked.

#include "app/Game.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

constexpr const char* kNoXvfb = "xvfb-run is not installed (scripts/setup.sh installs xvfb): "
                                "there is no virtual display to open the window on";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Picture Load(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data != nullptr) {
        picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) *
                                            static_cast<std::size_t>(picture.height) * 3);
        stbi_image_free(data);
    }
    return picture;
}

std::size_t DistinctColours(const Picture& picture) {
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        colours.insert(unsigned{picture.rgb[i]} << 16 | unsigned{picture.rgb[i + 1]} << 8 |
                       unsigned{picture.rgb[i + 2]});
    }
    return colours.size();
}

double ShareOfPixelsThatDiffer(const Picture& a, const Picture& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) {
        return 1.0;
    }
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
            ++differ;
        }
    }
    return static_cast<double>(differ) / static_cast<double>(a.rgb.size() / 3);
}

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-window-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    /// The shell command that runs the game in a window on a fresh virtual screen. In a
    /// sanitizer build the leak check is off for the game: X, D-Bus and Mesa (whose driver is
    /// unloaded before the check, so its leaks cannot even be named) keep memory to the end.
    /// The window's own code is plain RAII, and the parts it shares with headless runs are
    /// leak-checked by the other suites.
    std::string Windowed(const std::string& arguments) const {
        // An authority file of our own: xvfb-run's temporary folder for it can fail to clean up
        // and turn a finished run into exit status 5.
        return "xvfb-run -a -f '" + (dir_ / "Xauthority").string() + "' -s '-screen 0 " +
               std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24' " + Game(arguments);
    }

    /// The game's own command line, with the software GL and the sanitizer settings.
    std::string Game(const std::string& arguments) const {
        return "env LIBGL_ALWAYS_SOFTWARE=1 "
               "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" +
               std::string(SERPENTINE_BINARY) + "' --quiet --data-dir '" +
               (dir_ / "data").string() + "' " + arguments;
    }

    int Run(const std::string& command) const {
        const std::string full =
            command + " >'" + (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
        const int raw = std::system(full.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string Read(const char* name) const {
        std::ifstream in(dir_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Write(const char* name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    std::filesystem::path dir_;
};

/// "click X Y" at the centre of the widget at `path` on the lobby's reference screen, where
/// the window's input path will hit-test it.
std::string ClickOn(engine::Engine& engine, const char* path) {
    const engine::GameObject* object = engine.FindByPath(path);
    if (object == nullptr) {
        ADD_FAILURE() << "the lobby has no " << path;
        return "";
    }
    const engine::Vector2 centre = engine::UiRect::ScreenArea(*object).Center();
    return "click " + std::to_string(centre.x) + " " + std::to_string(centre.y) + "\n";
}

TEST_F(WindowSmokeTest, PlaysTheLobbyWithRealInputAndPhotographsIt) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << kNoXvfb;
    }
    // Where the buttons are: from the lobby itself, booted here without a window.
    std::string script;
    {
        app::Game layout({.dataDir = dir_ / "layout", .echoLog = false});
        layout.Boot();
        engine::Engine& e = layout.engine();
        script = ClickOn(e, "Canvas/LanguagePrompt/English") + "expect pref language = 1\n" +
                 ClickOn(e, "Canvas/Start/Next") +
                 "wait 2.1\n"
                 "expect active Canvas/Start false\n"
                 "screenshot \"" +
                 (dir_ / "car0.png").string() + "\"\n" +
                 ClickOn(e, "Canvas/Pages/Garage/Showroom/SelectButtons/NextCar") +
                 "expect pref CarID = 1\n"
                 "frames 3\n";
    }
    const std::string file = Write("lobby.tour", script);
    const int status = Run(
        Windowed("--script '" + file + "' --screenshot '" + (dir_ / "car1.png").string() + "'"));
    ASSERT_EQ(status, 0) << Read("err");

    const Picture car0 = Load(dir_ / "car0.png");
    const Picture car1 = Load(dir_ / "car1.png");
    ASSERT_EQ(car0.width, kWidth);
    ASSERT_EQ(car0.height, kHeight);
    ASSERT_EQ(car1.width, kWidth);
    // Not blank: the sky, the floor, the car and the interface make many colours.
    EXPECT_GT(DistinctColours(car0), 200u);
    EXPECT_GT(DistinctColours(car1), 200u);
    // Another car, another price: a good part of the picture changes.
    EXPECT_GT(ShareOfPixelsThatDiffer(car0, car1), 0.01);
}

// The shutter in a drive: the driver's photo command presses it, and the picture lands in the
// photo folder, named by date and time, at the window's size, showing the scene without the
// interface that a screenshot of the same frame shows over it.
TEST_F(WindowSmokeTest, TheShutterSavesTheSceneWithoutTheInterface) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << kNoXvfb;
    }
    const std::string file = Write("photo.tour", "set-pref SL int 1\n"
                                                 "set-pref LoadingFlag1 int 1\n"
                                                 "set-pref FirstRun int 3\n"
                                                 "set-pref Car0 int 3\n"
                                                 "load 1\n"
                                                 "wait 0.5\n"
                                                 "photo\n"
                                                 "screenshot \"" +
                                                     (dir_ / "screen.png").string() + "\"\n");
    const std::filesystem::path folder = dir_ / "photos" / "Serpentine";
    ASSERT_EQ(Run(Windowed("--script '" + file + "' --photo-dir '" + folder.string() + "'")), 0)
        << Read("err");

    std::vector<std::filesystem::path> photos;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        photos.push_back(entry.path());
    }
    ASSERT_EQ(photos.size(), 1u);
    const std::string name = photos.front().filename().string();
    EXPECT_TRUE(name.starts_with("Serpentine 20") && name.ends_with(".png") &&
                name.size() == std::string("Serpentine 2026-12-25 12-34-56.png").size())
        << name;
    const Picture photo = Load(photos.front());
    const Picture screen = Load(dir_ / "screen.png");
    ASSERT_EQ(photo.width, kWidth);
    ASSERT_EQ(photo.height, kHeight);
    EXPECT_GT(DistinctColours(photo), 200u);
    // The same frame: where the interface lies the two differ, elsewhere they agree.
    const double differ = ShareOfPixelsThatDiffer(photo, screen);
    EXPECT_GT(differ, 0.02);
    EXPECT_LT(differ, 0.5);
}

TEST_F(WindowSmokeTest, AnEndMidScriptKeepsTheSavedGame) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << kNoXvfb;
    }
    struct Case {
        const char* what;
        bool killDisplay; // else the game gets the signal
        int signal;
        int status;
        const char* message;
    };
    // Asked to stop by a signal, the game ends in order, as headless; when the display dies
    // under it, Xlib ends the process, and the store is flushed on the way out all the same.
    const Case cases[] = {
        {"terminated", false, SIGTERM, 143, "long.tour:3: stopped by SIGTERM; the script stops"},
        {"hung up", false, SIGHUP, 129, "long.tour:3: stopped by SIGHUP; the script stops"},
        {"display lost", true, SIGTERM, 1, ""}, // Xlib's own words, which vary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The dump tells the test that the key is set and the frames have begun.
        const std::string file =
            Write("long.tour", "set-pref Saved int 7\nprint prefs\nframes 100000\n");
        // A display of its own, so the test can take it away; the time limit ends a run whose
        // signal went astray.
        const std::string shell =
            Write("run.sh", "Xvfb -displayfd 3 -screen 0 640x360x24 -nolisten tcp 3>display "
                            "2>/dev/null &\n"
                            "echo $! >xpid\n"
                            "for i in $(seq 200); do [ -s display ] && break; sleep 0.05; done\n"
                            "DISPLAY=:$(cat display) timeout 120 " +
                                Game("--script '" + file + "'") +
                                " &\n"
                                "echo $! >pid\n"
                                "wait $!\n"
                                "status=$?\n"
                                "kill $(cat xpid) 2>/dev/null\n"
                                "exit $status\n");
        int status = -1;
        std::thread runner([&] { status = Run("cd '" + dir_.string() + "' && sh run.sh"); });
        pid_t game = 0;
        pid_t display = 0;
        for (int i = 0; i < 200 && game == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream(dir_ / "pid") >> game;
            std::ifstream(dir_ / "xpid") >> display;
        }
        // Until the script is past its key (a loaded machine, or the sanitizers, make a boot
        // slow), and a little longer to play some frames.
        for (int i = 0; i < 1200 && Read("out").find("Saved") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (game > 0 && display > 0) {
            // The time limit passes the signal on to the game.
            kill(c.killDisplay ? display : game, c.signal);
        }
        runner.join();
        ASSERT_GT(game, 0) << "the game did not start: " << Read("err");

        EXPECT_EQ(status, c.status) << Read("err");
        EXPECT_NE(Read("err").find(c.message), std::string::npos) << Read("err");
        engine::Log log;
        log.SetEcho(false);
        engine::PrefStore saved(log);
        saved.Open(dir_ / "data" / engine::kPrefsFileName);
        EXPECT_EQ(saved.GetInt("Saved"), 7);
    }
}

TEST_F(WindowSmokeTest, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                std::string(SERPENTINE_BINARY) + "' --quiet --data-dir '" +
                                (dir_ / "data").string() + "' --frames 2";
    EXPECT_EQ(Run(command), 0) << Read("err");
    EXPECT_NE(Read("err").find("no display to open a window on"), std::string::npos) << Read("err");
    EXPECT_NE(Read("err").find("running headless"), std::string::npos);

    // Asked for a screenshot, it cannot run headless instead: it says so and exits.
    EXPECT_EQ(Run(command + " --screenshot '" + (dir_ / "x.png").string() + "'"), 3);
    EXPECT_NE(Read("err").find("no screenshot can be taken"), std::string::npos) << Read("err");
    // A folder is no file name, display or not.
    EXPECT_EQ(Run(command + " --screenshot '" + dir_.string() + "'"), 2);
    EXPECT_NE(Read("err").find("is a folder"), std::string::npos) << Read("err");
}

TEST_F(WindowSmokeTest, WithoutOpenGl33TheGameSaysSoAndExits) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << kNoXvfb;
    }
    // Mesa caps the context it offers at the version asked for here.
    const int status = Run("MESA_GL_VERSION_OVERRIDE=3.0 " + Windowed("--frames 2"));
    EXPECT_EQ(status, 3);
    EXPECT_NE(Read("err").find("no OpenGL 3.3 core context"), std::string::npos) << Read("err");
}

} // namespace
