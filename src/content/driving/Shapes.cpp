/*
 * Makes coloured parts from named meshes; a material built once here can be passed to several
 * draws, as both finish posts do.
 */
#include "content/driving/Shapes.h"

#include "engine/render/MeshRenderer.h"

#include <utility>

namespace content::driving {

engine::GameObject* Drawn(engine::Engine& engine, engine::Transform& parent, std::string name,
                          std::string mesh, std::shared_ptr<engine::Material> material,
                          const engine::Vector3& position, const engine::Vector3& scale) {
    engine::GameObject* part = engine.CreateObject(std::move(name), &parent);
    // Local values, so the part follows its parent: the finish gate's posts and banner turn with
    // the finish's yaw.
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return part;
}

// The material comes back mutable, so a caller can add to it before drawing, as Look does with its
// surface.
std::shared_ptr<engine::Material> MakeMaterial(std::string name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    return material;
}

} // namespace content::driving
