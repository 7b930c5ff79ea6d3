#include "content/common/Studio.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace content {

namespace {

using MaterialRef = std::shared_ptr<engine::Material>;

MaterialRef Paint(std::string name, const engine::Color& color, float roughness = 0.5f) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    material->SetSurface({0.0f, roughness, 0.0f});
    return material;
}

engine::GameObject* Shape(engine::Engine& engine, engine::Transform* parent, std::string name,
                          std::string mesh, MaterialRef material, const engine::Vector3& at,
                          const engine::Vector3& size, float yaw = 0.0f) {
    engine::GameObject* object = engine.CreateObject(std::move(name), parent);
    object->transform().SetLocalPosition(at);
    object->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    object->transform().SetLocalScale(size);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return object;
}

void AddLight(engine::Engine& engine, engine::Transform* parent, std::string name,
              const engine::Vector3& euler, float intensity, const engine::Color& color) {
    engine::GameObject* object = engine.CreateObject(std::move(name), parent);
    object->transform().SetEulerAngles(euler);
    auto* light = object->AddComponent<engine::Light>();
    light->SetType(engine::LightType::Directional);
    light->SetIntensity(intensity);
    light->SetColor(color);
}

// Panels standing round the car, each turned to face the centre: a ring of flat boxes reads as
// a curved wall at a fraction of a real curve's triangles.
void BuildBackdrop(engine::Engine& engine, engine::Transform* room, const StudioLook& look) {
    constexpr int kPanels = 18;
    const MaterialRef wall = Paint("Studio Backdrop", look.backdrop, 0.9f);
    const float width = 2.0f * look.radius * std::tan(engine::Mathf::Pi / kPanels) + 0.1f;
    for (int i = 0; i < kPanels; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / kPanels;
        const float angle = yaw * engine::Mathf::Deg2Rad;
        const engine::Vector3 at{look.radius * std::sin(angle), 5.0f,
                                 look.radius * std::cos(angle)};
        Shape(engine, room, "Wall" + std::to_string(i), "box", wall, at, {width, 10.0f, 0.3f}, yaw);
    }
    // The ceiling closes the room, so the sky shows nowhere.
    Shape(engine, room, "Ceiling", "disc", Paint("Studio Ceiling", look.backdrop * 0.7f, 0.9f),
          {0.0f, 10.0f, 0.0f}, {2.2f * look.radius, 1.0f, 2.2f * look.radius});
}

// Racks of shelves, a workbench and tyres along the workshop's walls, away from the car.
void BuildWorkshop(engine::Engine& engine, engine::Transform* room, const StudioLook& look) {
    const MaterialRef steel = Paint("Workshop Steel", {0.32f, 0.34f, 0.37f}, 0.35f);
    steel->SetSurface({0.8f, 0.35f, 0.0f});
    const MaterialRef shelf = Paint("Workshop Shelf", {0.55f, 0.38f, 0.20f}, 0.8f);
    const MaterialRef rubber = Paint("Workshop Tyre", {0.06f, 0.06f, 0.06f}, 0.8f);
    const MaterialRef strip = Paint("Workshop Strip Light", {1.0f, 0.98f, 0.92f}, 0.2f);
    const MaterialRef toolbox = Paint("Workshop Toolbox", {0.75f, 0.10f, 0.08f}, 0.4f);
    const float wall = look.radius - 1.2f;
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side) * wall * 0.7f;
        const float z = wall * 0.7f;
        const float yaw = side < 0 ? 45.0f : -45.0f;
        engine::GameObject* rack = engine.CreateObject(side < 0 ? "RackLeft" : "RackRight", room);
        rack->transform().SetLocalPosition({x, 0.0f, z});
        rack->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        engine::Transform* r = &rack->transform();
        for (int post = -1; post <= 1; post += 2) {
            Shape(engine, r, "Post", "box", steel, {1.6f * static_cast<float>(post), 1.2f, 0.0f},
                  {0.08f, 2.4f, 0.6f});
        }
        for (int level = 0; level < 3; ++level) {
            const float y = 0.3f + 0.9f * static_cast<float>(level);
            Shape(engine, r, "Shelf", "box", shelf, {0.0f, y, 0.0f}, {3.3f, 0.06f, 0.6f});
            for (int t = 0; t < 3; ++t) {
                Shape(engine, r, "Tyre", "cylinder", rubber,
                      {-1.0f + 1.0f * static_cast<float>(t), y + 0.33f, 0.0f}, {0.25f, 0.6f, 0.6f});
            }
        }
    }
    engine::GameObject* bench = engine.CreateObject("Workbench", room);
    bench->transform().SetLocalPosition({0.0f, 0.0f, -wall});
    engine::Transform* b = &bench->transform();
    Shape(engine, b, "Top", "box", shelf, {0.0f, 0.9f, 0.0f}, {3.0f, 0.08f, 0.9f});
    Shape(engine, b, "Toolbox", "box", toolbox, {-0.9f, 0.45f, 0.0f}, {0.9f, 0.9f, 0.7f});
    Shape(engine, b, "Legs", "box", steel, {1.2f, 0.45f, 0.0f}, {0.1f, 0.9f, 0.8f});
    for (int i = 0; i < 4; ++i) {
        const float yaw = 45.0f + 90.0f * static_cast<float>(i);
        const float angle = yaw * engine::Mathf::Deg2Rad;
        Shape(engine, room, "StripLight" + std::to_string(i), "box", strip,
              {wall * 0.95f * std::sin(angle), 6.5f, wall * 0.95f * std::cos(angle)},
              {4.0f, 0.15f, 0.25f}, yaw + 90.0f);
    }
}

} // namespace

