#pragma once

#include "render/SceneWalk.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace engine {
class Engine;
} // namespace engine

namespace render {

/// Draws the scene's particles (tyre smoke) as soft discs that face the camera, farthest
/// first, blended over everything else and hidden behind what stands in front of them. The
/// quads are rebuilt on the CPU each frame into one stream buffer. Internal to the render
/// layer; needs the renderer's GL context.
class ParticlePass {
public:
    bool Build(std::string* error);
    void Release();

    /// Draws the live particles of every enabled particle system on an active object; returns
    /// the draw calls issued (0 or 1).
    int Draw(engine::Engine& engine, const CameraView& camera);
    /// Particles drawn by the last `Draw`.
    int drawnParticles() const { return drawn_; }

private:
    struct Vertex {
        float center[3];
        float corner[2];
        float size;
        float color[4];
    };
    struct Puff {
        float distanceSqr;
        std::size_t first; // into vertices_
    };

    void EnsureIndices(int particles);

    std::vector<Vertex> vertices_;
    std::vector<Vertex> sorted_;
    std::vector<Puff> puffs_;
    GLuint program_ = 0;
    GLint viewProjection_ = -1;
    GLint cameraRight_ = -1;
    GLint cameraUp_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int indexCapacity_ = 0; // in particles
    int drawn_ = 0;
};

} // namespace render
