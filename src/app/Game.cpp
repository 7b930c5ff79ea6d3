#include "app/Game.h"

#include "content/SceneTable.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"

namespace app {

Game::Game(const Options& options) {
    engine::Engine::Settings settings;
    settings.echoLog = options.echoLog;
    engine_ = std::make_unique<engine::Engine>(settings);
    const std::filesystem::path dir =
        options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    engine_->prefs().Open(dir / engine::kPrefsFileName);
    if (options.registerScenes) {
        options.registerScenes(*engine_);
    } else {
        content::RegisterScenes(*engine_);
    }
}

Game::~Game() {
    Shutdown();
}

void Game::Boot() {
    if (booted_) {
        return;
    }
    booted_ = true;
    engine_->scenes().LoadScene(content::kLobbyScene);
    engine_->RunFrame();
}

void Game::Shutdown() {
    if (!shutDown_) {
        shutDown_ = true;
        engine_->prefs().Save();
    }
}

} // namespace app
