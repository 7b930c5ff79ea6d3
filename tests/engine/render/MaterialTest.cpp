/*
 * Checks a material's colour properties and how mesh renderers share materials. Renderers given
 * the same material see each other's changes until one asks for its own through material(), which
 * puts a private copy in that slot. Reading through sharedMaterial() makes no copy, so the order
 * of these calls decides whether a later change is seen by others.
 */
#include "engine/render/Material.h"

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

TEST(MaterialTest, MainColourIsTheBaseColourProperty) {
    Material paint("Paint");
    EXPECT_EQ(paint.color(), Color::White);
    paint.SetColor(Material::kMainColor, Color::Red);
    EXPECT_EQ(paint.color(), Color::Red);
    paint.SetColor(Color::Blue);
    EXPECT_EQ(paint.GetColor("_BaseColor"), Color::Blue);

    EXPECT_FALSE(paint.HasProperty("_EmissionColor"));
    // Reading a missing property gives Clear and does not create it.
    EXPECT_EQ(paint.GetColor("_EmissionColor"), Color::Clear);
    paint.SetColor("_EmissionColor", Color::Green);
    EXPECT_TRUE(paint.HasProperty("_EmissionColor"));
    EXPECT_EQ(paint.GetColor("_EmissionColor"), Color::Green);
}

TEST(MaterialTest, SharedMaterialChangesEveryRendererButAnInstanceOnlyItsOwn) {
    Engine engine({.echoLog = false});
    auto shared = std::make_shared<Material>("Marking");
    auto* bay = engine.CreateObject("Bay")->AddComponent<MeshRenderer>();
    auto* other = engine.CreateObject("OtherBay")->AddComponent<MeshRenderer>();
    bay->SetSharedMaterial(shared);
    other->SetSharedMaterial(shared);

    shared->SetColor(Color::Yellow);
    EXPECT_EQ(other->sharedMaterial()->color(), Color::Yellow);

    const std::shared_ptr<Material> instance = bay->material();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->name(), "Marking (Instance)");
    EXPECT_EQ(instance->color(), Color::Yellow) << "the instance starts as a copy";
    EXPECT_EQ(bay->material(), instance) << "later calls keep the same instance";
    // The copy has taken the place of the original in the slot, so this accessor now returns it
    // too.
    EXPECT_EQ(bay->sharedMaterial(), instance);
    EXPECT_TRUE(bay->OwnsInstance(0));

    // Both sides are changed to different colours, which proves that neither writes through to the
    // other.
    instance->SetColor(Color::Green);
    shared->SetColor(Color::White);
    EXPECT_EQ(bay->material()->color(), Color::Green);
    EXPECT_EQ(other->sharedMaterial()->color(), Color::White);

    // Setting the slot again drops the instance; the next access copies the new material.
    bay->SetSharedMaterial(shared);
    EXPECT_FALSE(bay->OwnsInstance(0));
    EXPECT_NE(bay->material(), shared);

    auto* bare = engine.CreateObject("Bare")->AddComponent<MeshRenderer>();
    // An empty slot has nothing to copy, so the result is null and not a default material.
    EXPECT_EQ(bare->material(), nullptr);
    // A slot number past the end simply answers false.
    EXPECT_FALSE(bare->OwnsInstance(5));
}

} // namespace
} // namespace engine
