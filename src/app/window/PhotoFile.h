#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app::window {

/// Reads an environment variable: its value, or null when it is unset (`std::getenv`).
using EnvironmentReader = std::function<const char*(const char*)>;

/// The folder the game's photos go to when the command line names none: "Serpentine" in the
/// player's pictures folder, $XDG_PICTURES_DIR (non-empty and absolute), else
/// $HOME/Pictures, else ./Pictures. Creates nothing.
std::filesystem::path DefaultPhotoDir(const EnvironmentReader& environment = std::getenv);

/// "Serpentine 2026-12-25 12-34-56.png" for the local time `taken`; the `copy`th picture of the
/// same second (2 and up) ends in "-2", "-3", ...
std::string PhotoFileName(const std::tm& taken, int copy = 1);

/// Where a photo went, or why it went nowhere.
struct PhotoOutcome {
    bool saved = false;
    /// The file written; when nothing was, the folder it was meant for.
    std::filesystem::path path;
    /// Why nothing was written, for the log (empty when saved).
    std::string whyNot;
};

/// Writes `png` (an encoded picture) into `folder`, made first when it is missing, under the
/// name `PhotoFileName` gives the time `taken`, or the first of its numbered copies that is
/// free: a file already there is never replaced, by this game or any other writer at the same
/// moment (the name is claimed by an exclusive create).
PhotoOutcome SavePhoto(const std::filesystem::path& folder, const std::tm& taken,
                       const std::vector<unsigned char>& png);

} // namespace app::window
