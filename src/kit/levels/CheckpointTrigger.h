#pragma once

#include "engine/object/Component.h"
#include "engine/ui/Event.h"
#include "kit/TagsAndLayers.h"

#include <string_view>

namespace kit::levels {

/// A checkpoint on a trigger volume: raises `onPassed` each time the body of the player's car
/// (a collider tagged "Player") enters it. A hidden checkpoint is out of the physics world and
/// cannot be passed.
class CheckpointTrigger final : public engine::Component {
public:
    static constexpr std::string_view kPlayerTag = kit::tag::kPlayer;

    engine::Event<> onPassed;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace kit::levels
