#pragma once

#include "engine/object/Component.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

/// The parameters of an object's animation state machine: bools and triggers, addressed by
/// name or by the id `StringToHash` gives for the name.
///
/// The state graph and clips are content of the window layer; this component holds what game
/// code sets and reads. A trigger stays set until the state machine consumes it (the transition
/// it fires) or `ResetTrigger` clears it. Parameters that were never set read false.
class Animator final : public Component {
public:
    Animator() = default;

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

private:
    std::unordered_map<std::int32_t, bool> bools_;
    std::unordered_set<std::int32_t> triggers_;
};

} // namespace engine
