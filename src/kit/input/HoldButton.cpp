/*
 * Reports the button's value on its axis at each update, and has InputAxes forget it on disable.
 */
#include "kit/input/HoldButton.h"

#include "kit/input/InputAxes.h"

namespace kit::input {

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    InputAxes::Of(engine()).Forget(*this);
}

void HoldButton::Update() {
    if (!axis.empty()) {
        InputAxes::Of(engine()).Report(*this, axis, isPressed() ? value : 0.0f);
    }
}

} // namespace kit::input
