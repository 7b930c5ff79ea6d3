// Runs the built game binary the way `make play`, CI and bug reports do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-binary-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// Runs the binary with `arguments` (shell syntax) and returns its exit status.
    int Run(const std::string& arguments) {
        return RunOwnDataDir("--data-dir '" + (dir_ / "data").string() + "' " + arguments);
    }

    /// Runs the binary with `arguments`, which name the data folder themselves, if at all; the
    /// per-user default is one of the test's own (`default`).
    /// `environment` is put before the command, as `env` takes it (NAME=VALUE ...).
    int RunOwnDataDir(const std::string& arguments, const std::string& environment = "") {
        const std::string command = "env " + environment + " SERPENTINE_DATA_DIR='" +
                                    (dir_ / "default").string() + "' '" + SERPENTINE_BINARY +
                                    "' --headless " + arguments + " >'" + (dir_ / "out").string() +
                                    "' 2>'" + (dir_ / "err").string() + "'";
        const int raw = std::system(command.c_str());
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

// The dynamic loader says which libraries a run maps (at start or opened later): a headless
// run never maps the window's or the sound's, and maps Bullet only once a scene has physics
// (on x86-64, where the game calls Bullet through stubs; elsewhere it links Bullet).
TEST_F(BinaryTest, HeadlessRunsMapBulletOnlyForPhysicsAndNeverTheWindowOrSound) {
    const auto mapped = [this](const std::string& arguments) {
        const int status = RunOwnDataDir(
            "--data-dir '" + (dir_ / "data").string() + "' " + arguments, "LD_DEBUG=files");
        EXPECT_EQ(status, 0) << arguments;
        return Read("err");
    };
    const std::string drive = Write("drive.tour", "load FreeRide\n"
                                                  "expect active #Player true\n"
                                                  "frames 5\n");
    for (const std::string& run : {mapped("--frames 1"), mapped("--script '" + drive + "'")}) {
        for (const char* library :
             {"file=libSDL2", "file=libGL", "file=libEGL", "file=libX11", "file=libwayland",
              "file=libopenal", "file=libpulse", "file=libasound"}) {
            EXPECT_EQ(run.find(library), std::string::npos) << library << " in\n" << run;
        }
    }
#if defined(__x86_64__)
    EXPECT_EQ(mapped("--frames 1").find("file=libBullet"), std::string::npos);
#endif
    const std::string driven = mapped("--script '" + drive + "'");
    EXPECT_NE(driven.find("file=libBulletDynamics"), std::string::npos) << driven;
}

// The first visit as `make play` plays it where there is no display: it passes quietly.
TEST_F(BinaryTest, FirstVisitTourPasses) {
    const std::string tour = std::string(SERPENTINE_SOURCE_DIR) + "/tours/first-visit.tour";
    EXPECT_EQ(Run("--script '" + tour + "'"), 0) << Read("err");
    EXPECT_EQ(Read("out"), "");
    EXPECT_EQ(Read("err"), "");
}

// The play page writes a debug line every frame: the terminal shows it only when asked to,
// the data folder's log file keeps it, and the in-memory log still answers `expect log`.
TEST_F(BinaryTest, DebugLinesReachTheTerminalOnlyWhenVerboseAndTheLogFileAlways) {
    const std::string tour = Write("play.tour", "press Canvas/LanguagePrompt/English\n"
                                                "press Canvas/Start/Next\n"
                                                "wait 2.1\n"
                                                "press Canvas/Menu/Play\n"
                                                "frames 2\n"
                                                "expect log \"Current Selected Level0\"\n");
    const char* line = "[warning] Current Selected Level0\n";
    EXPECT_EQ(Run("--script '" + tour + "'"), 0) << Read("err");
    EXPECT_EQ(Read("err"), "");
    EXPECT_NE(Read("data/serpentine.log").find(line), std::string::npos);

    std::filesystem::remove_all(dir_ / "data");
    EXPECT_EQ(Run("--verbose --script '" + tour + "'"), 0) << Read("err");
    EXPECT_NE(Read("err").find(line), std::string::npos) << Read("err");
    EXPECT_NE(Read("err").find("[info] Render pipeline: quality level 3, MSAA 4x asked"),
              std::string::npos);

    EXPECT_EQ(Run("--verbose --quiet --frames 1"), 2);
}

TEST_F(BinaryTest, ExitStatusTellsFailedExpectFromScriptError) {
    const std::string failing = Write("fail.tour", "frames 1\nexpect scene 1\n");
    EXPECT_EQ(Run("--quiet --script '" + failing + "'"), 1);
    EXPECT_EQ(Read("err"), failing + ":2: expected scene 1, found scene 0 \"Garage\"\n");

    const std::string bad = Write("bad.tour", "frames 1\nfly away\n");
    EXPECT_EQ(Run("--quiet --script - <'" + bad + "'"), 2);
    EXPECT_EQ(Read("err"), "<stdin>:2: unknown command 'fly'\n");

    EXPECT_EQ(Run("--quiet --script '" + (dir_ / "missing.tour").string() + "'"), 2);
    EXPECT_NE(Read("err").find("missing.tour: cannot read the script"), std::string::npos);

    EXPECT_EQ(Run("--quiet --frames 3"), 0) << Read("err");
}

// What the game cannot use ends it before it starts, with status 2 and one line on why:
// nothing is played and nothing saved, neither in the data folder named nor in the default one.
TEST_F(BinaryTest, RefusesUnusableScriptsAndArgumentsInOneLine) {
    const std::string big = Write("big.tour", std::string(std::size_t{5} << 20, '\n'));
    const std::string data = "--data-dir '" + (dir_ / "data").string() + "' ";
    const std::string notFrames = "' is not a whole number from 0 to 2147483647\n";
    struct Case {
        std::string arguments;
        std::string err;
    };
    const Case cases[] = {
        {data + "--script /proc/self/mem",
         "/proc/self/mem: cannot read the script (Input/output error)\n"},
        {data + "--script /dev/zero",
         "/dev/zero: cannot read the script (it is a device, not a file or a pipe)\n"},
        {data + "--script - </dev/zero",
         "<stdin>: cannot read the script (it is a device, not a file, a pipe or a terminal)\n"},
        {data + "--script - <'" + big + "'",
         "<stdin>: cannot read the script (longer than the limit of 4 MiB)\n"},
        {data + "--script ''", "serpentine: --script: the file name is empty; name a file, or "
                               "'-' for standard input\n"},
        {data + "--frames 0x10", "serpentine: --frames: '0x10" + notFrames},
        {data + "--frames 1e3", "serpentine: --frames: '1e3" + notFrames},
        {data + "--frames +5", "serpentine: --frames: '+5" + notFrames},
        {data + "--frames ' 5'", "serpentine: --frames: ' 5" + notFrames},
        {data + "--frames 2147483648", "serpentine: --frames: '2147483648" + notFrames},
        {data + "--frames=", "serpentine: --frames: '" + notFrames},
        // An empty folder (an unset variable in a script) is not the default folder.
        {"--data-dir '' --frames 1", "serpentine: --data-dir: the folder name is empty; name a "
                                     "folder, or leave the option out for the default one\n"},
        {"--data-dir= --frames 1", "serpentine: --data-dir: the folder name is empty; name a "
                                   "folder, or leave the option out for the default one\n"},
        {data + "--record-audio '" + (dir_ / "none" / "run.wav").string() + "' --frames 1",
         "serpentine: --record-audio: cannot write " + (dir_ / "none" / "run.wav").string() +
             ": No such file or directory\n"},
        {data + "--record-audio '" + dir_.string() + "' --frames 1",
         "serpentine: --record-audio: " + dir_.string() + " is a folder\n"},
        {data + "--record-audio= --frames 1",
         "serpentine: --record-audio: the file name is empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunOwnDataDir("--quiet " + c.arguments), 2);
        EXPECT_EQ(Read("err"), c.err);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "default"));
    }
    EXPECT_EQ(Run("--quiet --frames 007"), 0) << Read("err");
}

