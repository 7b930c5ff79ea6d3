#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

#include <array>
#include <string_view>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace content::ambient {

/// The moving parts of the cat, by their paths under its root object, and where each sits at
/// rest (standing, in its parent's space). The root stands on the floor, facing +z.
enum class CatPart {
    Body,
    Head,
    Tail1,
    Tail2,
    Tail3,
    LegFrontLeft,
    LegFrontRight,
    LegBackLeft,
    LegBackRight,
};
inline constexpr std::size_t kCatParts = 9;

struct CatPartRest {
    std::string_view path;
    engine::Vector3 position;
    engine::Vector3 euler; ///< degrees
};
const std::array<CatPartRest, kCatParts>& CatRest();

struct CatLook {
    engine::Color fur{0.86f, 0.52f, 0.22f};
    /// Chest, muzzle and paws.
    engine::Color pale{0.96f, 0.90f, 0.80f};
    engine::Color eyes{0.35f, 0.55f, 0.12f};
};

/// Builds the cat's body under `root` (its parts at rest), registering the lofted meshes it
/// is drawn with for the scene being built.
void BuildCatModel(engine::Engine& engine, engine::Transform& root, const CatLook& look);

} // namespace content::ambient
