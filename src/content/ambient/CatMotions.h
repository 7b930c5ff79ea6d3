#pragma once

#include "engine/render/AnimatorController.h"

#include <memory>

namespace content::ambient {

/// The cat's state graph: "Idle" (standing) by default; "Walk" while the bool "Walk" holds; the
/// numbered triggers "State1" to "State<maxStates>", each with "SomeState", to one of the idle
/// motions (sit, groom, stretch, look round, loaf, meow, swish the tail), from any state; and
/// "Sleep", curled up, once an idle motion has played through, or from standing, while the bool
/// "Sleeping" holds.
std::shared_ptr<const engine::AnimatorController> CatController(int maxStates);

/// Names of the states the cat's voice listens for.
inline constexpr const char* kCatSleepState = "Sleep";
inline constexpr const char* kCatMeowState = "Meow";

} // namespace content::ambient
