/*
 * Merges what on-screen controls report with the engine's device axis of the same name, so a
 * reader gets one number. Controls write through `Report` and withdraw with `Forget`; `GetAxis`
 * takes the strongest live entry from `Reported` and sets it against the device.
 */
#include "kit/input/InputAxes.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"

#include <algorithm>
#include <cmath>

namespace kit::input {

namespace {

float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

InputAxes& InputAxes::Of(engine::Engine& engine) {
    return engine.services().Get<InputAxes>();
}

float InputAxes::GetAxis(engine::Engine& engine, std::string_view name) {
    const float device = Finite(engine.input().GetAxis(name));
    const InputAxes* axes = engine.services().Find<InputAxes>();
    const float reported = axes != nullptr ? axes->Reported(name) : 0.0f;
    // Size decides and the sign survives: a report of -0.7 beats a device at 0.4. On a tie the
    // report wins.
    return std::abs(reported) >= std::abs(device) ? reported : device;
}

void InputAxes::Report(engine::Object& source, std::string_view name, float value) {
    // Entries of controls that are gone make room first, so the list stays as short as the
    // controls that live.
    std::erase_if(entries_, [](const Entry& entry) { return !entry.source; });
    // An entry belongs to one pair of source and name, so a control with two axes holds two
    // entries and each new report overwrites its own.
    for (Entry& entry : entries_) {
        if (entry.source.Get() == &source && entry.name == name) {
            entry.value = Finite(value);
            return;
        }
    }
    entries_.push_back({engine::Ref<engine::Object>(&source), std::string(name), Finite(value)});
}

void InputAxes::Forget(const engine::Object& source) {
    std::erase_if(entries_, [&](const Entry& entry) {
        return !entry.source || entry.source.Get() == &source;
    });
}

float InputAxes::Reported(std::string_view name) const {
    float strongest = 0.0f;
    for (const Entry& entry : entries_) {
        if (entry.source && entry.name == name && std::abs(entry.value) > std::abs(strongest)) {
            strongest = entry.value;
        }
    }
    return strongest;
}

} // namespace kit::input
