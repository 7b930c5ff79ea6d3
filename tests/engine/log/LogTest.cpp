// The log's three outlets: the kept lines every line reaches, the terminal that sees problems
// unless asked for more, and the bounded log file.

#include "engine/log/Log.h"

#include "engine/log/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-log-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

// One line of each kind, through each setting of the echo: what a terminal shows.
TEST(LogEcho, TheTerminalSeesProblemsUnlessVerboseAndCriticalLinesAlways) {
    struct Case {
        bool echo;
        bool verbose;
        const char* expected;
    };
    for (const Case& c :
         {Case{true, false, "[warning] w\n[error] e\n[error] c\n"},
          Case{true, true, "[info] i\n[warning] w\n[warning] t\n[error] e\n[error] c\n"},
          Case{false, false, "[error] c\n"}, Case{false, true, "[error] c\n"}}) {
        SCOPED_TRACE(std::string("echo ") + (c.echo ? "on" : "off") + ", verbose " +
                     (c.verbose ? "on" : "off"));
        Log log;
        log.SetEcho(c.echo);
        log.SetVerbose(c.verbose);
        ::testing::internal::CaptureStderr();
        log.Info("i");
        log.Warning("w");
        log.TraceWarning("t");
        log.Error("e");
        log.Critical("c");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        // The kept lines are the same whatever the terminal shows; a trace is a warning there.
        ASSERT_EQ(log.Entries().size(), 5u);
        EXPECT_EQ(log.Entries()[2].level, LogLevel::Warning);
        EXPECT_EQ(log.Entries()[2].text, "t");
    }
}

TEST_F(LogFileTest, TheFileKeepsEveryLineTheSwitchLetsThrough) {
    std::string whyNot;
    Log log;
    log.SetEcho(false);
    log.SetFile(LogFile::Open(dir_ / "data" / kLogFileName, whyNot));
    ASSERT_NE(log.file(), nullptr) << whyNot;
    log.Info("hu");
    log.TraceWarning("Current Selected Level0");
    log.SetEnabled(false);
    log.Info("dropped");
    log.Critical("store: set aside");
    EXPECT_EQ(Read(dir_ / "data" / kLogFileName),
              "[info] hu\n[warning] Current Selected Level0\n[error] store: set aside\n");
}

// A file of at most 40 bytes: each line that would take it past the bound starts a new file,
// the one before kept as ".1"; a reopened file goes on where it was; a line too long is cut.
TEST_F(LogFileTest, TheFileStaysBoundedWithOnePreviousFile) {
    const std::filesystem::path path = dir_ / kLogFileName;
    std::string whyNot;
    std::vector<std::string> lines;
    {
        auto file = LogFile::Open(path, whyNot, 40);
        ASSERT_NE(file, nullptr) << whyNot;
        for (int i = 0; i < 10; ++i) {
            lines.push_back("line " + std::to_string(i) + " of ten");
            ASSERT_TRUE(file->Write(lines.back(), whyNot)) << whyNot;
            EXPECT_LE(std::filesystem::file_size(path), 40u);
        }
        EXPECT_EQ(file->previousPath(), dir_ / "serpentine.log.1");
    }
    // 14 bytes a line, two to a file: the last two in the file, the two before in ".1".
    EXPECT_EQ(Read(path), lines[8] + "\n" + lines[9] + "\n");
    EXPECT_EQ(Read(dir_ / "serpentine.log.1"), lines[6] + "\n" + lines[7] + "\n");

    auto reopened = LogFile::Open(path, whyNot, 40);
    ASSERT_NE(reopened, nullptr) << whyNot;
    ASSERT_TRUE(reopened->Write(std::string(100, 'x'), whyNot));
    EXPECT_EQ(Read(dir_ / "serpentine.log.1"), lines[8] + "\n" + lines[9] + "\n");
    EXPECT_EQ(Read(path), std::string(39, 'x') + "\n");
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedSaysWhy) {
    std::filesystem::create_directories(dir_ / kLogFileName);
    std::string whyNot;
    EXPECT_EQ(LogFile::Open(dir_ / kLogFileName, whyNot), nullptr);
    EXPECT_NE(whyNot.find(kLogFileName), std::string::npos) << whyNot;
}

} // namespace
} // namespace engine
