#pragma once

namespace game {

/// How one wheel's slip looks and sounds in a frame: the rules shared by every sliding wheel,
/// apart from the component that applies them.
struct SlipEffects {
    /// Slip across and along the wheel (the tyre's own units: slip angle in radians, slip
    /// ratio), and the slips at which its grip peaks.
    struct Input {
        float side = 0.0f;
        float forward = 0.0f;
        float sidePeak = 0.2f;
        float forwardPeak = 0.4f;
    };

    static constexpr float SKID_FX_SPEED = 0.7f;
    static constexpr float MAX_SKID_INTENSITY = 1.2f;
    static constexpr float WHEEL_SLIP_MULTIPLIER = 7.0f;
    /// How far past its grip peak a tyre goes before it counts as sliding.
    static constexpr float kSlideMargin = 0.02f;

    bool sliding = false;
    /// The larger slip, and it over the slip of full intensity.
    float slip = 0.0f;
    float intensity = 0.0f;
    /// Smoke per second and per metre, and the smoke's start speed.
    float rateOverTime = 0.0f;
    float rateOverDistance = 0.0f;
    float startSpeed = 0.0f;
    /// Intensity limited to [0, 1]: the mark's opacity and the screech's loudness.
    float strength = 0.0f;
    /// Turn of the smoke about the wheel's up axis, degrees: it blows against the slide.
    float smokeYaw = 0.0f;

    /// The effects of `input` with smoke scaled by `density` (the quality level's share).
    static SlipEffects Evaluate(const Input& input, float density);
};

} // namespace game
