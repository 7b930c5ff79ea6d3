// The scene walk on engine scenes, without GL: which renderers become draw items (and which
// the view leaves out), in which colour and where, the camera and lights it picks, and that a
// warm walk allocates nothing.

#include "render/SceneWalk.h"

#include "content/cars/BodyShape.h"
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
#include "engine/runtime/Engine.h"
#include "render/CarModels.h"
#include "render/Matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Counts heap allocations while a test asks for it (the warm-walk test). Every plain form of
// new and delete is replaced, so that they all pair up (a sanitizer's own forms would not).
namespace {
// Both are constant-initialised, so an allocation made while other globals are being set up finds
// the flag off and the count at zero. They are atomic because operator new can run on any thread.
// Relaxed order is enough, since no other data is published through them.
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};

// Shared by the throwing and the nothrow forms, so it reports failure as null and leaves the
// choice to the caller. The count goes up before malloc is tried, so it tallies requests, failed
// ones included.
void* Allocate(std::size_t size) noexcept {
    if (gCountAllocations.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory. Asking for
    // one byte gives a zero-size new the distinct non-null pointer it must return.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// Memory from the forms above comes from malloc, so every delete form has to end in free, which
// accepts null as delete must. Changing one side alone would mismatch the pairs.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may pick the sized forms when it knows the type. The size is ignored because free
// needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Called when a constructor throws after a nothrow new has already obtained the memory.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using engine::Color;
using engine::Vector3;
using render::DrawItem;

// Returned as a shared pointer so that one material can sit on several renderers. The colour's
// alpha is what the tests use to choose a path: 1 gives an opaque item, 0.5 or 0.6 a see-through
// one, and 0 no item at all.
std::shared_ptr<engine::Material> Paint(const Color& color) {
    auto material = std::make_shared<engine::Material>("Paint");
    material->SetColor(color);
    return material;
}

// GoogleTest builds a new fixture for each test, so log entries, registered meshes and the walk's
// library never carry over between tests. Within one test the same walk_ serves every Collect,
// which is what the repeat-walk checks rely on.
class RenderSceneWalk : public ::testing::Test {
protected:
    static constexpr float kAspect = 16.0f / 9.0f;

    // The camera keeps its default rotation and looks along +z from five metres behind the origin.
    // Parts left at their default position are therefore in view, and many tests count on that. It
    // is also the one object a test starts with.
    void SetUp() override {
        camera_ = engine_.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera_->transform().SetPosition({0.0f, 1.0f, -5.0f});
    }

    // Creates an object with a renderer at its parent's origin, or at the world origin without
    // one. An empty material list is passed on as it is, which gives the no-material case. The
    // engine holds the object; the returned pointer is only for further set-up and for ItemsOf.
    engine::MeshRenderer* Part(const std::string& name, std::string mesh,
                               std::vector<std::shared_ptr<engine::Material>> materials = {},
                               engine::Transform* parent = nullptr) {
        auto* renderer = engine_.CreateObject(name, parent)->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(std::move(mesh));
        renderer->SetSharedMaterials(std::move(materials));
        return renderer;
    }

    void Collect() { walk_.Collect(engine_, kAspect); }

    /// Every item drawn, opaque then see-through.
    std::vector<DrawItem> Items() const {
        // Copies the list, so the result stays usable after a later Collect has refilled the
        // walk's own lists.
        std::vector<DrawItem> items = walk_.opaque();
        items.insert(items.end(), walk_.transparent().begin(), walk_.transparent().end());
        return items;
    }

    // Matches on the renderer's address, not its name, so parts that share a name stay apart.
    // There is one item per drawn sub-mesh and an empty result if the renderer was left out.
    // See-through sub-meshes come last whatever their index.
    std::vector<DrawItem> ItemsOf(const engine::MeshRenderer* renderer) const {
        std::vector<DrawItem> items = Items();
        std::erase_if(items, [&](const DrawItem& item) { return item.renderer != renderer; });
        return items;
    }

    // A name appears once per item, so a mesh with two sub-meshes would be listed twice. Tests
    // that compare names or count them use meshes with a single sub-mesh.
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        for (const DrawItem& item : Items()) {
            names.push_back(item.renderer->gameObject().name());
        }
        return names;
    }

    // Declared before walk_, so it is destroyed after it: the walk's items point at renderers that
    // live in this engine.
    engine::Engine engine_{{.echoLog = false}};
    engine::Camera* camera_ = nullptr;
    render::SceneWalk walk_;
};

// Each part that must be missing fails for one reason of its own, so an extra name in the result
// points straight at the rule that broke.
TEST_F(RenderSceneWalk, DrawsEnabledRenderersOfActiveObjectsOnly) {
    Part("Shown", "box");
    Part("Disabled", "box")->SetEnabled(false);
    Part("Hidden", "box")->gameObject().SetActive(false);
    engine::GameObject* hiddenParent = engine_.CreateObject("HiddenParent");
    Part("UnderHidden", "box", {}, &hiddenParent->transform());
    hiddenParent->SetActive(false);
    Part("NoMesh", "");
    // A zero on one axis flattens the box and makes its world matrix singular, so no normal matrix
    // can be derived from it.
    Part("Flat", "box")->transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    Part("Invisible", "box", {Paint(Color::Clear)});
    engine::MeshRenderer* back = Part("BackAgain", "box");
    back->gameObject().SetActive(false);
    back->gameObject().SetActive(true);

    Collect();
    // Both parts stand at the origin, equally far from the camera, so the expected order is the
    // order of creation.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Shown", "BackAgain"}));

    // The next walk sees the scene as it is then.
    hiddenParent->SetActive(true);
    back->SetEnabled(false);
    Collect();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Shown", "UnderHidden"}));
}

// Cylinder and rounded-box have two sub-meshes, box has one. Body has a single slot, so its
// sub-mesh 1 falls back to slot 0 and both items take the body colour. Cabin has two slots, so its
// sub-mesh 1 takes the glass.
TEST_F(RenderSceneWalk, EachSubMeshTakesItsMaterialSlotAndTheLastSlotCoversTheRest) {
    const Color tyre{0.06f, 0.06f, 0.06f};
    const Color rim{0.72f, 0.73f, 0.75f};
    const Color glass{0.08f, 0.10f, 0.14f, 0.6f};
    auto body = Paint({0.85f, 0.05f, 0.05f});
    engine::MeshRenderer* wheel = Part("Wheel", "cylinder", {Paint(tyre), Paint(rim)});
    engine::MeshRenderer* slab = Part("Body", "rounded-box", {body});
    engine::MeshRenderer* cabin = Part("Cabin", "rounded-box", {body, Paint(glass)});
    engine::MeshRenderer* twin = Part("Twin", "box", {body});
    engine::MeshRenderer* bare = Part("Bare", "box");
    // A slot that exists but holds null must look the same as having no slots at all.
    engine::MeshRenderer* emptySlot = Part("EmptySlot", "box", {nullptr});

    // Pairs each item's sub-mesh with its colour and sorts by sub-mesh, so the expectations do not
    // depend on which list an item went to or on the draw order within it.
    const auto colors = [&](const engine::MeshRenderer* renderer) {
        std::vector<std::pair<int, Color>> result;
        for (const DrawItem& item : ItemsOf(renderer)) {
            result.emplace_back(item.subMesh, item.color);
        }
        std::sort(result.begin(), result.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return result;
    };
    using Expected = std::vector<std::pair<int, Color>>;
    Collect();
    EXPECT_EQ(colors(wheel), (Expected{{0, tyre}, {1, rim}}));
    EXPECT_EQ(colors(slab), (Expected{{0, body->color()}, {1, body->color()}}));
    EXPECT_EQ(colors(cabin), (Expected{{0, body->color()}, {1, glass}}));
    EXPECT_EQ(colors(bare), (Expected{{0, render::SceneWalk::kNoMaterialColor}}));
    EXPECT_EQ(colors(emptySlot), (Expected{{0, render::SceneWalk::kNoMaterialColor}}));
    // The see-through glass goes to the blended list, the rest stays opaque.
    ASSERT_EQ(walk_.transparent().size(), 1u);
    EXPECT_EQ(walk_.transparent().front().renderer, cabin);

    // Shared materials: a repaint shows on every holder; an instance only on its own renderer.
    body->SetColor(Color::Yellow);
    // Twin started out holding the same body material as Body. Had material() handed back the
    // shared one, Body would turn green too and the check for yellow below would fail.
    twin->material()->SetColor(Color::Green);
    Collect();
    EXPECT_EQ(colors(slab), (Expected{{0, Color::Yellow}, {1, Color::Yellow}}));
    EXPECT_EQ(colors(twin), (Expected{{0, Color::Green}}));
}

// The car's uneven scale sits above a rotated corner, which shears the wheel. No single position,
// rotation and scale can express that, so the item's matrix has to be the product of the whole
// parent chain.
TEST_F(RenderSceneWalk, WorldMatrixPlacesMeshPointsWhereTheTransformDoes) {
    engine::GameObject* car = engine_.CreateObject("Car");
    car->transform().SetPosition({2.0f, 0.5f, -1.0f});
    car->transform().SetEulerAngles({0.0f, 150.0f, 0.0f});
    car->transform().SetLocalScale({1.2f, 1.0f, 0.8f});
    engine::GameObject* corner = engine_.CreateObject("Corner", &car->transform());
    corner->transform().SetLocalPosition({0.7f, 0.3f, 1.3f});
    corner->transform().SetLocalEulerAngles({10.0f, 0.0f, 90.0f});
    engine::MeshRenderer* wheel = Part("Wheel", "cylinder", {}, &corner->transform());
    wheel->transform().SetLocalScale({0.6f, 0.2f, 0.6f});

    Collect();
    const std::vector<DrawItem> items = ItemsOf(wheel);
    ASSERT_EQ(items.size(), 2u);
    // The origin checks the translation alone; the other points bring in rotation, scale and shear
    // on all three axes.
    for (const Vector3& p : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.5f, 0.5f, 0.0f},
                             Vector3{-0.5f, -0.5f, 0.5f}, Vector3{0.3f, -0.2f, -0.4f}}) {
        EXPECT_TRUE(Vector3::ApproxEqual(items[0].model.MultiplyPoint(p),
                                         wheel->transform().TransformPoint(p), 1e-4f));
    }
    // The normal matrix belongs to that world matrix.
    const std::optional<render::Matrix3> normals = render::NormalMatrix(items[0].model);
    ASSERT_TRUE(normals.has_value());
    // Compared without tolerance: the same function on the same matrix must give the same floats.
    EXPECT_EQ(items[0].normalMatrix.m, normals->m);
}

