#include "content/cars/CarCockpit.h"

#include "content/cars/CarCatalogue.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/hud/CockpitInterior.h"
#include "kit/vehicle/CarData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace content::cars {

namespace {

using engine::Quaternion;
using engine::Vector3;
using MaterialRef = std::shared_ptr<engine::Material>;

// Where the cockpit's parts sit round the driver's eye, in metres: the steering wheel an arm's
// length ahead and low enough for the dials to show over its rim, the dials deeper in the
// dashboard.
constexpr float kWheelAhead = 0.46f;
constexpr float kWheelRadius = 0.18f;
constexpr float kWheelTube = 0.016f;
constexpr float kWheelRake = 24.0f;
constexpr float kDialsAhead = 0.74f;
constexpr float kDialRadius = 0.055f;
constexpr float kDialSpacing = 0.075f;
constexpr float kDashReach = 0.62f;

MaterialRef Make(std::string name, const engine::Color& color, engine::Material::Surface surface,
                 const engine::Color& emission = engine::Color::Black) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    material->SetSurface(surface);
    material->SetEmission(emission);
    return material;
}

engine::Transform& Frame(engine::Engine& engine, engine::Transform& parent, std::string name,
                         const Vector3& position, const Quaternion& rotation) {
    engine::GameObject* node = engine.CreateObject(std::move(name), &parent);
    node->transform().SetLocalPosition(position);
    node->transform().SetLocalRotation(rotation);
    return node->transform();
}

engine::MeshRenderer& Part(engine::Engine& engine, engine::Transform& parent, std::string name,
                           std::string_view mesh, const MaterialRef& material,
                           const Vector3& position, const Vector3& size,
                           const Quaternion& rotation = Quaternion::Identity) {
    engine::Transform& node = Frame(engine, parent, std::move(name), position, rotation);
    node.SetLocalScale(size);
    auto* renderer = node.gameObject().AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::string(mesh));
    renderer->SetSharedMaterial(material);
    // Inside the body, in its shadow already.
    renderer->SetCastShadows(false);
    return *renderer;
}

// A box from `a` to `b` (a pillar), `across` thick sideways and `deep` thick the other way.
void Strut(engine::Engine& engine, engine::Transform& parent, std::string name,
           const MaterialRef& material, const Vector3& a, const Vector3& b, float across,
           float deep) {
    const Vector3 along = b - a;
    Part(engine, parent, std::move(name), "box", material, (a + b) * 0.5f,
         {across, deep, along.Magnitude()}, Quaternion::LookRotation(along, Vector3::Up));
}

