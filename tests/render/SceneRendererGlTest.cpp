// The renderer for real on a GL 3.3 context (Mesa's software rasteriser under Xvfb in CI):
// a lit red box drawn into a 64x64 framebuffer and read back. Skipped where no display exists.

#include "GlTestContext.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "render/SceneRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using render::test::GlTestContext;

constexpr int kSize = 64;

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// A white square of registered geometry 10 m across, facing `normal` (-z or up), through the
// origin, with `colors` in its vertices (none: empty).
engine::MeshGeometry Square(const engine::Vector3& normal, std::vector<engine::Color> colors = {}) {
    engine::MeshGeometry square;
    const bool up = normal.y > 0.5f;
    for (const float a : {-5.0f, 5.0f}) {
        for (const float b : {-5.0f, 5.0f}) {
            square.positions.push_back(up ? engine::Vector3{a, 0.0f, b}
                                          : engine::Vector3{a, b, 0.0f});
            square.normals.push_back(normal);
        }
    }
    // The same order winds both to face along their normal.
    square.indices = {0, 1, 2, 2, 1, 3};
    square.colors = std::move(colors);
    return square;
}

class RenderGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl_.Open(skipReason_); }
    static void TearDownTestSuite() { gl_.Close(); }

    void SetUp() override {
        if (!gl_.open()) {
            GTEST_SKIP() << skipReason_;
        }
        gl_.MakeCurrent();
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        std::string error;
        ASSERT_TRUE(renderer_.Initialize(&error)) << error;
    }

    void TearDown() override {
        if (!gl_.open()) {
            return;
        }
        renderer_.Shutdown();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }

    /// A red box turned 30 degrees about the view axis (so its edges run slantwise), 3 m in
    /// front of the camera, lit by a sun from above the camera's shoulder.
    void BuildRedBox() {
        auto* camera = engine_.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0.0f, 0.0f, -3.0f});
        camera->SetFieldOfView(60.0f);
        auto* sun = engine_.CreateObject("Sun")->AddComponent<engine::Light>();
        sun->SetType(engine::LightType::Directional);
        sun->transform().SetEulerAngles({25.0f, -20.0f, 0.0f});
        box_ = engine_.CreateObject("Box")->AddComponent<engine::MeshRenderer>();
        box_->SetMesh("box");
        auto red = std::make_shared<engine::Material>("Red");
        red->SetColor(engine::Color::Red);
        box_->SetSharedMaterial(red);
        box_->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    }

    /// The red box over a floor, which the sun throws the box's shadow onto, at a level that
    /// draws shadows.
    void BuildShadowedBox() {
        BuildRedBox();
        ASSERT_TRUE(engine_.meshes().Register("Floor", Square(engine::Vector3::Up)));
        auto* floor = engine_.CreateObject("Floor")->AddComponent<engine::MeshRenderer>();
        floor->SetMesh("Floor");
        auto grey = std::make_shared<engine::Material>("Grey");
        grey->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
        floor->SetSharedMaterial(grey);
        floor->transform().SetPosition({0.0f, -1.0f, 0.0f});
        engine_.quality().SetLevel(3);
    }

    std::vector<Pixel> Draw(int samples) {
        engine_.quality().SetAntiAliasing(samples);
        renderer_.Render(engine_, kSize, kSize);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kSize * kSize * 4));
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Pixel> pixels;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
        }
        return pixels;
    }

    static const Pixel& At(const std::vector<Pixel>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y * kSize + x)];
    }

    static bool BoxRed(const Pixel& p) { return p.r > 150 && p.g < 100 && p.b < 100; }
    static bool Backdrop(const Pixel& p) { return p.b >= p.r; }

    static int MaxSamples() {
        GLint max = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &max);
        return max;
    }

    static inline GlTestContext gl_;
    static inline std::string skipReason_;

    engine::Engine engine_{{.echoLog = false}};
    render::SceneRenderer renderer_;
    engine::MeshRenderer* box_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

