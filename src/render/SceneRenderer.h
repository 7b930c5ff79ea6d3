#pragma once

#include "engine/render/QualitySettings.h"
#include "render/PostEffects.h"
#include "render/SceneWalk.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace render {

/// Draws the engine's active scene with OpenGL 3.3: through its main camera, lit by its lights
/// and the sky, every enabled MeshRenderer of an active object in its materials, with the sun's
/// shadow, the player's effects and the quality level's multisample count. The quality level
/// decides what a frame spends (`RenderProfile`).
///
/// Every call needs the same GL context current. The window owns the context; call `Shutdown`
/// before it goes (the destructor does not touch GL, the context may be gone by then).
class SceneRenderer {
public:
    /// Costs of the last `Render`.
    struct FrameStats {
        /// CPU time collecting the frame from the scene.
        double sceneWalkMs = 0.0;
        /// CPU time issuing the GL calls (the GPU's own work is not waited for).
        double submitMs = 0.0;
        /// Draw calls issued for the view, the sky included.
        int drawCalls = 0;
        /// Draw calls issued into the sun's shadow map (0 when the map was kept from an earlier
        /// frame).
        int shadowDrawCalls = 0;
        /// Draw calls of the post effects (0 when they are off).
        int postDrawCalls = 0;
        /// GPU time of the dynamic meshes (the skid marks), as the driver last reported it.
        double dynamicMeshGpuMs = 0.0;
        /// Triangles the dynamic meshes were drawn with (runs of quads joined, chunks out of view
        /// left out).
        int dynamicMeshTriangles = 0;
        /// Particles drawn (the tyre smoke).
        int particles = 0;
        /// Samples per pixel drawn with (the quality's count, capped by what the driver offers).
        int samples = 1;
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Checks the current context (OpenGL 3.3 or later), compiles the shaders and uploads the
    /// meshes. On failure returns false with a sentence in `error` (when given) and holds
    /// nothing; calling it again retries.
    bool Initialize(std::string* error);
    bool initialized() const { return gpu_ != nullptr; }

    /// Draws one frame of `width` x `height` pixels into the framebuffer bound for drawing
    /// (the window's), which is bound again afterwards. Does nothing before `Initialize` or for
    /// an empty size.
    void Render(engine::Engine& engine, int width, int height);

    const FrameStats& frameStats() const { return stats_; }
    /// What the last frame collected (camera, lights, draw items).
    const SceneWalk& walk() const { return walk_; }

    /// Frees the GL objects; later calls do nothing until `Initialize` again.
    void Shutdown();

private:
    struct Gpu;

    PostEffects::Settings PostSettings(const engine::QualitySettings::Effects& effects) const;

    std::unique_ptr<Gpu> gpu_;
    SceneWalk walk_;
    FrameStats stats_;
};

} // namespace render
