#pragma once

#include "render/Matrices.h"
#include "render/SceneWalk.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace render {

/// The sun's shadow map, kept in two square depth textures that compare on lookup (so one
/// bilinear fetch already blends four texels): the still casters' map, drawn only when the
/// sun's view changes or a still caster moves, and the frame's map, a copy of it with the
/// moving casters drawn over, which the scene samples. A caster counts as still once it has
/// stood where it is for a while. Internal to the render layer; needs the renderer's GL
/// context current.
class ShadowMap {
public:
    /// What a frame has to draw into the maps.
    struct Plan {
        /// Clear the still map and draw `still` into it.
        bool redrawStill = false;
        /// Copy the still map into the frame's and draw `moving` over it; false when the
        /// frame's map already holds this frame's casters.
        bool redrawFrame = false;
        std::vector<const DrawItem*> still;
        std::vector<const DrawItem*> moving;
    };

    /// Makes both maps `size` texels square, re-creating them only when the size changed.
    /// False, with nothing held, when the driver refuses them.
    bool Ensure(int size);
    void Release();

    /// The frame's map, which the scene samples.
    GLuint framebuffer() const { return frame_.framebuffer; }
    GLuint texture() const { return frame_.texture; }
    GLuint stillFramebuffer() const { return still_.framebuffer; }
    int size() const { return size_; }

    /// Sorts this frame's `casters` (seen through `view`) into still and moving ones and says
    /// which maps must be drawn; notes that they will have been, so call it once a frame and
    /// draw what it asks for. The items point into `casters`.
    Plan Prepare(const ShadowView& view, const std::vector<DrawItem>& casters);
    /// Forgets what the maps hold (the meshes behind them were uploaded again).
    void Forget();

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint texture = 0;
    };
    struct Caster {
        const engine::MeshRenderer* renderer = nullptr;
        int mesh = 0;
        std::uint8_t subMesh = 0;
        Matrix4 model;

        bool operator==(const Caster& other) const {
            return renderer == other.renderer && mesh == other.mesh && subMesh == other.subMesh &&
                   model.m == other.model.m;
        }
    };
    /// How long each caster has stood where it stands, by renderer and sub-mesh.
    struct Track {
        Matrix4 model;
        int stillFrames = 0;
        std::uint64_t seen = 0;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const engine::MeshRenderer*, int>& key) const {
            return std::hash<const void*>()(key.first) ^
                   (static_cast<std::size_t>(key.second) << 1);
        }
    };

    static bool Create(Target& target, int size);
    static void Release(Target& target);
    /// Counts how long each caster has stood still; true for those that now count as still.
    std::vector<bool> Settled(const std::vector<DrawItem>& casters);
    static Caster Of(const DrawItem& item) {
        return {item.renderer, item.mesh, item.subMesh, item.model};
    }

    Target still_;
    Target frame_;
    int size_ = 0;
    bool holds_ = false;
    Matrix4 drawnView_;
    /// The casters in the still map and over it in the frame's, in the walk's order.
    std::vector<Caster> stillDrawn_;
    std::vector<Caster> movingDrawn_;
    std::unordered_map<std::pair<const engine::MeshRenderer*, int>, Track, KeyHash> tracks_;
    std::uint64_t frames_ = 0;
};

} // namespace render
