#pragma once

#include <epoxy/gl.h>

namespace render {

/// The sun's shadow map: a square depth texture that compares on lookup (so one bilinear
/// fetch already blends four texels), with the framebuffer it is drawn through. Internal to the
/// render layer; needs the renderer's GL context current.
class ShadowMap {
public:
    /// Makes the map `size` texels square, re-creating it only when the size changed. False,
    /// with nothing held, when the driver refuses it.
    bool Ensure(int size);
    void Release();

    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
};

} // namespace render
