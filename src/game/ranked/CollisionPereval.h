#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace game {

/// A traffic car's collision reporter for the summer ranked run: a contact with the player's car
/// counts one collision of the run, flashes the shared crash indicator and plays the car's crash
/// sound. In every other scene it does nothing at all.
class CollisionPereval final : public engine::Component {
public:
    /// Set by the scene: whether contacts count here (the summer ranked run only).
    bool crashesCount = false;
    /// A contact counts only when more than this many seconds of game time have passed since
    /// this car's last counted one, so one long scrape counts once.
    static constexpr float kCooldown = 1.0f;
    /// Seconds of game time the crash indicator stays up after a counted contact.
    static constexpr float kIndicatorSeconds = 2.0f;

    /// The shared crash indicator (the object carrying `AnimationOnColid`); found when the
    /// reporter starts where crashes count, unset elsewhere.
    engine::Ref<engine::GameObject> Animate;
    /// Game time, in seconds since the game started, of this car's last counted contact.
    float lastTime = 0.0f;
    /// This car's crash sound; optional.
    engine::Ref<engine::AudioSource> AudioCrush;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Scene event binding: takes the audio source on this object as the crash sound.
    void ALALA();

private:
    engine::Routine HideIndicator();
};

} // namespace game
