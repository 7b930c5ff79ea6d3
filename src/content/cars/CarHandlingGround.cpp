#include "content/cars/CarHandlingGround.h"

#include "content/cars/CarCatalogue.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "game/hud/DrivableCar.h"
#include "kit/traffic/Driver.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace content::cars {

namespace {

using engine::Vector3;
using kit::vehicle::VehicleController;
using kit::vehicle::VehicleInput;

constexpr float kFrame = 0.02f;
constexpr float kGravity = 9.81f;
constexpr float kKmh = 3.6f;

// Flat ground at y = 0 in 100 m cells (ray casts stay exact on triangles).
void AddGround(engine::Engine& engine) {
    engine::Engine::BuildScope scope(engine);
    engine::GameObject* plane = engine.CreateObject("Ground");
    plane->transform().SetPosition({0.0f, 0.0f, -500.0f});
    constexpr int kNx = 10;
    constexpr int kNz = 80;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int i = 0; i <= kNx; ++i) {
        for (int j = 0; j <= kNz; ++j) {
            vertices.emplace_back(-500.0f + 100.0f * static_cast<float>(i), 0.0f,
                                  100.0f * static_cast<float>(j));
        }
    }
    for (int i = 0; i < kNx; ++i) {
        for (int j = 0; j < kNz; ++j) {
            const int a = i * (kNz + 1) + j;
            const int b = a + kNz + 1;
            for (int index : {a, a + 1, b, b, a + 1, b + 1}) {
                indices.push_back(index);
            }
        }
    }
    plane->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
}

// What the late driver of the slide runs aims for, degrees.
constexpr float kDriftTarget = 30.0f;
constexpr float kHeldLow = 20.0f;
constexpr float kHeldHigh = 45.0f;
constexpr float kSpun = 90.0f;
constexpr float kSliding = 10.0f;

// The slip angle a driver who reacts `delay` seconds late sees: the car as it was then.
class LateEyes {
public:
    explicit LateEyes(float delay)
        : frames_(static_cast<std::size_t>(std::max(0.0f, delay) / kFrame + 0.5f)) {}
    // Takes the slip angle now; gives it as it was `delay` ago and how fast it was growing.
    void See(float slip) {
        seen_.push_back(slip);
        if (seen_.size() > frames_ + 1) {
            seen_.erase(seen_.begin());
        }
    }
    float slip() const { return seen_.front(); }
    float rate() const { return seen_.size() > 1 ? (seen_[1] - seen_[0]) / kFrame : 0.0f; }

private:
    std::size_t frames_;
    std::vector<float> seen_;
};

// The angle between the car's heading and where its front axle goes, degrees (positive: to the
// right of the heading); 0 below 1 m/s. In a slide that turns the car the front axle's path lies
// well inside the body's.
float FrontSlip(const VehicleController& car) {
    const engine::Rigidbody* body = car.rigidbody();
    Vector3 front;
    int count = 0;
    for (int i = 0; i < car.wheelCount() && static_cast<std::size_t>(i) < car.wheels.size(); ++i) {
        if (car.wheels[static_cast<std::size_t>(i)].steer) {
            front += car.wheel(i).center;
            ++count;
        }
    }
    if (body == nullptr || count == 0) {
        return car.slipAngle();
    }
    const Vector3 v = body->GetPointVelocity(front / static_cast<float>(count));
    const engine::Transform& frame = car.transform();
    const float along = Vector3::Dot(v, frame.forward());
    return along > 1.0f ? std::atan2(Vector3::Dot(v, frame.right()), along) * engine::Mathf::Rad2Deg
                        : 0.0f;
}

} // namespace

ProvingGround::ProvingGround(int carIndex, float roadGrip) {
    engine::Engine::Settings settings;
    settings.physicsStep = kFrame;
    settings.frameStep = kFrame;
    settings.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(settings);
    engine::Engine& engine = *engine_;
    RegisterCarTemplates(engine);
    AddGround(engine);
    const std::vector<std::string> paths = CarPaths();
    const std::size_t index = carIndex >= 0 && static_cast<std::size_t>(carIndex) < paths.size()
                                  ? static_cast<std::size_t>(carIndex)
                                  : 0;
    const engine::Template* model = engine.resources().Load(paths[index]);
    if (model == nullptr) {
        return;
    }
    engine::GameObject* car =
        engine.resources().Instantiate(*model, Vector3::Zero, engine::Quaternion::Identity);
    {
        engine::Engine::BuildScope scope(engine);
        car->AddComponent<game::DrivableCar>();
    }
    engine.RunFrame();
    car_ = car->GetComponent<VehicleController>();
    if (VehicleController* controller = car_.Get()) {
        controller->SetRoadGrip(roadGrip);
    }
    Run(1.0f, [](VehicleInput&) { return false; });
}

