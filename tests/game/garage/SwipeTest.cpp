#include "game/garage/swipe.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace game {
namespace {

class SwipeTest : public ::testing::Test {
protected:
    // A menu of `count` items, each a button at scale 0.8 (as a menu settles), and its scrollbar.
    void Build(int count) {
        engine::GameObject* menu = engine_.CreateObject("Menu");
        menu_ = menu->AddComponent<swipe>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* item =
                engine_.CreateObject("Item" + std::to_string(i), &menu->transform());
            item->transform().SetLocalScale({0.8f, 0.8f, 1.0f});
            buttons_.push_back(item->AddComponent<engine::Button>());
        }
        bar_ = engine_.CreateObject("Bar")->AddComponent<engine::Scrollbar>();
        menu_->scrollbar = &bar_->gameObject();
    }

    // The player drags the scrollbar to `value` and lets go.
    void SwipeTo(float value) {
        engine_.input().SetPrimaryPointer(true);
        bar_->SetValue(value);
        engine_.RunFrame();
        engine_.input().SetPrimaryPointer(false);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.RunFrame();
        }
    }

    engine::Vector3 Scale(int item) const {
        return buttons_[static_cast<std::size_t>(item)]->transform().localScale();
    }

    int SelectedLines() {
        int lines = 0;
        for (const engine::LogEntry& entry : engine_.log().Entries()) {
            lines += entry.text.starts_with("Current Selected Level") ? 1 : 0;
        }
        return lines;
    }

    engine::Engine engine_{{.echoLog = false}};
    swipe* menu_ = nullptr;
    engine::Scrollbar* bar_ = nullptr;
    std::vector<engine::Button*> buttons_;
};

