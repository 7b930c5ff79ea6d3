#include "game/lobby/ChangeTrafficRank.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/Session.h"

namespace game {

std::int32_t& ChangeTrafficRank::AmountTraffic(engine::Engine& engine) {
    return state::Session::Of(engine).AmountTraffic;
}

void ChangeTrafficRank::OpenRankMenu() {
    Panell->SetActive(true);
    PanellScrit->SetActive(false);
}

void ChangeTrafficRank::ChangeTrafficCount() {
    ShowAmount(SliderForTraffic, trafficCount);
}

void ChangeTrafficRank::ChangeTrafficCountWinter() {
    ShowAmount(SliderForTrafficWinter, trafficCountWinter);
}

void ChangeTrafficRank::GoPlayRanked() {
    engine().scenes().LoadScene(kSummerScene);
}

void ChangeTrafficRank::GoPlayRankedWinter() {
    engine().scenes().LoadScene(kWinterScene);
}

void ChangeTrafficRank::ShowAmount(const engine::Ref<engine::Slider>& slider,
                                   const engine::Ref<engine::Text>& label) {
    // The label first: a label missing from the scene stops the operation before the amount
    // changes, so what the menu shows and what the run gets never disagree.
    const std::int32_t amount = engine::Mathf::TruncToInt(slider->value());
    label->SetText(engine::FormatInt(amount));
    AmountTraffic(engine()) = amount;
}

} // namespace game
