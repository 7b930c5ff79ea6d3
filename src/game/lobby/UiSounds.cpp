/*
 * Turns button presses and coin balance changes into one-shot sounds. The press callback and the
 * per-frame check share one comparison with the last balance seen, so whichever runs first plays
 * the coin and the other finds nothing new. Start has to record the opening balance before a
 * change can count.
 */
#include "game/lobby/UiSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonPresses.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

namespace game {

void UiSounds::OnEnable() {
    listener_ = engine::ButtonPresses::Of(engine()).AddListener(
        engine::Ref<engine::Object>(this), [this](engine::Button& button) { Pressed(button); });
}

void UiSounds::OnDisable() {
    engine::ButtonPresses::Of(engine()).RemoveListener(listener_);
    listener_ = 0;
}

void UiSounds::Start() {
    lastCoins_ = state::Read(engine().prefs(), state::Coins);
    started_ = true;
}

void UiSounds::LateUpdate() {
    CoinsMoved();
}

void UiSounds::Pressed(engine::Button&) {
    // The press's own listeners have run: if they paid, the coin says so.
    if (!CoinsMoved()) {
        Play(clickClip, clickVolume);
    }
}

bool UiSounds::CoinsMoved() {
    const std::int32_t coins = state::Read(engine().prefs(), state::Coins);
    // Until Start has run, lastCoins_ is still 0, and a saved balance of 500 would sound like a
    // payment.
    if (!started_ || coins == lastCoins_) {
        return false;
    }
    lastCoins_ = coins;
    Play(coinClip, coinVolume);
    return true;
}

void UiSounds::Play(const engine::AudioClip& clip, float volume) {
    engine::AudioSource* out = source.Get();
    if (out != nullptr && out->isActiveAndEnabled()) {
        out->PlayOneShot(clip, volume);
    }
}

} // namespace game
