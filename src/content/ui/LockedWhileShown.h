#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace content::ui {

/// Greys out widgets while a marker is shown: the showroom's drive and customise buttons while
/// the lock badge says the car is not owned. The buttons would do nothing then; locked, they
/// say so and take no press.
class LockedWhileShown final : public engine::Component {
public:
    /// The marker; while it is active in the hierarchy the widgets are not interactable.
    engine::Ref<engine::GameObject> marker;
    engine::Ref<engine::Selectable> widgets[2];

    void Update() override;
};

} // namespace content::ui
