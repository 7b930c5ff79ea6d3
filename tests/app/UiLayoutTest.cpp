#include "app/window/UiLayout.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::window {
namespace {

using engine::Vector2;

TEST(ScreenMapping, FitsTheReferenceScreenCentredAndFlipsY) {
    struct Case {
        int width;
        int height;
        float scale;
        Vector2 offset;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, {0.0f, 0.0f}},
        {1280, 720, 2.0f / 3.0f, {0.0f, 0.0f}},
        {1000, 1080, 1000.0f / 1920.0f, {0.0f, (1080.0f - 1080.0f * 1000.0f / 1920.0f) / 2}},
        {3000, 1080, 1.0f, {540.0f, 0.0f}},
        {0, -5, 1.0f / 1920.0f, {0.0f, (1.0f - 1080.0f / 1920.0f) / 2}}, // taken as 1 x 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScreenMapping mapping(c.width, c.height);
        EXPECT_FLOAT_EQ(mapping.scale(), c.scale);
        EXPECT_NEAR(mapping.offset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(mapping.offset().y, c.offset.y, 1e-3f);

        // The reference screen's top-left corner is its (0, 1080); bottom-right its (1920, 0).
        const Vector2 topLeft = mapping.ToWindow(Vector2(0.0f, 1080.0f));
        const Vector2 bottomRight = mapping.ToWindow(Vector2(1920.0f, 0.0f));
        EXPECT_NEAR(topLeft.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(topLeft.y, c.offset.y, 1e-3f);
        EXPECT_NEAR(bottomRight.x, c.offset.x + 1920.0f * c.scale, 1e-3f);
        EXPECT_NEAR(bottomRight.y, c.offset.y + 1080.0f * c.scale, 1e-3f);

        const Vector2 point(333.0f, 777.0f);
        const Vector2 back = mapping.ToReference(mapping.ToWindow(point));
        EXPECT_NEAR(back.x, point.x, 1e-2f);
        EXPECT_NEAR(back.y, point.y, 1e-2f);
        // A movement down the window is a movement down the reference screen: y falls.
        const Vector2 moved = mapping.DeltaToReference({c.scale * 10.0f, c.scale * 20.0f});
        EXPECT_NEAR(moved.x, 10.0f, 1e-3f);
        EXPECT_NEAR(moved.y, -20.0f, 1e-3f);
    }

    const ScreenMapping half(960, 540);
    const ScreenMapping::WindowRect rect =
        half.ToWindow(engine::UiRect::Area{{100, 200}, {50, 30}});
    EXPECT_FLOAT_EQ(rect.topLeft.x, 50.0f);
    EXPECT_FLOAT_EQ(rect.topLeft.y, (1080.0f - 230.0f) / 2);
    EXPECT_FLOAT_EQ(rect.bottomRight.x, 75.0f);
    EXPECT_FLOAT_EQ(rect.bottomRight.y, (1080.0f - 200.0f) / 2);
}

// A small interface: a full-screen backdrop, a faded panel holding two overlapping buttons
// (the first with an icon and a label), a hidden panel, a locked button, and a group that lets
// the pointer through, over the first button.
class UiLayoutTest : public ::testing::Test {
protected:
    UiLayoutTest() : engine_({.echoLog = false}) {
        engine::Engine::BuildScope scope(engine_);
        canvas_ = Element("Canvas", nullptr, {960, 540}, {1920, 1080});
        Element("Backdrop", canvas_, {960, 540}, {1920, 1080})->AddComponent<engine::Image>();
        engine::GameObject* panel = Element("Panel", canvas_, {960, 540}, {1000, 600});
        panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
        // Panel spans x 460..1460, y 240..840.
        engine::GameObject* a = Button("A", panel, {300, 300}, {200, 100});    // x 660..860
        Element("Icon", a, {50, 50}, {40, 40})->AddComponent<engine::Image>(); // x 690..730
        Element("Label", a, {100, 50}, {200, 100})->AddComponent<engine::Text>()->SetText("A");
        Button("B", panel, {450, 300}, {200, 100}); // x 810..1010; A and B: y 490..590
        engine::GameObject* hidden = Element("Hidden", canvas_, {100, 100}, {200, 200});
        Button("Secret", hidden, {100, 100}, {200, 200});
        hidden->SetActive(false);
        Button("Locked", canvas_, {1700, 100}, {200, 100})
            ->GetComponent<engine::Button>()
            ->SetInteractable(false);
        engine::GameObject* ghost = Element("Ghost", canvas_, {660, 540}, {200, 100}); // x 560..760
        auto* group = ghost->AddComponent<engine::CanvasGroup>();
        group->SetBlocksRaycasts(false);
        group->SetAlpha(0.25f);
        Button("Through", ghost, {100, 50}, {200, 100});
    }

    // An element whose centre lies at `centre` of its parent's area (from its lower-left).
    engine::GameObject* Element(const char* name, engine::GameObject* parent, Vector2 centre,
                                Vector2 size) {
        engine::GameObject* object =
            engine_.CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
        auto* rect = object->AddComponent<engine::UiRect>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(size);
        return object;
    }

    engine::GameObject* Button(const char* name, engine::GameObject* parent, Vector2 centre,
                               Vector2 size) {
        engine::GameObject* object = Element(name, parent, centre, size);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        return object;
    }

    static std::string NameOf(const engine::GameObject* object) {
        return object != nullptr ? object->name() : "-";
    }

    engine::Engine engine_;
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(UiLayoutTest, CollectsWhatDrawsInDrawingOrderWithTheEngineAreasAndAlphas) {
    const std::vector<UiElement> elements = CollectUi(engine_);
    std::vector<std::string> names;
    for (const UiElement& element : elements) {
        names.push_back(element.object->name());
        SCOPED_TRACE(element.object->name());
        const engine::UiRect::Area area = engine::UiRect::ScreenArea(*element.object);
        EXPECT_EQ(element.area.min, area.min);
        EXPECT_EQ(element.area.size, area.size);
        EXPECT_FLOAT_EQ(element.alpha, engine::CanvasGroup::EffectiveAlpha(*element.object));
    }
    // Canvas and Panel draw nothing; Hidden's subtree is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Backdrop", "A", "Icon", "Label", "B", "Locked",
                                               "Through"}));
    EXPECT_EQ(elements[1].depth, 2);
    EXPECT_FALSE(elements[3].raycastTarget) << "labels do not stop the pointer";
    EXPECT_TRUE(elements[6].passesPointer);
}

