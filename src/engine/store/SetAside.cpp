/*
 * Finds an unused timestamped name beside a file, then renames or copies the file and its sidecars
 * to it. A caller takes the name from FreeAsideName, checks that it is not empty, and passes it as
 * `aside` to MoveAside or CopyAside. Both share one walk, main file first, which returns the first
 * error and leaves the steps already done in place.
 */
#include "engine/store/SetAside.h"

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideAttempts = 1000;

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    // Seconds are the finest unit, so two calls within one second give the same text;
    // FreeAsideName's attempt number separates them.
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), length);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    // `+=` extends the file name itself, where `/=` would add a path component: "a.db" becomes
    // "a.db-wal".
    result += suffix;
    return result;
}

bool PathTaken(const fs::path& path) {
    std::error_code ec;
    // Looks at a link itself, so a dangling symlink still occupies its name.
    const fs::file_status status = fs::symlink_status(path, ec);
    // An unknown status (stat failed for another reason) counts as taken: never risk a clash.
    return status.type() != fs::file_type::not_found;
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

/// Applies `step` to the file, then to each sidecar it has; stops at the first failure.
template <typename Step>
std::error_code ForFileAndSidecars(const fs::path& file, const fs::path& aside, Step step) {
    std::error_code ec;
    step(file, aside, ec);
    for (std::string_view suffix : kSidecarSuffixes) {
        const fs::path sidecar = WithSuffix(file, suffix);
        // An absent sidecar is passed over without an error, while a missing main file makes its
        // own step fail.
        if (!ec && PathExists(sidecar)) {
            step(sidecar, WithSuffix(aside, suffix), ec);
        }
    }
    return ec;
}

} // namespace

fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.filename().string() + ".bad-" + Timestamp();
    for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
        fs::path candidate =
            file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        bool taken = PathTaken(candidate);
        // A leftover sidecar alone rules a candidate out, since the moved file would otherwise sit
        // beside another database's log.
        for (std::string_view suffix : kSidecarSuffixes) {
            taken = taken || PathTaken(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
    return {};
}

std::error_code MoveAside(const fs::path& file, const fs::path& aside) {
    return ForFileAndSidecars(file, aside,
                              [](const fs::path& from, const fs::path& to, std::error_code& ec) {
                                  // On POSIX a rename silently replaces an existing target, so
                                  // `aside` must be a free name.
                                  fs::rename(from, to, ec);
                              });
}

std::error_code CopyAside(const fs::path& file, const fs::path& aside) {
    return ForFileAndSidecars(file, aside,
                              [](const fs::path& from, const fs::path& to, std::error_code& ec) {
                                  // With `none`, an existing target is an error and is not
                                  // overwritten.
                                  fs::copy_file(from, to, fs::copy_options::none, ec);
                              });
}

} // namespace engine
