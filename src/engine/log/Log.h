#pragma once

#include <cstddef>
#include <deque>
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
/// driver) and echoed to standard error.
///
/// `SetEnabled(false)` drops every later line, as the game's debug switch asks. Lines written with
/// `Critical` bypass the switch: they guard saved data and must always reach standard error.
class Log {
public:
    static constexpr std::size_t kDefaultCapacity = 2000;

    explicit Log(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void Info(std::string_view text) { Write(LogLevel::Info, text, false); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text, false); }
    void Error(std::string_view text) { Write(LogLevel::Error, text, false); }
    /// An error that is never dropped by the switch (the store's own failures).
    void Critical(std::string_view text) { Write(LogLevel::Error, text, true); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    /// Whether lines are echoed to standard error (tests turn this off to keep output quiet).
    void SetEcho(bool echo) { echo_ = echo; }

    /// The kept lines, oldest first.
    const std::deque<LogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    /// Whether any kept line of the given level contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    void Write(LogLevel level, std::string_view text, bool critical);

    std::size_t capacity_;
    std::deque<LogEntry> entries_;
    bool enabled_ = true;
    bool echo_ = true;
};

const char* ToString(LogLevel level);

} // namespace engine
