#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

enum class LightType { Directional, Point, Spot };

/// A light source; a disabled light casts nothing (an alarm blinks a light by switching
/// `SetEnabled`).
class Light final : public Component {
public:
    Light() = default;

    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// Brightness multiplier, 0 or more; negative and non-finite values are refused.
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) {
        if (std::isfinite(intensity) && intensity >= 0.0f) {
            intensity_ = intensity;
        }
    }
    /// Reach of a point or spot light in world units, 0 or more; others are refused.
    float range() const { return range_; }
    void SetRange(float range) {
        if (std::isfinite(range) && range >= 0.0f) {
            range_ = range;
        }
    }
    /// Full cone angle of a spot light in degrees, clamped to [1, 179].
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees) {
        if (std::isfinite(degrees)) {
            spotAngle_ = std::clamp(degrees, 1.0f, 179.0f);
        }
    }

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::White;
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
};

} // namespace engine
