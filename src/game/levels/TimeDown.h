#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace game {

/// The time limit's label, on the level manager's object: counts `minutes`:`seconds` down
/// every frame ("1:5"), reads "0:00" when the time is up and then fails the level through the
/// manager. It stands still once the level is finished or failed.
class TimeDown final : public engine::Component {
public:
    engine::Ref<engine::Text> _text;
    float seconds = 59.0f;
    float minutes = 0.0f;

    void Update() override;
};

} // namespace game
