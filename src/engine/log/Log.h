#pragma once

#include "engine/log/LogFile.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line of the debug log.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The engine's debug log: lines kept in a bounded in-memory ring (for tests and the playtest
/// driver), written to a log file when one is attached, and echoed to standard error.
///
/// The echo is for a player's terminal: warnings and errors only, unless it is verbose, which
/// adds the info lines and the game's traces. The ring and the file keep every line.
///
/// `SetEnabled(false)` drops every later line, as the game's debug switch asks. Lines written with
/// `Critical` bypass the switch: they guard saved data and must always reach standard error.
class Log {
public:
    static constexpr std::size_t kDefaultCapacity = 2000;

    explicit Log(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void Info(std::string_view text) { Write(LogLevel::Info, text, Kind::Plain); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text, Kind::Plain); }
    void Error(std::string_view text) { Write(LogLevel::Error, text, Kind::Plain); }
    /// An error that is never dropped by the switch (the store's own failures).
    void Critical(std::string_view text) { Write(LogLevel::Error, text, Kind::Critical); }
    /// A warning that only traces the game at work (written every frame, say) rather than
    /// reporting a problem: kept and filed as a warning, echoed only when verbose.
    void TraceWarning(std::string_view text) { Write(LogLevel::Warning, text, Kind::Trace); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    /// Whether lines are echoed to standard error at all (tests turn this off to keep output
    /// quiet); critical lines are echoed either way.
    void SetEcho(bool echo) { echo_ = echo; }
    /// Whether the echo carries every line rather than the warnings and errors alone.
    void SetVerbose(bool verbose) { verbose_ = verbose; }

    /// Writes every later line to `file` as well; null detaches it. A file that fails is
    /// reported once on standard error and detached.
    void SetFile(std::unique_ptr<LogFile> file) { file_ = std::move(file); }
    const LogFile* file() const { return file_.get(); }

    /// The kept lines, oldest first.
    const std::deque<LogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    /// Whether any kept line of the given level contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    enum class Kind { Plain, Critical, Trace };

    void Write(LogLevel level, std::string_view text, Kind kind);
    bool Echoes(LogLevel level, Kind kind) const;

    std::size_t capacity_;
    std::deque<LogEntry> entries_;
    std::unique_ptr<LogFile> file_;
    bool enabled_ = true;
    bool echo_ = true;
    bool verbose_ = false;
};

const char* ToString(LogLevel level);

} // namespace engine
