#include "app/ScriptFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

/// Closes the descriptor it was given when it goes.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

/// Why a file of this kind is not read as a script; empty when it is. Standard input may be a
/// terminal as well (`terminal`: it is one).
std::string Refusal(mode_t mode, bool standardInput, bool terminal) {
    if (S_ISREG(mode) || S_ISFIFO(mode) || (standardInput && terminal)) {
        return "";
    }
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    const char* wanted = standardInput ? "a file, a pipe or a terminal" : "a file or a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return std::string("it is a device, not ") + wanted;
    }
    if (S_ISSOCK(mode)) {
        return std::string("it is a socket, not ") + wanted;
    }
    return std::string("it is not ") + wanted;
}

/// Reads `fd` to its end into `text`; false with the reason past the size limit or on an error.
bool ReadAll(int fd, std::string& text, std::string& whyNot) {
    text.clear();
    constexpr std::size_t kChunk = 64 * 1024;
    while (true) {
        // One byte beyond the limit tells a script of exactly the limit from a longer one.
        const std::size_t room = kScriptSizeLimit + 1 - text.size();
        const std::size_t want = room < kChunk ? room : kChunk;
        const std::size_t had = text.size();
        text.resize(had + want);
        const ssize_t got = read(fd, text.data() + had, want);
        if (got < 0) {
            text.resize(had);
            if (errno == EINTR) {
                continue;
            }
            whyNot = std::strerror(errno);
            return false;
        }
        text.resize(had + static_cast<std::size_t>(got));
        if (got == 0) {
            return true;
        }
        if (text.size() > kScriptSizeLimit) {
            whyNot = "longer than the limit of " + std::to_string(kScriptSizeLimit >> 20) + " MiB";
            return false;
        }
    }
}

/// The text of the script `file` ("-": standard input); false with the reason.
bool ReadScript(const std::string& file, int standardInput, std::string& text,
                std::string& whyNot) {
    struct stat info {};
    if (file == "-") {
        if (fstat(standardInput, &info) != 0) {
            whyNot = std::strerror(errno);
            return false;
        }
        whyNot = Refusal(info.st_mode, true, isatty(standardInput) == 1);
        return whyNot.empty() && ReadAll(standardInput, text, whyNot);
    }
    // The kind is checked before the file is opened: opening a device can have effects of its
    // own (a terminal, a tape), and opening a folder fails with a less clear reason.
    if (stat(file.c_str(), &info) != 0) {
        whyNot = std::strerror(errno);
        return false;
    }
    if (whyNot = Refusal(info.st_mode, false, false); !whyNot.empty()) {
        return false;
    }
    const OpenFile opened(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (opened.fd() < 0) {
        whyNot = std::strerror(errno);
        return false;
    }
    // The name may have been pointed elsewhere between the two looks.
    if (fstat(opened.fd(), &info) != 0) {
        whyNot = std::strerror(errno);
        return false;
    }
    if (whyNot = Refusal(info.st_mode, false, false); !whyNot.empty()) {
        return false;
    }
    return ReadAll(opened.fd(), text, whyNot);
}

} // namespace

std::optional<Script> LoadScript(const std::string& file, int standardInput, std::ostream& err) {
    const std::string name = file == "-" ? "<stdin>" : file;
    std::string text;
    std::string whyNot;
    if (!ReadScript(file, standardInput, text, whyNot)) {
        err << name << ": cannot read the script (" << whyNot << ")\n";
        return std::nullopt;
    }
    ParseResult parsed = ParseScript(text, name);
    if (parsed.error) {
        err << FormatLocation(name, parsed.error->line, parsed.error->message) << '\n';
        return std::nullopt;
    }
    return std::move(parsed.script);
}

} // namespace app
