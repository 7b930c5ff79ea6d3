/*
 * Runs a controller's state graph once per frame and writes the resulting pose to transforms found
 * by path from the object's own. Update tests transitions against the clock left by the previous
 * frame, Fire records the state being left and restarts the clocks, then time advances and Pose
 * blends the two clips. A positive fadeLength_ is what marks a running fade, while previous_ and
 * previousTime_ supply the pose it leaves. Holds and Pose index the controller's states unchecked,
 * relying on Update to turn away an empty graph and rebind stale indexes first.
 */
#include "engine/render/Animator.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cstddef>

namespace engine {

std::int32_t Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes of 128 and up from sign-extending, so a name gets the same id
        // whether plain char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Modular conversion (defined since C++20): ids are plain ints for game code.
    return static_cast<std::int32_t>(hash);
}

bool Animator::GetBool(std::int32_t id) const {
    const auto found = bools_.find(id);
    return found != bools_.end() && found->second;
}

int Animator::currentState() const {
    if (!controller || controller->states.empty()) {
        return -1;
    }
    const int last = static_cast<int>(controller->states.size()) - 1;
    // A controller swapped for a smaller one without `Rebind` reads as its default state.
    return bound_ && state_ <= last ? state_ : std::clamp(controller->defaultState, 0, last);
}

std::string Animator::currentStateName() const {
    const int state = currentState();
    return state < 0 ? std::string() : controller->states[static_cast<std::size_t>(state)].name;
}

float Animator::transitionProgress() const {
    // The guard avoids dividing by zero when no fade runs; 0.1 seconds into a 0.25-second fade
    // gives 0.4.
    return fadeLength_ > 0.0f ? std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f) : 1.0f;
}

void Animator::Rebind() {
    bound_ = false;
    // currentState reads bound_, so clearing it first makes this call return the clamped default
    // instead of the old state_. With no usable controller it returns -1, which becomes 0.
    state_ = std::max(currentState(), 0); // the default state while unbound
    bound_ = true;
    stateTime_ = 0.0f;
    previous_ = -1;
    fadeTime_ = fadeLength_ = 0.0f;
    // Dropping the parts makes FindPart capture rest poses afresh and search again for paths it
    // had not found.
    parts_.clear();
}

bool Animator::Holds(const AnimatorController::Transition& transition) const {
    using Kind = AnimatorController::Condition::Kind;
    if (transition.exitTime < 0.0f && transition.conditions.empty()) {
        return false;
    }
    if (transition.exitTime >= 0.0f) {
        const AnimationClip* clip =
            controller->states[static_cast<std::size_t>(state_)].motion.get();
        const float length = clip != nullptr ? clip->length : 0.0f;
        // An exitTime of 0.5 on a 2-second clip holds from 1 second onward. A missing or
        // zero-length clip passes at once, leaving only the conditions to decide.
        if (length > 0.0f && stateTime_ < transition.exitTime * length) {
            return false;
        }
    }
    for (const AnimatorController::Condition& condition : transition.conditions) {
        const std::int32_t id = StringToHash(condition.parameter);
        const bool met = condition.kind == Kind::If      ? GetBool(id)
                         : condition.kind == Kind::IfNot ? !GetBool(id)
                                                         : IsTriggerSet(id);
        if (!met) {
            return false;
        }
    }
    return true;
}

// Consumes triggers here rather than in Holds, so a transition that fails on a later condition
// leaves its triggers set.
void Animator::Fire(const AnimatorController::Transition& transition) {
    for (const AnimatorController::Condition& condition : transition.conditions) {
        if (condition.kind == AnimatorController::Condition::Kind::Trigger) {
            ConsumeTrigger(StringToHash(condition.parameter));
        }
    }
    // The old state and its clock must be saved before they are overwritten, because the clip
    // being left plays on from that time during the fade.
    previous_ = state_;
    previousTime_ = stateTime_;
    state_ = transition.to;
    stateTime_ = 0.0f;
    fadeTime_ = 0.0f;
    fadeLength_ = std::max(transition.duration, 0.0f);
}

