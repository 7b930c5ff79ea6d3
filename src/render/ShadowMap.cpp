#include "render/ShadowMap.h"

#include <cstddef>

namespace render {

bool ShadowMap::Ensure(int size) {
    if (framebuffer_ != 0 && size == size_) {
        return true;
    }
    Release();
    if (size <= 0) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
        // errors left by earlier calls are not this map's
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    bool failed = status != GL_FRAMEBUFFER_COMPLETE;
    while (glGetError() != GL_NO_ERROR) {
        failed = true;
    }
    if (failed) {
        Release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::Release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
    framebuffer_ = texture_ = 0;
    size_ = 0;
    Forget();
}

bool ShadowMap::Holds(const ShadowView& view, const std::vector<DrawItem>& casters) const {
    if (!holds_ || view.viewProjection.m != drawnView_.m || casters.size() != drawn_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const DrawItem& item = casters[i];
        const Caster& drawn = drawn_[i];
        if (item.mesh != drawn.mesh || item.subMesh != drawn.subMesh ||
            item.model.m != drawn.model.m) {
            return false;
        }
    }
    return true;
}

void ShadowMap::Remember(const ShadowView& view, const std::vector<DrawItem>& casters) {
    drawnView_ = view.viewProjection;
    drawn_.clear();
    for (const DrawItem& item : casters) {
        drawn_.push_back({item.mesh, item.subMesh, item.model});
    }
    holds_ = true;
}

void ShadowMap::Forget() {
    holds_ = false;
    drawn_.clear();
}

} // namespace render
