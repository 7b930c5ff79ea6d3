#pragma once

#include "engine/object/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace kit::input {

/// The on-screen input package's named axes ("Horizontal", "Vertical", ...): the package's
/// controls report what the player does with them, and a reader asks by name.
///
/// One set per engine, kept in its services. A control reports each frame it runs and is
/// forgotten when it stops (disabled, hidden or destroyed), so a hidden joystick never leaves an
/// axis held.
class InputAxes {
public:
    /// The engine's set (made on first use).
    static InputAxes& Of(engine::Engine& engine);

    /// The value of axis `name`: of what the live controls report and the engine's device axis
    /// of that name (a game controller, the playtest driver's `axis`), the one furthest from
    /// rest; 0 when nothing sets it. A value that is no finite number reads 0.
    static float GetAxis(engine::Engine& engine, std::string_view name);

    /// `source` reports `value` for axis `name` until it reports again or is forgotten.
    void Report(engine::Object& source, std::string_view name, float value);
    /// Drops every value `source` reported.
    void Forget(const engine::Object& source);
    /// What the live controls report for `name`, the one furthest from rest; 0 when none does.
    float Reported(std::string_view name) const;

private:
    struct Entry {
        engine::Ref<engine::Object> source;
        std::string name;
        float value = 0.0f;
    };
    std::vector<Entry> entries_;
};

} // namespace kit::input
