/*
 * Assembles a balance label, a sound source and the money component on one panel object, then
 * hands that component back already wired to the label, its save key and its two clips.
 */
#include "content/common/Wallet.h"

#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/garage/T_Money.h"
#include "game/state/SavedKeys.h"
#include "kit/sound/Clips.h"
#include "kit/sound/SoundRecipes.h"

#include <string>

namespace content {

game::T_Money* BuildWallet(engine::Engine& engine, engine::Transform* canvas) {
    engine::GameObject* wallet =
        ui::Panel(engine, canvas, "Wallet", {{-180.0f, -60.0f}, {320.0f, 80.0f}, {1.0f, 1.0f}});
    auto* coins =
        ui::Label(engine, &wallet->transform(), "Coins", "0 $", {{0.0f, 0.0f}, {320.0f, 80.0f}});
    coins->SetFontSize(40);
    coins->SetColor(engine::Color::White);
    // Play on awake is off so that the scene doesn't open with a sound.
    wallet->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);

    auto* money = wallet->AddComponent<game::T_Money>();
    // Taken from the shared key definition, not spelled out here, so the two can't drift apart.
    money->totalMoneyKey = std::string(game::state::Coins.name);
    money->totalMoneyText = coins;
    money->buyClip = kit::sound::SynthClip("Sounds/Buy", 0.6f, kit::sound::recipe::Coin);
    money->errorClip = kit::sound::SynthClip("Sounds/Error", 0.4f, kit::sound::recipe::Refusal);
    // The component belongs to the wallet object, so the pointer is good only while that object
    // lives.
    return money;
}

} // namespace content