// Three renderers over two walks make six uses of an unknown name but only two warnings: the
// second use of a name in one walk and every use in the next stay silent.
TEST_F(RenderSceneWalk, UnknownMeshNamesDrawABoxAndWarnOncePerName) {
    Part("A", "Models/Car5/Body");
    Part("B", "Models/Car5/Body");
    Part("C", "wing");
    Collect();
    Collect();
    ASSERT_EQ(walk_.opaque().size(), 3u);
    for (const DrawItem& item : walk_.opaque()) {
        // The built-in shapes are numbered by their MeshKind, so the enum value can be compared
        // with the item's mesh id directly.
        EXPECT_EQ(item.mesh, static_cast<int>(render::MeshKind::Box));
    }
    int bodyWarnings = 0;
    int wingWarnings = 0;
    for (const engine::LogEntry& entry : engine_.log().Entries()) {
        // Each comparison adds 1 for a matching entry and 0 otherwise. The quotes in the search
        // text make it match the whole name and not a part of a longer one.
        bodyWarnings += entry.level == engine::LogLevel::Warning &&
                        entry.text.find("\"Models/Car5/Body\"") != std::string::npos;
        wingWarnings += entry.level == engine::LogLevel::Warning &&
                        entry.text.find("\"wing\"") != std::string::npos;
    }
    EXPECT_EQ(bodyWarnings, 1);
    EXPECT_EQ(wingWarnings, 1);
}

