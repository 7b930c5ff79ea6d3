#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The name of the log file in the data folder.
inline constexpr const char* kLogFileName = "serpentine.log";

/// A log file of bounded size. Lines are appended and flushed one by one, so a crash keeps
/// every line written before it. When the next line would take the file past `maxBytes`, the
/// file is renamed to `<path>.1` (replacing the previous one) and a new file starts: at most
/// twice `maxBytes` lie on disk.
class LogFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{1} << 20;

    /// Opens `path` for appending, creating its folder and the file where missing. Null, with
    /// the reason in `whyNot`, when it cannot. `maxBytes` below 2 is taken as 2.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& path, std::string& whyNot,
                                         std::uintmax_t maxBytes = kDefaultMaxBytes);

    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Appends `line` and a line break; a line longer than the file may hold is cut. False,
    /// with the reason in `whyNot`, when the file cannot take it (a full disk, say); the file
    /// is then closed and later writes do nothing.
    bool Write(std::string_view line, std::string& whyNot);

    const std::filesystem::path& path() const { return path_; }
    /// Where the file before the current one is kept.
    std::filesystem::path previousPath() const;

private:
    LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t size,
            std::uintmax_t maxBytes);
    bool Rotate(std::string& whyNot);

    std::filesystem::path path_;
    std::FILE* file_;
    std::uintmax_t size_;
    std::uintmax_t maxBytes_;
};

} // namespace engine
