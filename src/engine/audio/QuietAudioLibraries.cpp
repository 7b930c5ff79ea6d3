#include "engine/audio/QuietAudioLibraries.h"

#include <cstdlib>
#include <dlfcn.h>

namespace engine {

namespace {

// ALSA's error handler type: file, line, function, error number, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void QuietAudioLibraries() {
    // OpenAL Soft reads its log level when it first initialises: 0 logs nothing.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // ALSA is OpenAL Soft's to load; we only reach the same library (one copy per process) to
    // silence it. Without ALSA there is nothing to silence. The handle stays open for the life
    // of the process, so the handler is never left pointing into an unloaded library.
    static const bool silenced = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (alsa == nullptr) {
            return false;
        }
        auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set != nullptr && set(&IgnoreAlsaError) == 0;
    }();
    static_cast<void>(silenced);
}

} // namespace engine
