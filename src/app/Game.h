#pragma once

#include "engine/runtime/Engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace engine {
class WavFile;
}

namespace app {

/// The seed of a run that names none: runs are repeatable by default.
inline constexpr std::uint64_t kDefaultSeed = 0;

/// The game process: an engine with the scene table registered, the store opened and the log
/// kept in the data folder's log file.
class Game {
public:
    struct Options {
        std::filesystem::path dataDir; ///< empty: the per-user data folder
        /// Echo the log's warnings and errors to standard error (every line when
        /// `verboseLog`). The data folder's log file keeps every line either way.
        bool echoLog = true;
        bool verboseLog = false;
        /// Seeds every random source of the run: the same script, store and seed play the same.
        std::uint64_t seed = kDefaultSeed;
        /// Fills the build table; empty: the game's own scenes. Tests register their own.
        std::function<void(engine::Engine&)> registerScenes = {};
        /// Play the sound on the default sound device.
        bool playSound = false;
        /// Write what the listener hears to this WAV file instead (48 kHz stereo, game time).
        std::filesystem::path recordAudio = {};
    };

    explicit Game(const Options& options);
    /// Shuts down if that has not happened yet.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }
    /// Starts scene 0 and runs its first frame; later calls do nothing.
    void Boot();
    bool booted() const { return booted_; }
    /// The orderly exit: flushes the store and finishes the sound recording. Later calls do
    /// nothing.
    void Shutdown();

private:
    void OpenSound(const Options& options);

    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::WavFile> recording_;
    bool booted_ = false;
    bool shutDown_ = false;
};

} // namespace app
