#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

#include <vector>

namespace content::ui {

/// Overlapping panels of which only the front one shows: a tab brings its panel to the front by
/// moving it last among its siblings, and this hides the others from sight (through opacity
/// groups, so they stay active and their settings stay applied; the front panel's backdrop takes
/// the pointer over them) and marks the front panel's tab. The front panel fades in when it
/// changes.
class TabbedPanels final : public engine::Component {
public:
    /// Seconds the front panel takes to fade in.
    static constexpr float kFadeSeconds = 0.18f;

    /// The panels, siblings under one parent; and the tab marker of each, by panel.
    std::vector<engine::Ref<engine::GameObject>> panels;
    std::vector<engine::Ref<engine::GameObject>> markers;

    void Update() override;

private:
    engine::Ref<engine::GameObject> front_; ///< the front panel of the last frame
};

} // namespace content::ui
