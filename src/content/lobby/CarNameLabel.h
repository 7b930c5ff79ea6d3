#pragma once

#include "engine/object/Component.h"
#include "engine/ui/Text.h"
#include "game/garage/VehicleSelect.h"

namespace content::lobby {

/// Shows the name of the car on show in the showroom, following the showroom's stepping.
/// An index outside the catalogue shows no name.
class CarNameLabel final : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<game::VehicleSelect> showroom;

    void Update() override;
};

} // namespace content::lobby
