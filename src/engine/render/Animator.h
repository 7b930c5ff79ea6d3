#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/AnimatorController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Transform;

/// An object's animation state machine: bool and trigger parameters, addressed by name or by
/// the id `StringToHash` gives for the name, and the state graph (`controller`) they drive.
///
/// A trigger stays set until a transition that tests it fires (which consumes it) or
/// `ResetTrigger` clears it. Parameters that were never set read false.
///
/// Each frame, after the game's frame steps (so a parameter set this frame is seen this frame),
/// it takes the first transition that applies (none while a cross-fade runs), advances the
/// state's time by the scaled frame time, and poses the object's parts: the current state's
/// clip, cross-faded from the state it left while a transition runs. A part that some clip
/// has moved goes back to the pose it had before the animator first moved it (its rest pose)
/// whenever the current clip leaves it alone. Without a controller it only
/// keeps its parameters.
class Animator final : public Component {
public:
    /// After the game's frame steps, which set the parameters.
    static constexpr int kExecutionOrder = 9000;

    Animator() = default;

    /// The state graph; null for none. Set it before the first frame (or call `Rebind`).
    std::shared_ptr<const AnimatorController> controller;

    /// A stable id for a parameter name (32-bit FNV-1a of its bytes); the same name always
    /// gives the same id, so ids can be computed once and kept.
    static std::int32_t StringToHash(std::string_view name);

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(std::int32_t id, bool value) { bools_[id] = value; }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(std::int32_t id) const;

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(std::int32_t id) { triggers_.insert(id); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(std::int32_t id) { triggers_.erase(id); }
    /// Whether the trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(std::int32_t id) const { return triggers_.contains(id); }
    /// Clears a set trigger and reports whether it was set (what a firing transition does).
    bool ConsumeTrigger(std::int32_t id) { return triggers_.erase(id) > 0; }

    /// Index of the current state in the controller (its default before the first frame), or
    /// -1 without a controller.
    int currentState() const;
    /// Name of the current state; empty without a controller.
    std::string currentStateName() const;
    /// Seconds since the current state began.
    float currentStateTime() const { return stateTime_; }
    /// Whether a cross-fade into the current state runs, and how far it is (0..1; 1 when none).
    bool isInTransition() const { return fadeLength_ > 0.0f; }
    float transitionProgress() const;

    /// Starts over in the controller's default state, with the parts' poses as they are now as
    /// their rest poses.
    void Rebind();

    void Update() override;

private:
    struct Part {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation = Quaternion::Identity;
    };

    bool Holds(const AnimatorController::Transition& transition) const;
    void Fire(const AnimatorController::Transition& transition);
    void Pose();
    Part* FindPart(const std::string& path);

    std::unordered_map<std::int32_t, bool> bools_;
    std::unordered_set<std::int32_t> triggers_;

    bool bound_ = false;
    int state_ = 0;
    float stateTime_ = 0.0f;
    int previous_ = -1; // the state a cross-fade leaves
    float previousTime_ = 0.0f;
    float fadeTime_ = 0.0f;
    float fadeLength_ = 0.0f;
    std::unordered_map<std::string, Part> parts_;
};

} // namespace engine
