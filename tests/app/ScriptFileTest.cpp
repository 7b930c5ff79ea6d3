// Reading a script from whatever a command line can name: files, pipes, terminals, and the
// things that are none of those.

#include "app/ScriptFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace app {
namespace {

namespace fs = std::filesystem;

/// A script of `size` bytes: blank lines, which parse to no command.
std::string BlankScript(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 63; i < size; i += 64) {
        text[i] = '\n';
    }
    return text;
}

/// Writes all of `text` to `fd` and closes it.
void WriteAndClose(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    close(fd);
}

class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("serpentine-script-file-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const char* name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }

    struct Loaded {
        bool ok;
        std::size_t commands;
        std::string err;
    };

    static Loaded Load(const std::string& file, int standardInput = -1) {
        std::ostringstream err;
        const std::optional<Script> script = LoadScript(file, standardInput, err);
        return {script.has_value(), script ? script->commands.size() : 0, err.str()};
    }

    fs::path dir_;
};

TEST_F(ScriptFileTest, ReadsFilesAndPipesUpToTheSizeLimit) {
    EXPECT_EQ(Load(Write("two.tour", "frames 2\nprint prefs\n")).commands, 2u);

    const Loaded limit = Load(Write("limit.tour", BlankScript(kScriptSizeLimit)));
    EXPECT_TRUE(limit.ok) << limit.err;

    const std::string over = Write("over.tour", BlankScript(kScriptSizeLimit + 1));
    EXPECT_EQ(Load(over).err, over + ": cannot read the script (longer than the limit of 4 MiB)\n");

    // A named pipe is read as its writer writes it, as `--script <(generate)` is.
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { WriteAndClose(open(fifo.c_str(), O_WRONLY), "frames 1\n"); });
    const Loaded piped = Load(fifo);
    writer.join();
    EXPECT_EQ(piped.commands, 1u) << piped.err;
}

// Each refusal is one line naming the file and the reason, never an exception or a read
// without end.
TEST_F(ScriptFileTest, RefusesWhatIsNoFileOrPipeAndReportsReadErrors) {
    struct Case {
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {dir_.string(), "it is a folder"},
        {(dir_ / "missing.tour").string(), "No such file or directory"},
        {"/dev/zero", "it is a device, not a file or a pipe"},
        // A regular file as far as its kind goes, whose reads fail.
        {"/proc/self/mem", "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded loaded = Load(c.file);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.err, c.file + ": cannot read the script (" + c.reason + ")\n");
    }
}

TEST_F(ScriptFileTest, StandardInputMayBeAPipeAFileOrATerminal) {
    struct Case {
        const char* what;
        /// Opens what standard input would be, filled with the text; returns its descriptor.
        std::function<int(const std::string&)> open;
    };
    std::thread writer;
    int terminalMaster = -1; // kept open until the terminal's reader is done
    const Case cases[] = {
        {"pipe",
         [&](const std::string& text) {
             int ends[2];
             EXPECT_EQ(pipe(ends), 0);
             writer = std::thread(WriteAndClose, ends[1], text);
             return ends[0];
         }},
        {"file",
         [&](const std::string& text) {
             return open(Write("stdin.tour", text).c_str(), O_RDONLY);
         }},
        {"terminal",
         [&](const std::string& text) {
             // A line typed on a terminal, then Ctrl+D at the start of the next line.
             const int master = posix_openpt(O_RDWR | O_NOCTTY);
             EXPECT_GE(master, 0);
             EXPECT_EQ(grantpt(master), 0);
             EXPECT_EQ(unlockpt(master), 0);
             const int terminal = open(ptsname(master), O_RDONLY | O_NOCTTY);
             const std::string typed = text + "\x04";
             EXPECT_EQ(write(master, typed.data(), typed.size()),
                       static_cast<ssize_t>(typed.size()));
             terminalMaster = master;
             return terminal;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = c.open("frames 1\n");
        const Loaded loaded = Load("-", fd);
        close(fd);
        if (writer.joinable()) {
            writer.join();
        }
        if (terminalMaster >= 0) {
            close(terminalMaster);
            terminalMaster = -1;
        }
        EXPECT_TRUE(loaded.ok) << loaded.err;
        EXPECT_EQ(loaded.commands, 1u);
    }

    const int zero = open("/dev/zero", O_RDONLY);
    EXPECT_EQ(Load("-", zero).err, "<stdin>: cannot read the script (it is a device, not a file, "
                                   "a pipe or a terminal)\n");
    close(zero);

    // A pipe that goes on past the limit is refused once the limit is passed.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    writer = std::thread(WriteAndClose, ends[1], BlankScript(kScriptSizeLimit + 1));
    EXPECT_EQ(Load("-", ends[0]).err,
              "<stdin>: cannot read the script (longer than the limit of 4 MiB)\n");
    writer.join();
    close(ends[0]);
}

} // namespace
} // namespace app
