#include "content/cars/CarTuning.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/garage/ColorLoader.h"
#include "game/garage/T_Rings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace content::cars {

namespace {

using MaterialRef = std::shared_ptr<engine::Material>;

// Every wheel part is modelled for a wheel 1 car unit across with the axle along x: tyres and
// rims at a standard width of 0.35 units, rims 0.8 units across (the size that fills a
// low-profile tyre, tyre size factor 1.0).
constexpr float kStandardWheelWidth = 0.35f;
// Where the stock wheel mounts stand, in car units: the stance the fitment panel starts from.
constexpr float kStockOffset = 1.4f;
constexpr float kStockHeight = 0.5f;

// ---- Rim styles --------------------------------------------------------------------------------

// The finish of the parts of a rim or a body part that the paint does not cover.
enum class Finish { Paint, Accent, Carbon, Chrome, Matte, Steel, Gunmetal, Gold };

struct RimStyle {
    std::string_view name;
    std::string_view mesh;
    Finish finish;
};

constexpr std::array<RimStyle, 14> kRimStyles{{
    {"Steelie", "rim-steelie", Finish::Steel},
    {"FiveSpoke", "rim-fivespoke", Finish::Chrome},
    {"MultiSpoke", "rim-multispoke", Finish::Chrome},
    {"Mesh", "rim-mesh", Finish::Gunmetal},
    {"DeepDish", "rim-deepdish", Finish::Chrome},
    {"TurboFan", "rim-turbofan", Finish::Matte},
    {"SplitSpoke", "rim-splitspoke", Finish::Chrome},
    {"SixSpoke", "rim-sixspoke", Finish::Gunmetal},
    {"TwinSpoke", "rim-twinspoke", Finish::Chrome},
    {"Monoblock", "rim-monoblock", Finish::Matte},
    {"StarSpoke", "rim-starspoke", Finish::Chrome},
    {"WireSpoke", "rim-wirespoke", Finish::Gold},
    {"Beadlock", "rim-beadlock", Finish::Matte},
    {"AeroDisc", "rim-aerodisc", Finish::Steel},
}};

// ---- Tyre models -------------------------------------------------------------------------------

// One per entry of the tyre size table: the profile of each tyre is what makes its rim factor
// (a tall sidewall leaves room for a small rim only).
struct TyreModel {
    std::string_view name;
    std::string_view mesh;
};

constexpr std::array<TyreModel, 5> kTyreModels{{
    {"Touring", "tyre-touring"},       // rim factor 0.784525
    {"Sport", "tyre-sport"},           // 0.851236
    {"LowProfile", "tyre-lowprofile"}, // 1.0
    {"AllTerrain", "tyre-allterrain"}, // 0.784525
    {"SemiSlick", "tyre-semislick"},   // 0.9046
}};

// ---- Part kinds --------------------------------------------------------------------------------

struct Variant {
    std::string_view name;
    std::string_view mesh;
    Finish finish;
};

// A garage camera preset: the free-look yaw in degrees, the vertical axis value (0 bottom orbit
// .. 1 top orbit) and the middle-orbit radius in car lengths. The stand turns the car 150
// degrees, so yaw -30 looks at its front, 150 at its back, 60 at its right side and -120 at its
// left.
struct CameraPreset {
    float yaw;
    float height;
    float radiusPerLength;
};

struct Kind {
    PartKind kind;
    std::string_view name;
    CameraPreset camera;
    std::vector<Variant> variants;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {PartKind::FrontBumper,
         "FrontBumper",
         {-20.0f, 0.4f, 1.3f},
         {{"Stock", "front-bumper-stock", Finish::Paint},
          {"Lip", "front-bumper-lip", Finish::Carbon},
          {"Splitter", "front-bumper-splitter", Finish::Carbon},
          {"Aggressive", "front-bumper-aggressive", Finish::Paint},
          {"Rally", "front-bumper-rally", Finish::Matte},
          {"Chrome", "front-bumper-chrome", Finish::Chrome}}},
        {PartKind::RearBumper,
         "RearBumper",
         {160.0f, 0.55f, 1.35f},
         {{"Stock", "rear-bumper-stock", Finish::Paint},
          {"Diffuser", "rear-bumper-diffuser", Finish::Carbon},
          {"Sport", "rear-bumper-sport", Finish::Paint},
          {"TowBar", "rear-bumper-towbar", Finish::Matte},
          {"Track", "rear-bumper-track", Finish::Carbon}}},
        {PartKind::Spoiler,
         "Spoiler",
         {165.0f, 0.7f, 1.4f},
         {{"Stock", "spoiler-stock", Finish::Paint},
          {"Ducktail", "spoiler-ducktail", Finish::Paint},
          {"Wing", "spoiler-wing", Finish::Carbon},
          {"GtWing", "spoiler-gtwing", Finish::Carbon},
          {"SwanNeck", "spoiler-swanneck", Finish::Matte},
          {"Whale", "spoiler-whale", Finish::Accent}}},
        {PartKind::Hood,
         "Hood",
         {-30.0f, 0.75f, 1.25f},
         {{"Stock", "hood-stock", Finish::Paint},
          {"Vented", "hood-vented", Finish::Paint},
          {"Carbon", "hood-carbon", Finish::Carbon},
          {"Scoop", "hood-scoop", Finish::Paint},
          {"Pins", "hood-pins", Finish::Matte}}},
        {PartKind::Skirts,
         "Skirts",
         {60.0f, 0.25f, 1.2f},
         {{"Stock", "skirts-stock", Finish::Paint},
          {"Slim", "skirts-slim", Finish::Carbon},
          {"Wide", "skirts-wide", Finish::Paint},
          {"Step", "skirts-step", Finish::Chrome}}},
        {PartKind::Exhaust,
         "Exhaust",
         {135.0f, 0.5f, 1.3f},
         {{"Stock", "exhaust-stock", Finish::Chrome},
          {"Twin", "exhaust-twin", Finish::Chrome},
          {"Quad", "exhaust-quad", Finish::Chrome},
          {"SidePipe", "exhaust-sidepipe", Finish::Matte},
          {"Titanium", "exhaust-titanium", Finish::Gunmetal}}},
        {PartKind::Mirrors,
         "Mirrors",
         {40.0f, 0.7f, 1.1f},
         {{"Stock", "mirrors-stock", Finish::Accent},
          {"Aero", "mirrors-aero", Finish::Carbon},
          {"Chrome", "mirrors-chrome", Finish::Chrome},
          {"Racing", "mirrors-racing", Finish::Matte}}},
        {PartKind::Roof,
         "Roof",
         {75.0f, 0.9f, 1.1f},
         {{"Stock", "roof-stock", Finish::Accent},
          {"Rack", "roof-rack", Finish::Matte},
          {"Scoop", "roof-scoop", Finish::Paint},
          {"Visor", "roof-visor", Finish::Matte},
          {"Carbon", "roof-carbon", Finish::Carbon}}},
        {PartKind::Grille,
         "Grille",
         {-30.0f, 0.35f, 1.25f},
         {{"Stock", "grille-stock", Finish::Matte},
          {"Mesh", "grille-mesh", Finish::Matte},
          {"Chrome", "grille-chrome", Finish::Chrome},
          {"Painted", "grille-painted", Finish::Paint},
          {"Gold", "grille-gold", Finish::Gold}}},
        {PartKind::Fenders,
         "Fenders",
         {35.0f, 0.3f, 1.15f},
         {{"Stock", "fenders-stock", Finish::Paint},
          {"Flares", "fenders-flares", Finish::Matte},
          {"Widebody", "fenders-widebody", Finish::Paint},
          {"Riveted", "fenders-riveted", Finish::Gunmetal}}},
        {PartKind::Lights,
         "Lights",
         {0.0f, 0.4f, 1.25f},
         {{"Stock", "lights-stock", Finish::Chrome},
          {"Smoked", "lights-smoked", Finish::Matte},
          {"Projector", "lights-projector", Finish::Chrome},
          {"RallyPods", "lights-rallypods", Finish::Chrome}}},
    };
    return kinds;
}

