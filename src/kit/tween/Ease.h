#pragma once

#include <optional>
#include <string_view>

namespace engine {
class Log;
}

namespace kit::tween {

/// How a tween's progress bends over its duration. "In" starts slow, "Out" ends slow, "InOut"
/// does both; Back overshoots the target a little before settling, Elastic rings around it.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    OutBack,
    OutElastic,
};

/// The eased progress at time fraction `t` (clamped to 0..1; NaN counts as 0). Every ease gives
/// exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic leave 0..1 in between.
float Evaluate(Ease ease, float t);

/// The ease's name as written in scene data ("OutQuart").
std::string_view EaseName(Ease ease);

/// The ease with that exact name, or nothing.
std::optional<Ease> ParseEase(std::string_view name);

/// The ease with that exact name; an unknown name gives Linear and a warning line in `log`
/// (when one is given), so a typo in scene data animates instead of failing.
Ease EaseFromName(std::string_view name, engine::Log* log = nullptr);

} // namespace kit::tween
