/*
 * Drives pointer input, canvas groups and rectangle layout through an engine with log echo off,
 * and checks the results by counters, recorded event names and exact areas. The input calls are
 * handed their target object directly, so the button tests depend on activity, interactability and
 * the groups above the button, not on where the pointer is. A press is remembered between calls,
 * which makes the order of downs and ups matter. Expected positions follow from a 1920 x 1080
 * screen with its origin in the lower-left corner.
 */
#include "engine/ui/UiInput.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Root/Panel/Play, with a click counter on the button.
struct ButtonScene {
    ButtonScene() {
        root = engine.CreateObject("Root");
        panel = engine.CreateObject("Panel", &root->transform());
        object = engine.CreateObject("Play", &panel->transform());
        button = object->AddComponent<Button>();
        // The listener keeps the address of this scene, so the scene has to stay where it was
        // built for as long as the button can fire.
        button->onClick.AddListener([this] { ++clicks; });
    }

    // Member initialisers run before the constructor body, so the engine is ready when Root is
    // created. The pointers below are borrowed from it and are not deleted here.
    Engine engine{{.echoLog = false}};
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    GameObject* object = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST(ButtonTest, ClickOnlyWhenActiveInteractableAndNotLockedByAGroup) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> setUp;
        bool clicks;
        // A fragment looked for inside the explanation that Click writes, so the rest of the
        // wording may change without breaking the case.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"plain", [](ButtonScene&) {}, true, ""},
        {"not interactable", [](ButtonScene& s) { s.button->SetInteractable(false); }, false,
         "'Play' is not interactable"},
        {"button disabled", [](ButtonScene& s) { s.button->SetEnabled(false); }, false, "disabled"},
        {"hidden", [](ButtonScene& s) { s.object->SetActive(false); }, false, "'Play' is hidden"},
        {"hidden parent", [](ButtonScene& s) { s.root->SetActive(false); }, false,
         "under a hidden parent"},
        {"non-interactable group above",
         [](ButtonScene& s) { s.root->AddComponent<CanvasGroup>()->SetInteractable(false); }, false,
         "'Root', which is not interactable"},
        {"group lets the pointer through",
         [](ButtonScene& s) { s.panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         false, "'Panel', which lets the pointer through"},
        {"transparent group",
         [](ButtonScene& s) { s.panel->AddComponent<CanvasGroup>()->SetAlpha(0); }, true, ""},
        {"disabled group",
         [](ButtonScene& s) {
             // The first setting alone would lock the button, as the earlier case with a group on
             // Root shows. Disabling the group afterwards cancels that, so the click must go
             // through.
             auto* group = s.root->AddComponent<CanvasGroup>();
             group->SetInteractable(false);
             group->SetEnabled(false);
         },
         true, ""},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one case's disabled parts and click count out of the
        // next.
        ButtonScene scene;
        c.setUp(scene);
        std::string why;
        // The query runs before the click and must give the same answer. The counter then shows
        // that the listener really ran, or stayed silent, whatever Click returned.
        EXPECT_EQ(UiInput::CanReceiveInput(*scene.object), c.clicks) << c.name;
        EXPECT_EQ(UiInput::Click(*scene.object, &why), c.clicks) << c.name;
        EXPECT_EQ(scene.clicks, c.clicks ? 1 : 0) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

class ButtonPressTest : public ::testing::Test, protected ButtonScene {};

TEST_F(ButtonPressTest, AClickIsADownAndAnUpOnTheSameButton) {
    auto* other = engine.CreateObject("Other", &panel->transform());
    other->AddComponent<Button>();

    // True here means that the object could take the release, not that a click followed; the
    // counter stays at 0.
    EXPECT_TRUE(UiInput::PointerUp(*object));
    EXPECT_EQ(clicks, 0) << "an up without a down";

    UiInput::PointerDown(*object);
    // The release on Other does not use up the press on Play. The next up on Play therefore
    // completes it and moves the count from 0 to 1, and the one after that finds no press left.
    UiInput::PointerUp(*other);
    EXPECT_EQ(clicks, 0) << "released on another button";
    UiInput::PointerUp(*object);
    EXPECT_EQ(clicks, 1);
    UiInput::PointerUp(*object);
    EXPECT_EQ(clicks, 1) << "one click per press";

    // A press that cannot be released on the button is dropped.
    UiInput::PointerDown(*object);
    button->SetInteractable(false);
    // The refused release also clears the press. If the press were kept, the up after the button
    // is interactable again would raise the count to 2.
    EXPECT_FALSE(UiInput::PointerUp(*object));
    button->SetInteractable(true);
    UiInput::PointerUp(*object);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonPressTest, QueuedClickRunsAtTheInputPointOfTheNextFrame) {
    engine.QueueInput([this] { UiInput::Click(*object); });
    EXPECT_EQ(clicks, 0);
    engine.RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST(UiInputTest, HooksReachEveryEnabledComponentOfTheObject) {
    Engine engine({.echoLog = false});
    auto* pad = engine.CreateObject("Pad");
    auto* rect = pad->AddComponent<UiRect>();
    // The event position follows the rectangle: half of the 1920 wide screen is 960, and the
    // offset of 100 gives the 1060 expected below.
    rect->SetAnchoredPosition({100, 0});
    auto* first = pad->AddComponent<PointerEvents>();
    auto* second = pad->AddComponent<PointerEvents>();
    std::vector<std::string> calls;
    first->onPointerDown.AddListener([&](const PointerEvent& e) {
        // Casting to int keeps decimals out of the recorded text, so the calls can be compared as
        // plain strings.
        calls.push_back("down@" + std::to_string(static_cast<int>(e.position.x)));
    });
    first->onPointerUp.AddListener([&](const PointerEvent&) { calls.push_back("up"); });
    first->onPointerClick.AddListener([&](const PointerEvent&) { calls.push_back("click"); });
    first->onDrag.AddListener([&](const PointerEvent& e) {
        calls.push_back("drag " + std::to_string(static_cast<int>(e.delta.y)));
    });
    second->onPointerClick.AddListener([&](const PointerEvent&) { calls.push_back("click 2"); });

    ASSERT_TRUE(UiInput::Click(*pad)); // no widget on the object: the click still happens
    ASSERT_TRUE(UiInput::Drag(*pad, {0, -7}));
    // From here only the first component may record anything, so the second click adds three
    // entries where the first added four.
    second->SetEnabled(false);
    ASSERT_TRUE(UiInput::Click(*pad));
    EXPECT_EQ(calls, (std::vector<std::string>{"down@1060", "up", "click", "click 2", "drag -7",
                                               "down@1060", "up", "click"}));
}

TEST(CanvasGroupTest, EffectiveAlphaMultipliesEnabledGroupsUpTheChain) {
    Engine engine({.echoLog = false});
    auto* top = engine.CreateObject("Top");
    auto* middle = engine.CreateObject("Middle", &top->transform());
    auto* leaf = engine.CreateObject("Leaf", &middle->transform());
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 1.0f);

    top->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    leaf->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* disabled = middle->AddComponent<CanvasGroup>();
    // An alpha of 0 makes a mistake obvious: if the disabled group counted, both products below
    // would be 0. Leaf gets 0.5 x 0.5 = 0.25, while Middle gets only the 0.5 from Top, since
    // groups below an object do not affect it.
    disabled->SetAlpha(0.0f);
    disabled->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*middle), 0.5f);
}

