#pragma once

#include "engine/math/Vector3.h"

namespace kit::vehicle {

/// What one wheel did in the last physics step (read-only, for the HUD, sound, skid marks).
struct WheelState {
    /// The tyre touches the ground.
    bool grounded = false;
    /// The ground is flat enough for the tyre to grip (steeper than the grip limit: none).
    bool grip = false;
    /// Spring compression from full droop, metres.
    float compression = 0.0f;
    /// Suspension force, newtons (0 in the air).
    float suspensionForce = 0.0f;
    /// Slip ratio (ω·r − v_x) / |v_x|: negative braking, positive spinning.
    float slipRatio = 0.0f;
    /// Slip angle in degrees (positive: the contact patch slides to the left of the heading).
    float slipAngle = 0.0f;
    /// Combined slip over the ideal one: above 1 the tyre is past its grip peak.
    float combinedSlip = 0.0f;
    /// Speed of the contact patch over the ground, m/s (skid marks and tyre noise).
    float slipSpeed = 0.0f;
    /// Tyre forces in newtons, mean over the step: along the wheel and across it.
    float longitudinalForce = 0.0f;
    float lateralForce = 0.0f;
    /// Wheel spin, rad/s (positive rolling forward), and its angle in degrees [0, 360).
    float angularVelocity = 0.0f;
    float spinAngle = 0.0f;
    /// Steering angle of this wheel in degrees (positive to the right).
    float steerAngle = 0.0f;
    /// Camber in degrees (negative: top toward the car).
    float camber = 0.0f;
    /// Rolling radius in metres.
    float radius = 0.0f;
    /// World positions: the wheel's centre and where it touches the ground (valid when
    /// grounded), and the ground's normal there.
    engine::Vector3 center;
    engine::Vector3 contactPoint;
    engine::Vector3 contactNormal;
};

} // namespace kit::vehicle
