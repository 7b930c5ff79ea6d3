#include "engine/store/StoreLock.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

std::filesystem::path LockPath(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

/// The process id the holder wrote, or empty when the file holds none.
std::string ReadHolder(int fd) {
    std::array<char, 32> text{};
    const ssize_t length = pread(fd, text.data(), text.size() - 1, 0);
    if (length <= 0) {
        return {};
    }
    std::string_view digits(text.data(), static_cast<std::size_t>(length));
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) {
        digits.remove_suffix(1);
    }
    if (digits.empty() || digits.size() > 9) {
        return {};
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return {};
        }
    }
    // A holder that wrote no number of its own leaves an earlier holder's, long gone.
    const pid_t pid = std::stoi(std::string(digits));
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) {
        return {};
    }
    return std::string(digits);
}

} // namespace

StoreLock StoreLock::Take(const std::filesystem::path& file, std::string& detail) {
    const std::string path = LockPath(file).string();
    StoreLock lock;
    lock.fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock.fd_ < 0) {
        // A lock file left by a user who had write access; flock works on a read-only descriptor.
        lock.fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (lock.fd_ < 0) {
        detail = std::strerror(errno);
        return lock;
    }
    int rc = 0;
    do {
        rc = flock(lock.fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            const std::string holder = ReadHolder(lock.fd_);
            detail = holder.empty() ? "another process" : "process " + holder;
            lock.state_ = State::HeldByOther;
        } else {
            detail = std::strerror(errno);
        }
        lock.Release();
        return lock;
    }
    lock.state_ = State::Held;
    // Only a help for the message of a second copy: failing to write it changes nothing.
    // Written over the last holder's and then cut to its length, so that the file keeps its
    // disk block (emptied first, the file would give the block back and the write take one).
    const std::string pid = std::to_string(getpid()) + "\n";
    const auto length = static_cast<off_t>(pid.size());
    if (pwrite(lock.fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        [[maybe_unused]] const int emptied = ftruncate(lock.fd_, 0);
    } else {
        [[maybe_unused]] const int cut = ftruncate(lock.fd_, length);
    }
    return lock;
}

bool StoreLock::GuardsFileAt(const std::filesystem::path& file) const {
    struct stat held {};
    struct stat named {};
    return state_ == State::Held && fstat(fd_, &held) == 0 &&
           stat(LockPath(file).c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unavailable)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
    }
    return *this;
}

StoreLock::~StoreLock() {
    Release();
}

void StoreLock::Release() {
    // The file stays: removing it would let a third copy lock a new file while a second one
    // still waits on the old one.
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

} // namespace engine