TEST_F(RenderSceneWalk, CarModelsResolveOncePerShapeWhicheverCarNamesThem) {
    const Color face{0.9f, 0.9f, 0.9f};
    const Color lip{0.2f, 0.2f, 0.2f};
    engine::MeshRenderer* a = Part("A", "Redstreak/spoiler-gtwing");
    engine::MeshRenderer* b = Part("B", "Skyrazor/spoiler-gtwing");
    engine::MeshRenderer* rim = Part("Rim", "rim-fivespoke", {Paint(face), Paint(lip)});
    Collect();
    const int sizeAfterFirstWalk = walk_.library().size();
    Collect();
    // An unchanged size shows that the second walk found the models by name and did not add them
    // again.
    EXPECT_EQ(walk_.library().size(), sizeAfterFirstWalk);
    ASSERT_EQ(ItemsOf(a).size(), 1u);
    EXPECT_EQ(ItemsOf(a)[0].mesh, ItemsOf(b)[0].mesh);
    // Ids below kMeshKindCount belong to the built-in shapes. This rules out that both cars share
    // an id merely because both fell back to the box.
    EXPECT_GE(ItemsOf(a)[0].mesh, render::kMeshKindCount);
    const std::vector<DrawItem> rimItems = ItemsOf(rim);
    ASSERT_EQ(rimItems.size(), 2u);
    EXPECT_EQ(rimItems[0].color, face);
    EXPECT_EQ(rimItems[1].color, lip);
    EXPECT_FALSE(engine_.log().Contains("no mesh named", engine::LogLevel::Warning));
}