const Kind* FindKind(PartKind kind) {
    for (const Kind& entry : Kinds()) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

// Camera presets of the fixed categories: rims, tyres, fitment, body paint, rim paint.
constexpr std::array<CameraPreset, game::T_Rings::kFirstPart> kFixedCameras{{
    {55.0f, 0.3f, 1.2f},
    {65.0f, 0.25f, 1.15f},
    {5.0f, 0.12f, 1.3f},
    {-75.0f, 0.6f, 1.25f},
    {50.0f, 0.35f, 1.2f},
}};

// ---- The cars ----------------------------------------------------------------------------------

using PK = PartKind;

// By car index. Cheap cars have few rims and plain parts; sports cars offer the whole rim range
// and more categories. The garage shows at most 12 category buttons, so a car has at most seven
// part categories.
const std::vector<CarTuning> kTuning = {
    // Rustbucket: the starter, old steel wheels.
    {{0, 1, 7, 13, 5, 3}, 1, 1, {{PK::FrontBumper, 3}, {PK::RearBumper, 3}, {PK::Mirrors, 2}}},
    // Citybug: two-tone city car.
    {{13, 1, 2, 5, 7, 9, 3}, 2, 1, {{PK::FrontBumper, 4}, {PK::Roof, 3}, {PK::Lights, 3}}},
    // Breadbox: a van, roof racks and mirrors.
    {{0, 13, 7, 12, 1, 3},
     2,
     1,
     {{PK::FrontBumper, 3}, {PK::Roof, 5}, {PK::Mirrors, 3}, {PK::Grille, 3}}},
    // Pocketwagon.
    {{13, 1, 2, 3, 5, 7, 8, 9},
     1,
     1,
     {{PK::FrontBumper, 4}, {PK::RearBumper, 3}, {PK::Roof, 4}, {PK::Exhaust, 3}}},
    // Ridgeback.
    {{7, 1, 2, 3, 4, 6, 8, 9, 10},
     1,
     2,
     {{PK::FrontBumper, 5}, {PK::RearBumper, 4}, {PK::Spoiler, 3}, {PK::Skirts, 3}}},
    // Stonefly.
    {{1, 2, 3, 5, 7, 9, 10, 13}, 2, 1, {{PK::FrontBumper, 4}, {PK::Hood, 3}, {PK::Spoiler, 4}}},
    // Duskrunner.
    {{6, 1, 2, 3, 4, 7, 8, 9, 10, 5},
     1,
     2,
     {{PK::FrontBumper, 6}, {PK::RearBumper, 5}, {PK::Spoiler, 5}, {PK::Exhaust, 4}}},
    // Glidewing: a cruiser.
    {{2, 1, 6, 8, 10, 11, 13, 3, 9},
     2,
     1,
     {{PK::FrontBumper, 3}, {PK::Skirts, 4}, {PK::Lights, 4}, {PK::Mirrors, 3}}},
    // Emberline.
    {{5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12},
     1,
     2,
     {{PK::FrontBumper, 5}, {PK::Spoiler, 6}, {PK::Hood, 5}, {PK::Skirts, 3}, {PK::Exhaust, 5}}},
    // Frostbite.
    {{10, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     2,
     2,
     {{PK::FrontBumper, 4}, {PK::RearBumper, 4}, {PK::Spoiler, 4}, {PK::Hood, 4}}},
    // Ironhoof: the off-roader, beadlocks and steel.
    {{12, 0, 3, 7, 9, 13, 5},
     1,
     1,
     {{PK::FrontBumper, 5}, {PK::Roof, 5}, {PK::Fenders, 4}, {PK::Lights, 4}, {PK::Exhaust, 3}}},
    // Quickthorn.
    {{9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13},
     1,
     2,
     {{PK::FrontBumper, 6}, {PK::RearBumper, 5}, {PK::Spoiler, 6}, {PK::Hood, 5}, {PK::Skirts, 4}}},
    // Nightjar.
    {{3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13},
     2,
     1,
     {{PK::FrontBumper, 4}, {PK::Spoiler, 3}, {PK::Grille, 5}, {PK::Exhaust, 5}}},
    // Thunderhead: the grand tourer.
    {{8, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11},
     1,
     2,
     {{PK::FrontBumper, 5}, {PK::RearBumper, 5}, {PK::Hood, 4}, {PK::Grille, 4}, {PK::Exhaust, 4}}},
    // Redstreak.
    {{4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13},
     2,
     2,
     {{PK::FrontBumper, 6},
      {PK::Spoiler, 6},
      {PK::Skirts, 4},
      {PK::Fenders, 3},
      {PK::Exhaust, 5},
      {PK::Mirrors, 4}}},
    // Skyrazor: every rim.
    {{2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
     1,
     2,
     {{PK::FrontBumper, 5}, {PK::RearBumper, 5}, {PK::Spoiler, 5}, {PK::Hood, 3}}},
    // Coalstorm: the most categories the garage shows.
    {{9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13},
     1,
     1,
     {{PK::FrontBumper, 6},
      {PK::Spoiler, 6},
      {PK::Hood, 5},
      {PK::Skirts, 4},
      {PK::Fenders, 4},
      {PK::Lights, 4},
      {PK::Exhaust, 5}}},
    // Starlance.
    {{10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13},
     2,
     2,
     {{PK::FrontBumper, 5},
      {PK::RearBumper, 5},
      {PK::Spoiler, 4},
      {PK::Skirts, 4},
      {PK::Mirrors, 4}}},
    // Moonshard.
    {{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     2,
     1,
     {{PK::FrontBumper, 4}, {PK::Spoiler, 5}, {PK::Roof, 3}, {PK::Lights, 4}}},
    // Sunspear.
    {{6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13},
     1,
     2,
     {{PK::FrontBumper, 6},
      {PK::RearBumper, 5},
      {PK::Spoiler, 6},
      {PK::Hood, 5},
      {PK::Skirts, 4},
      {PK::Exhaust, 5}}},
    // Voidcomet: the top car.
    {{5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13},
     2,
     2,
     {{PK::FrontBumper, 6},
      {PK::Spoiler, 6},
      {PK::Fenders, 4},
      {PK::Lights, 4},
      {PK::Grille, 5},
      {PK::Hood, 5},
      {PK::Mirrors, 4}}},
    // Goldserpent: the gift car, gold wire wheels, little to change.
    {{11, 4, 10, 6, 8, 2, 1, 9}, 2, 2, {{PK::Grille, 5}, {PK::Spoiler, 3}, {PK::FrontBumper, 2}}},
};

// ---- Building ----------------------------------------------------------------------------------

MaterialRef MakeMaterial(std::string name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    return material;
}

// A paint material: the finish shows through the main colour, which the tuning profile sets from
// the saved paint. The body's finish is white, so a picked colour reads on the car as it did in
// the picker (and a car never painted is white); a two-tone car's accent keeps a darker shade
// of the model's colour under its paint.
MaterialRef MakePaint(std::string name, const engine::Color& finish, float clearCoat) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetTextureColor(finish);
    material->SetSurface({0.0f, 0.35f, clearCoat});
    return material;
}

// Rim paint is a metal: highlights and reflections in the paint's own colour.
MaterialRef MakeRimPaint(std::string name) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetSurface({1.0f, 0.3f, 0.0f});
    return material;
}

MaterialRef MakeMetal(std::string name, const engine::Color& color, float roughness) {
    MaterialRef material = MakeMaterial(std::move(name), color);
    material->SetSurface({1.0f, roughness, 0.0f});
    return material;
}

engine::GameObject* Node(engine::Engine& engine, engine::Transform& parent, std::string name,
                         const engine::Vector3& position = engine::Vector3::Zero,
                         const engine::Vector3& scale = engine::Vector3::One) {
    engine::GameObject* node = engine.CreateObject(std::move(name), &parent);
    node->transform().SetLocalPosition(position);
    node->transform().SetLocalScale(scale);
    return node;
}

engine::GameObject* Drawn(engine::Engine& engine, engine::Transform& parent, std::string name,
                          std::string mesh, std::vector<MaterialRef> materials,
                          const engine::Vector3& position = engine::Vector3::Zero,
                          const engine::Vector3& scale = engine::Vector3::One) {
    engine::GameObject* node = Node(engine, parent, std::move(name), position, scale);
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterials(std::move(materials));
    return node;
}

// Everything the builder needs about one car.
struct Build {
    engine::Engine& engine;
    engine::GameObject& car;
    const CarModel& model;
    const CarTuning& tuning;
    const CarPaint& paint;
    const SharedMaterials& shared;
    game::T_Rings& profile;
    float unit;
};

MaterialRef FinishMaterial(const Build& b, Finish finish) {
    switch (finish) {
    case Finish::Paint:
        return b.paint.body.front();
    case Finish::Accent:
        return b.paint.body.back();
    case Finish::Carbon:
        return b.shared.carbon;
    case Finish::Chrome:
        return b.shared.chrome;
    case Finish::Matte:
        return b.shared.matte;
    case Finish::Steel:
        return b.shared.steel;
    case Finish::Gunmetal:
        return b.shared.gunmetal;
    case Finish::Gold:
        return b.shared.gold;
    }
    return b.shared.matte;
}

// One wheel corner: the mount that the offset and height move, the wheel model under it that
// the size, width and camber change, and the brake beside it that follows the wheel's size.
struct Corner {
    const char* suffix;
    float side;  // +1 right, -1 left
    float front; // +1 front axle, -1 rear axle
};

// Mounts 0 to 3 in category order: front pair, then rear pair. Each pair is placed by one
// offset, the first at +offset: the front pair from the right (offset 1.4), the rear pair from
// the left (offset -1.4).
constexpr std::array<Corner, 4> kMountCorners{{
    {"FR", 1.0f, 1.0f},
    {"FL", -1.0f, 1.0f},
    {"RL", -1.0f, -1.0f},
    {"RR", 1.0f, -1.0f},
}};
// The mount (index into kMountCorners) holding each wheel model, in `razval` order: the front
// right and rear right models are the ones turned 180 degrees, so every rim faces outward.
constexpr std::array<std::size_t, 4> kModelMount{{0, 1, 3, 2}};

void BuildWheels(const Build& b) {
    engine::Engine& engine = b.engine;
    game::T_Rings& profile = b.profile;
    const float axle = 0.5f * b.model.wheelbase / b.unit;
    const float wheelWidth = 0.12f * b.model.width / b.unit;
    const float widthFactor = wheelWidth / kStandardWheelWidth;

    game::T_Rings::ObjectList& mounts = profile.Tuning[game::T_Rings::kMounts];
    std::array<engine::GameObject*, 4> mountObjects{};
    for (std::size_t i = 0; i < kMountCorners.size(); ++i) {
        const Corner& corner = kMountCorners[i];
        mountObjects[i] =
            Drawn(engine, b.car.transform(), std::string("Wheel_") + corner.suffix, "wheel-hub",
                  {b.shared.hub}, {corner.side * kStockOffset, kStockHeight, corner.front * axle});
        mounts.emplace_back(mountObjects[i]);
    }
    for (const Corner& corner : kMountCorners) {
        mounts.emplace_back(Drawn(engine, b.car.transform(), std::string("Brake_") + corner.suffix,
                                  "brake-disc", {b.shared.brake},
                                  {corner.side * kStockOffset, kStockHeight, corner.front * axle}));
    }

    // Rim paint: the rim, then its lip in the second colour or the style's own finish.
    const std::size_t rimModels = std::min(b.tuning.rims.size(), profile.SizeOfTiresDefault.size());
    const float stockTyreFactor = profile.SizeOfTires.empty() ? 1.0f : profile.SizeOfTires[0];
    std::array<std::vector<engine::Ref<engine::GameObject>>, 4> rimBlocks;
    std::array<std::vector<engine::Ref<engine::GameObject>>, 4> tyreBlocks;
    for (std::size_t w = 0; w < kModelMount.size(); ++w) {
        engine::GameObject* wheel =
            Node(engine, mountObjects[kModelMount[w]]->transform(), "Model");
        if (kMountCorners[kModelMount[w]].side > 0.0f) {
            wheel->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        }
        profile.razval[w] = wheel;

        engine::GameObject* tyres = Node(engine, wheel->transform(), "Tyres");
        for (const TyreModel& tyre : kTyreModels) {
            engine::GameObject* object =
                Drawn(engine, tyres->transform(), std::string(tyre.name), std::string(tyre.mesh),
                      {b.shared.tyre}, engine::Vector3::Zero, {widthFactor, 1.0f, 1.0f});
            object->SetActive(false);
            tyreBlocks[w].emplace_back(object);
        }

        engine::GameObject* rims = Node(engine, wheel->transform(), "Rims");
        for (std::size_t m = 0; m < rimModels; ++m) {
            const int styleIndex = b.tuning.rims[m];
            const RimStyle& style = kRimStyles[static_cast<std::size_t>(
                std::clamp(styleIndex, 0, RimStyleCount() - 1))];
            // The seat carries what the rim's base scale would otherwise blow up: the profile
            // scales the rim by base scale times tyre factor, so the seat divides the base out.
            const float base = profile.SizeOfTiresDefault[m];
            engine::GameObject* seat =
                Node(engine, rims->transform(), "Rim" + std::to_string(m), engine::Vector3::Zero,
                     {widthFactor / base, 1.0f / base, 1.0f / base});
            std::vector<MaterialRef> materials{b.paint.rims.front()};
            materials.push_back(b.paint.rims.size() > 1 ? b.paint.rims[1]
                                                        : FinishMaterial(b, style.finish));
            const float scale = base * stockTyreFactor;
            engine::GameObject* rim =
                Drawn(engine, seat->transform(), std::string(style.name), std::string(style.mesh),
                      std::move(materials), engine::Vector3::Zero, {scale, scale, scale});
            rim->SetActive(false);
            rimBlocks[w].emplace_back(rim);
        }
    }
    for (std::size_t w = 0; w < kModelMount.size(); ++w) {
        auto& rims = profile.Tuning[game::T_Rings::kRims];
        rims.insert(rims.end(), rimBlocks[w].begin(), rimBlocks[w].end());
        auto& tyres = profile.Tuning[game::T_Rings::kTyres];
        tyres.insert(tyres.end(), tyreBlocks[w].begin(), tyreBlocks[w].end());
    }
}

// Where a part of `kind` sits on `shape`: the box its mesh fills, in car units.
BodyShape::Box FitToBody(PartKind kind, const BodyShape& shape) {
    const BodySize& size = shape.size();
    const float half = 0.5f * size.length;
    const BodySection nose = shape.At(half - 0.05f);
    const BodySection tail = shape.At(-half + 0.05f);
    const float noseHeight = nose.top - nose.bottom;
    const float tailHeight = tail.top - tail.bottom;
    switch (kind) {
    case PartKind::FrontBumper:
        return {{0.0f, nose.bottom + 0.2f * noseHeight, half - 0.08f},
                {2.0f * nose.halfWidth + 0.06f, 0.42f * noseHeight, 0.3f}};
    case PartKind::RearBumper:
        return {{0.0f, tail.bottom + 0.2f * tailHeight, -half + 0.08f},
                {2.0f * tail.halfWidth + 0.06f, 0.42f * tailHeight, 0.3f}};
    case PartKind::Spoiler: {
        // On the boot lid's trailing edge, or above a tailgate's window.
        const float z = shape.tailgate() ? shape.roofRear() - 0.1f : -half + 0.3f;
        const BodySection s = shape.At(z);
        const float y = shape.tailgate() ? s.roof + 0.05f : s.top + 0.14f;
        return {{0.0f, y, z}, {1.7f * s.halfWidth, 0.2f, 0.4f}};
    }
    case PartKind::Hood: {
        const float z = 0.5f * (shape.glassFront() + half);
        const BodySection s = shape.At(z);
        return {{0.0f, s.top + 0.06f, z},
                {1.2f * s.halfWidth, 0.1f, 0.7f * (half - shape.glassFront())}};
    }
    case PartKind::Skirts: {
        const float between = shape.frontAxle() - shape.rearAxle() - 2.0f * BodyShape::kArchRadius;
        return {{0.0f, 0.42f, 0.5f * (shape.frontAxle() + shape.rearAxle())},
                {size.width + 0.1f, 0.24f, std::max(between, 0.2f)}};
    }
    case PartKind::Exhaust:
        return {{0.45f * tail.halfWidth, tail.bottom + 0.06f, -half - 0.04f}, {0.5f, 0.14f, 0.24f}};
    case PartKind::Mirrors: {
        const float z = shape.glassFront() - 0.3f;
        const BodySection s = shape.At(z);
        return {{0.0f, s.top + 0.16f, z}, {2.0f * s.halfWidth + 0.5f, 0.16f, 0.14f}};
    }
    case PartKind::Roof: {
        const float z = 0.5f * (shape.roofFront() + shape.roofRear());
        const BodySection s = shape.At(z);
        return {{0.0f, s.roof + 0.05f, z},
                {1.8f * s.roofHalfWidth, 0.1f, 0.9f * (shape.roofFront() - shape.roofRear())}};
    }
    case PartKind::Grille:
        return {{0.0f, nose.bottom + 0.46f * noseHeight, half + 0.01f},
                {0.9f * nose.halfWidth, 0.32f * noseHeight, 0.06f}};
    case PartKind::Fenders:
        // The fender meshes put their flares a third of the box's length from its middle; the
        // box stands on the arches' crowns, so the wheels stay in sight below it.
        return {{0.0f, 0.5f + BodyShape::kArchRadius + 0.06f,
                 0.5f * (shape.frontAxle() + shape.rearAxle())},
                {size.width + 0.16f, 0.28f, (shape.frontAxle() - shape.rearAxle()) / 0.66f}};
    case PartKind::Lights:
        return {{0.0f, nose.bottom + 0.68f * noseHeight, half - 0.02f},
                {2.0f * nose.halfWidth - 0.1f, 0.2f, 0.1f}};
    }
    return {{0.0f, 0.5f * size.height, 0.0f}, {size.width, 0.1f, 0.1f}};
}

void BuildParts(const Build& b) {
    engine::Engine& engine = b.engine;
    game::T_Rings& profile = b.profile;
    engine::GameObject* group = Node(engine, b.car.transform(), "Parts");
    const BodyShape shape = ShapeOf(b.model);
    const std::size_t categories =
        std::min(b.tuning.parts.size(), static_cast<std::size_t>(game::T_Rings::kMaxCategories -
                                                                 game::T_Rings::kFirstPart));
    for (std::size_t c = 0; c < categories; ++c) {
        const PartCategory& category = b.tuning.parts[c];
        const Kind* kind = FindKind(category.kind);
        if (kind == nullptr) {
            continue;
        }
        engine::GameObject* holder = Node(engine, group->transform(), std::string(kind->name));
        const BodyShape::Box box = FitToBody(category.kind, shape);
        auto& list = profile.Tuning[game::T_Rings::kFirstPart + c];
        const int items = std::clamp(category.items, 1, static_cast<int>(kind->variants.size()));
        for (int k = 0; k < items; ++k) {
            const Variant& variant = kind->variants[static_cast<std::size_t>(k)];
            // Body parts fit one car only: their meshes carry the car's name.
            engine::GameObject* part =
                Drawn(engine, holder->transform(), std::string(variant.name),
                      std::string(b.model.name) + "/" + std::string(variant.mesh),
                      {FinishMaterial(b, variant.finish)}, box.centre, box.size);
            part->SetActive(false);
            list.emplace_back(part);
        }
        profile.SpritesForIcons.push_back("UI/Icons/" + std::string(kind->name));
    }
    profile.AmountTuning = game::T_Rings::kFirstPart + static_cast<int>(categories);

    // One camera preset per category, its radius from the car's length.
    const auto addCamera = [&](const CameraPreset& preset) {
        profile.X_ForCamera.push_back(preset.yaw);
        profile.Y_ForCamera.push_back(preset.height);
        profile.R_ForCamera.push_back(preset.radiusPerLength * b.model.length);
    };
    for (const CameraPreset& preset : kFixedCameras) {
        addCamera(preset);
    }
    for (std::size_t c = 0; c < categories; ++c) {
        if (const Kind* kind = FindKind(b.tuning.parts[c].kind)) {
            addCamera(kind->camera);
        }
    }
}

} // namespace

const std::vector<CarTuning>& CarTunings() {
    return kTuning;
}

int RimStyleCount() {
    return static_cast<int>(kRimStyles.size());
}

std::string_view RimStyleName(int style) {
    return style >= 0 && style < RimStyleCount() ? kRimStyles[static_cast<std::size_t>(style)].name
                                                 : std::string_view{};
}

int TyreModelCount() {
    return static_cast<int>(kTyreModels.size());
}

std::string_view TyreModelName(int model) {
    return model >= 0 && model < TyreModelCount()
               ? kTyreModels[static_cast<std::size_t>(model)].name
               : std::string_view{};
}

std::string_view PartKindName(PartKind kind) {
    const Kind* found = FindKind(kind);
    return found != nullptr ? found->name : std::string_view{};
}

std::string_view PartVariantName(PartKind kind, int item) {
    const Kind* found = FindKind(kind);
    if (found == nullptr || item < 0 || item >= static_cast<int>(found->variants.size())) {
        return {};
    }
    return found->variants[static_cast<std::size_t>(item)].name;
}

int PartVariantCount(PartKind kind) {
    const Kind* found = FindKind(kind);
    return found != nullptr ? static_cast<int>(found->variants.size()) : 0;
}

float CarUnit(const CarModel& model) {
    // Half the track (centre of the car to the middle of a wheel) is 1.4 units.
    const float halfTrack = 0.44f * model.width - 0.02f;
    return halfTrack / kStockOffset;
}

SharedMaterials MakeSharedMaterials() {
    return {MakeMaterial("Car Glass", {0.06f, 0.08f, 0.11f, 0.82f}),
            MakeMaterial("Car Tyre", {0.06f, 0.06f, 0.06f}),
            MakeMaterial("Car Winter Tyre", {0.10f, 0.11f, 0.13f}),
            MakeMaterial("Car Hub", {0.35f, 0.35f, 0.36f}),
            MakeMaterial("Car Brake", {0.45f, 0.44f, 0.42f}),
            MakeMaterial("Car Carbon", {0.09f, 0.09f, 0.10f}),
            MakeMetal("Car Chrome", {0.90f, 0.91f, 0.93f}, 0.08f),
            MakeMaterial("Car Matte", {0.12f, 0.12f, 0.12f}),
            MakeMetal("Car Steel", {0.62f, 0.63f, 0.65f}, 0.35f),
            MakeMetal("Car Gunmetal", {0.30f, 0.31f, 0.33f}, 0.3f),
            MakeMetal("Car Gold", {0.83f, 0.66f, 0.22f}, 0.25f)};
}

CarPaint MakeCarPaint(const CarModel& model, const CarTuning& tuning) {
    const std::string name(model.name);
    CarPaint paint;
    paint.body.push_back(MakePaint(name + " Body", engine::Color::White, 1.0f));
    if (tuning.bodyPaints > 1) {
        // A two-tone car wears a darker shade of its colour as the second one.
        const engine::Color& c = model.color;
        paint.body.push_back(
            MakePaint(name + " Accent", {0.55f * c.r, 0.55f * c.g, 0.55f * c.b}, 0.6f));
    }
    paint.rims.push_back(MakeRimPaint(name + " Rim"));
    if (tuning.rimPaints > 1) {
        paint.rims.push_back(MakeRimPaint(name + " Rim Lip"));
    }
    paint.stripe = MakeMaterial(name + " Stripe", game::ColorLoader::StockPalette().front());
    return paint;
}

void BuildTuning(engine::Engine& engine, engine::GameObject& car, const CarModel& model,
                 const CarTuning& tuning, const CarPaint& paint, const SharedMaterials& shared) {
    auto* profile = car.AddComponent<game::T_Rings>();
    const Build build{engine, car, model, tuning, paint, shared, *profile, CarUnit(model)};
    profile->kuzov = paint.body;
    profile->diski = paint.rims;
    profile->WinterTires = shared.winterTyre;
    BuildWheels(build);
    BuildParts(build);
}

} // namespace content::cars