// The recording follows game frames, not the clock: the boot frame and 59 more are one second.
// The file name is used as written, shell characters and all.
TEST_F(BinaryTest, RecordsTheMixToTheWavFileNamed) {
    const std::filesystem::path wav = dir_ / "a b;$(true).wav";
    ASSERT_EQ(Run("--quiet --frames 59 --record-audio '" + wav.string() + "'"), 0) << Read("err");
    ASSERT_TRUE(std::filesystem::exists(wav));
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 48000u * 4u);
}

// The first drive (a free ride with its traffic, a run on the throttle, a pause and the way
// out) played twice with one seed, each time into a fresh store, saves the same keys; another
// seed plays as well; so does a drive on the autopilot through the town's traffic.
TEST_F(BinaryTest, TheSameSeedSavesTheSameKeys) {
    const std::string tour = std::string(SERPENTINE_SOURCE_DIR) + "/tours/first-drive.tour";
    const std::string dump = Write("dump.tour", "print prefs\n");
    const auto play = [&](const char* seed) {
        std::filesystem::remove_all(dir_ / "data");
        EXPECT_EQ(Run(std::string("--quiet --seed ") + seed + " --script '" + tour + "'"), 0)
            << Read("err");
        EXPECT_EQ(Run("--quiet --script '" + dump + "'"), 0) << Read("err");
        return Read("out");
    };
    const std::string first = play("42");
    EXPECT_NE(first.find("\"FirstRun\""), std::string::npos) << first;
    EXPECT_EQ(play("42"), first);
    play("18446744073709551615");

    EXPECT_EQ(Run("--quiet --seed -1 --frames 1"), 2);
    EXPECT_EQ(Read("err"),
              "serpentine: --seed: '-1' is not a whole number from 0 to 18446744073709551615\n");

    const std::string autopilot =
        Write("autopilot.tour", "press Canvas/LanguagePrompt/English\n"
                                "press Canvas/Start/Next\n"
                                "wait 2.1\n"
                                "press Canvas/Pages/Garage/Showroom/MainMenu/Drive\n"
                                "frames 3\n"
                                "autopilot on\n"
                                "wait 20\n"
                                "print prefs\n");
    const auto drive = [&] {
        std::filesystem::remove_all(dir_ / "data");
        EXPECT_EQ(Run("--quiet --seed 5 --script '" + autopilot + "'"), 0) << Read("err");
        return Read("out");
    };
    EXPECT_EQ(drive(), drive());
}

} // namespace
