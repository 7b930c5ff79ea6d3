/*
 * Appends lines to a file while tracking its length in size_, so no write has to ask the disk.
 * Write calls Rotate before a line that would pass the bound, then writes and flushes the line.
 * When reopening or writing fails, file_ becomes null; from then on Write does nothing and returns
 * true, so a failure is reported once.
 */
#include "engine/log/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Reads errno, so it must run before another call can change it.
std::string Reason(const std::filesystem::path& path, const char* what) {
    return std::string("cannot ") + what + " " + path.string() + " (" + std::strerror(errno) + ")";
}

} // namespace

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& path, std::string& whyNot,
                                       std::uintmax_t maxBytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        // An error here is not checked: if the folder is missing, the open below fails and gives
        // the reason.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        whyNot = Reason(path, "open");
        return nullptr;
    }
    // What an earlier run left in the file counts toward the bound.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return std::unique_ptr<LogFile>(
        new LogFile(path, file, error ? 0 : size, std::max<std::uintmax_t>(maxBytes, 2)));
}

LogFile::LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t size,
                 std::uintmax_t maxBytes)
    : path_(std::move(path)), file_(file), size_(size), maxBytes_(maxBytes) {}

LogFile::~LogFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::filesystem::path LogFile::previousPath() const {
    std::filesystem::path previous = path_;
    previous += ".1";
    return previous;
}

bool LogFile::Rotate(std::string& whyNot) {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code error;
    std::filesystem::rename(path_, previousPath(), error);
    // A file that cannot be moved aside is started over instead: the bound matters more.
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) {
        whyNot = Reason(path_, "start over");
        return false;
    }
    size_ = 0;
    return true;
}

bool LogFile::Write(std::string_view line, std::string& whyNot) {
    if (file_ == nullptr) {
        return true;
    }
    // Leaves one byte for the line break: with a bound of 10, at most 9 characters stay.
    line = line.substr(0, static_cast<std::size_t>(maxBytes_ - 1));
    const std::uintmax_t bytes = line.size() + 1;
    // An empty file is never rotated. With a bound of 10 and 6 bytes written, a 4-byte line still
    // fits and a 5-byte one rotates.
    if (size_ > 0 && size_ + bytes > maxBytes_ && !Rotate(whyNot)) {
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) {
        // The reason is taken before fclose, which may overwrite errno.
        whyNot = Reason(path_, "write to");
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    size_ += bytes;
    return true;
}

} // namespace engine