void Animator::Update() {
    if (!controller || controller->states.empty()) {
        return;
    }
    const int count = static_cast<int>(controller->states.size());
    // Unbound, or bound to a larger graph than the one set now: start over.
    if (!bound_ || state_ >= count || previous_ >= count) {
        Rebind();
    }
    const float dt = engine().time().deltaTime();
    if (!isInTransition()) {
        // Transitions from any state outrank the current state's own.
        for (int pass = 0; pass < 2 && !isInTransition(); ++pass) {
            for (const AnimatorController::Transition& transition : controller->transitions) {
                const bool fromHere = pass == 0
                                          ? transition.from == AnimatorController::kAnyState &&
                                                (transition.to != state_ || transition.toSelf)
                                          : transition.from == state_;
                // A target outside the graph is skipped, since state_ is later used as an
                // unchecked index.
                if (fromHere && transition.to >= 0 && transition.to < count && Holds(transition)) {
                    Fire(transition);
                    break;
                }
            }
        }
    }
    // Time is added after the transition test, so a state entered this frame already receives this
    // frame's step. With a 0.25-second fade and steps of 0.1, the first two poses use weights 0.4
    // and 0.8, and the third frame ends the fade.
    stateTime_ += dt;
    if (isInTransition()) {
        previousTime_ += dt;
        fadeTime_ += dt;
        if (fadeTime_ >= fadeLength_) {
            fadeTime_ = fadeLength_ = 0.0f;
            previous_ = -1;
        }
    }
    Pose();
}

Animator::Part* Animator::FindPart(const std::string& path) {
    auto found = parts_.find(path);
    if (found == parts_.end()) {
        // The rest pose is read once, before Pose first writes to the part. A path with no
        // transform is stored too, with a null handle, so the search is not repeated every frame.
        Part part;
        if (Transform* t = transform().Find(path)) {
            part = {t, t->localPosition(), t->localRotation()};
        }
        found = parts_.emplace(path, part).first;
    }
    return found->second.transform ? &found->second : nullptr;
}

void Animator::Pose() {
    const AnimationClip* now = controller->states[static_cast<std::size_t>(state_)].motion.get();
    const AnimationClip* before =
        previous_ >= 0 ? controller->states[static_cast<std::size_t>(previous_)].motion.get()
                       : nullptr;
    const float weight = transitionProgress();
    // The pose of `path` in `clip` at `seconds`, or its rest pose where the clip leaves it.
    auto poseIn = [](const AnimationClip* clip, const std::string& path, float seconds,
                     const Part& part) {
        if (clip != nullptr) {
            for (const AnimationClip::Track& track : clip->tracks) {
                if (track.path == path && !track.keys.empty()) {
                    return AnimationClip::Sample(track, clip->LocalTime(seconds));
                }
            }
        }
        return AnimationClip::Key{0.0f, part.restPosition, part.restRotation};
    };
    // Every part either clip moves is known from here on; a part no clip moves now goes back
    // to its rest pose.
    for (const AnimationClip* clip : {now, before}) {
        if (clip != nullptr) {
            for (const AnimationClip::Track& track : clip->tracks) {
                // Doing this in a separate loop keeps insertions, which can rehash parts_, out of
                // the iteration below.
                FindPart(track.path);
            }
        }
    }
    for (auto& [path, part] : parts_) {
        if (!part.transform) {
            continue;
        }
        AnimationClip::Key pose = poseIn(now, path, stateTime_, part);
        // Both samples fall back to the same rest pose, so a part moved by just one of the two
        // clips fades to or from rest.
        if (before != nullptr && weight < 1.0f) {
            const AnimationClip::Key from = poseIn(before, path, previousTime_, part);
            pose.position = Vector3::Lerp(from.position, pose.position, weight);
            pose.rotation = Quaternion::Slerp(from.rotation, pose.rotation, weight);
        }
        part.transform->SetLocalPosition(pose.position);
        part.transform->SetLocalRotation(pose.rotation);
    }
}

} // namespace engine
