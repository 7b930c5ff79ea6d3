#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace engine {
class AudioSource;
class Button;
} // namespace engine

namespace game {

/// The interface heard: a click on every button press, and the coin sound whenever the coin
/// balance changes (a buy paid, a reward paid). A press that pays is heard as the coin alone,
/// not as a click and a coin.
///
/// It plays on its own 2D source (full loudness times the master volume), which goes on sounding
/// while the game is paused, so the pause menu's buttons are heard too. One per scene.
class UiSounds final : public engine::Component {
public:
    /// After the frame steps that pay (the run's outcome, the level's award).
    static constexpr int kExecutionOrder = 9200;

    // ---- Scene-set fields ----
    /// The 2D source the sounds play on.
    engine::Ref<engine::AudioSource> source;
    engine::AudioClip clickClip;
    engine::AudioClip coinClip;
    /// Loudness of each, 0..1.
    float clickVolume = 0.6f;
    float coinVolume = 0.8f;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Pressed(engine::Button& button);
    // Plays the coin sound when the balance moved since the last look; says whether it did.
    bool CoinsMoved();
    void Play(const engine::AudioClip& clip, float volume);

    std::uint64_t listener_ = 0;
    std::int32_t lastCoins_ = 0;
    bool started_ = false;
};

} // namespace game
