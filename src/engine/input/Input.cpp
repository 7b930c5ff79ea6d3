/*
 * Keeps key, axis and zoom state for the frame. EndFrame clears what lasts one frame and releases
 * tapped keys; other held keys and the axes stay until changed.
 */
#include "engine/input/Input.h"

#include <cmath>

namespace engine {

void Input::PressKey(std::string_view key) {
    // A repeated press of a held key is not a new "down".
    if (!held_.contains(key)) {
        held_.emplace(key);
        down_.emplace(key);
    }
}

void Input::ReleaseKey(std::string_view key) {
    if (auto found = held_.find(key); found != held_.end()) {
        held_.erase(found);
    }
}

void Input::TapKey(std::string_view key) {
    PressKey(key);
    // Release waits for EndFrame, so GetKey sees the tap too.
    tapped_.emplace(key);
}

float Input::GetAxis(std::string_view name) const {
    auto found = axes_.find(name);
    return found == axes_.end() ? 0.0f : found->second;
}

void Input::SetAxis(std::string_view name, float value) {
    axes_[std::string(name)] = std::isfinite(value) ? value : 0.0f;
}

void Input::AddZoom(float amount) {
    if (std::isfinite(amount)) {
        zoom_ += amount;
    }
}

void Input::EndFrame() {
    zoom_ = 0.0f;
    down_.clear();
    for (const std::string& key : tapped_) {
        held_.erase(key);
    }
    tapped_.clear();
}

} // namespace engine
