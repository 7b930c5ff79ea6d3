#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/TagsAndLayers.h"
#include "kit/levels/ParkingBay.h"

#include <string_view>

namespace kit::levels {

/// A corner sensor of a parking bay, on a trigger volume: for every physics step in which the
/// body of the player's car (a collider tagged "Player") or of a trailer ("Trailer") stays
/// inside, it sets its corner flag of the bay; when that collider leaves, it clears it.
class ParkingTrigger final : public engine::Component {
public:
    static constexpr std::string_view kPlayerTag = kit::tag::kPlayer;
    static constexpr std::string_view kTrailerTag = kit::tag::kTrailer;

    /// Which corner flag this sensor drives: 1 to 4 (`t0` to `t3`); other values do nothing.
    int tNum = 0;
    /// The bay it reports to.
    engine::Ref<ParkingBay> tManager;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Report(const engine::Collider& other, bool inside);
};

} // namespace kit::levels
