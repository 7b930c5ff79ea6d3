#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/traffic/Driver.h"
#include "kit/vehicle/VehicleInput.h"

#include <limits>

namespace engine {
class Engine;
}

namespace kit::vehicle {
class VehicleController;
}

namespace kit::traffic {

class RoadNetwork;
class TrafficSystem;

/// Tuning of the autopilot. Distances in metres, speeds in m/s.
struct AutopilotSettings {
    /// Car following, as the traffic's drivers do it.
    IdmParams idm;
    /// Bumper to bumper, for the gap to the car ahead.
    float carLength = 4.5f;
    /// How far from the car a lane may be to be taken.
    float lockDistance = 12.0f;
    /// Lanes whose direction is more than this many degrees off the car's heading are not
    /// taken (a lane of the other carriageway).
    float maxHeadingError = 60.0f;
    /// Throttle per m/s of speed short of the wanted one, and its integral per m·s⁻¹·s.
    float throttleGain = 0.5f;
    float throttleIntegral = 0.3f;
    /// Brake pedal per m/s of speed beyond the wanted one.
    float brakeGain = 0.25f;
    /// A car held up this long with the throttle open (against a rail, a wall, another car)
    /// backs off for `reverseSeconds`, steering the other way, then tries again.
    float stuckSeconds = 1.0f;
    float reverseSeconds = 2.0f;
    /// A car stopped this long nearer than the standstill gap to a traffic car that does not
    /// move either (one that came in across its way where lanes meet, and may be waiting for
    /// this one) backs off the same way.
    float waitSeconds = 5.0f;
};

/// Drives the player's car along the lanes of the scene's road network, by the logic of the
/// traffic: pure pursuit for steering, the lane's comfortable speed and the car-following model
/// behind the traffic car ahead for the speed, a throttle and brake controller to reach it.
///
/// It locks onto the nearest lane heading the car's way (within `settings.lockDistance`; when
/// none does, as after a spin, the lane in reach that runs closest to the car's way, and turns
/// round), takes the first of a lane's following lanes at its end and stops before a dead end.
/// Without a lane in reach it brakes to a stop and looks again. Held up with the throttle open,
/// it backs off and tries again, as it does after a long wait too close behind a car that does
/// not move.
///
/// Who drives: the autopilot sets the car's input at every physics step, just before the car
/// reads it (it runs earlier in the execution order than `VehicleController`), so the input the
/// on-screen controls and the keyboard set in the frame steps in between is never used while
/// the autopilot is enabled. Disabling it releases the pedals and centres the steering; the
/// controls take over at their next frame step.
class Autopilot final : public engine::Component {
public:
    static constexpr int kExecutionOrder = -50;

    /// The traffic whose network and cars it drives among; when null, the first traffic system
    /// of the scene with lanes, looked up while needed.
    engine::Ref<TrafficSystem> traffic;
    /// The car it drives; when null, the controller on its own object.
    engine::Ref<vehicle::VehicleController> vehicle;
    AutopilotSettings settings;

    /// The first enabled traffic system of the scene that has lanes; null when there is none.
    static TrafficSystem* FindTraffic(const engine::Engine& engine);

    // ---- Read-outs, as of the last physics step ----
    /// The lane it follows; -1 while it has none.
    int lane() const { return lane_; }
    /// Metres along that lane, at the car's position.
    float s() const { return s_; }
    /// Metres from the car's position to its lane's centre line (0 without a lane).
    float laneOffset() const { return laneOffset_; }
    /// The speed it aims for now, m/s.
    float wantedSpeed() const { return wantedSpeed_; }
    /// Bumper-to-bumper gap to the car ahead (or the end of a dead end); infinity when free.
    float gapAhead() const { return gapAhead_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    struct Ahead {
        float gap = std::numeric_limits<float>::infinity();
        float speed = 0.0f;
        bool car = false; // a traffic car, not the end of a dead end
    };

    bool Lock(const RoadNetwork& network, const engine::Vector3& position,
              const engine::Vector3& forward);
    bool Track(const RoadNetwork& network, const engine::Vector3& position, float speed, float dt);
    engine::Vector3 PointAhead(const RoadNetwork& network, float distance) const;
    int NextLane(const RoadNetwork& network) const;
    Ahead FindAhead(const TrafficSystem& system) const;
    void Pedals(vehicle::VehicleController& car, float speed, float wanted, float dt,
                float& throttle, float& brake, bool& handbrake);
    void BackOffWhenStuck(float speed, float dt, const Ahead& ahead, vehicle::VehicleInput& input);

    int lane_ = -1;
    float s_ = 0.0f;
    float laneOffset_ = 0.0f;
    float wantedSpeed_ = 0.0f;
    float gapAhead_ = std::numeric_limits<float>::infinity();
    float integral_ = 0.0f;
    float relockTimer_ = 0.0f;
    float stuckTimer_ = 0.0f;
    float waitTimer_ = 0.0f;
    float reverseTimer_ = 0.0f;
};

} // namespace kit::traffic
