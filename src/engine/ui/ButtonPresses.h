#pragma once

#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Event.h"

namespace engine {

class Button;

/// Every button press of one engine, raised after the pressed button's own listeners: what
/// answers every press alike (the interface's click) listens here, so a button built anywhere,
/// by a scene or by a package's overlay, is heard.
struct ButtonPresses {
    Event<Button&> pressed;

    static Event<Button&>& Of(Engine& engine) {
        return engine.services().Get<ButtonPresses>().pressed;
    }
};

} // namespace engine
