#pragma once

#include "render/Matrices.h"
#include "render/SceneWalk.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace render {

/// The sun's shadow map: a square depth texture that compares on lookup (so one bilinear
/// fetch already blends four texels), with the framebuffer it is drawn through. It remembers
/// what it was last drawn with, so that a frame whose sun view and casters stand where they
/// stood keeps the map instead of drawing it again. Internal to the render layer; needs the
/// renderer's GL context current.
class ShadowMap {
public:
    /// Makes the map `size` texels square, re-creating it only when the size changed. False,
    /// with nothing held, when the driver refuses it.
    bool Ensure(int size);
    void Release();

    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

    /// Whether the map already holds `casters` drawn through `view`: the same view, and the
    /// same sub-meshes in the same places in the same order.
    bool Holds(const ShadowView& view, const std::vector<DrawItem>& casters) const;
    /// Notes that the map has just been drawn with `casters` through `view`.
    void Remember(const ShadowView& view, const std::vector<DrawItem>& casters);
    /// Forgets what the map holds (the meshes behind it were uploaded again).
    void Forget();

private:
    struct Caster {
        int mesh = 0;
        std::uint8_t subMesh = 0;
        Matrix4 model;
    };

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
    bool holds_ = false;
    Matrix4 drawnView_;
    std::vector<Caster> drawn_;
};

} // namespace render
