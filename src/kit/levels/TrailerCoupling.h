#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Event.h"
#include "kit/TagsAndLayers.h"
#include "kit/levels/Trailer.h"

#include <string_view>

namespace kit::levels {

/// The coupling trigger at a trailer's coupler: when a car's tow ball (a collider tagged
/// "TowBall" on the car's body) reaches it, it couples `trailer` to that car and raises
/// `onCoupled`, once.
class TrailerCoupling final : public engine::Component {
public:
    static constexpr std::string_view kTowBallTag = kit::tag::kTowBall;

    engine::Ref<Trailer> trailer;
    engine::Event<> onCoupled;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace kit::levels
