/*
 * Checks which folder DefaultDataDir picks for different settings of three environment variables.
 * The environment belongs to the whole process, so the fixture saves the variables before a test
 * and restores them after it, while the test sets or unsets them row by row from a table.
 */
#include "engine/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kVariables[] = {"SERPENTINE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

/// Saves the variables the resolution reads and puts them back afterwards.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            Put(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }

    static void Put(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirTest, ResolvesFirstUsableSource) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A non-empty first variable is taken as it stands, even when relative; the second counts only
    // when absolute and gets a subfolder; an empty value acts like an unset one.
    const Case cases[] = {
        {"/games/data", "/xdg", "/home/p", "/games/data"},
        {"relative/dir", nullptr, nullptr, "relative/dir"},
        {"", "/xdg", "/home/p", "/xdg/serpentine"},
        {nullptr, "/xdg", "/home/p", "/xdg/serpentine"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/serpentine"},
        {nullptr, "", "/home/p", "/home/p/.local/share/serpentine"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/serpentine"},
        {nullptr, nullptr, "", "./serpentine-data"},
        {nullptr, nullptr, nullptr, "./serpentine-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Put("SERPENTINE_DATA_DIR", c.dataDir);
        Put("XDG_DATA_HOME", c.xdg);
        Put("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected));
    }
}

} // namespace
} // namespace engine
