#pragma once

#include <epoxy/gl.h>

namespace render {

/// An off-screen colour and depth target, multisampled or not, that the scene is drawn into and
/// then blitted (and so resolved) to the window's framebuffer. Internal to the render layer;
/// needs the renderer's GL context current.
class RenderTarget {
public:
    /// Makes the target `width` x `height` with `samples` samples per pixel (1 or more),
    /// re-creating it only when one of them changed. False, with nothing held, when the driver
    /// refuses the combination.
    bool Ensure(int width, int height, int samples);
    void Release();

    GLuint framebuffer() const { return framebuffer_; }
    /// Copies the colour into `target` (resolving the samples) and leaves `target` bound.
    void ResolveInto(GLuint target) const;

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};

} // namespace render
