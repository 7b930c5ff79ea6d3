#pragma once

#include "engine/runtime/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace app {

/// The game process: an engine with the scene table registered and the store opened.
class Game {
public:
    struct Options {
        std::filesystem::path dataDir; ///< empty: the per-user data folder
        bool echoLog = true;
        /// Fills the build table; empty: the game's own scenes. Tests register their own.
        std::function<void(engine::Engine&)> registerScenes = {};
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
    /// The orderly exit: flushes the store. Later calls do nothing.
    void Shutdown();

private:
    std::unique_ptr<engine::Engine> engine_;
    bool booted_ = false;
    bool shutDown_ = false;
};

} // namespace app
