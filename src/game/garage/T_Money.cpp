#include "game/garage/T_Money.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/IntMath.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/state/Key.h"

namespace game {

namespace {

// From this balance up the label groups digits; 50 and below print plainly.
constexpr std::int32_t kGroupedFrom = 51;

state::BuiltIntKey BalanceKey(const std::string& name) {
    return {name, 0};
}

} // namespace

void T_Money::Start() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    totalMoney = state::Read(engine().prefs(), BalanceKey(totalMoneyKey));
    loaded_ = true;
    UpdateDisplay();
}

void T_Money::Update() {
    if (!engine().input().GetKeyDown("e")) {
        return;
    }
    engine::PrefStore& prefs = engine().prefs();
    const state::BuiltIntKey key = BalanceKey(totalMoneyKey);
    const std::int32_t raised = engine::IntMath::WrapAdd(state::Read(prefs, key), kDebugGrant);
    state::Write(prefs, key, raised);
    totalMoney = raised;
    loaded_ = true;
    UpdateDisplay();
    log().Info("Vidali");
}

void T_Money::UpdateDisplay() {
    // A wallet without its label still keeps the balance and the store in step.
    if (!totalMoneyText) {
        log().Error("T_Money on '" + gameObject().name() + "' has no label to show the balance");
        return;
    }
    const std::string amount = totalMoney >= kGroupedFrom ? engine::FormatGroupPattern(totalMoney)
                                                          : engine::FormatInt(totalMoney);
    totalMoneyText->SetText(amount + " $");
}

void T_Money::SetMoney(int value) {
    EnsureLoaded();
    totalMoney = engine::IntMath::WrapAdd(totalMoney, value);
    UpdateDisplay();
    // The store flushes at the next scene load or exit; no flush of its own here.
    state::Write(engine().prefs(), BalanceKey(totalMoneyKey), totalMoney);
}

void T_Money::ChangeMoney(int value) {
    SetMoney(value);
}

void T_Money::PlayAudio(int id) {
    audioSource->PlayOneShot(id == 0 ? buyClip : errorClip);
}

void T_Money::EnsureLoaded() {
    if (!loaded_) {
        totalMoney = state::Read(engine().prefs(), BalanceKey(totalMoneyKey));
        loaded_ = true;
    }
}

} // namespace game
