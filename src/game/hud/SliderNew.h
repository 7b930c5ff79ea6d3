#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Event.h"

namespace engine {
class Slider;
}

namespace game {

/// A hold-to-change slider: while the player holds its spring-loaded handle (`slider`, centred
/// on 0) away from the centre, `value` creeps towards `maxValue` or `minValue`, a share of the
/// remaining way each step (the handle's value times 0.02, at most all of it), and every step
/// tells the listeners. Released, the handle springs back to 0 and, with `endRevert`, `value`
/// returns to `startValue` unannounced.
///
/// The step runs once per frame, or once per physics step with `isFixedUpdate`, and only while
/// the handle is held (`StartDrag` .. `StopSlider`, bound to its pointer down and up).
class SliderNew final : public engine::Component {
public:
    /// The rate at which the handle's value moves `value`: a share of the remaining way per step
    /// for each unit of the handle's value.
    static constexpr float kRate = 0.02f;

    engine::Ref<engine::Slider> slider;
    float value = 0.0f;
    float startValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool invert = false;
    bool endRevert = false;
    bool isFixedUpdate = false;
    bool _startSlider = false;
    /// Raised after every step and by `UpdateValue`; listeners read `value`.
    engine::Event<> onValueChanged;

    void StartDrag();
    void StopSlider();
    /// Tells the listeners (after code set `value` directly).
    void UpdateValue();
    /// One step of the hold, whether or not the handle is held.
    void Step();

    void Update() override;
    void FixedUpdate() override;
};

} // namespace game
