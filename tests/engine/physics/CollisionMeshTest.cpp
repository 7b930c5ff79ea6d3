// A collision mesh shared by colliders and engines: its tree is built once, it collides exactly
// as the triangles given to a collider of their own did, and it lives as long as anything uses
// it.

#include "engine/physics/CollisionMesh.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

/// A bumpy floor of 16 x 16 quads 0.5 m wide, centred on the origin, each vertex multiplied by
/// `scale`: enough triangles for a tree of many nodes, and bumps for a box to tumble on.
std::shared_ptr<const CollisionMesh> BumpyFloor(const Vector3& scale = Vector3::One) {
    constexpr int kQuads = 16;
    std::vector<Vector3> vertices;
    for (int z = 0; z <= kQuads; ++z) {
        for (int x = 0; x <= kQuads; ++x) {
            const float px = 0.5f * static_cast<float>(x - kQuads / 2);
            const float pz = 0.5f * static_cast<float>(z - kQuads / 2);
            vertices.push_back(
                Vector3::Scale({px, 0.15f * std::sin(1.7f * px) * std::cos(1.3f * pz), pz}, scale));
        }
    }
    std::vector<int> indices;
    for (int z = 0; z < kQuads; ++z) {
        for (int x = 0; x < kQuads; ++x) {
            const int a = z * (kQuads + 1) + x;
            const int c = a + kQuads + 1;
            indices.insert(indices.end(), {a, c, a + 1, a + 1, c, c + 1});
        }
    }
    std::string whyNot;
    std::shared_ptr<const CollisionMesh> mesh =
        CollisionMesh::Create(std::move(vertices), std::move(indices), whyNot);
    EXPECT_NE(mesh, nullptr) << whyNot;
    return mesh;
}

Engine MakeEngine() {
    return Engine(Engine::Settings{.frameStep = 0.02f, .echoLog = false});
}

/// A tilted box dropped on a floor colliding as `mesh` under `scale`: its pose after each of 80
/// steps, in an engine of its own.
std::vector<std::pair<Vector3, Quaternion>> Drop(std::shared_ptr<const CollisionMesh> mesh,
                                                 const Vector3& scale = Vector3::One) {
    Engine engine = MakeEngine();
    GameObject* floor = engine.CreateObject("Floor");
    floor->transform().SetLocalScale(scale);
    floor->AddComponent<MeshCollider>()->SetMesh(std::move(mesh));
    GameObject* box = engine.CreateObject("Box");
    box->transform().SetPosition({0.3f, 1.5f, -0.2f});
    box->transform().SetEulerAngles({25.0f, 35.0f, 10.0f});
    box->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f, 0.8f});
    box->AddComponent<Rigidbody>();
    std::vector<std::pair<Vector3, Quaternion>> poses;
    for (int i = 0; i < 80; ++i) {
        engine.RunFrame();
        poses.emplace_back(box->transform().position(), box->transform().rotation());
    }
    return poses;
}

TEST(CollisionMeshTest, ASharedTreeCollidesExactlyAsTrianglesBuiltForOneCollider) {
    const std::shared_ptr<const CollisionMesh> floor = BumpyFloor();
    const auto first = Drop(floor); // builds the tree
    const detail::MeshTree* tree = &floor->tree();
    const auto again = Drop(floor); // another engine, the same tree
    EXPECT_EQ(&floor->tree(), tree);
    EXPECT_EQ(again, first);
    // The box came to rest on the bumps, neither through nor above them.
    EXPECT_GT(first.back().first.y, -0.2f);
    EXPECT_LT(first.back().first.y, 0.5f);

    // A scaled collider cannot use the unit tree: its triangles are scaled for it alone, as
    // every mesh collider's were before trees were shared. Bit for bit, the two agree.
    const Vector3 stretch{2.0f, 1.0f, 2.0f};
    EXPECT_EQ(Drop(BumpyFloor(), stretch), Drop(BumpyFloor(stretch)));
}

TEST(CollisionMeshTest, TheMeshLivesAsLongAsAnyColliderOfAnyEngineUsesIt) {
    Engine kept = MakeEngine();
    auto* collider = kept.CreateObject("Floor")->AddComponent<MeshCollider>();
    {
        Engine gone = MakeEngine();
        std::shared_ptr<const CollisionMesh> floor = BumpyFloor();
        gone.CreateObject("Floor")->AddComponent<MeshCollider>()->SetMesh(floor);
        collider->SetMesh(std::move(floor));
        gone.RunFrame();
        kept.RunFrame();
    }
    RaycastHit hit;
    ASSERT_TRUE(kept.physics().Raycast({0.0f, 2.0f, 0.0f}, Vector3::Down, hit, 5.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);

    // Replaced, the old mesh has no owner left but the shape the world keeps until its next
    // step, which holds it alive (AddressSanitizer checks).
    collider->SetMesh(BumpyFloor({1.0f, 1.0f, 1.0f}));
    collider->transform().SetPosition({0.0f, -1.0f, 0.0f});
    kept.RunFrame();
    ASSERT_TRUE(kept.physics().Raycast({0.0f, 2.0f, 0.0f}, Vector3::Down, hit, 5.0f));
    EXPECT_NEAR(hit.point.y, -1.0f, 0.01f);
}

TEST(CollisionMeshTest, BadTrianglesAreRefusedAndTheColliderKeepsItsMesh) {
    struct Case {
        const char* what;
        std::vector<int> indices;
        const char* logged;
    };
    const std::vector<Vector3> corners = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    for (const Case& c : {Case{"a count off three", {0, 1}, "has 2 indices, not a multiple of 3"},
                          Case{"an index past the end", {0, 1, 3}, "refers to vertex 3 of 3"},
                          Case{"a negative index", {0, -1, 2}, "refers to vertex -1 of 3"}}) {
        std::string whyNot;
        EXPECT_EQ(CollisionMesh::Create(corners, c.indices, whyNot), nullptr) << c.what;
        EXPECT_EQ(whyNot, c.logged) << c.what;

        Engine engine = MakeEngine();
        auto* collider = engine.CreateObject("Floor")->AddComponent<MeshCollider>();
        collider->SetMesh(corners, {0, 2, 1});
        const std::shared_ptr<const CollisionMesh> before = collider->mesh();
        collider->SetMesh(corners, c.indices);
        EXPECT_TRUE(
            engine.log().Contains(std::string("Mesh of 'Floor' ") + c.logged, LogLevel::Error))
            << c.what;
        EXPECT_EQ(collider->mesh(), before) << c.what;
    }
    Engine engine = MakeEngine();
    auto* collider = engine.CreateObject("Floor")->AddComponent<MeshCollider>();
    collider->SetMesh(std::shared_ptr<const CollisionMesh>());
    EXPECT_TRUE(engine.log().Contains("Mesh of 'Floor' is null", LogLevel::Error));
    EXPECT_TRUE(collider->vertices().empty());
}

} // namespace
} // namespace engine::test
