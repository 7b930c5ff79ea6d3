// The headless game asked to stop by a signal, as Ctrl+C, a closed terminal, a time limit or a
// service manager would ask it: every change the run made is saved, also those since the last
// scene load, and the exit status names the signal.

#include "BackgroundProcess.h"

#include "app/Driver.h"
#include "engine/log/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

class StopSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("serpentine-stop-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// A script that saves a key with a scene load, changes more keys, says so with a print,
    /// and then runs `longCommand`, which outlasts any test.
    std::string WriteScript(int trial, const std::string& longCommand) const {
        const fs::path file = dir_ / "stop.tour";
        std::ofstream(file) << "set-pref Flushed int 1\n"
                               "load 0\n"
                               "set-pref Coins int 123456\n"
                               "set-pref Volume float 0.25\n"
                               "set-pref Trial int "
                            << trial
                            << "\n"
                               "print prefs\n"
                            << longCommand << "\n";
        return file.string();
    }

    /// Starts the script and waits until its changes are made.
    std::unique_ptr<test::BackgroundProcess> Start(const std::vector<std::string>& command) {
        fs::remove(dir_ / "out");
        auto game = std::make_unique<test::BackgroundProcess>(command, dir_ / "out", dir_ / "err");
        EXPECT_TRUE(test::WaitForText(dir_ / "out", "\"Trial\"")) << test::ReadFile(dir_ / "err");
        return game;
    }

    void ExpectEveryChangeSaved(int trial) const {
        engine::Log log;
        log.SetEcho(false);
        engine::PrefStore saved(log);
        saved.Open(dir_ / "data" / engine::kPrefsFileName);
        EXPECT_EQ(saved.GetInt("Flushed"), 1);
        EXPECT_EQ(saved.GetInt("Coins"), 123456);
        EXPECT_EQ(saved.GetFloat("Volume"), 0.25f);
        EXPECT_EQ(saved.GetInt("Trial", -1), trial);
    }

    fs::path dir_;
};

TEST_F(StopSignalTest, EachStopSignalEndsTheRunInOrderWithEveryChangeSaved) {
    struct Case {
        int signal;
        const char* name;
        const char* longCommand;
    };
    const Case cases[] = {
        {SIGTERM, "SIGTERM", "frames 2000000000"},
        {SIGINT, "SIGINT", "wait 100000000"},
        {SIGHUP, "SIGHUP", "frames 2000000000"},
    };
    // The signal lands anywhere in a frame, or between two: a few trials each, at moments of
    // their own.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(0, 40);
    int trial = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i, ++trial) {
            SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
            fs::remove_all(dir_ / "data");
            const std::string script = WriteScript(trial, c.longCommand);
            auto game = Start(test::HeadlessGame(dir_ / "data", {"--script", script}));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            game->Signal(c.signal);
            EXPECT_EQ(game->Wait(), kExitSignalBase + c.signal);
            EXPECT_EQ(test::ReadFile(dir_ / "err"),
                      script + ":7: stopped by " + c.name + "; the script stops here\n");
            ExpectEveryChangeSaved(trial);
        }
    }
}

// Started under nohup, the game plays on through a hangup; other stop signals still stop it in
// order.
TEST_F(StopSignalTest, AHangupIgnoredAtTheStartStaysIgnored) {
    // Prints after every few frames show that the game went on after the hangup.
    std::string printing;
    for (int i = 0; i < 5000; ++i) {
        printing += "frames 20\nprint prefs\n";
    }
    const std::string script = WriteScript(0, printing);
    std::vector<std::string> command = {"/bin/sh", "-c", "trap '' HUP; exec \"$@\"", "sh"};
    for (const std::string& word : test::HeadlessGame(dir_ / "data", {"--script", script})) {
        command.push_back(word);
    }
    auto game = Start(command);
    const int printed = test::Occurrences(test::ReadFile(dir_ / "out"), "\"Trial\"");
    game->Signal(SIGHUP);
    EXPECT_TRUE(test::WaitForText(dir_ / "out", "\"Trial\"", printed + 3))
        << test::ReadFile(dir_ / "err");
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(), kExitSignalBase + SIGTERM);
    ExpectEveryChangeSaved(0);
}

} // namespace
} // namespace app