TEST_F(RenderGl, DrawsALitBoxOverTheSkyIntoTheBoundFramebuffer) {
    BuildRedBox();
    const std::vector<Pixel> pixels = Draw(1);
    const Pixel centre = At(pixels, kSize / 2, kSize / 2);
    EXPECT_TRUE(BoxRed(centre)) << centre.r << " " << centre.g << " " << centre.b;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, kSize - 1}}) {
        const Pixel corner = At(pixels, x, y);
        EXPECT_TRUE(Backdrop(corner)) << corner.r << " " << corner.g << " " << corner.b;
    }
    // Sky above the horizon is lighter at the horizon than overhead, so rows differ.
    EXPECT_NE(At(pixels, 0, 0).b, At(pixels, 0, kSize - 1).b);

    const render::SceneRenderer::FrameStats& stats = renderer_.frameStats();
    EXPECT_EQ(stats.drawCalls, 2); // sky and box
    EXPECT_EQ(stats.samples, 1);
    EXPECT_GE(stats.sceneWalkMs, 0.0);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), framebuffer_);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Hidden, the box is gone from the picture.
    box_->gameObject().SetActive(false);
    EXPECT_TRUE(Backdrop(At(Draw(1), kSize / 2, kSize / 2)));
    EXPECT_EQ(renderer_.frameStats().drawCalls, 1);
}

// Toward the far plane surfaces fade into the sky's horizon colour: with the far plane brought
// in to just beyond it, the red box's face (2.5 m away) comes out close to that colour.
TEST_F(RenderGl, DistantSurfacesFadeIntoTheHaze) {
    BuildRedBox();
    engine_.FindObjectOfType<engine::Camera>()->SetFarClipPlane(2.55f);
    const Pixel far = At(Draw(1), kSize / 2, kSize / 2);
    const int haze[] = {204, 219, 235};
    const int seen[] = {far.r, far.g, far.b};
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(seen[channel], haze[channel], 30) << "channel " << channel;
    }
}

// The cheapest level works the light out at the vertices: over a flat face lit by the sun it
// comes out as the next level's, worked out at every pixel, does (the highlight aside, which
// the vertices only sample), in the material's colour and with the vertex colours' tint.
TEST_F(RenderGl, LightAtTheVerticesMatchesLightAtThePixelsOnAFlatFace) {
    BuildRedBox();
    const auto face = [&](int level) {
        engine_.quality().SetLevel(level);
        const std::vector<Pixel> pixels = Draw(1);
        return At(pixels, kSize / 2, kSize / 2);
    };
    const Pixel perPixel = face(1);
    const Pixel perVertex = face(0);
    EXPECT_TRUE(BoxRed(perVertex)) << perVertex.r << " " << perVertex.g << " " << perVertex.b;
    EXPECT_NEAR(perVertex.r, perPixel.r, 12);
    EXPECT_NEAR(perVertex.g, perPixel.g, 12);
    EXPECT_NEAR(perVertex.b, perPixel.b, 12);
}

// The sky drawn over a grid at the cheapest level, the sun's disc still at every pixel: looking
// into the sun, its disc is at the centre and the sky round it as the next level draws it.
TEST_F(RenderGl, TheSkyOverItsGridKeepsTheSunsDisc) {
    auto* camera = engine_.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60.0f);
    camera->transform().SetEulerAngles({-10.0f, 0.0f, 0.0f});
    auto* sun = engine_.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->SetType(engine::LightType::Directional);
    // Shining back at the camera, so that it sits in the middle of the view.
    sun->transform().SetEulerAngles({10.0f, 180.0f, 0.0f});
    const auto draw = [&](int level) {
        engine_.quality().SetLevel(level);
        return Draw(1);
    };
    const std::vector<Pixel> perPixel = draw(1);
    const std::vector<Pixel> grid = draw(0);
    const Pixel disc = At(grid, kSize / 2, kSize / 2);
    EXPECT_GT(std::min({disc.r, disc.g, disc.b}), 240) << disc.r << " " << disc.g << " " << disc.b;
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{kSize / 2, 4}, std::pair{kSize - 3, 20}}) {
        const Pixel a = At(grid, x, y);
        const Pixel b = At(perPixel, x, y);
        EXPECT_NEAR(a.r, b.r, 8) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 8) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 8) << x << "," << y;
    }
}

