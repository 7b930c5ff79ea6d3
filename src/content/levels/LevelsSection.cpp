#include "content/levels/LevelsSection.h"

#include "content/driving/DrivingParts.h"
#include "content/driving/Shapes.h"
#include "content/driving/TrafficCars.h"
#include "content/levels/LevelTable.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/CarLamps.h"
#include "game/hud/PauseMen.h"
#include "game/levels/CheckpointManager.h"
#include "game/levels/CollisionItem.h"
#include "game/levels/CollisionItemCar.h"
#include "game/levels/LevelInterface.h"
#include "game/levels/LevelStart.h"
#include "game/levels/ParkingManager.h"
#include "game/levels/Success.h"
#include "game/levels/TimeDown.h"
#include "game/levels/Timer.h"
#include "game/lobby/MainMenu.h"
#include "kit/levels/CheckpointTrigger.h"
#include "kit/levels/LevelCarFitter.h"
#include "kit/levels/ParkingTrigger.h"
#include "kit/levels/Trailer.h"
#include "kit/levels/TrailerCoupling.h"
#include "kit/levels/TriggerFrontBack.h"
#include "kit/levels/TurnIndicator.h"
#include "kit/sound/Clips.h"
#include "kit/sound/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// [SECTION] Looks        the materials the levels share
// [SECTION] World        bay, sensors, cones, parked cars, gates, deck, trailer
// [SECTION] Interface    each level's panels under Canvas/Levels
// [SECTION] Levels       one level from its table row; the section's entry point

