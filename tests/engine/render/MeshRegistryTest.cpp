/*
 * Checks the engine's store of named mesh geometry. Register takes either finished geometry, which
 * is checked at once, or a recipe, which is run and checked when Find first needs it. A name holds
 * one entry, and replacing it gives a new revision by which users can tell that the geometry
 * changed. Loading a scene empties the store before the scene's own function fills it again.
 */
#include "engine/render/MeshRegistry.h"

#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// One upward-facing triangle.
MeshGeometry Triangle() {
    MeshGeometry geometry;
    geometry.positions = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    geometry.normals.assign(3, Vector3::Up);
    // In this order the cross product of the first two edges points along +y, which agrees with
    // the normals.
    geometry.indices = {0, 1, 2};
    return geometry;
}

TEST(MeshRegistryTest, RegisteringANameAgainReplacesItsGeometryUnderANewRevision) {
    Engine engine({.echoLog = false});
    MeshRegistry& meshes = engine.meshes();
    EXPECT_EQ(meshes.Find("Road"), nullptr);
    ASSERT_TRUE(meshes.Register("Road", Triangle()));
    const MeshRegistry::Entry* first = meshes.Find("Road");
    ASSERT_NE(first, nullptr);
    // The number is copied before the name is registered again, so the comparison does not read
    // through the earlier entry.
    const auto revision = first->revision;

    MeshGeometry wider = Triangle();
    wider.positions[2].x = 4.0f;
    ASSERT_TRUE(meshes.Register("Road", wider));
    const MeshRegistry::Entry* second = meshes.Find("Road");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->revision, revision);
    EXPECT_EQ(second->geometry.positions[2].x, 4.0f);
    // Replacing does not add a second entry.
    EXPECT_EQ(meshes.size(), 1);

    // A collider takes the same triangles.
    auto* collider = engine.CreateObject("Ground")->AddComponent<MeshCollider>();
    collider->SetMesh(second->geometry);
    EXPECT_EQ(collider->indices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(collider->vertices().size(), 3u);
}

TEST(MeshRegistryTest, MalformedGeometryIsRefusedAndTheNameKeepsWhatItHad) {
    struct Case {
        const char* what;
        std::string name;
        MeshGeometry geometry;
        // Part of the error text expected in the log, so that a refusal for the wrong reason also
        // fails the test.
        const char* logged;
    };
    MeshGeometry fewNormals = Triangle();
    fewNormals.normals.pop_back();
    MeshGeometry notFinite = Triangle();
    notFinite.positions[1].y = std::numeric_limits<float>::quiet_NaN();
    MeshGeometry partTriangle = Triangle();
    // Four indices make one triangle and a left-over.
    partTriangle.indices.push_back(0);
    MeshGeometry pastTheEnd = Triangle();
    // Three positions allow indices 0 to 2, so 3 is the first one out of range.
    pastTheEnd.indices[2] = 3;
    MeshGeometry oddSubMesh = Triangle();
    // The counts add up to the three indices, yet neither 2 nor 1 is a multiple of three.
    oddSubMesh.subMeshCounts = {2, 1};
    MeshGeometry shortSubMeshes = Triangle();
    // Six indices are whole triangles, so only the sub-mesh total of 3 is at fault.
    shortSubMeshes.indices = {0, 1, 2, 2, 1, 0};
    shortSubMeshes.subMeshCounts = {3};
    const std::vector<Case> cases = {
        {"no name", "", Triangle(), "needs a name"},
        {"normals", "Road", fewNormals, "2 normals for 3 positions"},
        {"nan", "Road", notFinite, "not finite"},
        {"part triangle", "Road", partTriangle, "whole triangles"},
        {"index", "Road", pastTheEnd, "index 3 is past"},
        {"sub-mesh", "Road", oddSubMesh, "whole triangles"},
        {"sub-mesh sum", "Road", shortSubMeshes, "hold 3 of 6"},
    };
    for (const Case& c : cases) {
        // With a new engine per case, an error logged by an earlier case cannot satisfy the check.
        Engine engine({.echoLog = false});
        ASSERT_TRUE(engine.meshes().Register("Road", Triangle()));
        const auto revision = engine.meshes().Find("Road")->revision;
        EXPECT_FALSE(engine.meshes().Register(c.name, c.geometry)) << c.what;
        EXPECT_TRUE(engine.log().Contains(c.logged, LogLevel::Error)) << c.what;
        EXPECT_EQ(engine.meshes().Find("Road")->revision, revision) << c.what;
    }
}