TEST_F(RenderGl, AModelNamedForTheFirstTimeMidRunIsUploadedAndDrawn) {
    BuildRedBox();
    Draw(1);
    box_->SetMesh("Redstreak/spoiler-whale"); // a rounded block filling its box
    const std::vector<Pixel> pixels = Draw(1);
    EXPECT_TRUE(BoxRed(At(pixels, kSize / 2, kSize / 2)));
    EXPECT_EQ(renderer_.frameStats().drawCalls, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(engine_.log().Contains("no mesh named"));
}

TEST_F(RenderGl, ARegisteredMeshIsUploadedDrawnAndUploadedAgainWhenItChanges) {
    BuildRedBox();
    // A square facing the camera, half a metre across: it covers the centre pixel only
    // once it is moved there.
    engine::MeshGeometry square;
    square.normals.assign(4, {0.0f, 0.0f, -1.0f});
    square.indices = {0, 1, 2, 2, 1, 3};
    const auto place = [&square](float x) {
        square.positions = {{x - 0.25f, -0.25f, 0.0f},
                            {x - 0.25f, 0.25f, 0.0f},
                            {x + 0.25f, -0.25f, 0.0f},
                            {x + 0.25f, 0.25f, 0.0f}};
        return square;
    };
    ASSERT_TRUE(engine_.meshes().Register("Sign", place(2.0f)));
    box_->SetMesh("Sign");
    box_->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Backdrop(At(Draw(1), kSize / 2, kSize / 2)));
    EXPECT_EQ(renderer_.frameStats().drawCalls, 2);

    ASSERT_TRUE(engine_.meshes().Register("Sign", place(0.0f)));
    const Pixel centre = At(Draw(1), kSize / 2, kSize / 2);
    EXPECT_TRUE(BoxRed(centre)) << centre.r << " " << centre.g << " " << centre.b;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(engine_.log().Contains("no mesh named"));
}

TEST_F(RenderGl, VertexColoursTintTheMaterial) {
    BuildRedBox();
    auto white = std::make_shared<engine::Material>("White");
    box_->SetSharedMaterial(white);
    box_->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    const engine::Color green{0.1f, 0.8f, 0.2f, 1.0f};
    ASSERT_TRUE(engine_.meshes().Register(
        "Sign", Square({0.0f, 0.0f, -1.0f}, std::vector<engine::Color>(4, green))));
    box_->SetMesh("Sign");
    const Pixel tinted = At(Draw(1), kSize / 2, kSize / 2);
    EXPECT_GT(tinted.g, tinted.r + 60) << tinted.r << " " << tinted.g << " " << tinted.b;
    EXPECT_GT(tinted.g, tinted.b + 60);
    // Without colours the vertices are white: the material's own colour shows.
    ASSERT_TRUE(engine_.meshes().Register("Sign", Square({0.0f, 0.0f, -1.0f})));
    const Pixel plain = At(Draw(1), kSize / 2, kSize / 2);
    EXPECT_NEAR(plain.r, plain.g, 12);
    EXPECT_NEAR(plain.g, plain.b, 24);
}

