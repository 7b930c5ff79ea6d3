/*
 * Builds and searches the state list, whose positions serve as the state indexes that transitions
 * refer to.
 */
#include "engine/render/AnimatorController.h"

#include <utility>

namespace engine {

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> motion) {
    states.push_back({std::move(name), std::move(motion)});
    return static_cast<int>(states.size()) - 1;
}

// Scans in order, so among duplicate names the earliest state wins.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
