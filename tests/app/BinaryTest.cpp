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
        const std::string command = std::string("'") + SERPENTINE_BINARY + "' --headless " +
                                    "--data-dir '" + (dir_ / "data").string() + "' " + arguments +
                                    " >'" + (dir_ / "out").string() + "' 2>'" +
                                    (dir_ / "err").string() + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string Read(const char* name) const {
        std::ifstream in(dir_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Write(const char* name, const char* text) const {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    std::filesystem::path dir_;
};

TEST_F(BinaryTest, FirstVisitTourPasses) {
    const int status =
        Run(std::string("--quiet --script '") + SERPENTINE_SOURCE_DIR + "/tours/first-visit.tour'");
    EXPECT_EQ(status, 0) << Read("err");
    // The tour ends by printing the log of the visit.
    EXPECT_NE(Read("out").find("\"level\": \"info\""), std::string::npos);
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

} // namespace
