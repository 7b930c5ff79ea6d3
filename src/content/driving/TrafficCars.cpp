#include "content/driving/TrafficCars.h"

#include "content/cars/BodyShape.h"
#include "content/cars/CarBody.h"
#include "content/driving/DrivingParts.h"
#include "content/driving/Shapes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "game/effects/TrafficIndicators.h"
#include "game/ranked/CollisionPereval.h"
#include "game/ranked/WinterTiresNPC.h"
#include "kit/sound/Clips.h"
#include "kit/sound/SoundRecipes.h"
#include "kit/traffic/TrafficSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content::driving {

namespace {

/// The materials every traffic car shares: one body paint per variant, the glass (the trim is
/// drawn in it), and the summer and winter tyres.
struct TrafficLook {
    std::vector<std::shared_ptr<engine::Material>> paints;
    std::shared_ptr<engine::Material> glass;
    std::shared_ptr<engine::Material> tyre;
    std::shared_ptr<engine::Material> winterTyre;
};

TrafficLook MakeTrafficLook() {
    TrafficLook look;
    const std::array<std::pair<const char*, engine::Color>, 5> paints{{
        {"TrafficWhite", {0.92f, 0.92f, 0.9f, 1.0f}},
        {"TrafficSilver", {0.62f, 0.64f, 0.67f, 1.0f}},
        {"TrafficBlue", {0.12f, 0.25f, 0.55f, 1.0f}},
        {"TrafficRed", {0.6f, 0.1f, 0.08f, 1.0f}},
        {"TrafficGreen", {0.16f, 0.36f, 0.2f, 1.0f}},
    }};
    for (const auto& [name, color] : paints) {
        look.paints.push_back(MakeMaterial(name, color));
    }
    look.glass = MakeMaterial("TrafficGlass", {0.1f, 0.14f, 0.18f, 1.0f});
    look.tyre = MakeMaterial("TrafficTyre", {0.08f, 0.08f, 0.08f, 1.0f});
    // Studded winter rubber: lighter, with snow caught in the tread.
    look.winterTyre = MakeMaterial("TrafficWinterTyre", {0.3f, 0.31f, 0.33f, 1.0f});
    return look;
}

// The traffic system's car size, and the car unit that puts the axles 1.4 units out.
constexpr float kLength = 4.5f;
constexpr float kWidth = 1.8f;
constexpr float kWheelbase = 2.7f;
constexpr float kUnit = (0.44f * kWidth - 0.02f) / 1.4f;
constexpr float kTyreWidth = 0.21f;

struct TrafficBody {
    cars::BodyStyle style;
    float height;
};

// By paint variant.
constexpr std::array<TrafficBody, 5> kBodies{{
    {cars::BodyStyle::Saloon, 1.45f},
    {cars::BodyStyle::Hatchback, 1.48f},
    {cars::BodyStyle::Estate, 1.5f},
    {cars::BodyStyle::Suv, 1.7f},
    {cars::BodyStyle::Van, 1.9f},
}};

// The model of a street car of paint `variant` on `car`: its body in the lighter build (dozens
// are in view at once) with its lamps, and its wheels, sized as the traffic system expects
// (4.5 m by 1.8 m, origin on the ground at its centre, facing +z).
void BuildModel(engine::Engine& engine, const TrafficLook& look, engine::GameObject& car,
                int variant, bool winterTyres) {
    engine::Transform& root = car.transform();
    const auto& paint = look.paints[static_cast<std::size_t>(variant)];
    // Each paint goes with a body of its own.
    const auto& body = kBodies[static_cast<std::size_t>(variant) % kBodies.size()];
    const float toUnits = 1.0f / kUnit;
    const cars::BodyShape shape(body.style, {kLength * toUnits, kWidth * toUnits,
                                             body.height * toUnits, kWheelbase * toUnits});
    cars::BuildBody(engine, car, shape, cars::BodyDetail::Lite,
                    {paint, paint, look.glass, look.glass}, true, kUnit);
    struct Corner {
        const char* name;
        float side;
        float front;
    };
    // The wheels stand where the body's arches are: 1 car unit across, axles 1.4 units out.
    for (const Corner& corner :
         {Corner{"Wheel_FL", -1.0f, 1.0f}, Corner{"Wheel_FR", 1.0f, 1.0f},
          Corner{"Wheel_RL", -1.0f, -1.0f}, Corner{"Wheel_RR", 1.0f, -1.0f}}) {
        engine::GameObject* wheel =
            Drawn(engine, root, corner.name, "tyre-plain", look.tyre,
                  {corner.side * 1.4f * kUnit, 0.5f * kUnit, corner.front * 0.5f * kWheelbase},
                  {kTyreWidth / 0.35f, kUnit, kUnit});
        auto* winter = wheel->AddComponent<game::WinterTiresNPC>();
        winter->WinterTires = look.winterTyre;
        winter->wearsWinterTyres = winterTyres;
    }
}

/// Traffic car `number` of paint `variant`. The system gives it its rigid body and box.
engine::GameObject* BuildTrafficCar(engine::Engine& engine, const TrafficLook& look,
                                    TrafficCarRules rules, int variant, std::uint32_t number) {
    if (variant < 0 || static_cast<std::size_t>(variant) >= look.paints.size()) {
        engine.log().Error("Traffic car: no paint variant " + std::to_string(variant) +
                           " (there are " + std::to_string(look.paints.size()) + ")");
        return nullptr;
    }
    // Untagged: the run counts contacts with the car tagged "Player" only, so traffic touching
    // traffic never counts.
    engine::GameObject* car = engine.CreateObject("TrafficCar" + std::to_string(number));
    car->SetLayer(kTrafficLayer);
    BuildModel(engine, look, *car, variant, rules.winterTyres);

    auto* crash = car->AddComponent<engine::AudioSource>();
    crash->SetPlayOnAwake(false);
    crash->SetSpatialBlend(1.0f);
    crash->SetClip(kit::sound::SynthClip("Sounds/Crash", 1.4f, kit::sound::recipe::Crash));
    auto* reporter = car->AddComponent<game::CollisionPereval>();
    reporter->AudioCrush = crash;
    reporter->crashesCount = rules.crashesCount;
    return car;
}

} // namespace

void BuildStreetCarModel(engine::Engine& engine, engine::GameObject& car, int variant) {
    const TrafficLook look = MakeTrafficLook();
    const auto count = static_cast<int>(look.paints.size());
    BuildModel(engine, look, car, ((variant % count) + count) % count, false);
}

void UseTrafficCars(kit::traffic::TrafficSystem& traffic, TrafficCarRules rules) {
    const auto look = std::make_shared<const TrafficLook>(MakeTrafficLook());
    // Numbered in the order the pool makes them, so that every car has a path of its own.
    auto made = std::make_shared<std::uint32_t>(0u);
    traffic.SetCarFactory(
        [look, rules, made](engine::Engine& engine, int variant) {
            return BuildTrafficCar(engine, *look, rules, variant, (*made)++);
        },
        static_cast<int>(look->paints.size()));
    traffic.gameObject().AddComponent<game::TrafficIndicators>()->traffic = &traffic;
}

} // namespace content::driving