ProvingGround::~ProvingGround() = default;

float ProvingGround::Run(float limit, const std::function<bool(VehicleInput&)>& drive) {
    float t = 0.0f;
    for (; t < limit; t += kFrame) {
        VehicleController* controller = car_.Get();
        if (controller == nullptr) {
            return limit;
        }
        VehicleInput input;
        if (drive(input)) {
            break;
        }
        controller->SetInput(input);
        engine_->RunFrame();
    }
    return t;
}

float ProvingGround::SecondsTo(float kmh, float limit) {
    return Run(limit, [&](VehicleInput& in) {
        in.throttle = 1.0f;
        return car_->speedKmh() >= kmh;
    });
}

float ProvingGround::TopSpeed(float seconds) {
    float top = 0.0f;
    Run(seconds, [&](VehicleInput& in) {
        in.throttle = 1.0f;
        top = std::max(top, car_->speedKmh());
        return false;
    });
    return top;
}

ProvingGround::Stop ProvingGround::StopFrom(float kmh) {
    constexpr float kLimit = 60.0f;
    if (SecondsTo(kmh, kLimit) >= kLimit) {
        return {NAN, NAN};
    }
    const float from = car_->speedKmh();
    const Vector3 start = car_->transform().position();
    // Pitch (nose down positive) and deceleration summed over the steady part of the stop.
    float pitch = 0.0f;
    float slowing = 0.0f;
    float lastSpeed = car_->forwardSpeed();
    Run(30.0f, [&](VehicleInput& in) {
        in.brake = 1.0f;
        const float v = car_->forwardSpeed();
        const float kmhNow = car_->speedKmh();
        if (kmhNow < 0.8f * kmh && kmhNow > 0.4f * kmh) {
            pitch -= std::asin(std::clamp(car_->transform().forward().y, -1.0f, 1.0f)) *
                     engine::Mathf::Rad2Deg;
            slowing += (lastSpeed - v) / kFrame / kGravity;
        }
        lastSpeed = v;
        return kmhNow < 0.5f;
    });
    const float ratio = kmh / from;
    return {(car_->transform().position() - start).Magnitude() * ratio * ratio,
            slowing > 0.0f ? pitch / slowing : NAN};
}

ProvingGround::StepResponse ProvingGround::StepSteer(float kmh, float steer) {
    constexpr float kLimit = 60.0f;
    if (SecondsTo(kmh, kLimit) >= kLimit) {
        return {NAN, NAN};
    }
    const float wanted = kmh / kKmh;
    const auto hold = [&](VehicleInput& in) {
        in.throttle = std::clamp((wanted - car_->forwardSpeed()) * 0.5f + 0.3f, 0.0f, 1.0f);
    };
    // Straight for a second, so that the pitch of the launch has settled.
    Run(1.0f, [&](VehicleInput& in) {
        hold(in);
        return false;
    });
    std::vector<float> yaw;
    Run(3.0f, [&](VehicleInput& in) {
        hold(in);
        in.steer = steer;
        const engine::Rigidbody* body = car_->rigidbody();
        yaw.push_back(body != nullptr ? std::fabs(body->angularVelocity().y) : 0.0f);
        return false;
    });
    // Where it settles: the mean of the last second.
    const std::size_t tail = std::min<std::size_t>(yaw.size(), 50);
    float settled = 0.0f;
    for (std::size_t i = yaw.size() - tail; i < yaw.size(); ++i) {
        settled += yaw[i];
    }
    settled /= static_cast<float>(std::max<std::size_t>(tail, 1));
    float rise = NAN;
    float peak = 0.0f;
    for (std::size_t i = 0; i < yaw.size(); ++i) {
        if (std::isnan(rise) && yaw[i] >= 0.9f * settled) {
            rise = static_cast<float>(i) * kFrame;
        }
        peak = std::max(peak, yaw[i]);
    }
    return {rise, settled > 0.0f ? peak / settled - 1.0f : NAN};
}