TEST_F(RenderSceneWalk, RegisteredMeshesDrawByNameAndAreRebuiltWhenTheirGeometryChanges) {
    // Two sub-meshes: a quad of two triangles, then one more triangle.
    engine::MeshGeometry strip;
    strip.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}};
    // The normals are given with length 2 on purpose: the library has to normalise them, which the
    // check against Vector3::Up shows.
    strip.normals.assign(5, {0.0f, 2.0f, 0.0f});
    strip.indices = {0, 1, 2, 2, 1, 3, 2, 3, 4};
    // Counts are in indices, not triangles: the first 6 of the 9 make the quad and the last 3 the
    // extra triangle. The second sub-mesh therefore starts at index 6.
    strip.subMeshCounts = {6, 3};
    ASSERT_TRUE(engine_.meshes().Register("Road", strip));
    engine::MeshRenderer* road = Part("Road", "Road", {Paint(Color::Black), Paint(Color::White)});
    engine::MeshRenderer* other = Part("Other", "Road");
    Collect();
    const std::vector<DrawItem> items = ItemsOf(road);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].color, Color::White);
    const int id = items[0].mesh;
    EXPECT_EQ(ItemsOf(other)[0].mesh, id);
    const render::MeshData& mesh = walk_.library().mesh(id);
    EXPECT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.vertices[0].normal, Vector3::Up);
    EXPECT_EQ(mesh.subMeshes[1].firstIndex, 6u);
    // Kept by value, to be compared once the mesh behind the id has been rebuilt.
    const auto revision = walk_.library().revision(id);

    // New geometry under the name: the same id, rebuilt, under a new revision; one sub-mesh now.
    strip.subMeshCounts.clear();
    ASSERT_TRUE(engine_.meshes().Register("Road", strip));
    Collect();
    // Without counts all 9 indices form one sub-mesh. Road still has two material slots, but items
    // follow sub-meshes, so the second slot goes unused.
    EXPECT_EQ(ItemsOf(road).size(), 1u);
    EXPECT_EQ(ItemsOf(road)[0].mesh, id);
    // The id alone cannot show that the geometry changed, since it stays the same. Whoever keeps
    // data built from a mesh has to compare the revision as well.
    EXPECT_NE(walk_.library().revision(id), revision);

    // Gone from the registry, the name is an unknown mesh again.
    engine_.meshes().Clear();
    Collect();
    EXPECT_EQ(ItemsOf(road)[0].mesh, static_cast<int>(render::MeshKind::Box));
    EXPECT_TRUE(engine_.log().Contains("no mesh named \"Road\"", engine::LogLevel::Warning));
}