// A scene lit by its sun alone draws with programs that leave the other lights out, one lit by
// directional lights alone with programs that leave lamps out; a lamp or a fill added beside
// the sun lights the box at every level, and gone again, the box is as it was under the sun.
TEST_F(RenderGl, LightsBesideTheSunLightTheSceneAtEveryLevel) {
    BuildRedBox();
    box_->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    auto grey = std::make_shared<engine::Material>("Grey");
    grey->SetColor({0.35f, 0.35f, 0.35f, 1.0f});
    box_->SetSharedMaterial(grey);
    const auto brightness = [](const Pixel& p) { return p.r + p.g + p.b; };
    for (const engine::LightType type :
         {engine::LightType::Point, engine::LightType::Directional}) {
        engine::GameObject* extra = engine_.CreateObject("Extra");
        auto* light = extra->AddComponent<engine::Light>();
        light->SetType(type);
        light->SetRange(4.0f);
        // A lamp before the box, or a fill shining from behind the camera.
        extra->transform().SetPosition({0.0f, 0.0f, -1.5f});
        for (int level = 0; level <= 3; ++level) {
            engine_.quality().SetLevel(level);
            extra->SetActive(false);
            const Pixel sunOnly = At(Draw(1), kSize / 2, kSize / 2);
            extra->SetActive(true);
            const Pixel lit = At(Draw(1), kSize / 2, kSize / 2);
            EXPECT_GT(brightness(lit), brightness(sunOnly) + 30)
                << "level " << level << ", light type " << static_cast<int>(type);
            extra->SetActive(false);
            EXPECT_EQ(brightness(At(Draw(1), kSize / 2, kSize / 2)), brightness(sunOnly))
                << "level " << level;
        }
    }
}

