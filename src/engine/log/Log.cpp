/*
 * Sends each line through Write to standard error, the attached file and the in-memory ring, in
 * that order. The first two get the level as a prefix; the ring keeps level and text apart, so
 * Contains searches the bare text.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

bool Log::Echoes(LogLevel level, Kind kind) const {
    if (kind == Kind::Critical) {
        return true;
    }
    if (!echo_) {
        return false;
    }
    return verbose_ || (level != LogLevel::Info && kind != Kind::Trace);
}

void Log::Write(LogLevel level, std::string_view text, Kind kind) {
    // A dropped line reaches neither the file nor the ring.
    if (!enabled_ && kind != Kind::Critical) {
        return;
    }
    const std::string line = std::string("[") + ToString(level) + "] " + std::string(text);
    if (Echoes(level, kind)) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::string whyNot;
    if (file_ != nullptr && !file_->Write(line, whyNot)) {
        // Detached on the first failure, so it is reported once. The report goes straight to
        // standard error, past the echo settings and without calling Write again.
        file_.reset();
        std::fprintf(stderr, "[warning] Log: %s; the log file is left as it is\n", whyNot.c_str());
    }
    // With no capacity the size test below would hold for an empty deque, and pop_front needs an
    // entry.
    if (capacity_ == 0) {
        return;
    }
    if (entries_.size() == capacity_) {
        entries_.pop_front();
    }
    entries_.push_back({level, std::string(text)});
}

bool Log::Contains(std::string_view fragment, LogLevel level) const {
    for (const LogEntry& entry : entries_) {
        if (entry.level == level && entry.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool Log::Contains(std::string_view fragment) const {
    for (const LogEntry& entry : entries_) {
        if (entry.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
