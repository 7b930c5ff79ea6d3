/*
 * Sets up one engine with its log file, store, sound and scene table, and gives it a start and an
 * end that each happen once. The constructor prepares all of these, Boot then loads the lobby and
 * runs its first frame, and Shutdown saves the store, drops the sound output and closes the
 * recording. The destructor calls Shutdown too, so an explicit call beforehand leaves it nothing
 * to do.
 */
#include "app/Game.h"

#include "content/SceneTable.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunSeed.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"
#include "kit/traffic/TrafficSystem.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace app {

Game::Game(const Options& options) {
    // A new game: a quit asked for by an earlier game of this process is not this one's.
    engine::Application::ClearQuit();
    engine::Engine::Settings settings;
    settings.echoLog = options.echoLog;
    settings.verboseLog = options.verboseLog;
    engine_ = std::make_unique<engine::Engine>(settings);
    // Every scene's traffic, and everything else that draws at random (the lobby's cat), starts
    // from the run's seed.
    kit::traffic::TrafficSystem::SetDefaultSeed(*engine_, options.seed);
    engine::RunSeed::Set(*engine_, options.seed);
    const std::filesystem::path dir =
        options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    // Opened first, so that it also keeps what the store reports as it opens.
    std::string whyNot;
    // A log file that cannot be opened does not stop the game; the reason goes into the in-memory
    // log instead.
    if (auto file = engine::LogFile::Open(dir / engine::kLogFileName, whyNot)) {
        engine_->log().SetFile(std::move(file));
    } else {
        engine_->log().Warning("Log: " + whyNot + "; the log is kept in memory only");
    }
    engine_->prefs().Open(dir / engine::kPrefsFileName);
    OpenSound(options);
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
    // Set before the load, so a Boot call made while the first frame runs returns at once.
    booted_ = true;
    engine_->scenes().LoadScene(content::kLobbyScene);
    engine_->RunFrame();
}

void Game::OpenSound(const Options& options) {
#ifdef SERPENTINE_HAS_AUDIO
    // Recording wins over playSound: with both set no device is opened, not even when the WAV file
    // cannot be created.
    if (!options.recordAudio.empty()) {
        std::string whyNot;
        recording_ = engine::WavFile::Create(options.recordAudio, engine::OpenAlOutput::kSampleRate,
                                             2, whyNot);
        if (!recording_) {
            engine_->log().Error("audio: " + whyNot + "; nothing is recorded");
            return;
        }
        engine_->SetAudioOutput(engine::OpenAlOutput::OpenLoopback(
            engine_->log(),
            [file = recording_](std::span<const std::int16_t> stereo) { file->Append(stereo); }));
    } else if (options.playSound) {
        engine_->SetAudioOutput(engine::OpenAlOutput::OpenDevice(engine_->log()));
    }
#else
    if (!options.recordAudio.empty()) {
        engine_->log().Error("audio: this build has no sound; nothing is recorded");
    }
#endif
}

void Game::Shutdown() {
    if (!shutDown_) {
        shutDown_ = true;
        engine_->prefs().Save();
        // The loopback output's callback appends to the recording, so the output is dropped before
        // Finish closes the file.
        engine_->SetAudioOutput(nullptr);
        if (recording_ && !recording_->Finish()) {
            engine_->log().Error("audio: the recording could not be written in full");
        }
    }
}

} // namespace app
