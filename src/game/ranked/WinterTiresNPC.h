#pragma once

#include "engine/object/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace game {

/// Dresses a traffic car's tyre in its winter material in the winter ranked run. Sits on the
/// tyre's object, next to its mesh renderer.
class WinterTiresNPC final : public engine::Component {
public:
    /// Set by the scene: whether its traffic wears winter tyres (the winter ranked run only).
    bool wearsWinterTyres = false;

    /// The winter tyre material, set in the scene (shared by every traffic car).
    std::shared_ptr<engine::Material> WinterTires;

    /// Where the scene asks for winter tyres, puts `WinterTires` in the first material slot of the
    /// mesh renderer on this object; an object without one is left as it is, with an error line.
    void Start() override;
};

} // namespace game
