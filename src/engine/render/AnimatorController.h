#pragma once

#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The state graph an `Animator` runs: states that each play a clip, and transitions between
/// them that the animator's bool and trigger parameters set off, with a cross-fade.
///
/// Scene content builds it once and many animators may share it; it holds no playing state.
struct AnimatorController {
    /// A test on one parameter.
    struct Condition {
        enum class Kind {
            If,      ///< the bool is true
            IfNot,   ///< the bool is false
            Trigger, ///< the trigger is set; consumed when the transition fires
        };
        Kind kind = Kind::If;
        std::string parameter;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> motion; ///< null holds the parts where they are
    };
    /// Taken when every condition holds and, with `exitTime`, once the state has played that
    /// share of its clip (1: to its end; a transition with neither never fires).
    struct Transition {
        /// Index of the state it leaves, or `kAnyState` for a transition from every state (but
        /// its own target, unless `toSelf`).
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        /// Share of the clip's length after which it may fire; negative: no exit time.
        float exitTime = -1.0f;
        /// Seconds of the cross-fade from the old state's pose into the new one's.
        float duration = 0.25f;
        /// Whether a transition from any state also fires in its own target (which then
        /// starts over).
        bool toSelf = false;
    };
    static constexpr int kAnyState = -1;

    std::vector<State> states;
    /// In priority order: transitions from any state first, then those from the current one, each
    /// group in the order added.
    std::vector<Transition> transitions;
    /// Where an animator starts.
    int defaultState = 0;

    /// Adds a state and returns its index.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> motion);
    /// The index of the state named `name`, or -1.
    int FindState(const std::string& name) const;
};

} // namespace engine
