#include "content/driving/Conifers.h"
#include "content/driving/DrivingParts.h"
#include "content/driving/PassGeometry.h"
#include "content/driving/PassModel.h"
#include "content/driving/PassRoad.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "kit/traffic/TrafficSystem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The mountain pass: the road in chunks of one mesh each (drawn, and colliding as its
// triangles), guard rails both sides all the way (their colliders are upright walls), a
// turning bay at either end, the mountain around it, the bridge's piers, and the lanes the
// traffic drives both ways, looping round the bays.

namespace content::driving {

namespace {

/// The car starts this far up the road, and the finish stands this far before its end.
constexpr float kStartDistance = 10.0f;
constexpr float kFinishDistance = 10.0f;
/// The car's origin is on the ground under its wheels: it is dropped from just above it.
constexpr float kSpawnClearance = 0.05f;
/// Traffic appears no nearer than the player sees along the pass.
constexpr float kViewDistance = 280.0f;
/// Grip of packed snow relative to dry asphalt.
constexpr float kSnowGrip = 0.6f;

/// The colours of one season (the terrain's are in its vertices, `TerrainColors`).
struct PassLook {
    engine::Color asphalt, marking, verge, steel, railTop, concrete;
    bool winter;
};

const PassLook& LookFor(bool winter) {
    static const PassLook summer{{0.22f, 0.23f, 0.24f, 1.0f},
                                 {0.92f, 0.92f, 0.88f, 1.0f},
                                 {0.46f, 0.42f, 0.35f, 1.0f},
                                 {0.62f, 0.64f, 0.66f, 1.0f},
                                 {0.7f, 0.72f, 0.74f, 1.0f},
                                 {0.62f, 0.62f, 0.6f, 1.0f},
                                 false};
    // Frosted asphalt, snow on the verges, the rails' tops and the gentler slopes.
    static const PassLook winter_{{0.48f, 0.51f, 0.55f, 1.0f},
                                  {0.84f, 0.86f, 0.9f, 1.0f},
                                  {0.9f, 0.93f, 0.97f, 1.0f},
                                  {0.58f, 0.61f, 0.65f, 1.0f},
                                  {0.95f, 0.96f, 0.99f, 1.0f},
                                  {0.66f, 0.68f, 0.7f, 1.0f},
                                  true};
    return winter ? winter_ : summer;
}

/// Trees are merged into one mesh per square this many metres across.
constexpr float kWoodCell = 200.0f;

std::shared_ptr<engine::Material> Paint(std::string name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    return material;
}

std::string Numbered(const char* stem, int number) {
    const std::string digits = std::to_string(number);
    return std::string(stem) + (digits.size() < 2 ? "0" : "") + digits;
}

/// An object drawing `geometry`, registered as the mesh `mesh`.
engine::GameObject* MeshPart(engine::Engine& engine, engine::Transform& parent, std::string name,
                             const std::string& mesh, const engine::MeshGeometry& geometry,
                             std::vector<std::shared_ptr<engine::Material>> materials) {
    engine::GameObject* part = engine.CreateObject(std::move(name), &parent);
    engine.meshes().Register(mesh, geometry);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterials(std::move(materials));
    return part;
}

void BuildRoadObjects(engine::Engine& engine, engine::Transform& pass, const PassModel& model,
                      const PassLook& look) {
    const std::vector<std::shared_ptr<engine::Material>> surface = {
        Paint("PassAsphalt", look.asphalt), Paint("PassMarking", look.marking),
        Paint("PassVerge", look.verge)};
    const std::vector<std::shared_ptr<engine::Material>> rails = {
        Paint("PassRailSteel", look.steel), Paint("PassRailTop", look.railTop)};
    engine::Transform& roadRoot = engine.CreateObject("Road", &pass)->transform();
    engine::Transform& railRoot = engine.CreateObject("Rails", &pass)->transform();
    int number = 0;
    for (const PassModel::Chunk& part : model.chunks) {
        const std::string name = Numbered("Chunk", number);
        engine::GameObject* chunk = MeshPart(
            engine, roadRoot, name, "Pass/" + Numbered("Road", number), part.road, surface);
        chunk->SetLayer(kRoadLayer);
        chunk->AddComponent<engine::MeshCollider>()->SetMesh(part.roadCollision);
        MeshPart(engine, railRoot, name, "Pass/" + Numbered("Rail", number), part.rails, rails)
            ->AddComponent<engine::MeshCollider>()
            ->SetMesh(part.railCollision);
        ++number;
    }
}

void BuildSurroundings(engine::Engine& engine, engine::Transform& pass, const PassModel& model,
                       const PassLook& look) {
    // White: the ground's colours are in its vertices. The rock shows its layers; winter's
    // snow glints in the sun.
    auto slope = Paint("PassSlope", engine::Color::White);
    slope->SetSurface({0.0f, look.winter ? 0.7f : 0.85f, 0.0f, 0.0f, look.winter ? 0.8f : 0.0f});
    auto rock = Paint("PassRock", engine::Color::White);
    rock->SetSurface({0.0f, 0.8f, 0.0f, 0.8f, 0.0f});
    const std::vector<std::shared_ptr<engine::Material>> ground = {slope, rock};
    engine::Transform& terrain = engine.CreateObject("Terrain", &pass)->transform();
    int tile = 0;
    for (const engine::MeshGeometry& geometry : model.terrain) {
        const std::string name = Numbered("Tile", tile++);
        engine::MeshGeometry painted = geometry;
        painted.colors = TerrainColors(geometry, look.winter);
        MeshPart(engine, terrain, name, "Pass/Terrain/" + name, painted, ground);
    }
    BuildConifers(engine, engine.CreateObject("Trees", &pass)->transform(), "Pass/Trees/",
                  model.trees, look.winter, kWoodCell);
    engine::Transform& piers = engine.CreateObject("Piers", &pass)->transform();
    const auto concrete = Paint("PassConcrete", look.concrete);
    int number = 0;
    for (const Pier& pier : model.piers) {
        engine::GameObject* part = engine.CreateObject(Numbered("Pier", number++), &piers);
        part->transform().SetPosition(pier.base + engine::Vector3::Up * (0.5f * pier.height));
        part->transform().SetEulerAngles({0.0f, pier.heading, 0.0f});
        part->transform().SetLocalScale({8.0f, pier.height, 2.5f});
        auto* renderer = part->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh("box");
        renderer->SetSharedMaterial(concrete);
    }
}

} // namespace

void BuildPass(DrivingParts& parts, bool winter, PassCache& cache) {
    engine::Engine& engine = parts.engine;
    if (parts.world == nullptr) {
        engine.log().Error("Pass: the scene has no world root to build in");
        return;
    }
    const PassModel& model = cache.Model(engine.log());
    const PassRoad& road = model.road;
    const PassLook& look = LookFor(winter);
    engine::Transform& pass = engine.CreateObject("Pass", parts.world)->transform();
    BuildRoadObjects(engine, pass, model, look);
    BuildSurroundings(engine, pass, model, look);

    if (engine::Transform* spawn = parts.world->Find("CarSpawn")) {
        const RoadSample& start = road.At(kStartDistance);
        // In the uphill lane, as traffic drives: right of the centre line.
        spawn->SetPosition(start.position + start.right * (0.5f * RoadProfile::kLaneWidth) +
                           engine::Vector3::Up * kSpawnClearance);
        spawn->SetEulerAngles({0.0f, start.heading, 0.0f});
    }
    const RoadSample& finish = road.At(road.length() - kFinishDistance);
    parts.finishPosition = finish.position;
    parts.finishYaw = finish.heading;

    auto* traffic =
        engine.CreateObject("Traffic", parts.world)->AddComponent<kit::traffic::TrafficSystem>();
    traffic->settings.viewDistance = kViewDistance;
    traffic->SetNetwork(model.lanes);
    parts.traffic = traffic;
    if (winter) {
        parts.roadGrip = kSnowGrip;
    }
}

} // namespace content::driving
