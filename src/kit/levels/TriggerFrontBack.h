#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/TagsAndLayers.h"
#include "kit/levels/ParkingBay.h"

#include <string_view>

namespace kit::levels {

/// An end sensor of a parking bay, on a trigger volume inside the bay's line at that end: a
/// `Front` sensor holds `tFront` while the car's "Front" marker is inside it, a `Back` sensor
/// `tBack` while its "Back" marker is.
class TriggerFrontBack final : public engine::Component {
public:
    enum class Type { Front = 0, Back = 1 };

    static constexpr std::string_view kFrontTag = kit::tag::kFront;
    static constexpr std::string_view kBackTag = kit::tag::kBack;

    /// The bay it reports to.
    engine::Ref<ParkingBay> manager;
    Type triggerType = Type::Front;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Report(const engine::Collider& other, bool inside);
};

} // namespace kit::levels