TEST_F(UiLayoutTest, HitsTheTopmostTargetAndHandsItToTheNearestWidget) {
    struct Case {
        Vector2 point;
        const char* top;
        const char* receiver;
    };
    const Case cases[] = {
        {{780, 520}, "A", "A"},        // A alone; the label over it does not count
        {{670, 500}, "A", "A"},        // the group over A lets the pointer through
        {{700, 530}, "Icon", "A"},     // the icon stops the pointer, its button gets it
        {{835, 540}, "B", "B"},        // A and B overlap: B, the later sibling, is on top
        {{600, 540}, "Backdrop", "-"}, // through the group to the backdrop
        {{1700, 100}, "Locked", "-"},  // a locked button absorbs the pointer
        {{100, 100}, "Backdrop", "-"}, // the hidden panel is not there; nothing handles it
        {{860, 590}, "B", "B"},        // the edge of an area is inside
        {{1010.1f, 590.1f}, "Backdrop", "-"},
    };
    const std::vector<UiElement> elements = CollectUi(engine_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        const Hit hit = HitTest(elements, c.point);
        EXPECT_EQ(NameOf(hit.top), c.top);
        EXPECT_EQ(NameOf(hit.receiver), c.receiver);
    }

    // With the backdrop gone, a point on nothing hits nothing.
    engine_.FindByPath("Canvas/Backdrop")->SetActive(false);
    const Hit none = HitTest(CollectUi(engine_), {100, 100});
    EXPECT_EQ(none.top, nullptr);
    EXPECT_EQ(none.receiver, nullptr);
}

} // namespace
} // namespace app::window
