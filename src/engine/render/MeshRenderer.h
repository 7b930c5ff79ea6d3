#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <utility>

namespace engine {

/// Draws a mesh, named by its asset or shape id ("Cube", "Models/Car5/Body"), with the
/// renderer's materials.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;

    /// The mesh drawn; empty for none.
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }

private:
    std::string mesh_;
};

} // namespace engine
