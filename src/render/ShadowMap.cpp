#include "render/ShadowMap.h"

#include <algorithm>

namespace render {

namespace {

/// Frames a caster must stand where it is before it joins the still map: a car waiting a moment
/// at a junction stays out of it, so that it does not bring the still map's redraw twice.
constexpr int kSettleFrames = 30;
/// Frames a caster out of sight is remembered for.
constexpr std::uint64_t kForgetAfterFrames = 600;

} // namespace

bool ShadowMap::Create(Target& target, int size) {
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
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
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture,
                           0);
    glDrawBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void ShadowMap::Release(Target& target) {
    if (target.framebuffer != 0) {
        glDeleteFramebuffers(1, &target.framebuffer);
    }
    if (target.texture != 0) {
        glDeleteTextures(1, &target.texture);
    }
    target = {};
}

bool ShadowMap::Ensure(int size) {
    if (frame_.framebuffer != 0 && size == size_) {
        return true;
    }
    Release();
    if (size <= 0) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
        // errors left by earlier calls are not this map's
    }
    bool failed = !Create(still_, size) || !Create(frame_, size);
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
    Release(still_);
    Release(frame_);
    size_ = 0;
    Forget();
}

std::vector<bool> ShadowMap::Settled(const std::vector<DrawItem>& casters) {
    ++frames_;
    std::vector<bool> settled;
    settled.reserve(casters.size());
    for (const DrawItem& item : casters) {
        auto [at, added] = tracks_.try_emplace({item.renderer, item.subMesh});
        struct Track& track = at->second;
        if (added || track.model.m != item.model.m) {
            track.model = item.model;
            track.stillFrames = 0;
        } else if (track.seen != frames_) {
            ++track.stillFrames;
        }
        track.seen = frames_;
        settled.push_back(track.stillFrames >= kSettleFrames);
    }
    if (tracks_.size() > 2 * casters.size() + 64) {
        std::erase_if(tracks_, [this](const auto& entry) {
            return entry.second.seen + kForgetAfterFrames < frames_;
        });
    }
    return settled;
}

ShadowMap::Plan ShadowMap::Prepare(const ShadowView& view, const std::vector<DrawItem>& casters) {
    const std::vector<bool> settled = Settled(casters);
    Plan plan;
    // The still map stands while the view does and every caster in it still stands where it
    // was drawn (the walk meets them in the same order every frame).
    bool keepStill = holds_ && view.viewProjection.m == drawnView_.m;
    if (keepStill) {
        std::size_t next = 0;
        bool settledMover = false;
        for (std::size_t i = 0; i < casters.size(); ++i) {
            if (next < stillDrawn_.size() && Of(casters[i]) == stillDrawn_[next]) {
                ++next;
            } else {
                plan.moving.push_back(&casters[i]);
                settledMover = settledMover || settled[i];
            }
        }
        // A still caster moved or went, or a moving one has come to rest: draw it again.
        keepStill = next == stillDrawn_.size() && !settledMover;
    }
    if (!keepStill) {
        plan.moving.clear();
        stillDrawn_.clear();
        for (std::size_t i = 0; i < casters.size(); ++i) {
            if (settled[i]) {
                plan.still.push_back(&casters[i]);
                stillDrawn_.push_back(Of(casters[i]));
            } else {
                plan.moving.push_back(&casters[i]);
            }
        }
        plan.redrawStill = true;
    }
    std::vector<Caster> moving;
    moving.reserve(plan.moving.size());
    for (const DrawItem* item : plan.moving) {
        moving.push_back(Of(*item));
    }
    plan.redrawFrame = plan.redrawStill || moving != movingDrawn_;
    movingDrawn_ = std::move(moving);
    drawnView_ = view.viewProjection;
    holds_ = true;
    return plan;
}

void ShadowMap::Forget() {
    holds_ = false;
    stillDrawn_.clear();
    movingDrawn_.clear();
}

} // namespace render
