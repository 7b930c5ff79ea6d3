/*
 * Picks a folder and a free name for a photo and writes the encoded bytes there through POSIX
 * calls. SavePhoto creates the folder, then tries PhotoFileName with rising copy numbers until an
 * exclusive open succeeds, hands the descriptor to WriteAll and closes it. Failures come back as
 * text in the outcome, with no exception thrown for a file error, and a file that could not be
 * written in full is unlinked.
 */
#include "app/window/PhotoFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace app::window {

namespace {

// More pictures than anyone takes in one second; past them the folder is taken as unusable.
constexpr int kMaxCopies = 1000;

std::string Reason(int error) {
    return std::strerror(error);
}

// Writes all of `bytes`; false with errno set otherwise.
bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    // write may take fewer bytes than asked, so the loop resumes after the ones already written;
    // an empty vector succeeds without a call.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            // A signal came before a byte was written, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

std::filesystem::path DefaultPhotoDir(const EnvironmentReader& environment) {
    const auto read = [&](const char* name) {
        const char* value = environment(name);
        return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
    };
    // A relative XDG path is invalid and ignored, not resolved against the working folder.
    if (const std::filesystem::path xdg = read("XDG_PICTURES_DIR");
        !xdg.empty() && xdg.is_absolute()) {
        return xdg / "Serpentine";
    }
    if (const std::filesystem::path home = read("HOME"); !home.empty()) {
        return home / "Pictures" / "Serpentine";
    }
    return std::filesystem::path(".") / "Pictures" / "Serpentine";
}

std::string PhotoFileName(const std::tm& taken, int copy) {
    char stamp[64];
    // std::tm counts years from 1900 and months from 0: 126 and 11 print as 2026-12.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d", taken.tm_year + 1900,
                  taken.tm_mon + 1, taken.tm_mday, taken.tm_hour, taken.tm_min, taken.tm_sec);
    std::string name = std::string("Serpentine ") + stamp;
    if (copy > 1) {
        name += "-" + std::to_string(copy);
    }
    return name + ".png";
}

PhotoOutcome SavePhoto(const std::filesystem::path& folder, const std::tm& taken,
                       const std::vector<unsigned char>& png) {
    PhotoOutcome outcome;
    outcome.path = folder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        outcome.whyNot =
            "cannot create the folder " + folder.string() + " (" + error.message() + ")";
        return outcome;
    }
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const std::filesystem::path file = folder / PhotoFileName(taken, copy);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // This name is taken, so the next copy number is tried; other open errors end the search
        // at once.
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            outcome.whyNot =
                "cannot write in the folder " + folder.string() + " (" + Reason(errno) + ")";
            return outcome;
        }
        const bool wrote = WriteAll(fd, png);
        // Kept before close, which may overwrite errno and hide why the write failed.
        const int writeError = errno;
        // close can report a delayed write error, so its failure also counts as a photo not saved.
        const bool closed = ::close(fd) == 0;
        if (!wrote || !closed) {
            ::unlink(file.c_str());
            outcome.whyNot =
                "cannot write " + file.string() + " (" + Reason(wrote ? errno : writeError) + ")";
            return outcome;
        }
        outcome.saved = true;
        outcome.path = file;
        return outcome;
    }
    outcome.whyNot = "the folder " + folder.string() + " holds " + std::to_string(kMaxCopies) +
                     " photos of this second already";
    return outcome;
}

} // namespace app::window
