// The cars' cockpits as the renderer sees them: the scene walk gives no item of the interior
// while the chase camera is the main camera, and the driver's view shows the dials, the wheel,
// a pillar and the bonnet, each one seen (hiding it changes the picture where it stands).
// With SERPENTINE_COCKPIT_SHOTS naming a folder, the GL test also writes every car's cockpit
// view there at 1280 x 720, to be looked at.

#include "GlTestContext.h"

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarCockpit.h"
#include "content/cars/CarTuning.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "kit/TagsAndLayers.h"
#include "render/SceneRenderer.h"
#include "render/SceneWalk.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using render::test::GlTestContext;

using engine::Vector3;

// Whether `node` lies under the car's "Cockpit".
bool InCockpit(const engine::Transform& node) {
    // The climb starts at the node itself, so the "Cockpit" object counts as inside too, and it
    // ends with false once it has passed a root, whose parent is null.
    for (const engine::Transform* at = &node; at != nullptr; at = at->parent()) {
        if (at->gameObject().name() == "Cockpit") {
            return true;
        }
    }
    return false;
}

// Gathers from both the opaque and the transparent list, so a part counts whichever material it is
// drawn with. Names go into a set: parts that share a name under different parents leave one
// entry, so the result tells which names are drawn, not how many items.
std::set<std::string> CockpitItems(const render::SceneWalk& walk) {
    std::set<std::string> names;
    for (const auto* items : {&walk.opaque(), &walk.transparent()}) {
        for (const render::DrawItem& item : *items) {
            if (InCockpit(item.renderer->transform())) {
                names.insert(item.renderer->gameObject().name());
            }
        }
    }
    return names;
}

/// One car of the catalogue on flat ground under a sun, seen by a chase camera and with a
/// cockpit camera at the driver's eye, which is off until asked for.
class CockpitScene {
public:
    // The index must lie inside the catalogue, since it subscripts Cars() and the optional from
    // DriverEye is dereferenced unchecked.
    explicit CockpitScene(int carIndex) {
        content::cars::RegisterCarTemplates(engine);
        const content::cars::CarModel& model = content::cars::Cars()[carIndex];
        car = engine.resources().Instantiate(*engine.resources().Load(model.path));

        auto* sun = engine.CreateObject("Sun")->AddComponent<engine::Light>();
        sun->SetType(engine::LightType::Directional);
        sun->transform().SetEulerAngles({40.0f, 30.0f, 0.0f});
        auto* ground = engine.CreateObject("Ground")->AddComponent<engine::MeshRenderer>();
        ground->SetMesh("plane");
        ground->transform().SetLocalScale({400.0f, 1.0f, 400.0f});
        auto grey = std::make_shared<engine::Material>("Asphalt");
        grey->SetColor({0.3f, 0.31f, 0.3f});
        ground->SetSharedMaterial(grey);

        engine::GameObject* chaseObject = engine.CreateObject("ChaseCamera");
        chaseObject->SetTag(std::string(engine::Camera::kMainCameraTag));
        chaseObject->transform().SetPosition({0.0f, 2.5f, -8.0f});
        chaseObject->transform().SetEulerAngles({12.0f, 0.0f, 0.0f});
        chase = chaseObject->AddComponent<engine::Camera>();

        // The eye object is a child of the car, so the driver's eye is set as a local position and
        // would follow the car if it moved.
        engine::GameObject* eyeObject = engine.CreateObject("FPS", &car->transform());
        eyeObject->SetTag(std::string(kit::tag::kFpsCamera));
        eye = *content::cars::DriverEye(carIndex);
        eyeObject->transform().SetLocalPosition(eye);
        cockpit = eyeObject->AddComponent<engine::Camera>();
        // The dashboard, wheel and pillars stand close to the eye, and a near plane further out
        // would cut them away.
        cockpit->SetNearClipPlane(0.05f);
        // Switched off before the first frame runs, so every scene starts in the chase view and a
        // test can take its baseline there.
        cockpit->SetEnabled(false);
        engine.RunFrame(1.0f / 60.0f);
    }

    // Exactly one of the two cameras is left enabled. The frame run after the switch lets the
    // scene take it in before the caller walks or draws it.
    void UseCockpit(bool on) {
        cockpit->SetEnabled(on);
        chase->SetEnabled(!on);
        engine.RunFrame(1.0f / 60.0f);
    }

    // Owns everything in the scene. The three pointers below only refer to objects inside it and
    // are valid no longer than this member lives.
    engine::Engine engine{{.echoLog = false}};
    engine::GameObject* car = nullptr;
    engine::Camera* chase = nullptr;
    engine::Camera* cockpit = nullptr;
    Vector3 eye;
};

