/*
 * Probes a recording path by actually creating a WAV file there, or refuses every path in a build
 * without sound.
 */
#include "app/AudioRecording.h"

#include "engine/audio/WavFile.h"

namespace app {

bool CheckAudioRecording(const std::string& path, std::string& whyNot) {
#ifdef SERPENTINE_HAS_AUDIO
    if (path.empty()) {
        whyNot = "the file name is empty";
        return false;
    }
    // Only success counts here, so the result is not kept.
    return engine::WavFile::Create(path, 48000, 2, whyNot) != nullptr;
#else
    static_cast<void>(path);
    whyNot = "this build has no sound (SERPENTINE_AUDIO is off)";
    return false;
#endif
}

} // namespace app
