/*
 * Judges a screenshot path by its text and by what is on disk, without creating or opening a file.
 */
#include "app/window/ScreenshotFile.h"

#include <filesystem>
#include <system_error>

namespace app::window {

bool CheckScreenshotFile(const std::string& file, std::string& whyNot) {
    if (file.empty()) {
        whyNot = "the file name is empty";
        return false;
    }
    std::error_code ec;
    // A trailing slash names a folder even when none exists there yet; with ec passed, a path that
    // cannot be examined does not throw and counts as no folder.
    if (std::filesystem::is_directory(file, ec) || file.ends_with('/')) {
        whyNot = "'" + file + "' is a folder, not a file";
        return false;
    }
    return true;
}

} // namespace app::window
