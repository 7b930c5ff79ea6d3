#pragma once

#include "engine/object/Object.h"
#include "kit/vehicle/VehicleInput.h"

#include <functional>
#include <memory>

namespace engine {
class Engine;
}
namespace kit::vehicle {
class VehicleController;
}

namespace content::cars {

/// A flat proving ground, 1 km wide and 8 km long, with one car of the catalogue on it in the
/// assisted preset, settled on its wheels at the origin and heading along +z; the runs that
/// give a car's figures. Each run starts from where the last one left the car.
class ProvingGround {
public:
    /// `roadGrip` is the road's grip relative to dry asphalt (the winter pass has 0.6).
    ProvingGround(int carIndex, float roadGrip);
    ~ProvingGround();
    ProvingGround(const ProvingGround&) = delete;
    ProvingGround& operator=(const ProvingGround&) = delete;

    /// The car on the ground (null only once the engine has destroyed it).
    kit::vehicle::VehicleController* car() const { return car_.Get(); }

    /// Seconds of full throttle until the car reaches `kmh`; `limit` when it never does.
    float SecondsTo(float kmh, float limit);
    /// The highest speed in km/h over `seconds` of full throttle.
    float TopSpeed(float seconds);
    /// A stop from `kmh` with the brakes full on: the metres to a standstill from the frame the
    /// pedal goes down (a run that overshoots `kmh` is scaled back to it by the square of the
    /// speeds), and how far the nose dips per g of deceleration while the car slows from 80 %
    /// to 40 % of `kmh`, degrees. Both NaN when the car never reaches `kmh`.
    struct Stop {
        float metres;
        float pitchPerG;
    };
    Stop StopFrom(float kmh);
    /// A circle of `radius` metres driven while the speed rises slowly (a skidpad): the most
    /// lateral acceleration, in g, the car holds within a tenth of the radius; and, from the
    /// mean at 0.1-0.2 g to the mean at 0.4-0.5 g, the body's roll per g and the understeer
    /// gradient (how much more the front wheels turn per g than the circle's own angle),
    /// degrees. The last two are NaN when the car does not reach 0.5 g.
    struct Skidpad {
        float g;
        float rollPerG;
        float understeerPerG;
    };
    Skidpad SkidpadOf(float radius);

    /// A step of `steer` (a share of the lock) at `kmh`, the speed held with the throttle: how
    /// long the yaw rate takes to reach 90 % of where it settles, in seconds, and how far it
    /// overshoots that, as a share of it. Both NaN when the car never reaches `kmh`.
    struct StepResponse {
        float riseSeconds;
        float overshoot;
    };
    StepResponse StepSteer(float kmh, float steer);

    /// How a slide went: how long it stayed between 20 and 45 degrees of slip (a drift), how
    /// long past 10 degrees, the largest slip angle, and whether the car spun (slid past 90
    /// degrees).
    struct Slide {
        float heldSeconds;
        float slidingSeconds;
        float mostDegrees;
        bool spun;
        // Adds a frame at slip angle `slip` (degrees).
        void Count(float slip);
    };
    /// A handbrake flick to the left at `kmh`, then `seconds` of a driver who sees the car
    /// `reactionSeconds` late and holds the slide at 30 degrees as a person does: counter-steer,
    /// and the throttle (in a front-driven car the throttle pulls it straight, so the handbrake
    /// tops the slide up).
    Slide HandbrakeFlick(float kmh, float reactionSeconds, float seconds);
    /// Round a circle of `radius` metres at 0.8 of its limit speed, then full throttle for
    /// `seconds` with a driver who follows the circle and counter-steers a slide
    /// `reactionSeconds` late.
    Slide PowerOn(float radius, float reactionSeconds, float seconds);

    /// Runs frames of 0.02 s until `drive` returns true or `limit` seconds pass; the time it
    /// took.
    float Run(float limit, const std::function<bool(kit::vehicle::VehicleInput&)>& drive);

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<kit::vehicle::VehicleController> car_;
};

} // namespace content::cars
