/*
 * Owns a framebuffer with one colour and one depth renderbuffer, and copies its colour to another
 * framebuffer. Ensure can be called before every frame: it returns at once while size and sample
 * count stay the same, and otherwise frees everything and builds anew. The scene is drawn between
 * Ensure and ResolveInto.
 */
#include "render/RenderTarget.h"

namespace render {

bool RenderTarget::Ensure(int width, int height, int samples) {
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == samples_) {
        return true;
    }
    Release();
    if (width <= 0 || height <= 0 || samples < 1) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
        // errors left by earlier calls are not this target's
    }
    // One sample is a plain target: storage with 0 samples is the single-sampled kind.
    const GLsizei storageSamples = samples > 1 ? samples : 0;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, storageSamples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, storageSamples, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // The caller's draw framebuffer is put back after the set-up, so Ensure does not redirect
    // later drawing.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Drain errors from the storage calls (an unsupported sample count lands there).
    bool failed = status != GL_FRAMEBUFFER_COMPLETE;
    while (glGetError() != GL_NO_ERROR) {
        failed = true;
    }
    if (failed) {
        // Release zeroes the handles and sizes, so the next Ensure tries again instead of taking
        // the early return.
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void RenderTarget::Release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (color_ != 0) {
        glDeleteRenderbuffers(1, &color_);
    }
    if (depth_ != 0) {
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

// Both rectangles have the same size and place, as GL requires when the source is multisampled.
// The read binding is left on this target's framebuffer.
void RenderTarget::ResolveInto(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

} // namespace render