TEST(MeshRegistryTest, AMeshGivenAsARecipeIsBuiltAtItsFirstLookUpOnlyAndCheckedThen) {
    Engine engine({.echoLog = false});
    MeshRegistry& meshes = engine.meshes();
    int built = 0;
    ASSERT_TRUE(meshes.Register("Road", Triangle()));
    const auto revision = meshes.Find("Road")->revision;
    ASSERT_TRUE(meshes.Register("Road", [&built] {
        ++built;
        MeshGeometry wider = Triangle();
        wider.positions[2].x = 4.0f;
        return wider;
    }));
    // Registering the recipe must not run it.
    EXPECT_EQ(built, 0);
    EXPECT_EQ(meshes.size(), 1);
    for (int look = 0; look < 2; ++look) {
        const MeshRegistry::Entry* entry = meshes.Find("Road");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->geometry.positions[2].x, 4.0f);
        // The recipe replaced the first triangle, so its result carries a different revision from
        // the one noted above.
        EXPECT_NE(entry->revision, revision);
    }
    // The second look-up used the stored result.
    EXPECT_EQ(built, 1);

    // Geometry given at once replaces a recipe never built; a recipe that builds malformed
    // geometry is refused when looked up, and the name then has none.
    ASSERT_TRUE(meshes.Register("Verge", [&built] {
        ++built;
        return Triangle();
    }));
    ASSERT_TRUE(meshes.Register("Verge", Triangle()));
    ASSERT_NE(meshes.Find("Verge"), nullptr);
    // Still 1 from the road: the recipe for this name was dropped without being run.
    EXPECT_EQ(built, 1);
    // Registration succeeds here because the bad index is found only when the recipe runs.
    ASSERT_TRUE(meshes.Register("Broken", [] {
        MeshGeometry broken = Triangle();
        broken.indices[2] = 3;
        return broken;
    }));
    EXPECT_EQ(meshes.Find("Broken"), nullptr);
    EXPECT_TRUE(engine.log().Contains("\"Broken\" refused: index 3 is past", LogLevel::Error));
    EXPECT_EQ(meshes.Find("Broken"), nullptr);
    // A missing name is refused straight away, even for a recipe.
    EXPECT_FALSE(meshes.Register("", [] { return Triangle(); }));
}

TEST(MeshRegistryTest, LoadingASceneDropsTheOldScenesMeshesBeforeTheNewOneRegistersItsOwn) {
    Engine engine({.echoLog = false});
    engine.scenes().Register(0, "Pass", [](Engine& e) { e.meshes().Register("Pass", Triangle()); });
    engine.scenes().Register(1, "Town", [](Engine& e) {
        // Checked inside the scene's own function, which proves that the old mesh is gone before
        // the new scene starts to register.
        EXPECT_EQ(e.meshes().Find("Pass"), nullptr);
        e.meshes().Register("Town", Triangle());
    });
    engine.scenes().LoadScene(0);
    // The load is carried out by the next frame, so one must run before the meshes are looked at.
    engine.RunFrame();
    ASSERT_NE(engine.meshes().Find("Pass"), nullptr);
    const auto revision = engine.meshes().Find("Pass")->revision;
    engine.scenes().LoadScene(1);
    engine.RunFrame();
    EXPECT_EQ(engine.meshes().Find("Pass"), nullptr);
    EXPECT_NE(engine.meshes().Find("Town"), nullptr);
    // Reloaded, the scene's mesh comes back as new geometry.
    engine.scenes().LoadScene(0);
    engine.RunFrame();
    ASSERT_NE(engine.meshes().Find("Pass"), nullptr);
    // A user that remembers the old revision can thus tell the reloaded mesh from the one it had.
    EXPECT_NE(engine.meshes().Find("Pass")->revision, revision);
}

} // namespace
} // namespace engine
