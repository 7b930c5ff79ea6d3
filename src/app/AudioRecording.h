#pragma once

#include <string>

namespace app {

/// Whether `--record-audio` can write `path` (as given): it creates the file, empty. False,
/// with the reason in `whyNot`, when the path cannot be written or the build has no sound.
bool CheckAudioRecording(const std::string& path, std::string& whyNot);

} // namespace app
