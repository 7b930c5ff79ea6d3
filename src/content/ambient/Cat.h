#pragma once

#include "content/ambient/CatModel.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace content::ambient {

/// Where a cat lives: the path it walks (in its parent's space, on the floor), which starts and
/// ends where it rests, and how fast it walks it.
struct CatHome {
    std::vector<engine::Vector3> path;
    bool closed = true;
    /// Metres a second along the path while it walks.
    float walkSpeed = 0.4f;
    CatLook look;
};

/// A cat under `parent`: "Cat" (its body, `CatLogic`, animator, voice) following the guide point
/// "CatGuide", whose spline animation walks `home.path` once per walk; the walk ends at the
/// path's end. Returns the cat.
engine::GameObject* BuildCat(engine::Engine& engine, engine::Transform* parent,
                             const CatHome& home);

} // namespace content::ambient