// Rock's strata band an upright face, and snow's glints speckle a floor seen from above with
// the sun behind the eye, from the levels that draw patterns; the cheapest level draws both
// plain.
TEST_F(RenderGl, PatternsShowFromTheLevelsThatDrawThem) {
    struct Case {
        const char* name;
        engine::Material::Surface surface;
        bool floor;
    };
    for (const Case& c : {Case{"strata", {0.0f, 0.8f, 0.0f, 1.0f, 0.0f}, false},
                          Case{"sparkle", {0.0f, 0.7f, 0.0f, 0.0f, 1.0f}, true}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine{{.echoLog = false}};
        auto* camera = engine.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
        auto* sun = engine.CreateObject("Sun")->AddComponent<engine::Light>();
        sun->SetType(engine::LightType::Directional);
        if (c.floor) {
            camera->transform().SetPosition({0.0f, 3.0f, 0.0f});
            camera->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
            sun->transform().SetEulerAngles({80.0f, 0.0f, 0.0f});
        } else {
            camera->transform().SetPosition({0.0f, 0.0f, -3.0f});
            sun->transform().SetEulerAngles({20.0f, 10.0f, 0.0f});
        }
        // A name of its own: the renderer keeps what it uploaded under a name.
        const std::string mesh = std::string("Ground-") + c.name;
        ASSERT_TRUE(engine.meshes().Register(
            mesh, Square(c.floor ? engine::Vector3::Up : engine::Vector3{0.0f, 0.0f, -1.0f})));
        auto* ground = engine.CreateObject("Ground")->AddComponent<engine::MeshRenderer>();
        ground->SetMesh(mesh);
        auto material = std::make_shared<engine::Material>("Ground");
        material->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
        material->SetSurface(c.surface);
        ground->SetSharedMaterial(material);

        // How many pixels stand out from the middle brightness of the picture.
        const auto standingOut = [&](int level) {
            engine.quality().SetLevel(level);
            engine.quality().SetAntiAliasing(1);
            renderer_.Render(engine, kSize, kSize);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kSize * kSize * 4));
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
            std::vector<int> light;
            for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
                light.push_back(bytes[i] + bytes[i + 1] + bytes[i + 2]);
            }
            std::vector<int> sorted = light;
            std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
            const int middle = sorted[sorted.size() / 2];
            return static_cast<int>(std::count_if(
                light.begin(), light.end(), [&](int v) { return std::abs(v - middle) > 60; }));
        };
        EXPECT_EQ(standingOut(0), 0);
        EXPECT_GT(standingOut(2), 20);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(RenderGl, MultisamplingSmoothsTheEdgesAndResolvesIntoTheTarget) {
    if (MaxSamples() < 4) {
        GTEST_SKIP() << "the driver offers " << MaxSamples() << " samples";
    }
    BuildRedBox();
    // Pixels neither box nor backdrop: the blend along a slanted edge.
    const auto blended = [](const std::vector<Pixel>& pixels) {
        int count = 0;
        for (const Pixel& p : pixels) {
            count += !BoxRed(p) && !Backdrop(p);
        }
        return count;
    };
    const int single = blended(Draw(1));
    const std::vector<Pixel> smooth = Draw(4);
    EXPECT_EQ(renderer_.frameStats().samples, 4);
    EXPECT_TRUE(BoxRed(At(smooth, kSize / 2, kSize / 2)));
    EXPECT_GT(blended(smooth), single + 20) << "single-sampled: " << single;
    // Along the edge the box's samples mix with the sky's, never with samples left unpainted:
    // no pixel comes out darker than the box's face and the sky both.
    const auto light = [](const Pixel& p) { return p.r + p.g + p.b; };
    const int floor = std::min(light(At(smooth, kSize / 2, kSize / 2)), light(At(smooth, 0, 0)));
    for (const Pixel& p : smooth) {
        ASSERT_GE(light(p), floor * 9 / 10) << p.r << " " << p.g << " " << p.b;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderGl, TheShadowMapIsKeptWhileItsCastersStandStillAndRedrawnWhenOneMoves) {
    BuildShadowedBox();

    const std::vector<Pixel> first = Draw(1);
    EXPECT_GT(renderer_.frameStats().shadowDrawCalls, 0);
    EXPECT_EQ(Draw(1), first) << "a kept map shades as the drawn one";
    EXPECT_EQ(renderer_.frameStats().shadowDrawCalls, 0);

    box_->transform().SetPosition({0.6f, 0.0f, 0.0f});
    const std::vector<Pixel> moved = Draw(1);
    EXPECT_GT(renderer_.frameStats().shadowDrawCalls, 0);
    EXPECT_NE(moved, first);
    Draw(1);
    EXPECT_EQ(renderer_.frameStats().shadowDrawCalls, 0);

    // A caster's mesh built anew casts its new shape.
    ASSERT_TRUE(engine_.meshes().Register("Floor", Square(engine::Vector3::Up)));
    Draw(1);
    EXPECT_GT(renderer_.frameStats().shadowDrawCalls, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderGl, AMovingCastersShadowFollowsItOverTheKeptStillMap) {
    BuildShadowedBox();
    // Both stand long enough to join the still world's map.
    std::vector<Pixel> stood;
    for (int frame = 0; frame < 40; ++frame) {
        stood = Draw(1);
    }
    // The box sets off: the still map is drawn once more without it, then kept while only the
    // box is drawn over a copy of it.
    std::vector<Pixel> moved;
    for (int frame = 1; frame <= 4; ++frame) {
        box_->transform().SetPosition({0.15f * static_cast<float>(frame), 0.0f, 0.0f});
        moved = Draw(1);
    }
    EXPECT_EQ(renderer_.frameStats().shadowDrawCalls, 1) << "the box alone";
    EXPECT_NE(moved, stood);

    // A renderer that has seen nothing stand still draws every caster into one map: the same
    // picture, the box's shadow where the box now is.
    renderer_.Shutdown();
    std::string error;
    ASSERT_TRUE(renderer_.Initialize(&error)) << error;
    EXPECT_EQ(Draw(1), moved);
    EXPECT_EQ(renderer_.frameStats().shadowDrawCalls, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderGl, WithoutACameraTheFrameIsClearedAndNothingDrawn) {
    auto* box = engine_.CreateObject("Box")->AddComponent<engine::MeshRenderer>();
    box->SetMesh("box");
    const std::vector<Pixel> pixels = Draw(1);
    EXPECT_EQ(renderer_.frameStats().drawCalls, 0);
    const Pixel centre = At(pixels, kSize / 2, kSize / 2);
    EXPECT_LT(centre.r + centre.g + centre.b, 60);
}

TEST_F(RenderGl, InitializeWithoutACurrentContextFailsWithAReason) {
    renderer_.Shutdown();
    gl_.Release();
    render::SceneRenderer other;
    std::string error;
    EXPECT_FALSE(other.Initialize(&error));
    EXPECT_FALSE(other.initialized());
    EXPECT_THAT(error, ::testing::HasSubstr("OpenGL context"));
    other.Render(engine_, kSize, kSize); // does nothing, and does not crash
    gl_.MakeCurrent();
}

} // namespace