TEST_F(SwipeTest, PositionsSpreadTheItemsEvenlyFromZeroToOne) {
    struct Case {
        int items;
        std::vector<float> positions;
    };
    const Case cases[] = {
        {5, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {2, {0.0f, 1.0f}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        engine::Engine engine({.echoLog = false});
        engine::GameObject* menu = engine.CreateObject("Menu");
        auto* component = menu->AddComponent<swipe>();
        for (int i = 0; i < c.items; ++i) {
            engine.CreateObject("Item", &menu->transform());
        }
        engine::GameObject* bar = engine.CreateObject("Bar");
        bar->AddComponent<engine::Scrollbar>();
        component->scrollbar = bar;
        engine.RunFrame();
        EXPECT_EQ(component->pos, c.positions);
    }
}

TEST_F(SwipeTest, LettingGoSnapsToTheNearestItemAndScalesTheItems) {
    Build(5);
    SwipeTo(0.3f);
    EXPECT_EQ(menu_->scroll_pos, 0.3f);
    EXPECT_EQ(bar_->value(), 0.3f); // held: no snapping

    Frames(1);
    EXPECT_FLOAT_EQ(bar_->value(), 0.3f + (0.25f - 0.3f) * 0.1f);
    EXPECT_TRUE(engine_.log().Contains("Current Selected Level1", engine::LogLevel::Warning));
    // Scaled on the swipe frame and this one: item 1 grows toward 1, the others shrink
    // toward 0.8, a tenth of the gap a frame; z is flattened to 0.
    const float grown = 0.8f + (1.0f - 0.8f) * 0.1f;
    EXPECT_FLOAT_EQ(Scale(1).x, grown + (1.0f - grown) * 0.1f);
    EXPECT_FLOAT_EQ(Scale(1).y, Scale(1).x);
    EXPECT_EQ(Scale(1).z, 0.0f);
    EXPECT_FLOAT_EQ(Scale(0).x, 0.8f);
    EXPECT_EQ(Scale(0).z, 0.0f);

    Frames(200);
    EXPECT_NEAR(bar_->value(), 0.25f, 1e-5f);
    EXPECT_EQ(menu_->scroll_pos, 0.3f); // the settle position itself stays where it was let go
    EXPECT_NEAR(Scale(1).x, 1.0f, 1e-5f);
    for (int other : {0, 2, 3, 4}) {
        EXPECT_NEAR(Scale(other).x, 0.8f, 1e-5f);
    }
}

TEST_F(SwipeTest, WindowEdgesLieInNoWindowAndTheEndsSnapToTheEndItems) {
    struct Case {
        float settle;
        int item; // -1: no window holds it
    };
    const Case cases[] = {
        {0.125f, -1}, {0.375f, -1}, {0.625f, -1}, {0.875f, -1}, {0.0f, 0},
        {1.0f, 4},    {0.124f, 0},  {0.126f, 1},  {0.62f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settle);
        buttons_.clear();
        engine_.log().Clear();
        Build(5);
        SwipeTo(c.settle);
        engine_.log().Clear();
        Frames(30);
        if (c.item < 0) {
            EXPECT_EQ(bar_->value(), c.settle);
            EXPECT_EQ(SelectedLines(), 0);
            EXPECT_EQ(Scale(0).z, 1.0f); // never scaled
        } else {
            const float target = menu_->pos[static_cast<std::size_t>(c.item)];
            EXPECT_LT(std::abs(bar_->value() - target), std::abs(c.settle - target) + 1e-6f);
            EXPECT_EQ(SelectedLines(), 30);
            EXPECT_TRUE(engine_.log().Contains("Current Selected Level" + std::to_string(c.item)));
            EXPECT_GT(Scale(c.item).x, 0.9f);
        }
        engine_.Destroy(&menu_->gameObject());
        engine_.Destroy(&bar_->gameObject());
        engine_.RunFrame();
    }
}

TEST_F(SwipeTest, ASingleItemMenuNeverSnapsOrScales) {
    Build(1);
    SwipeTo(0.4f);
    Frames(10);
    ASSERT_EQ(menu_->pos.size(), 1u);
    EXPECT_TRUE(std::isnan(menu_->pos[0]));
    EXPECT_EQ(bar_->value(), 0.4f);
    EXPECT_EQ(Scale(0).x, 0.8f);
    EXPECT_EQ(SelectedLines(), 0);
}

TEST_F(SwipeTest, WhileHeldTheScrollbarIsTheSettlePositionAndIsNotPulled) {
    Build(5);
    engine_.input().SetPrimaryPointer(true);
    for (const float value : {0.3f, 0.45f, 0.6f}) {
        bar_->SetValue(value);
        Frames(3);
        EXPECT_EQ(menu_->scroll_pos, value);
        EXPECT_EQ(bar_->value(), value);
    }
    // Scaling goes on under the finger: item 2 holds 0.6.
    EXPECT_GT(Scale(2).x, Scale(1).x);
}

TEST_F(SwipeTest, PressingAnItemScrollsToItForOneSecond) {
    Build(5);
    Frames(1); // the positions exist from the first frame step
    menu_->WhichBtnClicked(buttons_[3]);
    EXPECT_EQ(buttons_[3]->gameObject().name(), "clicked");
    EXPECT_EQ(menu_->btnNumber, 3);
    EXPECT_EQ(menu_->takeTheBtn, buttons_[3]);
    EXPECT_EQ(menu_->scroll_pos, 0.75f);
    EXPECT_TRUE(menu_->runIt);
    EXPECT_EQ(menu_->time, 0.0f);

    Frames(1);
    // The button-triggered pull by the frame time, then the snapping pull by a tenth.
    const float pulled = 0.75f * (1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bar_->value(), pulled + (0.75f - pulled) * 0.1f);
    EXPECT_EQ(buttons_[3]->gameObject().name(), ".");

    int frames = 1;
    while (menu_->runIt && frames < 100) {
        Frames(1);
        ++frames;
    }
    // Ends once the time passes one second: the 60th or 61st frame of 1/60 s.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(menu_->time, 0.0f);
    Frames(120);
    EXPECT_NEAR(bar_->value(), 0.75f, 1e-5f);
    EXPECT_NEAR(Scale(3).x, 1.0f, 1e-5f);
    EXPECT_EQ(buttons_[3]->gameObject().name(), ".");
}

TEST_F(SwipeTest, TwoPressesInOneFrameTheLastSiblingNamedClickedWins) {
    Build(5);
    Frames(1);
    menu_->WhichBtnClicked(buttons_[3]);
    menu_->WhichBtnClicked(buttons_[1]); // item 3 is still named "clicked"
    EXPECT_EQ(menu_->btnNumber, 3);
    EXPECT_EQ(menu_->scroll_pos, 0.75f);
    EXPECT_EQ(menu_->takeTheBtn, buttons_[1]);
    Frames(1);
    EXPECT_EQ(buttons_[1]->gameObject().name(), ".");
    EXPECT_EQ(buttons_[3]->gameObject().name(), "clicked"); // only the button passed is renamed
}

TEST_F(SwipeTest, BadInputStopsWithAnErrorLineAndNeverIndexesOutOfRange) {
    Build(5);
    // Pressed before the first frame step: no positions yet.
    menu_->WhichBtnClicked(buttons_[2]);
    EXPECT_FALSE(menu_->runIt);
    EXPECT_TRUE(
        engine_.log().Contains("no position for item 2 (the menu has 0)", engine::LogLevel::Error));
    menu_->WhichBtnClicked(nullptr);
    EXPECT_FALSE(menu_->runIt);

    // A scroll toward an item that has left the menu since it was pressed.
    Frames(1);
    menu_->WhichBtnClicked(buttons_[4]);
    engine_.Destroy(&buttons_[4]->gameObject());
    engine_.Destroy(&buttons_[3]->gameObject());
    Frames(2);
    EXPECT_TRUE(
        engine_.log().Contains("item 4 is not in the menu (it has 3)", engine::LogLevel::Error));

    // A menu without a scrollbar says so once and scrolls nothing.
    engine_.log().Clear();
    menu_->runIt = false;
    menu_->scrollbar = nullptr;
    Frames(5);
    int errors = 0;
    for (const engine::LogEntry& entry : engine_.log().Entries()) {
        errors += entry.level == engine::LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(engine_.log().Contains("no scrollbar set", engine::LogLevel::Error));
}

} // namespace
} // namespace game
