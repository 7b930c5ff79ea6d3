#include "content/cars/CarBody.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/effects/CarLamps.h"

#include <string>
#include <utility>
#include <vector>

namespace content::cars {

namespace {

using MaterialRef = std::shared_ptr<engine::Material>;
using engine::Vector3;

engine::GameObject* Drawn(engine::Engine& engine, engine::Transform& parent, std::string name,
                          std::string mesh, std::vector<MaterialRef> materials,
                          const Vector3& position, const Vector3& scale) {
    engine::GameObject* node = engine.CreateObject(std::move(name), &parent);
    node->transform().SetLocalPosition(position);
    node->transform().SetLocalScale(scale);
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterials(std::move(materials));
    return node;
}

MaterialRef Lens(std::string name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    return material;
}

// A lamp on each side, mirrored across the car.
void LampPair(engine::Engine& engine, engine::Transform& parent, const std::string& name,
              const MaterialRef& left, const MaterialRef& right, const Vector3& at,
              const Vector3& size, float unit) {
    Drawn(engine, parent, name + "_L", "rounded-box", {left}, Vector3{-at.x, at.y, at.z} * unit,
          size * unit);
    Drawn(engine, parent, name + "_R", "rounded-box", {right}, at * unit, size * unit);
}

void BuildLamps(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
                float unit) {
    const float half = 0.5f * shape.size().length;
    const BodySection nose = shape.At(half - 0.05f);
    const BodySection tail = shape.At(-half + 0.05f);
    const float headY = nose.bottom + 0.68f * (nose.top - nose.bottom);
    const float tailY = tail.bottom + 0.74f * (tail.top - tail.bottom);

    auto* lamps = root.AddComponent<game::CarLamps>();
    lamps->headlights = Lens("Headlight", {0.9f, 0.9f, 0.88f});
    lamps->tailLights = Lens("Tail Light", {0.5f, 0.05f, 0.05f});
    lamps->reversingLights = Lens("Reversing Light", {0.85f, 0.85f, 0.85f});
    lamps->leftIndicators = Lens("Indicator Left", {0.8f, 0.45f, 0.1f});
    lamps->rightIndicators = Lens("Indicator Right", {0.8f, 0.45f, 0.1f});

    engine::GameObject* group = engine.CreateObject("Lamps", &root.transform());
    engine::Transform& g = group->transform();
    LampPair(engine, g, "Headlight", lamps->headlights, lamps->headlights,
             {nose.halfWidth - 0.42f, headY, half - 0.04f}, {0.42f, 0.14f, 0.1f}, unit);
    LampPair(engine, g, "Indicator_F", lamps->leftIndicators, lamps->rightIndicators,
             {nose.halfWidth - 0.12f, headY, half - 0.06f}, {0.12f, 0.1f, 0.08f}, unit);
    LampPair(engine, g, "TailLight", lamps->tailLights, lamps->tailLights,
             {tail.halfWidth - 0.34f, tailY, -half + 0.02f}, {0.44f, 0.15f, 0.08f}, unit);
    LampPair(engine, g, "Reversing", lamps->reversingLights, lamps->reversingLights,
             {tail.halfWidth - 0.66f, tailY - 0.02f, -half + 0.02f}, {0.18f, 0.1f, 0.06f}, unit);
    LampPair(engine, g, "Indicator_R", lamps->leftIndicators, lamps->rightIndicators,
             {tail.halfWidth - 0.14f, tailY - 0.14f, -half + 0.03f}, {0.14f, 0.08f, 0.06f}, unit);
}

} // namespace

void BuildBody(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
               BodyDetail detail, const BodyLook& look, bool withMirrors, float unit) {
    engine::Transform& t = root.transform();
    const auto name = [&](BodyPart part) {
        return BodyMeshName({shape.style(), part, detail, shape.size()});
    };
    const BodyShape::Box shell = shape.BoxOf(BodyPart::Shell);
    Drawn(engine, t, "Body", name(BodyPart::Shell), {look.paint, look.trim}, shell.centre * unit,
          shell.size * unit);
    const BodyShape::Box cabin = shape.BoxOf(BodyPart::Glasshouse);
    Drawn(engine, t, "Cabin", name(BodyPart::Glasshouse), {look.accent, look.glass},
          cabin.centre * unit, cabin.size * unit);

    const std::pair<BodyPart, const char*> hinged[] = {
        {BodyPart::Door1, "Door1"}, {BodyPart::Door2, "Door2"}, {BodyPart::Door3, "Door3"},
        {BodyPart::Door4, "Door4"}, {BodyPart::Door5, "Door5"}, {BodyPart::Bonnet, "Bonnet"},
    };
    for (const auto& [part, partName] : hinged) {
        if (const std::optional<BodyHinge> hinge = shape.Hinge(part)) {
            engine::GameObject* object =
                Drawn(engine, t, partName, name(part), {look.paint, look.glass},
                      hinge->position * unit, Vector3::One * unit);
            object->transform().SetLocalRotation(hinge->closed);
        }
    }

    if (withMirrors) {
        const float z = shape.glassFront() - 0.3f;
        const BodySection s = shape.At(z);
        for (const float side : {-1.0f, 1.0f}) {
            Drawn(engine, t, side < 0.0f ? "Mirror_L" : "Mirror_R", "rounded-box", {look.accent},
                  Vector3{side * (s.halfWidth + 0.1f), s.top + 0.16f, z} * unit,
                  Vector3{0.24f, 0.16f, 0.12f} * unit);
        }
    }
    BuildLamps(engine, root, shape, unit);
}

} // namespace content::cars