TEST_F(RenderSceneWalk, ViewsThroughTheMainCamera) {
    camera_->SetFieldOfView(45.0f);
    camera_->SetNearClipPlane(0.5f);
    camera_->SetFarClipPlane(200.0f);
    // Tilts the camera down towards the origin, so the comparison covers its rotation and not only
    // its position.
    camera_->transform().LookAt(Vector3::Zero);
    Collect();
    // The only camera is the main one, tag or not.
    ASSERT_TRUE(walk_.camera().found);
    const engine::Transform& eye = camera_->transform();
    EXPECT_TRUE(Vector3::ApproxEqual(walk_.camera().position, eye.position()));
    // The view matrix stands on the right because it acts first: world to camera, then camera to
    // clip space.
    const render::Matrix4 expected = render::Perspective(45.0f, kAspect, 0.5f, 200.0f) *
                                     render::ViewFromPose(eye.position(), eye.rotation());
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(walk_.camera().viewProjection.m[i], expected.m[i], 1e-5f);
    }

    // Among several, the tagged camera wins; a disabled or hidden one never does.
    auto* tagged = engine_.CreateObject("Tagged")->AddComponent<engine::Camera>();
    tagged->gameObject().SetTag(std::string(engine::Camera::kMainCameraTag));
    tagged->transform().SetPosition({9.0f, 9.0f, 9.0f});
    Collect();
    EXPECT_TRUE(Vector3::ApproxEqual(walk_.camera().position, {9.0f, 9.0f, 9.0f}));
    tagged->SetEnabled(false);
    Collect();
    EXPECT_TRUE(Vector3::ApproxEqual(walk_.camera().position, eye.position()));
    tagged->SetEnabled(true);
    // Tagged is enabled again but its object is inactive, while the first camera is active but
    // disabled. Each is ruled out by a different test, and no camera remains.
    tagged->gameObject().SetActive(false);
    camera_->SetEnabled(false);
    Part("Box", "box");
    Collect();
    EXPECT_FALSE(walk_.camera().found);
    EXPECT_EQ(walk_.opaque().size(), 1u); // collected all the same; the renderer draws nothing
}

TEST_F(RenderSceneWalk, LightsTheSceneWithItsLightsOrAStandInKeyLight) {
    Collect();
    ASSERT_TRUE(walk_.usesDefaultLight());
    ASSERT_EQ(walk_.lights().size(), 1u);
    const render::LightItem key = walk_.lights().front();
    EXPECT_EQ(key.type, engine::LightType::Directional);
    // It shines away from the camera and downward, onto what the camera sees.
    EXPECT_GT(Vector3::Dot(key.direction, camera_->transform().forward()), 0.3f);
    EXPECT_LT(key.direction.y, -0.3f);

    auto* lamp = engine_.CreateObject("Lamp")->AddComponent<engine::Light>();
    lamp->SetType(engine::LightType::Point);
    lamp->SetColor({1.0f, 0.5f, 0.25f});
    lamp->SetIntensity(2.0f);
    lamp->SetRange(7.0f);
    lamp->transform().SetPosition({1.0f, 3.0f, 2.0f});
    auto* sun = engine_.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->SetType(engine::LightType::Directional);
    sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    engine_.CreateObject("Off")->AddComponent<engine::Light>()->SetEnabled(false);
    engine_.CreateObject("Away")->AddComponent<engine::Light>()->gameObject().SetActive(false);

    Collect();
    EXPECT_FALSE(walk_.usesDefaultLight());
    ASSERT_EQ(walk_.lights().size(), 2u);
    const render::LightItem& point = walk_.lights()[0];
    EXPECT_EQ(point.type, engine::LightType::Point);
    // Intensity is already multiplied into the colour, alpha included: (1, 0.5, 0.25, 1) times 2
    // gives (2, 1, 0.5, 2). Applying intensity again later would count it twice.
    EXPECT_EQ(point.color, (Color{2.0f, 1.0f, 0.5f, 2.0f}));
    EXPECT_TRUE(Vector3::ApproxEqual(point.position, {1.0f, 3.0f, 2.0f}));
    EXPECT_FLOAT_EQ(point.range, 7.0f);
    // A light shines along its forward axis, and a pitch of 90 degrees turns +z straight down. The
    // tolerance absorbs the rounding of the rotation.
    EXPECT_TRUE(Vector3::ApproxEqual(walk_.lights()[1].direction, Vector3::Down, 1e-5f));
}

