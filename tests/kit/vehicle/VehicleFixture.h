#pragma once

// A headless driving range for the vehicle tests: an engine, a long flat ground, ramps and walls
// to order, and the test car (a 1,300 kg rear-wheel-drive saloon on the default setup).

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::vehicle::testing {

using engine::Quaternion;
using engine::Vector3;

constexpr float kGravity = 9.81f;
// The test car's geometry: wheel centres 0.33 m above the ground at rest (the car's origin on
// the ground), track 1.56 m, wheelbase 2.6 m.
constexpr float kWheelHeight = 0.33f;
constexpr float kHalfTrack = 0.78f;
constexpr float kFrontAxle = 1.3f;
constexpr float kRearAxle = -1.3f;
constexpr float kBodyBottom = 0.18f;

struct Car {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;

    Vector3 position() const { return object->transform().position(); }
    Vector3 forward() const { return object->transform().forward(); }
    Vector3 up() const { return object->transform().up(); }
    Vector3 velocity() const { return body->velocity(); }
    float speed() const { return body->velocity().Magnitude(); }
    /// Heading in degrees about the vertical axis (0 along +z, positive to the right).
    float yaw() const {
        const Vector3 f = forward();
        return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    }
};

struct CarOptions {
    Vector3 position;
    Quaternion rotation;
    HandlingPreset preset = HandlingPreset::Assisted;
    float mass = 1300.0f;
    int layer = 0;
    /// Adjusts the setup before the car starts.
    std::function<void(VehicleController&)> configure;
};

/// Options for a car at `position`, heading `yaw` degrees (0 along +z, positive to the right).
inline CarOptions At(const Vector3& position, float yaw = 0.0f,
                     HandlingPreset preset = HandlingPreset::Assisted) {
    CarOptions options;
    options.position = position;
    options.rotation = Quaternion::Euler(0.0f, yaw, 0.0f);
    options.preset = preset;
    return options;
}

/// The test car in `engine`, as the range builds it.
inline Car BuildCar(engine::Engine& engine, const CarOptions& options = {}) {
    engine::Engine::BuildScope scope(engine);
    Car car;
    car.object = engine.CreateObject("Car");
    car.object->SetLayer(options.layer);
    car.object->transform().SetPositionAndRotation(options.position, options.rotation);
    car.body = car.object->AddComponent<engine::Rigidbody>();
    car.body->SetMass(options.mass);
    car.body->SetCenterOfMass(Vector3(0.0f, 0.5f, 0.1f));
    auto* shell = car.object->AddComponent<engine::BoxCollider>();
    shell->SetCenter(Vector3(0.0f, kBodyBottom + 0.56f, 0.0f));
    shell->SetSize(Vector3(1.8f, 1.12f, 4.4f));
    car.controller = car.object->AddComponent<VehicleController>();
    struct Mount {
        const char* name;
        float x;
        float z;
        bool front;
    };
    for (const Mount& m : {Mount{"WheelFL", -kHalfTrack, kFrontAxle, true},
                           Mount{"WheelFR", kHalfTrack, kFrontAxle, true},
                           Mount{"WheelRL", -kHalfTrack, kRearAxle, false},
                           Mount{"WheelRR", kHalfTrack, kRearAxle, false}}) {
        engine::GameObject* mount = engine.CreateObject(m.name, &car.object->transform());
        mount->transform().SetLocalPosition(Vector3(m.x, kWheelHeight, m.z));
        WheelSetup wheel;
        wheel.mountName = m.name;
        wheel.steer = m.front;
        wheel.drive = !m.front;
        wheel.handbrake = !m.front;
        car.controller->wheels.push_back(wheel);
    }
    car.controller->SetPreset(options.preset);
    if (options.configure) {
        options.configure(*car.controller);
    }
    return car;
}

class Range {
public:
    explicit Range(float physicsStep = 0.02f) {
        engine::Engine::Settings settings;
        settings.physicsStep = physicsStep;
        // One frame per 0.02 s: with the default step that is one physics step per frame.
        settings.frameStep = std::max(physicsStep, 0.02f);
        settings.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(settings);
    }

    engine::Engine& engine() { return *engine_; }

    /// A static box with its top face centred at `top`, turned by `rotation` about that point.
    engine::GameObject* AddBox(const std::string& name, const Vector3& top, const Vector3& size,
                               const Quaternion& rotation = Quaternion::Identity,
                               float friction = 0.6f) {
        engine::Engine::BuildScope scope(*engine_);
        engine::GameObject* box = engine_->CreateObject(name);
        box->transform().SetPositionAndRotation(
            top + rotation * Vector3(0.0f, -0.5f * size.y, 0.0f), rotation);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        collider->SetMaterial({friction, 0.0f});
        return box;
    }

    /// A flat static surface of triangles facing up, `width` across x and `length` along z
    /// from `start` (its local frame turned by `rotation` about it), in square cells.
    /// Triangles rather than one large box: ray casts against a box grow inexact with its size
    /// (about 0.4 m at 2 km), against triangles they stay exact.
    engine::GameObject* AddPlane(const std::string& name, const Vector3& start, float width,
                                 float length, const Quaternion& rotation = Quaternion::Identity,
                                 float friction = 0.6f, float cell = 100.0f) {
        engine::Engine::BuildScope scope(*engine_);
        engine::GameObject* plane = engine_->CreateObject(name);
        plane->transform().SetPositionAndRotation(start, rotation);
        const int nx = std::max(1, static_cast<int>(std::ceil(width / cell)));
        const int nz = std::max(1, static_cast<int>(std::ceil(length / cell)));
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        for (int i = 0; i <= nx; ++i) {
            for (int j = 0; j <= nz; ++j) {
                vertices.emplace_back(
                    -0.5f * width + width * static_cast<float>(i) / static_cast<float>(nx), 0.0f,
                    length * static_cast<float>(j) / static_cast<float>(nz));
            }
        }
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < nz; ++j) {
                const int a = i * (nz + 1) + j;
                const int b = a + nz + 1;
                // Wound so that the faces look up in the engine's left-handed frame.
                for (int index : {a, a + 1, b, b, a + 1, b + 1}) {
                    indices.push_back(index);
                }
            }
        }
        auto* collider = plane->AddComponent<engine::MeshCollider>();
        collider->SetMesh(std::move(vertices), std::move(indices));
        collider->SetMaterial({friction, 0.0f});
        return plane;
    }

    /// Flat ground at y = 0: 1 km wide, from z = -500 m to z = 5.5 km.
    engine::GameObject* AddGround(float friction = 0.6f) {
        return AddPlane("Ground", Vector3(0.0f, 0.0f, -500.0f), 1000.0f, 6000.0f,
                        Quaternion::Identity, friction);
    }

    /// A ramp of `grade` (rise over run) rising toward +z, passing through the origin.
    engine::GameObject* AddSlope(float grade) {
        const float pitch = -std::atan(grade) * engine::Mathf::Rad2Deg;
        const Quaternion rotation = Quaternion::Euler(pitch, 0.0f, 0.0f);
        return AddPlane("Slope", rotation * Vector3(0.0f, 0.0f, -100.0f), 60.0f, 200.0f, rotation,
                        0.6f, 20.0f);
    }

    Car AddCar(const CarOptions& options = {}) { return BuildCar(*engine_, options); }

    /// Runs frames for `seconds` of game time; `drive` (optional) sets the input before each
    /// frame from the time since the call, and may return false to stop early.
    void Run(Car& car, float seconds, const std::function<bool(float, VehicleInput&)>& drive = {}) {
        const float frame = engine_->settings().frameStep;
        const int frames = static_cast<int>(std::ceil(seconds / frame - 1e-4f));
        for (int i = 0; i < frames; ++i) {
            if (drive) {
                VehicleInput input = car.controller->input();
                if (!drive(static_cast<float>(i) * frame, input)) {
                    return;
                }
                car.controller->SetInput(input);
            }
            engine_->RunFrame();
        }
    }

    /// Runs until `done` holds or `limit` seconds pass; the time taken (or `limit`).
    float RunUntil(Car& car, float limit, const std::function<bool(float, VehicleInput&)>& drive) {
        const float frame = engine_->settings().frameStep;
        float t = 0.0f;
        while (t < limit) {
            VehicleInput input = car.controller->input();
            if (drive(t, input)) {
                return t;
            }
            car.controller->SetInput(input);
            engine_->RunFrame();
            t += frame;
        }
        return limit;
    }

    float frame() const { return engine_->settings().frameStep; }

private:
    std::unique_ptr<engine::Engine> engine_;
};

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace kit::vehicle::testing