namespace content::levels {

namespace {

using driving::Drawn;
using driving::DrivingParts;
using driving::MakeMaterial;
using engine::Vector3;
using MaterialRef = std::shared_ptr<engine::Material>;

// ---- Looks -------------------------------------------------------------------------------------

struct Looks {
    MaterialRef cone = MakeMaterial("LevelCone", {1.0f, 0.4f, 0.05f, 1.0f});
    MaterialRef band = MakeMaterial("LevelConeBand", {0.95f, 0.95f, 0.95f, 1.0f});
    MaterialRef pad = MakeMaterial("LevelBayPad", {1.0f, 1.0f, 1.0f, 1.0f});
    MaterialRef gate = MakeMaterial("LevelGate", {0.1f, 0.75f, 0.95f, 1.0f});
    MaterialRef banner = MakeMaterial("LevelGateBanner", {0.98f, 0.85f, 0.1f, 1.0f});
    MaterialRef deck = MakeMaterial("LevelDeck", {0.45f, 0.46f, 0.48f, 1.0f});
    MaterialRef trailer = MakeMaterial("LevelTrailer", {0.75f, 0.12f, 0.1f, 1.0f});
    MaterialRef steel = MakeMaterial("LevelTrailerSteel", {0.3f, 0.31f, 0.33f, 1.0f});
    MaterialRef tyre = MakeMaterial("LevelTrailerTyre", {0.06f, 0.06f, 0.07f, 1.0f});
};

constexpr engine::Color kBackdrop{0.05f, 0.06f, 0.08f, 0.92f};
constexpr engine::Color kStar{1.0f, 0.8f, 0.1f, 1.0f};

/// The surfaces cars drive on: the wheels stand on this layer.
constexpr int kRoadLayer = driving::kRoadLayer;

engine::GameObject* Child(engine::Engine& engine, engine::Transform& parent, std::string name,
                          const Vector3& at, float yaw = 0.0f) {
    engine::GameObject* object = engine.CreateObject(std::move(name), &parent);
    object->transform().SetLocalPosition(at);
    object->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    return object;
}

engine::BoxCollider* Box(engine::GameObject& object, const Vector3& centre, const Vector3& size,
                         bool trigger) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

// ---- World -------------------------------------------------------------------------------------

// The bay: its marking, the four corner sensors and the two end sensors, in the frame of the
// heading the car must have once parked (z forward, x to the right). The end zones reach from
// the lines inward far enough that the shortest car can hold both ends, and no further, so
// a car that sticks out of either end line is not accepted.
void BuildBay(engine::Engine& engine, engine::Transform& level, const LevelData& data,
              game::ParkingManager& manager, const Looks& looks) {
    engine::GameObject* bay = Child(engine, level, "Bay", data.bay.position, data.bay.yaw);
    const float w = data.bayWidth;
    const float b = data.bayLength;
    constexpr float kShortestCar = 3.3f;
    const float zone = std::clamp(0.5f * (b - kShortestCar), 0.8f, 0.5f * b);
    const float zoneZ = 0.5f * b - 0.5f * zone;
    constexpr float kSensorHeight = 1.2f;
    constexpr float kSensorY = 0.8f;

    engine::GameObject* pad = Drawn(engine, bay->transform(), "Marking", "box", looks.pad,
                                    {0.0f, 0.045f, 0.0f}, {0.5f * w, 0.01f, 0.3f * b});
    manager.ParkRenderer = pad->GetComponent<engine::MeshRenderer>();

    // Corners 1 and 2 at the front, left and right; 3 and 4 at the back. Each spans from just
    // inside the side line to 0.8 m in, so a car off centre by more than that misses one.
    constexpr float kCornerReach = 0.75f;
    const float cornerX = 0.5f * w - 0.05f - 0.5f * kCornerReach;
    const struct {
        int tNum;
        float x;
        float z;
    } corners[] = {
        {1, -cornerX, zoneZ}, {2, cornerX, zoneZ}, {3, -cornerX, -zoneZ}, {4, cornerX, -zoneZ}};
    for (const auto& corner : corners) {
        engine::GameObject* sensor =
            Child(engine, bay->transform(), "Corner" + std::to_string(corner.tNum), {});
        Box(*sensor, {corner.x, kSensorY, corner.z}, {kCornerReach, kSensorHeight, zone}, true);
        auto* trigger = sensor->AddComponent<kit::levels::ParkingTrigger>();
        trigger->tNum = corner.tNum;
        trigger->tManager = &manager;
    }
    using End = kit::levels::TriggerFrontBack::Type;
    for (const End end : {End::Front, End::Back}) {
        const bool front = end == End::Front;
        engine::GameObject* sensor = Child(engine, bay->transform(), front ? "Front" : "Back", {});
        Box(*sensor, {0.0f, kSensorY, front ? zoneZ : -zoneZ}, {w - 0.1f, kSensorHeight, zone},
            true);
        auto* trigger = sensor->AddComponent<kit::levels::TriggerFrontBack>();
        trigger->manager = &manager;
        trigger->triggerType = end;
    }
}

void BuildCone(engine::Engine& engine, engine::Transform& parent, int n, const Pose& at,
               const Looks& looks) {
    engine::GameObject* cone =
        Child(engine, parent, "Cone" + std::to_string(n), at.position, at.yaw);
    Box(*cone, {0.0f, 0.35f, 0.0f}, {0.4f, 0.7f, 0.4f}, false);
    Drawn(engine, cone->transform(), "Base", "box", looks.cone, {0.0f, 0.02f, 0.0f},
          {0.45f, 0.04f, 0.45f});
    Drawn(engine, cone->transform(), "Body", "cylinder", looks.cone, {0.0f, 0.36f, 0.0f},
          {0.3f, 0.64f, 0.3f});
    Drawn(engine, cone->transform(), "Band", "cylinder", looks.band, {0.0f, 0.45f, 0.0f},
          {0.31f, 0.1f, 0.31f});
    cone->AddComponent<game::CollisionItem>();
}

// A parked car of the street's kind. Its alarm blinks its indicators as hazard lights, and a
// light at each corner that throws their glow around it.
void BuildParkedCar(engine::Engine& engine, engine::Transform& parent, int n, const Pose& at) {
    engine::GameObject* car =
        Child(engine, parent, "ParkedCar" + std::to_string(n), at.position, at.yaw);
    Box(*car, {0.0f, 0.75f, 0.0f}, {1.8f, 1.5f, 4.5f}, false);
    // The low bodies only (saloon, hatchback, estate), which the box fits.
    driving::BuildStreetCarModel(engine, *car, n % 3);
    auto* alarm = car->AddComponent<game::CollisionItemCar>();
    for (const float x : {-0.8f, 0.8f}) {
        for (const float z : {-2.2f, 2.2f}) {
            engine::GameObject* lamp =
                Child(engine, car->transform(), x < 0.0f ? "LampLeft" : "LampRight", {x, 0.75f, z});
            auto* light = lamp->AddComponent<engine::Light>();
            light->SetColor({1.0f, 0.55f, 0.05f, 1.0f});
            light->SetRange(4.0f);
            light->SetEnabled(false);
            alarm->AlarmLights.emplace_back(light);
        }
    }
    auto* sound = car->AddComponent<engine::AudioSource>();
    sound->SetPlayOnAwake(false);
    sound->SetClip(kit::sound::SynthClip("Sounds/CarAlarm", 0.0f, kit::sound::recipe::Alarm));
}

// A gate across the road: two posts and a banner that a player sees down the street, and the
// trigger between them.
engine::GameObject* BuildGate(engine::Engine& engine, engine::Transform& parent, int n,
                              const Pose& at, float span, const Looks& looks) {
    engine::GameObject* gate =
        Child(engine, parent, "Checkpoint" + std::to_string(n), at.position, at.yaw);
    Box(*gate, {0.0f, 2.5f, 0.0f}, {span, 5.0f, 2.0f}, true);
    for (const float side : {-0.5f, 0.5f}) {
        Drawn(engine, gate->transform(), side < 0.0f ? "PostLeft" : "PostRight", "box", looks.gate,
              {side * span, 3.0f, 0.0f}, {0.4f, 6.0f, 0.4f});
    }
    Drawn(engine, gate->transform(), "Banner", "box", looks.banner, {0.0f, 5.6f, 0.0f},
          {span, 0.8f, 0.15f});
    return gate;
}

// The raised deck and its ramp, on the road layer so that wheels stand on them.
void BuildDeck(engine::Engine& engine, engine::Transform& level, const Looks& looks) {
    engine::GameObject* deck = Child(engine, level, "Deck", kDeckCentre);
    deck->SetLayer(kRoadLayer);
    constexpr float kThickness = 0.4f;
    Box(*deck, {0.0f, kDeckHeight - 0.5f * kThickness, 0.0f}, {kDeckLength, kThickness, kDeckWidth},
        false);
    Drawn(engine, deck->transform(), "Top", "box", looks.deck,
          {0.0f, kDeckHeight - 0.5f * kThickness, 0.0f}, {kDeckLength, kThickness, kDeckWidth});
    Drawn(engine, deck->transform(), "Pillar", "box", looks.deck,
          {0.0f, 0.5f * (kDeckHeight - kThickness), 0.0f},
          {kDeckLength - 2.0f, kDeckHeight - kThickness, kDeckWidth - 2.0f});

    // The ramp rises toward the deck's west edge; a slab tilted about z, its top from the
    // ground to the deck.
    const float slope = std::atan2(kDeckHeight, kRampLength);
    const float length = std::sqrt(kRampLength * kRampLength + kDeckHeight * kDeckHeight);
    const float west = -0.5f * kDeckLength;
    const Vector3 topMiddle{west - 0.5f * kRampLength, 0.5f * kDeckHeight, 0.0f};
    const Vector3 normal{-std::sin(slope), std::cos(slope), 0.0f};
    engine::GameObject* ramp =
        Child(engine, deck->transform(), "Ramp", topMiddle - normal * (0.5f * kThickness));
    ramp->SetLayer(kRoadLayer);
    ramp->transform().SetLocalEulerAngles({0.0f, 0.0f, slope * engine::Mathf::Rad2Deg});
    Box(*ramp, {}, {length, kThickness, kRampWidth}, false);
    Drawn(engine, ramp->transform(), "Surface", "box", looks.deck, {},
          {length, kThickness, kRampWidth});
}

// A ring floating over a spot, seen from across the car park: where to hitch, where to park.
engine::GameObject* BuildSign(engine::Engine& engine, engine::Transform& parent, std::string name,
                              const Vector3& at, const Looks& looks) {
    engine::GameObject* sign = Child(engine, parent, std::move(name), at);
    Drawn(engine, sign->transform(), "Ring", "torus", looks.banner, {0.0f, 2.6f, 0.0f},
          {2.0f, 2.0f, 2.0f});
    Drawn(engine, sign->transform(), "Pointer", "box", looks.banner, {0.0f, 1.9f, 0.0f},
          {0.12f, 0.9f, 0.12f});
    return sign;
}

// The trailer: a bed on one axle with a drawbar to its coupler, standing on its jockey stand.
// Its root is on the ground under the middle of the bed, z toward the coupler. The bed's box is
// its body for the bay's corners; markers at the bed's ends answer the bay's end sensors.
kit::levels::Trailer& BuildTrailer(engine::Engine& engine, engine::Transform& level, const Pose& at,
                                   const Looks& looks) {
    engine::GameObject* root = Child(engine, level, "Trailer", at.position, at.yaw);
    root->SetTag(std::string(kit::tag::kTrailer));
    constexpr Vector3 kBed{1.7f, 0.5f, 3.0f};
    constexpr float kBedY = 0.75f;
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(400.0f);
    // Ahead of the axle, so that the drawbar presses on the ball.
    body->SetCenterOfMass({0.0f, 0.6f, 0.15f});
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->SetAngularDrag(0.5f);
    Box(*root, {0.0f, kBedY, 0.0f}, kBed, false);
    auto* trailer = root->AddComponent<kit::levels::Trailer>();

    engine::Transform& t = root->transform();
    Drawn(engine, t, "Bed", "box", looks.trailer, {0.0f, kBedY, 0.0f}, kBed);
    for (const float side : {-1.0f, 1.0f}) {
        Drawn(engine, t, side < 0.0f ? "RailLeft" : "RailRight", "box", looks.trailer,
              {side * 0.5f * (kBed.x - 0.08f), kBedY + 0.37f, 0.0f}, {0.08f, 0.24f, kBed.z});
        const Vector3 wheel = trailer->axle.wheels[side < 0.0f ? 0 : 1];
        const float diameter = 2.0f * trailer->axle.wheelRadius;
        trailer->wheelModels[side < 0.0f ? 0 : 1] =
            &Drawn(engine, t, side < 0.0f ? "WheelLeft" : "WheelRight", "cylinder", looks.tyre,
                   wheel + Vector3{side * 0.12f, 0.0f, 0.0f}, {0.2f, diameter, diameter})
                 ->transform();
        Drawn(engine, t, side < 0.0f ? "GuardLeft" : "GuardRight", "box", looks.steel,
              wheel + Vector3{side * 0.12f, 0.36f, 0.0f}, {0.26f, 0.04f, 0.8f});
    }
    Drawn(engine, t, "FrontRail", "box", looks.trailer,
          {0.0f, kBedY + 0.37f, 0.5f * kBed.z - 0.04f}, {kBed.x, 0.24f, 0.08f});
    const Vector3 hitch = trailer->hitch;
    const float barFrom = 0.5f * kBed.z - 0.2f;
    Drawn(engine, t, "Drawbar", "box", looks.steel, {0.0f, hitch.y, 0.5f * (barFrom + hitch.z)},
          {0.12f, 0.1f, hitch.z - barFrom});
    Drawn(engine, t, "Coupler", "sphere", looks.steel, hitch, {0.16f, 0.16f, 0.16f});

    // The jockey stand, under the drawbar: it holds the coupler at the ball's height until the
    // trailer is hitched, and is taken up then.
    engine::GameObject* stand = Child(engine, t, "Stand", {0.0f, 0.0f, hitch.z - 0.35f});
    trailer->stand = Box(*stand, {0.0f, 0.5f * hitch.y, 0.0f}, {0.15f, hitch.y, 0.15f}, false);
    Drawn(engine, stand->transform(), "Leg", "box", looks.steel, {0.0f, 0.5f * hitch.y, 0.0f},
          {0.08f, hitch.y, 0.08f});

    for (const bool front : {true, false}) {
        const std::string_view tag = front ? kit::tag::kFront : kit::tag::kBack;
        engine::GameObject* marker = Child(engine, t, std::string(tag), {});
        marker->SetTag(std::string(tag));
        constexpr float kDepth = kit::levels::LevelCarFitter::kMarkerDepth;
        Box(*marker, {0.0f, kBedY, (front ? 1.0f : -1.0f) * 0.5f * (kBed.z - kDepth)},
            {0.6f * kBed.x, 0.5f * kBed.y, kDepth}, true);
    }
    engine::GameObject* coupling = Child(engine, t, "Coupling", hitch);
    Box(*coupling, {}, {0.4f, 0.4f, 0.4f}, true);
    coupling->AddComponent<kit::levels::TrailerCoupling>()->trailer = trailer;
    return *trailer;
}

// ---- Interface ---------------------------------------------------------------------------------

/// What a level's interface needs from the rest of the scene's canvas.
struct SceneControls {
    game::ObjectList buttons;
    engine::Ref<engine::GameObject> controller;
    engine::Ref<engine::GameObject> voidButton;
    engine::Ref<engine::GameObject> loading;
};

SceneControls FindControls(DrivingParts& parts) {
    SceneControls controls;
    const auto find = [&](const char* name) -> engine::GameObject* {
        engine::Transform* found = parts.canvas->Find(name);
        if (found == nullptr) {
            parts.engine.log().Error(std::string("Levels: the canvas has no ") + name +
                                     " for the levels to hide when they end");
            return nullptr;
        }
        return &found->gameObject();
    };
    for (const char* name : {"PauseButton", "HideInterface"}) {
        if (engine::GameObject* button = find(name)) {
            controls.buttons.emplace_back(button);
        }
    }
    controls.controller = find("Pedals");
    controls.voidButton = find("ShowInterface");
    controls.loading = find("Loading");
    return controls;
}

engine::Image* Backdrop(DrivingParts& parts, engine::Transform* parent, const std::string& name,
                        const ui::Rect& rect) {
    engine::Image* panel = ui::Picture(parts.engine, parent, name, rect);
    panel->SetColor(kBackdrop);
    return panel;
}

engine::GameObject* Caption(DrivingParts& parts, engine::Transform* parent, std::string name,
                            const char* russian, const char* english, const ui::Rect& rect) {
    return ui::TranslatedLabel(parts.engine, parent, std::move(name), russian, english, parts.texts,
                               rect);
}

// A row of `count` star badges, one object for the finish with that many stars.
engine::GameObject* Stars(DrivingParts& parts, engine::Transform* parent, int count) {
    engine::GameObject* row = ui::Panel(parts.engine, parent, "Stars" + std::to_string(count),
                                        {{0.0f, 170.0f}, {400.0f, 90.0f}});
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 110.0f;
        ui::Picture(parts.engine, &row->transform(), "Star" + std::to_string(i),
                    {{x, 0.0f}, {80.0f, 80.0f}})
            ->SetColor(kStar);
    }
    row->SetActive(false);
    return row;
}

void BuildFinishMenu(DrivingParts& parts, engine::Transform& panels, const LevelData& data,
                     game::ParkingManager& manager, game::Success& success) {
    engine::Image* menu = Backdrop(parts, &panels, "FinishMenu", {{0.0f, 0.0f}, {880.0f, 720.0f}});
    engine::Transform* area = &menu->transform();
    Caption(parts, area, "Title", "Уровень пройден!", "Level complete!",
            {{0.0f, 290.0f}, {800.0f, 80.0f}});
    manager.star1 = Stars(parts, area, 1);
    manager.star2 = Stars(parts, area, 2);
    manager.star3 = Stars(parts, area, 3);
    manager.FinishScoreText = ui::Label(parts.engine, area, "Award", "Awarded Coins : 0",
                                        {{0.0f, 60.0f}, {700.0f, 70.0f}});
    engine::GameObject* times =
        ui::Panel(parts.engine, area, "Times", {{0.0f, -40.0f}, {700.0f, 120.0f}});
    manager.bestTime =
        ui::Label(parts.engine, &times->transform(), "Best", "", {{0.0f, 30.0f}, {700.0f, 55.0f}});
    manager.currentTime = ui::Label(parts.engine, &times->transform(), "Current", "",
                                    {{0.0f, -30.0f}, {700.0f, 55.0f}});
    // A level without a time limit has no remaining time to show.
    times->SetActive(data.timeLimit);

    ui::OnClick(ui::CaptionedButton(parts, area, "Continue", "Дальше", "Continue",
                                    {{-300.0f, -260.0f}, {260.0f, 90.0f}}),
                &success, &game::Success::Continue);
    ui::OnClick(ui::CaptionedButton(parts, area, "Retry", "Заново", "Retry",
                                    {{0.0f, -260.0f}, {260.0f, 90.0f}}),
                &success, &game::Success::Retry);
    ui::OnClick(ui::CaptionedButton(parts, area, "Exit", "В гараж", "Exit",
                                    {{300.0f, -260.0f}, {260.0f, 90.0f}}),
                &success, &game::Success::Exit);
    menu->gameObject().SetActive(false);
    manager.FinishMenu = &menu->gameObject();
}

// The failed level's panel: retry, or back to the lobby by a plain load (the level-complete
// screen's exit would grant a first-completion bonus to a failure).
void BuildFailedMenu(DrivingParts& parts, engine::Transform& panels, game::ParkingManager& manager,
                     game::Success& success, game::MainMenu* menuToLobby) {
    engine::Image* menu = Backdrop(parts, &panels, "FailedMenu", {{0.0f, 0.0f}, {900.0f, 460.0f}});
    engine::Transform* area = &menu->transform();
    Caption(parts, area, "Title", "Уровень не пройден", "Level failed",
            {{0.0f, 140.0f}, {800.0f, 80.0f}});
    ui::OnClick(ui::CaptionedButton(parts, area, "Retry", "Заново", "Retry",
                                    {{-160.0f, -120.0f}, {280.0f, 90.0f}}),
                &success, &game::Success::Retry);
    engine::Button* exit = ui::CaptionedButton(parts, area, "Exit", "В гараж", "Exit",
                                               {{160.0f, -120.0f}, {280.0f, 90.0f}});
    if (menuToLobby != nullptr) {
        ui::OnClick(exit, menuToLobby, &game::MainMenu::LoadLevel, std::string("Garage"));
    }
    menu->gameObject().SetActive(false);
    manager.FailedMenu = &menu->gameObject();
}

// The level's heads-up part: its title, the collision count, the hint, and the clock of a timed
// level or of the course.
void BuildLevelHud(DrivingParts& parts, engine::Transform& panels, int number,
                   const LevelData& data, game::ParkingManager& manager, game::Success& success) {
    engine::Engine& engine = parts.engine;
    // In the corner, clear of the finish and failure panels that open in the middle.
    engine::Image* hud = Backdrop(parts, &panels, "Hud", {{-700.0f, 330.0f}, {440.0f, 200.0f}});
    engine::Transform* area = &hud->transform();
    const std::string prefixRu = number > 0 ? "Уровень " + std::to_string(number) + ": " : "";
    const std::string prefixEn = number > 0 ? "Level " + std::to_string(number) + ": " : "";
    ui::TranslatedLabel(engine, area, "Title", prefixRu + data.titleRu, prefixEn + data.titleEn,
                        parts.texts, {{0.0f, 60.0f}, {420.0f, 60.0f}});
    Caption(parts, area, "CollisionsCaption", "Столкновения", "Collisions",
            {{-60.0f, -10.0f}, {280.0f, 50.0f}});
    manager.CollistionCountText =
        ui::Label(engine, area, "Collisions", "0", {{160.0f, -10.0f}, {80.0f, 50.0f}});
    engine::Button* hint = ui::CaptionedButton(parts, area, "HintButton", "Подсказка", "Hint",
                                               {{0.0f, -70.0f}, {240.0f, 50.0f}});
    ui::OnClick(hint, &success, &game::Success::ActiveHelper);
    engine::GameObject* helper =
        data.trailer
            ? Caption(parts, &panels, "Helper",
                      "Сдайте назад к прицепу, затем оставьте его в разметке на четыре секунды",
                      "Back up to the trailer, then leave it inside the lines for four seconds",
                      {{-700.0f, 170.0f}, {440.0f, 100.0f}})
            : Caption(parts, &panels, "Helper", "Встаньте в разметку и подождите четыре секунды",
                      "Stop inside the lines and wait four seconds",
                      {{-700.0f, 190.0f}, {440.0f, 60.0f}});
    helper->SetActive(false);
    manager.Helper = helper;

    engine::Image* countdown =
        Backdrop(parts, &panels, "TimerCountMen", {{0.0f, 180.0f}, {320.0f, 220.0f}});
    Caption(parts, &countdown->transform(), "Caption", "Не двигайтесь", "Hold still",
            {{0.0f, 70.0f}, {300.0f, 50.0f}});
    engine::Text* count = ui::Label(engine, &countdown->transform(), "CountDown", "3",
                                    {{0.0f, -25.0f}, {200.0f, 120.0f}});
    count->SetFontSize(96);
    countdown->gameObject().SetActive(false);
    manager.TimerCountMen = &countdown->gameObject();
    manager.CountDownText = count;

    if (data.timeLimit) {
        engine::Image* limit =
            Backdrop(parts, &panels, "TimeDownMenu", {{700.0f, 330.0f}, {320.0f, 140.0f}});
        Caption(parts, &limit->transform(), "Caption", "Осталось времени", "Time left",
                {{0.0f, 35.0f}, {300.0f, 50.0f}});
        engine::Text* left =
            ui::Label(engine, &limit->transform(), "Time", "", {{0.0f, -30.0f}, {280.0f, 60.0f}});
        manager.TimeDownMenu = &limit->gameObject();
        manager._text = left;
    }
}

// ---- Levels ------------------------------------------------------------------------------------

void BuildLevel(DrivingParts& parts, engine::Transform& root, engine::Transform& interface,
                int number, const LevelData& data, const SceneControls& controls,
                const Looks& looks) {
    engine::Engine& engine = parts.engine;

    // The start: the scene's spawn point moves here before the car is made.
    if (data.ownStart) {
        auto* start = Child(engine, root, "Start", data.start.position, data.start.yaw)
                          ->AddComponent<game::LevelStart>();
        if (engine::Transform* spawn = parts.world->Find("CarSpawn")) {
            start->spawn = spawn;
        }
    }
    auto* fitter = root.gameObject().AddComponent<kit::levels::LevelCarFitter>();
    // The car's own indicator lamps blink with its turn indicators.
    fitter->onFitted.AddListener(
        engine::Ref<engine::Object>(fitter), [](kit::levels::TurnIndicator& indicator) {
            if (auto* lamps = indicator.gameObject().GetComponent<game::CarLamps>()) {
                lamps->Follow(indicator);
            }
        });

    engine::GameObject* holder = Child(engine, root, "Manager", {});
    holder->SetTag(std::string(game::ParkingManager::kTag));
    auto* manager = holder->AddComponent<game::ParkingManager>();
    manager->CollisionScore0 = data.scores[0];
    manager->CollisionScore1 = data.scores[1];
    manager->CollisionScore2 = data.scores[2];
    manager->CollisionScore3 = data.scores[3];
    manager->buttons = controls.buttons;
    manager->Controller = controls.controller;
    manager->voidButton = controls.voidButton;
    manager->clipSucces =
        kit::sound::SynthClip("Sounds/LevelPassed", 2.0f, kit::sound::recipe::Finish);
    manager->clipLost =
        kit::sound::SynthClip("Sounds/LevelLost", 2.0f, kit::sound::recipe::Failure);
    auto* alarm = holder->AddComponent<engine::AudioSource>();
    alarm->SetPlayOnAwake(false);
    alarm->SetClip(kit::sound::SynthClip("Sounds/Alarm", 2.0f, kit::sound::recipe::Alarm));
    manager->AlarmSound = alarm;

    // The interface, shown while the level is.
    engine::GameObject* panels = ui::Panel(engine, &interface, "Level" + std::to_string(number),
                                           {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    auto* success = panels->AddComponent<game::Success>();
    success->loading = controls.loading;
    BuildLevelHud(parts, panels->transform(), number, data, *manager, *success);
    BuildFinishMenu(parts, panels->transform(), data, *manager, *success);
    BuildFailedMenu(parts, panels->transform(), *manager, *success,
                    engine.FindObjectOfType<game::MainMenu>(true));
    panels->SetActive(false);
    root.gameObject().AddComponent<game::LevelInterface>()->panels = panels;

    if (data.timeLimit) {
        manager->timeLimit = true;
        manager->minutes = data.limitMinutes;
        manager->seconds = data.limitSeconds;
        auto* limit = holder->AddComponent<game::TimeDown>();
        limit->_text = manager->_text;
        limit->minutes = data.limitMinutes;
        limit->seconds = data.limitSeconds;
    }

    if (data.deck) {
        BuildDeck(engine, root, looks);
    }
    BuildBay(engine, root, data, *manager, looks);
    engine::Transform& obstacles = *&Child(engine, root, "Obstacles", {})->transform();
    for (std::size_t i = 0; i < data.cones.size(); ++i) {
        BuildCone(engine, obstacles, static_cast<int>(i), data.cones[i], looks);
    }
    for (std::size_t i = 0; i < data.parkedCars.size(); ++i) {
        BuildParkedCar(engine, obstacles, static_cast<int>(i), data.parkedCars[i]);
    }

    if (!data.checkpoints.empty() || data.trailer) {
        engine::GameObject* course = Child(engine, root, "Course", {});
        auto* checkpoints = course->AddComponent<game::CheckpointManager>();
        for (std::size_t i = 0; i < data.checkpoints.size(); ++i) {
            // The last gate stands in a car park's aisle, the others across a street.
            const float span = i + 1 < data.checkpoints.size() ? 11.0f : 8.0f;
            engine::GameObject* gate = BuildGate(engine, course->transform(), static_cast<int>(i),
                                                 data.checkpoints[i], span, looks);
            gate->AddComponent<kit::levels::CheckpointTrigger>()->onPassed.AddListener(
                engine::Ref<engine::Object>(checkpoints),
                [handle = engine::Ref<game::CheckpointManager>(checkpoints)] {
                    if (game::CheckpointManager* live = handle.Get()) {
                        live->NextCheckpoint();
                    }
                });
            gate->SetActive(i == 0);
            checkpoints->checkpoints.emplace_back(gate);
        }
        if (data.trailer) {
            // Two stages: the sign over the coupler until the trailer is hitched, then the one
            // over the bay.
            kit::levels::Trailer& trailer = BuildTrailer(engine, root, data.trailerAt, looks);
            checkpoints->checkpoints.emplace_back(BuildSign(engine, trailer.transform(), "PickUp",
                                                            {0.0f, 0.0f, trailer.hitch.z}, looks));
            engine::GameObject* drop =
                BuildSign(engine, course->transform(), "DropOff", data.bay.position, looks);
            drop->SetActive(false);
            checkpoints->checkpoints.emplace_back(drop);
            trailer.gameObject()
                .GetComponentInChildren<kit::levels::TrailerCoupling>()
                ->onCoupled.AddListener(
                    engine::Ref<engine::Object>(checkpoints),
                    [handle = engine::Ref<game::CheckpointManager>(checkpoints)] {
                        if (game::CheckpointManager* live = handle.Get()) {
                            live->NextCheckpoint();
                        }
                    });
            fitter->endMarkers = false;
            fitter->towBall = true;
        }
        // The car's indicators point at the first checkpoint as soon as the car has them.
        fitter->onFitted.AddListener(engine::Ref<engine::Object>(checkpoints),
                                     [handle = engine::Ref<game::CheckpointManager>(checkpoints)](
                                         kit::levels::TurnIndicator& indicator) {
                                         game::CheckpointManager* live = handle.Get();
                                         if (live == nullptr || live->checkpoints.empty()) {
                                             return;
                                         }
                                         live->fLight = &indicator;
                                         if (engine::GameObject* first =
                                                 live->checkpoints.front().Get()) {
                                             indicator.SetTarget(&first->transform());
                                         }
                                     });
        // The course through the streets is against its own clock.
        if (!data.checkpoints.empty()) {
            engine::Image* clock = Backdrop(parts, &panels->transform(), "Timer",
                                            {{700.0f, 330.0f}, {320.0f, 100.0f}});
            auto* timer = course->AddComponent<game::Timer>();
            timer->timerLabel = ui::Label(engine, &clock->transform(), "Time", "00 : 00 : 00",
                                          {{0.0f, 0.0f}, {300.0f, 70.0f}});
        }
    }
}

} // namespace

void BuildParkingLevels(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* roots = parts.world != nullptr ? parts.world->Find("Levels") : nullptr;
    if (roots == nullptr || parts.canvas == nullptr) {
        engine.log().Error("Levels: the scene has no level roots (FreeRide/Levels) or no canvas");
        return;
    }
    const std::size_t firstText = parts.texts.rus.size();
    const SceneControls controls = FindControls(parts);
    const Looks looks;
    // Never hidden: it switches the language of every level's texts.
    engine::GameObject* interface =
        ui::Panel(engine, parts.canvas, "Levels", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    const std::vector<LevelData>& table = Levels();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int number = static_cast<int>(i);
        engine::Transform* root = roots->Find("Level" + std::to_string(number));
        if (root == nullptr) {
            engine.log().Error("Levels: no root FreeRide/Levels/Level" + std::to_string(number) +
                               "; the level is left out");
            continue;
        }
        BuildLevel(parts, *root, interface->transform(), number, table[i], controls, looks);
    }
    // The pause menu's hide mode clears each level's own box of labels with the rest of the
    // driving interface, for a clean picture.
    if (auto* pause = engine.FindObjectOfType<game::PauseMen>(true)) {
        const engine::Transform& levelPanels = interface->transform();
        for (int i = 0; i < levelPanels.childCount(); ++i) {
            if (engine::Transform* hud = levelPanels.GetChild(i)->Find("Hud")) {
                pause->buttons.emplace_back(&hud->gameObject());
            }
        }
    }
    // Above the scene's other panels but below the pause overlay, which a player opens over a
    // level, and the loading overlay, which covers all.
    if (engine::Transform* overlay = parts.canvas->Find("PauseMenu")) {
        overlay->SetAsLastSibling();
    }
    if (engine::Transform* loading = parts.canvas->Find("Loading")) {
        loading->SetAsLastSibling();
    }
    ui::SwitchLanguage(*interface, parts.texts, firstText);
}

} // namespace content::levels