TEST_F(RenderSceneWalk, SeeThroughItemsComeFarthestFirst) {
    auto glass = Paint({0.1f, 0.1f, 0.1f, 0.5f});
    // Blending needs the farther pane drawn before the nearer one. From the camera at z = -5 the
    // panes lie about 7, 15, 4 and 11 m away. They are created in mixed order so that neither
    // creation order nor its reverse would pass.
    for (const float z : {2.0f, 10.0f, -1.0f, 6.0f}) {
        Part("Pane", "plane", {glass})->transform().SetPosition({0.0f, 0.0f, z});
    }
    Collect();
    std::vector<float> order;
    for (const DrawItem& item : walk_.transparent()) {
        order.push_back(item.model.Translation().z);
    }
    EXPECT_EQ(order, (std::vector<float>{10.0f, 6.0f, 2.0f, -1.0f}));
}

TEST_F(RenderSceneWalk, LeavesOutWhatLiesWhollyOutsideTheView) {
    // The camera at (0, 1, -5) looks along +z; at the origin the view is about 10 m wide.
    camera_->SetFarClipPlane(60.0f);
    // A mesh off its own origin: a 2 m block 50 m along x, so only its turn places it.
    engine::MeshGeometry block;
    // Gives vertices (50,0), (50,2), (52,0) and (52,2) in that order, which the indices below join
    // into two triangles forming the square.
    for (const float x : {50.0f, 52.0f}) {
        for (const float y : {0.0f, 2.0f}) {
            block.positions.push_back({x, y, 0.0f});
            block.normals.push_back(Vector3::Up);
        }
    }
    block.indices = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(engine_.meshes().Register("Block", block));
    struct Case {
        const char* name;
        const char* mesh;
        Vector3 position;
        float yaw;
        Vector3 scale;
        bool drawn;
    };
    const Case cases[] = {
        {"InView", "box", {0.0f, 0.0f, 0.0f}, 0.0f, Vector3::One, true},
        {"Behind", "box", {0.0f, 1.0f, -8.0f}, 0.0f, Vector3::One, false},
        {"PastFarPlane", "box", {0.0f, 1.0f, 70.0f}, 0.0f, Vector3::One, false},
        {"JustPastTheEdge", "box", {8.0f, 0.0f, 0.0f}, 0.0f, Vector3::One, false},
        // Scaled, the same box reaches into view; only the long axis brings it in.
        {"GrownIntoView", "box", {8.0f, 0.0f, 0.0f}, 0.0f, {8.0f, 8.0f, 8.0f}, true},
        {"StretchedIntoView", "box", {8.0f, 0.0f, 0.0f}, 0.0f, {1.0f, 1.0f, 7.0f}, true},
        // Turned, the off-centre block lies ahead, behind or to the side.
        {"TurnedAhead", "Block", {0.0f, 0.0f, 0.0f}, -90.0f, Vector3::One, true},
        {"TurnedBehind", "Block", {0.0f, 0.0f, 0.0f}, 90.0f, Vector3::One, false},
        {"AsideUnturned", "Block", {0.0f, 0.0f, 0.0f}, 0.0f, Vector3::One, false},
    };
    // The view's half width roughly equals the depth. The plain box at x = 8 starts at 7.5 where
    // the view reaches about 5. Scaled by 8 it starts at x = 4. Stretched to 7 along z it reaches
    // z = 3.5, a depth of 8.5, where 7.5 is inside. The block turned by -90 degrees lies about 55
    // m ahead, short of the 60 m far plane.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        engine::MeshRenderer* part = Part(c.name, c.mesh);
        part->transform().SetPosition(c.position);
        part->transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
        part->transform().SetLocalScale(c.scale);
        if (c.drawn) {
            expected.emplace_back(c.name);
        }
    }
    Collect();
    std::vector<std::string> drawn = DrawnNames();
    // Sorted copies compare which parts are drawn, apart from the order, which has its own check
    // below.
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    // What is left comes nearest first: the box grown round the camera's side before the one
    // straight ahead, the far block last.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"GrownIntoView", "StretchedIntoView",
                                                      "InView", "TurnedAhead"}));
    // Nine cases less the four drawn leave five. The count is of items, and it equals the number
    // of parts here because each mesh has one sub-mesh.
    EXPECT_EQ(walk_.culledItems(), static_cast<int>(std::size(cases) - expected.size()));

    // Turning the camera round brings what was behind it into view.
    camera_->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    Collect();
    drawn = DrawnNames();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Behind"), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "InView"), drawn.end());
}