void ProvingGround::Slide::Count(float slip) {
    const float angle = std::fabs(slip);
    heldSeconds += angle >= kHeldLow && angle <= kHeldHigh ? kFrame : 0.0f;
    slidingSeconds += angle > kSliding ? kFrame : 0.0f;
}

ProvingGround::Slide ProvingGround::HandbrakeFlick(float kmh, float reactionSeconds,
                                                   float seconds) {
    constexpr float kLimit = 60.0f;
    if (SecondsTo(kmh, kLimit) >= kLimit) {
        return {NAN, NAN, NAN, false};
    }
    const bool frontDriven = car_->setup.frontDriveShare > 0.5f;
    constexpr float kFlick = 0.4f;
    Slide slide{0.0f, 0.0f, 0.0f, false};
    LateEyes eyes(reactionSeconds);
    LateEyes frontEyes(reactionSeconds);
    // The slip angle at which the front tyres grip hardest, degrees.
    const float frontGrip = car_->setup.tyre.peakSlipAngle * engine::Mathf::Rad2Deg;
    float t = 0.0f;
    Run(kFlick + seconds, [&](VehicleInput& in) {
        const float beta = car_->slipAngle();
        eyes.See(beta);
        frontEyes.See(FrontSlip(*car_));
        slide.mostDegrees = std::max(slide.mostDegrees, std::fabs(beta));
        if (std::fabs(beta) > kSpun) {
            slide.spun = true;
            return true;
        }
        if (t > kFlick) {
            slide.Count(beta);
        }
        if (t < kFlick) {
            in.steer = -1.0f;
            in.handbrake = true;
        } else {
            // Counter-steer that keeps the front tyres gripping toward the turn: the wheels
            // turned out to the front axle's path less the tyres' peak slip angle (their pull
            // holds the nose against the tail's), a little more lock while the slide is past
            // the aim, and more while it grows. Wheels along the body's own slide would point
            // outside the front axle's path and push the nose out of the turn.
            const float seen = eyes.slip();
            const float error = seen - kDriftTarget;
            const float wheels = frontEyes.slip() - frontGrip + 0.25f * error + 0.4f * eyes.rate();
            const float lock = car_->SteeringLock(car_->forwardSpeed(), seen);
            in.steer = lock > 0.0f ? std::clamp(wheels / lock, -1.0f, 1.0f) : 0.0f;
            if (frontDriven) {
                in.throttle = 0.9f;
                in.handbrake = error < -1.0f;
            } else {
                // The throttle keeps the rear wheels spinning: less as the slide grows past the
                // aim or grows fast.
                in.throttle = std::clamp(0.9f - 0.04f * error - 0.01f * eyes.rate(), 0.0f, 1.0f);
            }
        }
        t += kFrame;
        return false;
    });
    return slide;
}

ProvingGround::Slide ProvingGround::PowerOn(float radius, float reactionSeconds, float seconds) {
    // Settled on the circle at 0.8 of the speed its grip allows (taken as 0.8 g), then the
    // throttle goes down.
    const Vector3 centre = car_->transform().position() + car_->transform().right() * radius;
    const float cruise = 0.8f * std::sqrt(0.8f * kGravity * radius);
    Slide slide{0.0f, 0.0f, 0.0f, false};
    LateEyes eyes(reactionSeconds);
    float t = 0.0f;
    constexpr float kSettle = 8.0f;
    Run(kSettle + seconds, [&](VehicleInput& in) {
        const engine::Transform& body = car_->transform();
        const Vector3 position = body.position();
        const Vector3 out = Vector3{position.x - centre.x, 0.0f, position.z - centre.z};
        const float v = car_->forwardSpeed();
        const float angle = std::atan2(out.x, out.z) + kit::traffic::LookAheadDistance(v) / radius;
        const Vector3 target = centre + Vector3{std::sin(angle), 0.0f, std::cos(angle)} * radius;
        const float beta = car_->slipAngle();
        eyes.See(beta);
        // The circle by pure pursuit, and the front wheels along a slide once it is seen.
        float wheels = kit::traffic::PurePursuitSteer(position, body.forward(), target, 2.6f) *
                       engine::Mathf::Rad2Deg;
        const float seen = eyes.slip();
        if (std::fabs(seen) > 5.0f) {
            wheels = seen + 0.1f * eyes.rate();
        }
        const float lock = car_->SteeringLock(v, seen);
        in.steer = lock > 0.0f ? std::clamp(wheels / lock, -1.0f, 1.0f) : 0.0f;
        if (t < kSettle) {
            in.throttle = std::clamp((cruise - v) * 0.5f + 0.15f, 0.0f, 1.0f);
        } else {
            in.throttle = 1.0f;
            slide.mostDegrees = std::max(slide.mostDegrees, std::fabs(beta));
            slide.Count(beta);
            if (std::fabs(beta) > kSpun) {
                slide.spun = true;
                return true;
            }
        }
        t += kFrame;
        return false;
    });
    return slide;
}

