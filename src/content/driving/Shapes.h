#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"

#include <memory>
#include <string>

namespace content::driving {

/// A drawn part under `parent`: the shape `mesh` in `material`, at `position` and scaled to
/// `scale` (the primitive shapes are unit sized, so the scale is the part's size).
engine::GameObject* Drawn(engine::Engine& engine, engine::Transform& parent, std::string name,
                          std::string mesh, std::shared_ptr<engine::Material> material,
                          const engine::Vector3& position, const engine::Vector3& scale);

/// A material of one colour, to be shared by every part painted with it.
std::shared_ptr<engine::Material> MakeMaterial(std::string name, const engine::Color& color);

} // namespace content::driving
