#pragma once

#include <string>

namespace app::window {

/// Whether `file` can name a screenshot: not empty and not a folder. The path is the user's own
/// choice (a command-line argument, a script line): it is used as given, relative to the working
/// folder, and an existing file there is replaced. False with the reason in `whyNot`.
bool CheckScreenshotFile(const std::string& file, std::string& whyNot);

} // namespace app::window