TEST(CockpitView, EveryCarsInteriorIsWalkedOnlyFromTheCockpitCamera) {
    for (std::size_t i = 0; i < content::cars::Cars().size(); ++i) {
        SCOPED_TRACE(std::string(content::cars::Cars()[i].name));
        CockpitScene scene(static_cast<int>(i));
        render::SceneWalk walk;
        walk.Collect(scene.engine, 16.0f / 9.0f);
        // Copied out now because the same walk collects again below. This count comes from before
        // the interior was ever shown and is the baseline for the last check.
        const int chaseVisits = walk.visitedObjects();
        EXPECT_TRUE(CockpitItems(walk).empty()) << "the chase view draws the interior";

        scene.UseCockpit(true);
        walk.Collect(scene.engine, 16.0f / 9.0f);
        const std::set<std::string> seen = CockpitItems(walk);
        for (const char* part : {"Dashboard", "SpeedFace", "RevFace", "Pointer", "Rim",
                                 "PillarLeft", "PillarRight", "Header"}) {
            EXPECT_TRUE(seen.contains(part)) << part;
        }
        // The driver's eye is inside the body: above the floor, under the roof, within the sides.
        const content::cars::BodyShape shape = content::cars::ShapeOf(content::cars::Cars()[i]);
        EXPECT_LT(scene.eye.x, 0.0f) << "the driver sits on the left";
        EXPECT_GT(scene.eye.x, -shape.At(scene.eye.z).halfWidth);
        EXPECT_LT(scene.eye.y, shape.size().height);
        // The lower bound is the body's top at the front edge of the glass, which is stricter than
        // being above the floor: an eye below that line would look into the body instead of out
        // over it.
        EXPECT_GT(scene.eye.y, shape.At(shape.glassFront()).top);

        // Back to the chase view: the interior is hidden again and not even visited.
        scene.UseCockpit(false);
        walk.Collect(scene.engine, 16.0f / 9.0f);
        EXPECT_TRUE(CockpitItems(walk).empty());
        // An equal count shows that the walk left the interior out altogether. Had it visited
        // those objects and dropped their items afterwards, the list above would be empty as well
        // but this number would be higher.
        EXPECT_EQ(walk.visitedObjects(), chaseVisits);
    }
}

// Tries the index just below the first car and the one just past the last, then the first valid
// one.
TEST(CockpitView, EyePointIsRefusedOutsideTheCatalogue) {
    EXPECT_FALSE(content::cars::DriverEye(-1));
    EXPECT_FALSE(content::cars::DriverEye(static_cast<int>(content::cars::Cars().size())));
    EXPECT_TRUE(content::cars::DriverEye(0));
}

// The GL context is static and shared by the whole suite, while the renderer and the targets
// belong to the fixture object, which GoogleTest makes anew for each test.
class CockpitGl : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite() { gl_.Open(skipReason_); }
    static void TearDownTestSuite() { gl_.Close(); }

    void SetUp() override {
        if (!gl_.open()) {
            GTEST_SKIP() << skipReason_;
        }
        gl_.MakeCurrent();
        std::string error;
        ASSERT_TRUE(renderer_.Initialize(&error)) << error;
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped, so without this check GL calls would
        // be made with no context open.
        if (gl_.open()) {
            renderer_.Shutdown();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            for (const Target& t : targets_) {
                glDeleteFramebuffers(1, &t.framebuffer);
                glDeleteRenderbuffers(1, &t.color);
                glDeleteRenderbuffers(1, &t.depth);
            }
        }
    }

    struct Target {
        int width;
        int height;
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
    };

    // Keeps one framebuffer per picture size and reuses it, so drawing many cars at two sizes
    // makes two targets, not two per car. They stay in targets_ until TearDown deletes them.
    void Bind(int width, int height) {
        for (const Target& t : targets_) {
            if (t.width == width && t.height == height) {
                glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
                return;
            }
        }
        Target t{width, height};
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        targets_.push_back(t);
    }

    // Returns four bytes per pixel, bottom row first. glReadPixels takes the framebuffer bound for
    // reading once Render returns, so that must still be the one Bind chose.
    std::vector<std::uint8_t> Draw(engine::Engine& engine, int width, int height) {
        Bind(width, height);
        // Set before every render, so two pictures that are compared pixel by pixel come from the
        // same setting.
        engine.quality().SetAntiAliasing(1);
        renderer_.Render(engine, width, height);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
        // Rows are packed without padding, which the offset (y * width + x) * 4 relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static void WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba,
                         int width, int height) {
        // Starting at the last row and stepping back by a negative stride turns the picture
        // upright without a copy. At 1280 x 720 a row is 5120 bytes and the start is 719 * 5120 =
        // 3681280.
        const int row = width * 4;
        // GL rows run bottom to top.
        stbi_write_png(file.c_str(), width, height, 4, rgba.data() + (height - 1) * row, -row);
    }

    static inline GlTestContext gl_;
    static inline std::string skipReason_;
    render::SceneRenderer renderer_;
    std::vector<Target> targets_;
};

