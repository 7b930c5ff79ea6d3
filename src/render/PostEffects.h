#pragma once

#include <epoxy/gl.h>

#include <string>

namespace render {

class MeshBuffers;

/// The frame's effects after the scene: bloom round what is bright, light shafts from the sun,
/// and a colour grade, composed into the window's framebuffer. The scene is drawn (or resolved)
/// into `sceneFramebuffer()` first; the effects work on a quarter-size copy of its bright parts,
/// so their cost barely grows with the window. Internal to the render layer; needs the
/// renderer's GL context current.
class PostEffects {
public:
    /// What to compose.
    struct Settings {
        bool bloom = false;
        bool lightShafts = false;
        bool colorGrading = false;
        /// Where the sun is on screen (0 to 1 across, 0 to 1 up; may lie beyond).
        float sunX = 0.5f;
        float sunY = 0.5f;
        /// Strength of the shafts: 0 with the sun behind the camera, 1 looking into it.
        float shaftStrength = 0.0f;
    };

    bool Build(std::string* error);
    /// Makes the targets fit a `width` x `height` frame; false when the driver refuses them.
    bool Ensure(int width, int height);
    void Release();

    /// Colour texture with a depth buffer, single-sampled, the size of the frame.
    GLuint sceneFramebuffer() const { return sceneFramebuffer_; }

    /// Runs the effects and draws the result into `target`, over every pixel. Leaves the
    /// target bound, blending and depth testing off; `meshes` gives the full-screen triangle.
    /// Returns the draw calls issued.
    int Compose(const Settings& settings, GLuint target, MeshBuffers& meshes);

private:
    struct Pass {
        GLuint framebuffer = 0;
        GLuint texture = 0;
    };

    void DrawPass(GLuint program, GLuint source, const Pass& into, MeshBuffers& meshes) const;
    static bool MakeTexture(Pass& pass, int width, int height);
    static void FreePass(Pass& pass);

    GLuint bright_ = 0;
    GLuint blur_ = 0;
    GLuint shafts_ = 0;
    GLuint compose_ = 0;
    GLint blurStep_ = -1;
    GLint shaftsSun_ = -1;
    GLint composeBloom_ = -1;
    GLint composeShafts_ = -1;
    GLint composeGrade_ = -1;

    GLuint sceneFramebuffer_ = 0;
    GLuint sceneTexture_ = 0;
    GLuint sceneDepth_ = 0;
    Pass quarter_[3];
    int width_ = 0;
    int height_ = 0;
};

} // namespace render
