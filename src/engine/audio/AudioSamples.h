#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// The sound of a clip: mono samples in [-1, 1] at `kSampleRate`, made by a recipe the first
/// time something plays them, so scenes that are never heard (headless runs, tests) cost
/// nothing for them.
class AudioSamples {
public:
    static constexpr int kSampleRate = 48000;
    using Recipe = std::function<std::vector<float>()>;

    explicit AudioSamples(Recipe recipe) : recipe_(std::move(recipe)) {}
    explicit AudioSamples(std::vector<float> mono) : mono_(std::move(mono)), made_(true) {}

    const std::vector<float>& mono() const {
        if (!made_) {
            made_ = true;
            mono_ = recipe_ ? recipe_() : std::vector<float>{};
            recipe_ = nullptr;
        }
        return mono_;
    }
    float seconds() const { return static_cast<float>(mono().size()) / kSampleRate; }

private:
    mutable Recipe recipe_;
    mutable std::vector<float> mono_;
    mutable bool made_ = false;
};

} // namespace engine
