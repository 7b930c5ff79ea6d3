/*
 * Checks that the scroll offset follows start + time * speed and reaches the material's texture
 * offset. The material is held by shared pointer, so a second image using it scrolls along. An
 * image without its own material must cause neither a crash nor a log line.
 */
#include "game/lobby/Parallax.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::test {
namespace {

TEST(ParallaxTest, ScrollsTheSharedMaterialWithGameTime) {
    engine::Engine engine({.echoLog = false});
    auto material = std::make_shared<engine::Material>("Clouds");
    engine::GameObject* backdrop = engine.CreateObject("Backdrop");
    backdrop->AddComponent<engine::Image>()->SetMaterial(material);
    auto* other = engine.CreateObject("Other")->AddComponent<engine::Image>();
    other->SetMaterial(material);
    auto* parallax = backdrop->AddComponent<Parallax>();
    parallax->start = 0.25f;
    parallax->speed = 2.0f;

    engine.RunFor(1.0f);
    // The offset is computed from the total game time, not summed per frame, which is why exact
    // equality can be asked for. At a time of 1 s it is 0.25 + 1 * 2 = 2.25.
    const float expected = 0.25f + engine.time().time() * 2.0f;
    EXPECT_EQ(parallax->offset.x, expected);
    EXPECT_EQ(parallax->offset.y, 0.0f);
    EXPECT_EQ(material->mainTextureOffset().x, expected);
    EXPECT_EQ(other->material()->mainTextureOffset().x, expected) << "the material is shared";
}

TEST(ParallaxTest, AnImageOnTheDefaultMaterialIsLeftAlone) {
    engine::Engine engine({.echoLog = false});
    engine::GameObject* backdrop = engine.CreateObject("Backdrop");
    auto* image = backdrop->AddComponent<engine::Image>();
    auto* parallax = backdrop->AddComponent<Parallax>();
    engine.RunFor(0.5f);
    EXPECT_EQ(image->material(), nullptr);
    // The offset still advances; there is just no material to write it to.
    EXPECT_GT(parallax->offset.x, 0.0f);
    EXPECT_EQ(engine.log().Entries().size(), 0u);
}

} // namespace
} // namespace game::test
