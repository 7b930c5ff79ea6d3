#pragma once

#include "engine/runtime/Engine.h"

#include <filesystem>
#include <memory>

namespace app {

/// The game process: an engine with the scene table registered and the store opened.
class Game {
public:
    struct Options {
        std::filesystem::path dataDir; ///< empty: the per-user data folder
        bool echoLog = true;
    };

    explicit Game(const Options& options);
    ~Game();

    engine::Engine& engine() { return *engine_; }
    /// Starts scene 0 and runs its first frame.
    void Boot();
    /// The orderly exit: flushes the store.
    void Shutdown();

private:
    std::unique_ptr<engine::Engine> engine_;
    bool shutDown_ = false;
};

} // namespace app