// Where a world point lands in the picture, in pixels from the bottom left; none behind the eye.
std::optional<std::pair<int, int>> Project(const render::CameraView& view, const Vector3& world,
                                           int width, int height) {
    // Also gives none for a point outside the picture's edges. Nothing here tells whether
    // something stands in front of the point; the caller finds that out by hiding the part.
    const engine::Vector4 clip =
        view.viewProjection * engine::Vector4{world.x, world.y, world.z, 1.0f};
    if (clip.w <= 0.0f) {
        return std::nullopt;
    }
    // Maps -1..1 to 0..width: 0.5 at width 640 gives 0.75 * 640 = 480. Exactly 1 gives 640, one
    // past the last column, which is why the upper bounds below are exclusive.
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
    if (x < 0.0f || y < 0.0f || x >= static_cast<float>(width) || y >= static_cast<float>(height)) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

TEST_F(CockpitGl, TheDriverSeesTheDialsTheWheelAPillarAndTheBonnet) {
    const char* shots = std::getenv("SERPENTINE_COCKPIT_SHOTS");
    for (std::size_t i = 0; i < content::cars::Cars().size(); ++i) {
        const content::cars::CarModel& model = content::cars::Cars()[i];
        SCOPED_TRACE(std::string(model.name));
        CockpitScene scene(static_cast<int>(i));
        scene.UseCockpit(true);
        if (shots != nullptr) {
            WritePng(std::filesystem::path(shots) / (std::string(model.name) + ".png"),
                     Draw(scene.engine, 1280, 720), 1280, 720);
        }
        // The reference picture with every part shown; each later picture differs from it by one
        // hidden renderer.
        const std::vector<std::uint8_t> whole = Draw(scene.engine, kWidth, kHeight);
        render::SceneWalk walk;
        // The aspect must match the picture drawn above, or the projected points would land on
        // other pixels than the parts do.
        walk.Collect(scene.engine, static_cast<float>(kWidth) / kHeight);

        const content::cars::BodyShape shape = content::cars::ShapeOf(model);
        // Car units in one metre, so the lengths below can be written in metres whatever the car's
        // scale.
        const float metre = 1.0f / content::cars::CarUnit(model);
        engine::Transform& car = scene.car->transform();
        // The bonnet point lies 0.3 m ahead of the glass and halfway out to the side at positive
        // x, across from the driver, whose eye is at negative x.
        const float bonnetZ = shape.glassFront() + 0.3f * metre;
        const float bonnetX = 0.5f * shape.At(bonnetZ).halfWidth;
        struct Seen {
            const char* part;
            Vector3 world;
        };
        engine::Transform* gauges = car.Find("Cockpit/Interior/Gauges");
        engine::Transform* wheel = car.Find("Cockpit/Interior/SteeringColumn/SteeringWheel");
        engine::Transform* pillar = car.Find("Cockpit/Interior/PillarLeft");
        ASSERT_TRUE(gauges != nullptr && wheel != nullptr && pillar != nullptr);
        const float dialX = 0.075f * metre;
        const float dialUp = 0.03f * metre;
        // Each entry pairs the path of a renderer with a world point on that part. The rim's point
        // is 0.18 m from the wheel's centre, as (-0.34, 0.94) has a length of about 1, and sits
        // some 20 degrees from the top towards negative x.
        const Seen parts[] = {
            {"Cockpit/Interior/Gauges/SpeedFace", gauges->TransformPoint({-dialX, dialUp, 0.0f})},
            {"Cockpit/Interior/Gauges/RevFace", gauges->TransformPoint({dialX, dialUp, 0.0f})},
            {"Cockpit/Interior/SteeringColumn/SteeringWheel/Rim",
             wheel->TransformPoint(engine::Vector3{-0.34f, 0.94f, 0.0f} * (0.18f * metre))},
            {"Cockpit/Interior/PillarLeft", pillar->position()},
            {"Bonnet/Panel", car.TransformPoint({bonnetX, shape.At(bonnetZ).top, bonnetZ})},
        };
        for (const Seen& seen : parts) {
            SCOPED_TRACE(seen.part);
            const auto at = Project(walk.camera(), seen.world, kWidth, kHeight);
            ASSERT_TRUE(at) << "out of the driver's view";
            auto* renderer = car.Find(seen.part)->gameObject().GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            // Only the renderer goes off and no engine frame runs before the redraw, so nothing
            // else in the scene moves between the two pictures.
            renderer->SetEnabled(false);
            const std::vector<std::uint8_t> without = Draw(scene.engine, kWidth, kHeight);
            // Shown again before the next part is tried, since that one is compared with the same
            // reference picture.
            renderer->SetEnabled(true);
            // Project and glReadPixels both count rows from the bottom, so no flip is needed.
            // Pixel (480, 225) starts at byte (225 * 640 + 480) * 4 = 577920.
            const std::size_t p = static_cast<std::size_t>((at->second * kWidth + at->first) * 4);
            // A difference of one level in red, green or blue is enough; alpha is left out.
            const bool changed = whole[p] != without[p] || whole[p + 1] != without[p + 1] ||
                                 whole[p + 2] != without[p + 2];
            EXPECT_TRUE(changed) << "hidden behind something, or its faces turned away, at "
                                 << at->first << "," << at->second;
        }
    }
}

} // namespace
