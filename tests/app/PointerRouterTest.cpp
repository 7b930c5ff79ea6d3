#include "app/window/PointerRouter.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::window {
namespace {

using engine::Vector2;

/// Notes, in its frame step, whether the primary pointer was held in that frame.
class PointerProbe : public engine::Component {
public:
    void Update() override { held.push_back(engine().input().GetPrimaryPointer()); }
    std::vector<bool> held;
};

// A button at x 100..300, y 100..200; a slider 0..10 at x 500..900 (400 long), y 100..140; a
// colour picker at x 1000..1500, y 500..700 (square up to x 1400, the hue strip beyond).
class PointerRouterTest : public ::testing::Test {
protected:
    PointerRouterTest() : engine_({.echoLog = false}), router_(engine_) {
        engine::Engine::BuildScope scope(engine_);
        engine::GameObject* button = Element("Button", {200, 150}, {200, 100});
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks_; });
        slider_ = Element("Slider", {700, 120}, {400, 40})->AddComponent<engine::Slider>();
        slider_->SetMaxValue(10.0f);
        picker_ = Element("Picker", {1250, 600}, {500, 200})
                      ->AddComponent<kit::colorpicker::ColorPickerWidget>();
        probe_ = engine_.CreateObject("Probe")->AddComponent<PointerProbe>();
    }

    engine::GameObject* Element(const char* name, Vector2 centre, Vector2 size) {
        engine::GameObject* object = engine_.CreateObject(name);
        auto* rect = object->AddComponent<engine::UiRect>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(size);
        return object;
    }

    void Frame() {
        engine_.RunFrame();
        router_.FrameDone();
    }

    engine::Engine engine_;
    PointerRouter router_;
    engine::Slider* slider_ = nullptr;
    kit::colorpicker::ColorPickerWidget* picker_ = nullptr;
    PointerProbe* probe_ = nullptr;
    int clicks_ = 0;
};

TEST_F(PointerRouterTest, AReleaseOverThePressedButtonClicksItAndNowhereElse) {
    Frame();
    router_.Press({150, 120});
    EXPECT_EQ(router_.target()->name(), "Button");
    Frame();
    router_.Release({290, 190});
    Frame();
    EXPECT_EQ(clicks_, 1);

    // Pressed, then dragged off and let go outside: the button lets go without a click.
    router_.Press({150, 120});
    Frame();
    router_.Move({400, 0});
    router_.Release({550, 120});
    Frame();
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(engine_.FindByPath("Button")->GetComponent<engine::Button>()->IsPressed());
    EXPECT_EQ(router_.target(), nullptr);

    // A quick tap between two frames is a click too, and the pointer is held for that frame.
    probe_->held.clear();
    router_.Press({150, 120});
    router_.Release({150, 120});
    Frame();
    Frame();
    EXPECT_EQ(clicks_, 2);
    EXPECT_EQ(probe_->held, (std::vector<bool>{true, false}));
}

TEST_F(PointerRouterTest, APressOnNothingHoldsThePointerButReachesNoWidget) {
    Frame();
    probe_->held.clear();
    router_.Press({1800, 1000});
    EXPECT_TRUE(router_.held());
    EXPECT_EQ(router_.target(), nullptr);
    Frame();
    router_.Move({-1700, -880}); // over the button: no drag starts there
    router_.Release({150, 120});
    Frame();
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(probe_->held, (std::vector<bool>{true, false}));
}

TEST_F(PointerRouterTest, MovesWhileHeldDragTheWidgetThePressReached) {
    Frame();
    router_.Press({700, 120}); // anywhere on the slider; the value moves with the pointer
    router_.Move({100, 0});    // a quarter of the track: a quarter of the range
    router_.Move({0, 300});    // across the track: no change
    Frame();
    EXPECT_FLOAT_EQ(slider_->value(), 2.5f);
    router_.Move({-1000, 0}); // far beyond the end, and off the slider
    Frame();
    EXPECT_FLOAT_EQ(slider_->value(), 0.0f);
    router_.Release({0, 0});
    router_.Move({200, 0}); // not held any more
    Frame();
    EXPECT_FLOAT_EQ(slider_->value(), 0.0f);
}

TEST_F(PointerRouterTest, AColourPickerPicksWhereThePressLands) {
    Frame();
    router_.Press({1450, 650}); // the hue strip, three quarters up
    Frame();
    EXPECT_NEAR(picker_->hsv().h, 0.75f, 1e-4f);
    router_.Move({0, -50}); // dragged down a quarter of the strip
    Frame();
    EXPECT_NEAR(picker_->hsv().h, 0.5f, 1e-4f);
    router_.Release({1450, 600});
    router_.Press({1100, 550}); // the square: saturation 0.25, value 0.25
    router_.Release({1100, 550});
    Frame();
    EXPECT_NEAR(picker_->hsv().s, 0.25f, 1e-4f);
    EXPECT_NEAR(picker_->hsv().v, 0.25f, 1e-4f);
    EXPECT_NEAR(picker_->hsv().h, 0.5f, 1e-4f);
}

} // namespace
} // namespace app::window