void BuildStudio(engine::Engine& engine, engine::Transform* parent, const StudioLook& look) {
    engine::GameObject* studio = engine.CreateObject("Studio", parent);
    engine::Transform* room = &studio->transform();

    // The floor is a little glossy, so it mirrors the lights the way a studio floor does.
    Shape(engine, room, "Floor", "disc", Paint("Studio Floor", look.floor, 0.3f),
          {0.0f, -0.02f, 0.0f}, {2.2f * look.radius, 1.0f, 2.2f * look.radius});
    // The cylinder lies along x; turned upright it is a low round plate.
    Shape(engine, room, "Platform", "cylinder", Paint("Studio Platform", look.platform, 0.35f),
          {0.0f, -0.06f, 0.0f}, {0.1f, 6.4f, 6.4f})
        ->transform()
        .SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Shape(engine, room, "PlatformRing", "torus",
          Paint("Studio Platform Ring", look.platform * 1.3f, 0.2f), {0.0f, -0.01f, 0.0f},
          {8.0f, 0.12f, 8.0f});
    // Where shadows are off the car still stands on something: two dark, see-through discs,
    // the smaller darker, for a contact shadow that fades outward.
    Shape(engine, room, "ContactShadow", "disc", Paint("Contact Shadow Wide", {0, 0, 0, 0.18f}),
          {0.0f, 0.005f, 0.0f}, {5.2f, 1.0f, 3.4f}, 60.0f);
    Shape(engine, room, "ContactShadowCore", "disc", Paint("Contact Shadow", {0, 0, 0, 0.22f}),
          {0.0f, 0.01f, 0.0f}, {4.6f, 1.0f, 2.2f}, 60.0f);

    BuildBackdrop(engine, room, look);
    if (look.workshop) {
        BuildWorkshop(engine, room, look);
    }

    // The key light from high above the camera's side casts the shadows; the fills are weaker
    // and lower, so neither side of the car falls into darkness.
    AddLight(engine, room, "KeyLight", {62.0f, -20.0f, 0.0f}, 0.85f, {1.0f, 0.98f, 0.95f});
    AddLight(engine, room, "FillLeft", {20.0f, 80.0f, 0.0f}, 0.45f, {0.92f, 0.95f, 1.0f});
    AddLight(engine, room, "FillRight", {20.0f, -100.0f, 0.0f}, 0.45f, {0.92f, 0.95f, 1.0f});
}

} // namespace content