// A dial in the `gauges` frame (its face in the frame's xy plane, the driver on its -z side)
// with its needle's pivot, which the interior turns.
engine::Transform& Dial(engine::Engine& engine, engine::Transform& gauges, const std::string& name,
                        float x, float m, const CockpitLook& look) {
    const float r = kDialRadius * m;
    Part(engine, gauges, name + "Face", "dial-face", look.dialFace, {x, 0.0f, 0.0f},
         {2.0f * r, 2.0f * r, 1.0f})
        .SetSharedMaterials({look.dialFace, look.marks});
    // A bright edge round the face: a thin disc of metal just behind it, a little wider.
    Part(engine, gauges, name + "Rim", "cylinder", look.chrome, {x, 0.0f, 0.006f * m},
         {0.01f * m, 2.2f * r, 2.2f * r}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine::Transform& pivot =
        Frame(engine, gauges, name + "Needle", {x, 0.0f, -0.004f * m}, Quaternion::Identity);
    const float length = 0.85f * r;
    Part(engine, pivot, "Pointer", "box", look.needle, {0.0f, 0.5f * length, 0.0f},
         {0.007f * m, length, 0.003f * m});
    return pivot;
}

// The wheel on its column, turned by the interior about the column.
engine::Transform& SteeringWheel(engine::Engine& engine, engine::Transform& inside,
                                 const Vector3& centre, float m, const CockpitLook& look) {
    engine::Transform& column =
        Frame(engine, inside, "SteeringColumn", centre, Quaternion::Euler(kWheelRake, 0.0f, 0.0f));
    engine::Transform& wheel =
        Frame(engine, column, "SteeringWheel", Vector3::Zero, Quaternion::Identity);
    const float r = kWheelRadius * m;
    const float ring = r / 0.4f;
    Part(engine, wheel, "Rim", "torus", look.wheel, Vector3::Zero,
         {ring, kWheelTube * m / 0.1f, ring}, Quaternion::Euler(90.0f, 0.0f, 0.0f));
    const float spoke = 0.045f * m;
    const float deep = 0.018f * m;
    Part(engine, wheel, "SpokeLeft", "box", look.dash, {-0.5f * r, -0.01f * m, 0.01f * m},
         {r, spoke, deep});
    Part(engine, wheel, "SpokeRight", "box", look.dash, {0.5f * r, -0.01f * m, 0.01f * m},
         {r, spoke, deep});
    Part(engine, wheel, "SpokeLow", "box", look.dash, {0.0f, -0.5f * r, 0.01f * m},
         {spoke, r, deep});
    Part(engine, wheel, "Hub", "box", look.wheel, {0.0f, -0.01f * m, 0.0f},
         {0.11f * m, 0.09f * m, 0.05f * m});
    // The mark at the top of the rim shows how far the wheel is turned.
    Part(engine, wheel, "Mark", "box", look.needle, {0.0f, r, -0.004f * m},
         {0.018f * m, 0.022f * m, 0.028f * m});
    Part(engine, column, "Column", "box", look.dash, {0.0f, 0.0f, 0.12f * m},
         {0.06f * m, 0.06f * m, 0.2f * m});
    return wheel;
}

void Seat(engine::Engine& engine, engine::Transform& inside, const std::string& name, float x,
          float width, float cushionTop, float z, float m, const CockpitLook& look) {
    Part(engine, inside, name + "Cushion", "box", look.seats, {x, cushionTop - 0.06f * m, z},
         {width, 0.12f * m, 0.5f * m});
    Part(engine, inside, name + "Back", "box", look.seats,
         {x, cushionTop + 0.33f * m, z - 0.29f * m}, {width, 0.64f * m, 0.11f * m},
         Quaternion::Euler(-12.0f, 0.0f, 0.0f));
}

} // namespace

std::optional<engine::Vector3> DriverEye(int carIndex) {
    const std::vector<CarModel>& cars = Cars();
    if (carIndex < 0 || static_cast<std::size_t>(carIndex) >= cars.size()) {
        return std::nullopt;
    }
    const CarModel& model = cars[static_cast<std::size_t>(carIndex)];
    return ShapeOf(model).DriverEye();
}

CockpitLook MakeCockpitLook() {
    const engine::Material::Surface plastic{0.0f, 0.8f, 0.0f};
    const engine::Material::Surface cloth{0.0f, 1.0f, 0.0f};
    return {
        Make("Cockpit Dash", {0.14f, 0.14f, 0.15f}, plastic),
        Make("Cockpit Trim", {0.16f, 0.16f, 0.17f}, plastic),
        Make("Cockpit Headliner", {0.52f, 0.5f, 0.47f}, cloth),
        Make("Cockpit Seats", {0.13f, 0.12f, 0.12f}, cloth),
        // Lit from behind, so the dials read in a dark cabin.
        Make("Cockpit Dial", {0.02f, 0.02f, 0.03f}, plastic, {0.05f, 0.06f, 0.09f}),
        Make("Cockpit Dial Marks", {0.85f, 0.85f, 0.82f}, plastic, {0.5f, 0.5f, 0.48f}),
        Make("Cockpit Needle", {1.0f, 0.35f, 0.05f}, plastic, {0.9f, 0.3f, 0.04f}),
        Make("Cockpit Chrome", {0.75f, 0.75f, 0.78f}, {1.0f, 0.25f, 0.0f}),
        Make("Cockpit Wheel", {0.035f, 0.035f, 0.035f}, {0.0f, 0.65f, 0.0f}),
    };
}

