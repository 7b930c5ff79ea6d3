#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "game/state/SavedKeys.h"

#include <cstdint>
#include <string>

namespace engine {
class AudioSource;
class Text;
} // namespace engine

namespace game {

/// The player's coin balance as the garage scenes see it: loaded from the store when the
/// component starts, shown on a label with a " $" suffix and saved back on every change.
///
/// After any operation the store holds `totalMoney` under `totalMoneyKey` and the label shows it.
/// The wallet accepts any change, negative balances included; callers check affordability.
class T_Money final : public engine::Component {
public:
    /// The debug grant on key "e" adds this much.
    static constexpr std::int32_t kDebugGrant = 1'000'000;

    /// The balance in memory. The buying code of the showroom and the tuning garage reads and
    /// lowers it directly.
    std::int32_t totalMoney = 0;
    /// Name of the saved integer key holding the balance; the game keeps it under "Coins".
    std::string totalMoneyKey{state::Coins.name};
    /// Where the balance is shown.
    engine::Ref<engine::Text> totalMoneyText;
    /// The audio source on the wallet's own object, looked up when the component starts.
    engine::Ref<engine::AudioSource> audioSource;
    /// Played for a successful buy.
    engine::AudioClip buyClip;
    /// Played for a refused buy.
    engine::AudioClip errorClip;

    void Start() override;
    /// The debug grant: key "e" going down this frame.
    void Update() override;

    /// Writes the label: "1,234,567 $" from 51 up (the culture's group separator), a plain
    /// decimal ("50 $", "0 $", "-300 $") below.
    void UpdateDisplay();
    int GetMoney() const { return totalMoney; }
    /// Adds `value` (a signed change, not a new balance; 32-bit wrap-around, no clamping),
    /// refreshes the label and saves.
    void SetMoney(int value);
    /// The same as `SetMoney`.
    void ChangeMoney(int value);
    /// Plays `buyClip` once for id 0, `errorClip` once for any other id.
    void PlayAudio(int id);

private:
    // Loads the balance from the store unless the start step already has. A change asked for
    // before the start step (a credit arriving in the frame the wallet was created) is then
    // added to the saved balance instead of replacing it.
    void EnsureLoaded();

    bool loaded_ = false;
};

} // namespace game
