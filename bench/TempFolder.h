#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

/// A fresh folder for a benchmark's store, named after `stem` and the process, removed when it
/// goes (after the game that uses it has shut down, when declared before the game).
class TempFolder {
public:
    explicit TempFolder(const std::string& stem)
        : path_(std::filesystem::temp_directory_path() /
                (stem + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