CockpitDials DialsFor(const kit::vehicle::CarData& data) {
    // Top speed where the engine's power meets the air's drag, P = ½ ρ CdA v³, less what the
    // drivetrain takes; the dial runs on a little past it, to a multiple of 20 km/h.
    const float power = 0.85f * 1000.0f * kit::vehicle::PeakPowerKw(data);
    const float drag = 0.5f * 1.2f * std::max(data.dragArea, 0.1f);
    const float topKmh = 3.6f * std::cbrt(std::max(power, 0.0f) / drag);
    const float speedTop = std::clamp(20.0f * std::ceil(1.1f * topKmh / 20.0f), 160.0f, 400.0f);
    const float revTop =
        1000.0f * std::ceil((std::max(data.redlineRpm, 1000.0f) + 500.0f) / 1000.0f);
    return {speedTop, revTop};
}

void BuildCockpit(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
                  float metre, const CockpitLook& look, const CockpitDials& dials) {
    const float m = metre;
    const Vector3 eye = shape.DriverEye();
    const float zGlass = shape.glassFront();
    const float zTop = shape.roofFront();
    const float belt = shape.At(zGlass).top;
    const float roof = shape.size().height;
    const BodySection atEye = shape.At(eye.z);
    const float floor = atEye.bottom + 0.04f * m;
    const float dashTop = belt - 0.03f * m;
    const float dashRear = std::min(eye.z + kDashReach * m, zGlass - 0.2f * m);

    engine::GameObject* cockpit = engine.CreateObject("Cockpit", &root.transform());
    engine::GameObject* insideObject = engine.CreateObject("Interior", &cockpit->transform());
    insideObject->SetActive(false);
    engine::Transform& inside = insideObject->transform();

    // The dashboard fills the width under the windscreen, its top just under the belt so that
    // the bonnet shows over it.
    const float dashHalf = shape.At(zGlass).halfWidth - 0.04f * m;
    Part(engine, inside, "Dashboard", "box", look.dash,
         {0.0f, dashTop - 0.14f * m, 0.5f * (dashRear + zGlass)},
         {2.0f * dashHalf, 0.28f * m, zGlass - dashRear});

    // The dials stand a little above the dashboard, in a hood of their own, facing the eye.
    const float dialDrop = std::clamp(dashTop + 0.08f * m - eye.y, -0.28f * m, -0.13f * m);
    const float tilt = std::atan2(-dialDrop, kDialsAhead * m) * engine::Mathf::Rad2Deg;
    engine::Transform& gauges =
        Frame(engine, inside, "Gauges", {eye.x, eye.y + dialDrop, eye.z + kDialsAhead * m},
              Quaternion::Euler(tilt, 0.0f, 0.0f));
    const float hoodTop = kDialRadius * m + 0.03f * m;
    const float hoodBottom = dashTop - (eye.y + dialDrop) - 0.02f * m;
    Part(engine, gauges, "Hood", "box", look.dash,
         {0.0f, 0.5f * (hoodTop + hoodBottom), 0.065f * m},
         {2.0f * (kDialSpacing + kDialRadius) * m + 0.05f * m, hoodTop - hoodBottom, 0.12f * m});
    engine::Transform& speedNeedle = Dial(engine, gauges, "Speed", -kDialSpacing * m, m, look);
    engine::Transform& revNeedle = Dial(engine, gauges, "Rev", kDialSpacing * m, m, look);

    // The wheel's rim passes under the line from the eye to the dials' lower edge.
    const float dialBottom = dialDrop - kDialRadius * m;
    const float rimTopAhead =
        kWheelAhead + kWheelRadius * std::sin(kWheelRake * engine::Mathf::Deg2Rad);
    const float rimTop = dialBottom * rimTopAhead / kDialsAhead - 0.015f * m;
    const float wheelDrop =
        rimTop - kWheelTube * m - kWheelRadius * m * std::cos(kWheelRake * engine::Mathf::Deg2Rad);
    engine::Transform& wheel =
        SteeringWheel(engine, inside, {eye.x, eye.y + wheelDrop, eye.z + kWheelAhead * m}, m, look);

    // The windscreen's pillars and header, and the roof lining over the heads.
    const float pillarBase = shape.At(zGlass).halfWidth - 0.05f * m;
    const float pillarTop = shape.At(zTop).roofHalfWidth - 0.04f * m;
    for (const float side : {-1.0f, 1.0f}) {
        Strut(engine, inside, side < 0.0f ? "PillarLeft" : "PillarRight", look.trim,
              {side * pillarBase, belt, zGlass}, {side * pillarTop, roof - 0.03f * m, zTop},
              0.07f * m, 0.05f * m);
    }
    Part(engine, inside, "Header", "box", look.trim, {0.0f, roof - 0.045f * m, zTop - 0.03f * m},
         {2.0f * pillarTop + 0.07f * m, 0.07f * m, 0.08f * m});
    if (!shape.openTop()) {
        const float zRear = shape.roofRear();
        Part(engine, inside, "Headliner", "box", look.headliner,
             {0.0f, roof - 0.05f * m, 0.5f * (zTop + zRear)},
             {2.0f * pillarTop, 0.03f * m, std::max(zTop - zRear, 0.1f * m)});
    }
    // The mirror, turned toward the driver.
    engine::Transform& mirror =
        Frame(engine, inside, "Mirror", {0.0f, roof - 0.16f * m, zTop - 0.08f * m},
              Quaternion::Euler(0.0f, 18.0f, 0.0f));
    Part(engine, mirror, "Housing", "box", look.dash, Vector3::Zero,
         {0.24f * m, 0.07f * m, 0.025f * m});
    Part(engine, mirror, "Glass", "box", look.chrome, {0.0f, 0.0f, -0.0135f * m},
         {0.22f * m, 0.055f * m, 0.003f * m});

    // The centre console between the seats; the body lines the cabin's well itself.
    const float cardHalf = atEye.halfWidth - 0.07f * m;
    const float consoleTop = dashTop - 0.3f * m;
    if (consoleTop > floor && dashRear > eye.z) {
        Part(engine, inside, "Console", "box", look.dash,
             {0.0f, 0.5f * (floor + consoleTop), 0.5f * (dashRear + eye.z)},
             {0.22f * m, consoleTop - floor, dashRear - eye.z});
    }

    // The seats, the driver's on the left; a rear bench where the body has room for one.
    const float cushionTop = std::max(eye.y - 0.74f * m, floor + 0.12f * m);
    const float seatWidth = std::min(0.5f * m, 0.9f * (cardHalf - 0.11f * m));
    Seat(engine, inside, "SeatLeft", eye.x, seatWidth, cushionTop, eye.z, m, look);
    Seat(engine, inside, "SeatRight", -eye.x, seatWidth, cushionTop, eye.z, m, look);
    const BodyStyle style = shape.style();
    const float benchZ = eye.z - 0.85f * m;
    const bool twoSeater = shape.openTop() || shape.loadBed() || style == BodyStyle::Supercar ||
                           style == BodyStyle::Hypercar;
    if (!twoSeater && benchZ - 0.4f * m > -0.5f * shape.size().length + 0.4f * m) {
        Seat(engine, inside, "Bench", 0.0f, 2.0f * (cardHalf - 0.1f * m), cushionTop, benchZ, m,
             look);
    }

    auto* interior = cockpit->AddComponent<game::CockpitInterior>();
    interior->interior = insideObject;
    interior->speedNeedle = &speedNeedle;
    interior->revNeedle = &revNeedle;
    interior->steeringWheel = &wheel;
    interior->speedDialTop = dials.speedTop;
    interior->revDialTop = dials.revTop;
    interior->Show(0.0f, 0.0f, 0.0f);
}

} // namespace content::cars
