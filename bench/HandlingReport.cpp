// Drives every car of the catalogue on a flat test ground and prints one table of its figures,
// so that the car table can be tuned by reading it: 0-100 km/h, top speed, 100-0 km/h on dry
// asphalt and on snow, all in the assisted preset.

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarHandling.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "game/hud/DrivableCar.h"
#include "kit/vehicle/CarSpec.h"
#include "kit/vehicle/VehicleController.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vector3;
using kit::vehicle::VehicleController;
using kit::vehicle::VehicleInput;

constexpr float kFrame = 0.02f;

// Flat ground at y = 0, 1 km wide and 8 km long from z = -500 m, in 100 m cells (ray casts stay
// exact on triangles).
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
    auto* collider = plane->AddComponent<engine::MeshCollider>();
    collider->SetMesh(std::move(vertices), std::move(indices));
}

struct Track {
    std::unique_ptr<engine::Engine> engine;
    VehicleController* car = nullptr;

    // Runs until `drive` returns true or `limit` seconds pass; the time it took.
    float Run(float limit, const std::function<bool(VehicleInput&)>& drive) {
        float t = 0.0f;
        for (; t < limit; t += kFrame) {
            VehicleInput input;
            if (drive(input)) {
                break;
            }
            car->SetInput(input);
            engine->RunFrame();
        }
        return t;
    }
};

Track Build(int index, float roadGrip) {
    Track track;
    engine::Engine::Settings settings;
    settings.physicsStep = kFrame;
    settings.frameStep = kFrame;
    settings.echoLog = false;
    track.engine = std::make_unique<engine::Engine>(settings);
    engine::Engine& engine = *track.engine;
    content::cars::RegisterCarTemplates(engine);
    AddGround(engine);
    const engine::Template* model =
        engine.resources().Load(content::cars::CarPaths()[static_cast<std::size_t>(index)]);
    engine::GameObject* car =
        engine.resources().Instantiate(*model, Vector3::Zero, engine::Quaternion::Identity);
    {
        engine::Engine::BuildScope scope(engine);
        car->AddComponent<game::DrivableCar>();
    }
    engine.RunFrame();
    track.car = car->GetComponent<VehicleController>();
    track.car->SetRoadGrip(roadGrip);
    track.Run(1.0f, [](VehicleInput&) { return false; });
    return track;
}

float Launch(Track& track, float kmh, float limit) {
    return track.Run(limit, [&](VehicleInput& in) {
        in.throttle = 1.0f;
        return track.car->speedKmh() >= kmh;
    });
}

// Metres from 100 km/h to a stop, brakes full on.
float Stop(Track& track) {
    if (Launch(track, 101.0f, 60.0f) >= 60.0f) {
        return NAN;
    }
    const Vector3 start = track.car->transform().position();
    track.Run(30.0f, [&](VehicleInput& in) {
        in.brake = track.car->speedKmh() > 100.0f ? 0.0f : 1.0f;
        return track.car->speedKmh() < 0.5f;
    });
    return (track.car->transform().position() - start).Magnitude();
}

} // namespace

int main() {
    const auto& cars = content::cars::Cars();
    const auto& sheets = content::cars::CarHandlings();
    std::printf("| car | price | kg | kW | 0-100 s | top km/h | 100-0 dry m | 100-0 snow m |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        const kit::vehicle::CarSpec& sheet = sheets[static_cast<std::size_t>(i)];
        Track accel = Build(i, 1.0f);
        const float hundred = Launch(accel, 100.0f, 30.0f);
        float top = 0.0f;
        accel.Run(90.0f, [&](VehicleInput& in) {
            in.throttle = 1.0f;
            top = std::fmax(top, accel.car->speedKmh());
            return false;
        });
        Track dry = Build(i, 1.0f);
        const float dryStop = Stop(dry);
        Track snow = Build(i, 0.6f);
        const float snowStop = Stop(snow);
        std::printf("| %s | %d | %.0f | %.0f | %.1f | %.0f | %.1f | %.1f |\n",
                    std::string(cars[static_cast<std::size_t>(i)].name).c_str(),
                    cars[static_cast<std::size_t>(i)].price, static_cast<double>(sheet.mass),
                    static_cast<double>(kit::vehicle::PeakPowerKw(sheet)),
                    static_cast<double>(hundred), static_cast<double>(top),
                    static_cast<double>(dryStop), static_cast<double>(snowStop));
        std::fflush(stdout);
    }
    return 0;
}
