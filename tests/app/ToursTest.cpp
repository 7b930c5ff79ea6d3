// Plays the tours in tours/ on the built game binary, each in a data folder of its own, as a
// player reproducing one from the command line would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Tour : public testing::TestWithParam<const char*> {};

TEST_P(Tour, PlaysToTheEnd) {
    const std::string tour = GetParam();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("serpentine-" + tour + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string command = std::string("'") + SERPENTINE_BINARY + "' --headless --quiet " +
                                "--data-dir '" + (dir / "data").string() + "' --script '" +
                                SERPENTINE_SOURCE_DIR + "/tours/" + tour + ".tour' 2>'" +
                                (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << Read(dir / "err");
    // What the tour saved stays in its store, as it would on a player's device.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
    std::filesystem::remove_all(dir);
}

// The example of the playtest guide, as a reader would copy it out and play it.
TEST(PlaytestGuide, ItsExamplePlays) {
    const std::string guide =
        Read(std::filesystem::path(SERPENTINE_SOURCE_DIR) / "docs" / "playtest.md");
    const std::string opening = "## Example\n";
    const std::size_t section = guide.find(opening);
    ASSERT_NE(section, std::string::npos);
    const std::size_t begin = guide.find("```\n", section);
    ASSERT_NE(begin, std::string::npos);
    const std::size_t end = guide.find("```", begin + 4);
    ASSERT_NE(end, std::string::npos);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("serpentine-guide-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "example.tour") << guide.substr(begin + 4, end - begin - 4);
    const std::string command = std::string("'") + SERPENTINE_BINARY +
                                "' --headless --quiet --data-dir '" + (dir / "data").string() +
                                "' --script '" + (dir / "example.tour").string() +
                                "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << Read(dir / "err");
    std::filesystem::remove_all(dir);
}

// The first visit has its own test, which also reads what it prints (BinaryTest).
INSTANTIATE_TEST_SUITE_P(Tours, Tour,
                         testing::Values("tune-a-car", "first-drive", "ranked-run",
                                         "park-a-level"));

} // namespace