// Dense needs a quality level of at least 2, so levels 0 and 1 draw one part and levels 2 and 3
// draw both. A renderer whose level was never set is drawn even at 0.
TEST_F(RenderSceneWalk, SceneryOfAHigherDetailLevelIsLeftOutOfTheCheaperLevels) {
    Part("Always", "box");
    Part("Dense", "box")->SetDetailLevel(2);
    for (const int level : {0, 1, 2, 3}) {
        render::WalkOptions options;
        options.qualityLevel = level;
        walk_.Collect(engine_, kAspect, options);
        EXPECT_EQ(DrawnNames().size(), level >= 2 ? 2u : 1u) << "level " << level;
    }
}

TEST_F(RenderSceneWalk, OnlyRenderersThatCastShadowsGoIntoTheShadowMap) {
    auto* sun = engine_.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->SetType(engine::LightType::Directional);
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    Part("Caster", "box");
    Part("NoShadow", "box")->SetCastShadows(false);
    render::WalkOptions options;
    options.shadowDistance = 40.0f;
    options.shadowResolution = 1024;
    walk_.Collect(engine_, kAspect, options);
    // Checked first, so that a wrong caster list below cannot simply come from a shadow map that
    // was never set up.
    ASSERT_TRUE(walk_.shadow().active);
    EXPECT_EQ(DrawnNames().size(), 2u);
    ASSERT_EQ(walk_.casters().size(), 1u);
    EXPECT_EQ(walk_.casters()[0].renderer->gameObject().name(), "Caster");
}