TEST(UiRectTest, AreaFollowsAnchorsPivotAndParents) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect::Area expected;
    };
    // Centred: x is 960 + 10 - 50 = 920 and y is 540 - 25 = 515. Stretched: the size delta is
    // added to the screen size, so 1920 - 20 = 1900 and 1080 - 20 = 1060, leaving 10 on each side.
    // With the pivot in the corner, the position is the area's minimum itself.
    const std::vector<Case> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 0},
         {100, 50},
         {{920, 515}, {100, 50}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {{10, 10}, {1900, 1060}}},
        {"corner pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 100}, {{5, 5}, {100, 100}}},
    };
    Engine engine({.echoLog = false});
    for (const Case& c : cases) {
        auto* rect = engine.CreateObject(c.name)->AddComponent<UiRect>();
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.position);
        rect->SetSizeDelta(c.sizeDelta);
        const UiRect::Area area = UiRect::ScreenArea(rect->gameObject());
        EXPECT_EQ(area.min, c.expected.min) << c.name;
        EXPECT_EQ(area.size, c.expected.size) << c.name;
    }

    // A child stretched over the right half of a 200 x 100 panel in the lower-left corner.
    auto* panel = engine.CreateObject("Panel")->AddComponent<UiRect>();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({0, 0});
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({200, 100});
    auto* half = engine.CreateObject("Half", &panel->transform())->AddComponent<UiRect>();
    // The anchors are fractions of the panel, not of the screen: x runs from 0.5 x 200 = 100 to
    // 200, y from 0 to 100. With a size delta of zero the area is exactly the span between the
    // anchors.
    half->SetAnchorMin({0.5f, 0});
    half->SetAnchorMax({1, 1});
    half->SetSizeDelta({0, 0});
    const UiRect::Area area = UiRect::ScreenArea(half->gameObject());
    EXPECT_EQ(area.min, Vector2(100, 0));
    EXPECT_EQ(area.size, Vector2(100, 100));
    EXPECT_FLOAT_EQ(UiRect::TrackLength(half->gameObject(), UiDirection::BottomToTop), 100);
}

} // namespace
} // namespace engine
