#pragma once

#include "TempFolder.h"

#include "app/Game.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

/// A booted game on the store in `folder`, of a player past the first-run prompts, with the
/// int keys `prefs` stored before the boot.
inline std::unique_ptr<app::Game>
BootedGame(const TempFolder& folder,
           std::initializer_list<std::pair<const char*, std::int32_t>> prefs = {}) {
    auto game =
        std::make_unique<app::Game>(app::Game::Options{.dataDir = folder.path(), .echoLog = false});
    engine::PrefStore& store = game->engine().prefs();
    store.SetInt("SL", 1);
    store.SetInt("LoadingFlag1", 1);
    store.SetInt("FirstRun", 3);
    for (const auto& [key, value] : prefs) {
        store.SetInt(key, value);
    }
    game->Boot();
    return game;
}