// With the camera at z = -5 the three bodies are about 15, 65 and 75 m away, against a switching
// distance of 30. Near keeps its lite build and Far changes to the far one. Player is farther
// still but was named in full detail, so distance does not affect it.
TEST_F(RenderSceneWalk, ATrafficBodyFarOffIsDrawnInItsFarBuild) {
    using namespace content::cars;
    const BodySize size{8.2f, 3.3f, 2.6f, 4.9f};
    const std::string lite =
        BodyMeshName({BodyStyle::Saloon, BodyPart::Whole, BodyDetail::Lite, size});
    engine::MeshRenderer* near = Part("Near", "TrafficCar0/" + lite);
    engine::MeshRenderer* far = Part("Far", "TrafficCar1/" + lite);
    // The player's car is built in full and keeps it however far it is.
    engine::MeshRenderer* player =
        Part("Player", BodyMeshName({BodyStyle::Saloon, BodyPart::Shell, BodyDetail::Full, size}));
    near->transform().SetPosition({0.0f, 0.0f, 10.0f});
    far->transform().SetPosition({0.0f, 0.0f, 60.0f});
    player->transform().SetPosition({0.0f, 0.0f, 70.0f});
    render::WalkOptions options;
    options.lighterModelDistance = 30.0f;
    walk_.Collect(engine_, kAspect, options);
    ASSERT_EQ(ItemsOf(near).size(), 4u);
    ASSERT_EQ(ItemsOf(far).size(), 4u);
    const int liteId = ItemsOf(near)[0].mesh;
    const int farId = ItemsOf(far)[0].mesh;
    EXPECT_NE(liteId, farId);
    EXPECT_LT(walk_.library().mesh(farId).indices.size(),
              walk_.library().mesh(liteId).indices.size());
    // Each slot keeps its sub-mesh, in the lighter build.
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(ItemsOf(far)[s].mesh, farId);
        EXPECT_EQ(ItemsOf(far)[s].subMesh, ItemsOf(near)[s].subMesh);
    }
    const int playerId = ItemsOf(player)[0].mesh;
    // Builds the full model afresh from the same name: equal index counts show that the player's
    // mesh was not swapped for a lighter one.
    EXPECT_EQ(walk_.library().mesh(playerId).indices.size(),
              render::BuildCarModel(player->mesh())->indices.size());

    // Without a distance (or nearer than it) the lite build is drawn.
    walk_.Collect(engine_, kAspect);
    EXPECT_EQ(ItemsOf(far)[0].mesh, liteId);
}

TEST_F(RenderSceneWalk, AWarmWalkAllocatesNothing) {
    // A showroom-sized scene and more: cars of parts under nested transforms, UI-like objects
    // without renderers, glass, and no lights (the stand-in light is made every walk).
    auto body = Paint({0.3f, 0.4f, 0.9f});
    auto glass = Paint({0.1f, 0.1f, 0.1f, 0.6f});
    for (int c = 0; c < 30; ++c) {
        engine::GameObject* car = engine_.CreateObject("Car");
        car->transform().SetPosition({0.0f, 0.0f, 3.0f + static_cast<float>(c)}); // all in view
        Part("Body", "rounded-box", {body}, &car->transform());
        Part("Cabin", "rounded-box", {body, glass}, &car->transform());
        for (int w = 0; w < 4; ++w) {
            Part("Wheel", "cylinder", {body, body}, &car->transform());
        }
        // An unknown name takes the fallback path on every walk. Once its warning has been given,
        // that path must not allocate either.
        Part("Odd", "no-such-mesh", {body}, &car->transform());
        engine::GameObject* panel = engine_.CreateObject("Panel");
        engine_.CreateObject("Label", &panel->transform());
    }
    Collect(); // warm: the lists grow to the scene's size, the odd mesh warns
    Collect();
    // Reset before the flag goes up, and the flag comes down before the first expectation, so only
    // the third walk is counted and not what GoogleTest allocates itself.
    gAllocations = 0;
    gCountAllocations = true;
    Collect();
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // Per car: two sub-meshes of the body, the cabin's opaque one, two for each of four wheels and
    // one fallback box. That is 12, or 360 for 30 cars. The cabin's glass makes the 30 see-through
    // items.
    EXPECT_EQ(walk_.opaque().size(), 30u * (2 + 1 + 4 * 2 + 1));
    EXPECT_EQ(walk_.transparent().size(), 30u);
    // The camera plus ten objects per car: the car, its body, cabin, four wheels and odd part,
    // then the panel and its label. Objects without a renderer count as visited too, giving 301.
    EXPECT_EQ(walk_.visitedObjects(), 1 + 30 * 10);
}

} // namespace
