/*
 * Turns a `BodyShape` into drawn objects under a car's root. `BuildBody` takes one of two paths:
 * the lite build draws a single mesh for the whole car, while the parts build makes the shell,
 * cabin, hinged parts, optional mirrors and lamps one by one. Both end in the same helper for
 * drawn objects, and both put one `CarLamps` on the root. The lenses are drawn with the very
 * materials that component holds, so a change to one of them shows on each lens wearing it.
 */
#include "content/cars/CarBody.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/effects/CarLamps.h"
#include "game/hud/DoorSwing.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace content::cars {

namespace {

using MaterialRef = std::shared_ptr<engine::Material>;
using engine::Vector3;

// Position and scale are in the parent's frame, so callers multiply by `unit` first. The order of
// `materials` belongs to the mesh: the shell takes paint then trim, the cabin accent then glass.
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

// The lamps' materials, new for each car so that its lamps light alone.
game::CarLamps& AddLamps(engine::GameObject& root) {
    auto* lamps = root.AddComponent<game::CarLamps>();
    lamps->headlights = Lens("Headlight", {0.9f, 0.9f, 0.88f});
    lamps->tailLights = Lens("Tail Light", {0.5f, 0.05f, 0.05f});
    lamps->reversingLights = Lens("Reversing Light", {0.85f, 0.85f, 0.85f});
    lamps->leftIndicators = Lens("Indicator Left", {0.8f, 0.45f, 0.1f});
    lamps->rightIndicators = Lens("Indicator Right", {0.8f, 0.45f, 0.1f});
    return *lamps;
}

// Returns a reference into `lamps`, not a copy. Right indicators leave the switch and share the
// final return, so a value outside the enum gets a material too.
const MaterialRef& LampMaterial(const game::CarLamps& lamps, LampGroup group) {
    switch (group) {
    case LampGroup::Headlights:
        return lamps.headlights;
    case LampGroup::TailLights:
        return lamps.tailLights;
    case LampGroup::Reversing:
        return lamps.reversingLights;
    case LampGroup::LeftIndicators:
        return lamps.leftIndicators;
    case LampGroup::RightIndicators:
        break;
    }
    return lamps.rightIndicators;
}

// Both lenses of a pair get the same material pointer, so they light together. The group object
// keeps its default pose, which leaves the lens positions in the root's frame: with a unit of 0.5,
// a lens at x = 1.2 stands at 0.6.
void BuildLamps(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
                float unit) {
    const game::CarLamps& lamps = AddLamps(root);
    engine::GameObject* group = engine.CreateObject("Lamps", &root.transform());
    for (const BodyLamp& lamp : shape.Lamps()) {
        Drawn(engine, group->transform(), lamp.name, "rounded-box",
              {LampMaterial(lamps, lamp.group)}, lamp.centre * unit, lamp.size * unit);
    }
}

// Traffic: the whole body in one mesh, drawn in four materials, so that a car in the crowd
// costs a handful of draws. The head and tail lights glow; the indicators' covers are drawn
// only while they blink, so a car that does not indicate costs no more; reversing lights stay
// dark.
void BuildWholeBody(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
                    const BodyLook& look, float unit) {
    game::CarLamps& lamps = AddLamps(root);
    // The material `AddLamps` has just made is dropped, since the list below has no slot for it.
    lamps.reversingLights = nullptr;
    lamps.hideDarkIndicators = true;
    // This mesh is in car units already, so `unit` alone scales it.
    Drawn(engine, root.transform(), "Body",
          BodyMeshName({shape.style(), BodyPart::Whole, BodyDetail::Lite, shape.size()}),
          {look.paint, look.glass, lamps.headlights, lamps.tailLights, lamps.leftIndicators,
           lamps.rightIndicators},
          Vector3::Zero, Vector3::One * unit);
}

} // namespace

// `unit` multiplies whatever scale `root` has: a root already scaled to car units must keep 1, or
// the body is scaled twice.
void BuildBody(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
               BodyDetail detail, const BodyLook& look, bool withMirrors, float unit) {
    // `withMirrors` has no effect on this path.
    if (detail == BodyDetail::Lite) {
        BuildWholeBody(engine, root, shape, look, unit);
        return;
    }
    engine::Transform& t = root.transform();
    const auto name = [&](BodyPart part) {
        return BodyMeshName({shape.style(), part, detail, shape.size()});
    };
    // The mesh fills a unit cube, so the box's size becomes the scale: 3 car units wide at a unit
    // of 0.5 gives 1.5.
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
        // An empty hinge means the body lacks that part, so a two-door car gets no `Door3` or
        // `Door4` object.
        if (const std::optional<BodyHinge> hinge = shape.Hinge(part)) {
            // The part's object stands at its hinge in the pose the door controls give it; the
            // drawn panel under it swings there.
            engine::GameObject* object = engine.CreateObject(partName, &t);
            object->transform().SetLocalPosition(hinge->position * unit);
            object->transform().SetLocalRotation(hinge->closed);
            // The panel sits at zero under the hinge object, so its mesh origin is the point it
            // turns about.
            engine::GameObject* panel =
                Drawn(engine, object->transform(), "Panel", name(part), {look.paint, look.glass},
                      Vector3::Zero, Vector3::One * unit);
            object->AddComponent<game::DoorSwing>()->panel = &panel->transform();
        }
    }

    if (withMirrors) {
        const std::array<BodyShape::Box, 2> mirrors = shape.Mirrors();
        // Same order as `Mirrors()`, left then right; the loop indexes both by `i`.
        const char* names[] = {"Mirror_L", "Mirror_R"};
        for (std::size_t i = 0; i < mirrors.size(); ++i) {
            Drawn(engine, t, names[i], "rounded-box", {look.accent}, mirrors[i].centre * unit,
                  mirrors[i].size * unit);
        }
    }
    BuildLamps(engine, root, shape, unit);
}

} // namespace content::cars