ProvingGround::Skidpad ProvingGround::SkidpadOf(float radius) {
    // A right-hand circle through the car's position, driven by pure pursuit at a target speed
    // that rises by 0.25 m/s every second from well under the limit.
    const Vector3 centre = car_->transform().position() + car_->transform().right() * radius;
    constexpr float kRise = 0.25f;
    float wanted = 0.3f * std::sqrt(kGravity * radius);
    float best = 0.0f;
    float held = 0.0f;
    float off = 0.0f;
    // Sums of lateral g, roll and the steering's excess over the circle's angle at low and at
    // moderate lateral acceleration (the linear range), and their counts.
    struct Window {
        float g = 0.0f;
        float roll = 0.0f;
        float steer = 0.0f;
        int count = 0;
    };
    Window low;
    Window high;
    Run(150.0f, [&](VehicleInput& in) {
        const engine::Transform& body = car_->transform();
        const Vector3 position = body.position();
        Vector3 out = position - centre;
        out.y = 0.0f;
        const float r = out.Magnitude();
        const float v = car_->forwardSpeed();
        const float lookAhead = kit::traffic::LookAheadDistance(v);
        // Turning right from +z toward +x, the angle of `out` about the centre grows.
        const float angle = std::atan2(out.x, out.z) + lookAhead / radius;
        const Vector3 target = centre + Vector3{std::sin(angle), 0.0f, std::cos(angle)} * radius;
        const float wheelbase = 2.6f;
        const float steer =
            kit::traffic::PurePursuitSteer(position, body.forward(), target, wheelbase);
        const float lock = car_->SteeringLock(v);
        in.steer = lock > 0.0f ? steer * engine::Mathf::Rad2Deg / lock : 0.0f;
        in.throttle = std::clamp((wanted - v) * 0.5f + 0.15f, 0.0f, 1.0f);
        wanted += kRise * kFrame;
        const bool onLine = std::fabs(r - radius) < 0.1f * radius;
        if (onLine) {
            // Held for a second at least before it counts, so that a swing through the line
            // is not read as grip.
            held += kFrame;
            off = 0.0f;
            const float g = v * v / (r * kGravity);
            if (held > 1.0f) {
                best = std::max(best, g);
                Window* window = g >= 0.1f && g <= 0.2f   ? &low
                                 : g >= 0.4f && g <= 0.5f ? &high
                                                          : nullptr;
                if (window != nullptr) {
                    // Turning right, the body leans out to the left: its right side rises.
                    window->g += g;
                    window->roll +=
                        std::asin(std::clamp(body.right().y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
                    window->steer += car_->steerAngle();
                    ++window->count;
                }
            }
        } else {
            held = 0.0f;
            off += kFrame;
        }
        return off > 2.0f;
    });
    if (low.count == 0 || high.count == 0) {
        return {best, NAN, NAN};
    }
    const auto mean = [](const Window& w, float Window::*field) {
        return w.*field / static_cast<float>(w.count);
    };
    const float g = mean(high, &Window::g) - mean(low, &Window::g);
    // The circle's own angle changes little between the two windows (the radius is held), so
    // the steering's growth is the understeer.
    return {best, (mean(high, &Window::roll) - mean(low, &Window::roll)) / g,
            (mean(high, &Window::steer) - mean(low, &Window::steer)) / g};
}

} // namespace content::cars
