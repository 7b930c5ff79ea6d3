#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

/// A dashboard gauge of the driving scenes, fed each frame from the active player car: a bar
/// that slides with the engine speed (and its drawn rev bar) and a text with the road speed,
/// plus the needles of the dials that show the same two readings. With no player car driving it
/// shows what it last did.
class SpeedometrLerp final : public engine::Component {
public:
    /// Engine speed (rpm) at which the bar is lowest, and at which it is highest.
    float _minRPM = 800.0f;
    float _maxRPM = 7000.0f;
    /// The bar's local height at `_minRPM` and below, and at `_maxRPM` and above.
    float _minPosition = 0.0f;
    float _maxPosition = 0.2f;
    /// Shows the road speed in whole km/h, digits only; none when unset.
    engine::Ref<engine::Text> KMH;

    /// The bar as it is drawn: an image whose fill amount is the bar's share of its travel
    /// (0 at `_minRPM`, 1 at `_maxRPM`); none when unset.
    engine::Ref<engine::Image> revBar;

    /// A dial whose needle (its fill amount, 0..1) shows the engine speed from 0 to
    /// `revDialTop` rpm, held within `_minRPM` .. `_maxRPM` as the bar is; none when unset.
    engine::Ref<engine::Image> revDial;
    float revDialTop = 8000.0f;
    /// A dial whose needle shows the road speed from 0 to `speedDialTop` km/h; none when unset.
    engine::Ref<engine::Image> speedDial;
    float speedDialTop = 240.0f;

    /// Shows an engine speed (rpm) and a road speed (km/h). Readings that are no finite number
    /// count as 0.
    void Show(float engineRpm, float speedKmh);

    void Update() override;
};

} // namespace game
