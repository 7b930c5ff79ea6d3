#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace app::test {

/// The command line of the built game playing headless and quiet on the data folder `data`.
inline std::vector<std::string> HeadlessGame(const std::filesystem::path& data,
                                             std::vector<std::string> arguments) {
    std::vector<std::string> command = {SERPENTINE_BINARY, "--headless", "--quiet", "--data-dir",
                                        data.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

/// A program started in the background, with standard input empty and standard output and
/// error going to files, so that a test can signal it while it plays. It starts with the stop
/// signals at their default, whatever the test runner ignores. A program still running when
/// this goes is killed.
class BackgroundProcess {
public:
    BackgroundProcess(const std::vector<std::string>& command, const std::filesystem::path& out,
                      const std::filesystem::path& err) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << command.front();
            pid_ = -1;
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
    }

    ~BackgroundProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }

    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    void Signal(int signal) const {
        if (pid_ > 0) {
            kill(pid_, signal);
        }
    }

    /// Waits for the end: the exit status, or -N when signal N ended the program.
    int Wait() {
        int raw = 0;
        while (pid_ > 0 && waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? -WTERMSIG(raw) : -1;
    }

private:
    pid_t pid_ = -1;
};

/// The whole of a text file; empty when there is none.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// How many times `fragment` occurs in `text`.
inline int Occurrences(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + fragment.size())) {
        ++count;
    }
    return count;
}

/// Waits until `file` holds `fragment` `times` times; false after `limit`.
inline bool WaitForText(const std::filesystem::path& file, const std::string& fragment,
                        int times = 1, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Occurrences(ReadFile(file), fragment) < times) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace app::test
