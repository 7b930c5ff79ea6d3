/*
 * Checks single toggles and the rule that a group keeps one of its toggles on. The fixture builds
 * three toggles outside the group and logs each change as a name with + or -, so a test can
 * compare the order of events as well as the final state. Tests that need the group call JoinAll,
 * sometimes after switching toggles on, because joining enforces the rule too.
 */
#include "engine/ui/Toggle.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class ToggleGroupTest : public ::testing::Test {
protected:
    ToggleGroupTest() {
        group_ = engine_.CreateObject("Group")->AddComponent<ToggleGroup>();
        for (const char* name : {"A", "B", "C"}) {
            auto* toggle = engine_.CreateObject(name)->AddComponent<Toggle>();
            toggle->onValueChanged.AddListener(
                [this, name](bool on) { events_.push_back(std::string(name) + (on ? "+" : "-")); });
            toggles_.push_back(toggle);
        }
    }

    Toggle& A() { return *toggles_[0]; }
    Toggle& B() { return *toggles_[1]; }
    Toggle& C() { return *toggles_[2]; }
    // Toggles join in the order A, B, C, and tests rely on it: it decides who wins when several
    // are already on.
    void JoinAll() {
        for (Toggle* toggle : toggles_) {
            toggle->SetGroup(group_);
        }
    }

    Engine engine_{{.echoLog = false}};
    ToggleGroup* group_ = nullptr;
    std::vector<Toggle*> toggles_;
    std::vector<std::string> events_;
};

// Only the first call is logged: the second changes nothing, the third is silent, and the last
// finds the toggle already off.
TEST_F(ToggleGroupTest, NotifiesOnlyOnChange) {
    A().SetIsOn(true);
    A().SetIsOn(true);
    A().SetIsOnWithoutNotify(false);
    A().SetIsOn(false);
    EXPECT_EQ(events_, (std::vector<std::string>{"A+"}));
}

TEST_F(ToggleGroupTest, SwitchingOneOnSwitchesTheOthersOffFirst) {
    JoinAll();
    A().SetIsOn(true);
    B().SetIsOn(true);
    EXPECT_FALSE(A().isOn());
    EXPECT_TRUE(B().isOn());
    EXPECT_EQ(events_, (std::vector<std::string>{"A+", "A-", "B+"}));
    EXPECT_EQ(group_->ActiveToggles(), (std::vector<Toggle*>{&B()}));
}

TEST_F(ToggleGroupTest, LastToggleOnStaysOnUnlessSwitchOffIsAllowed) {
    JoinAll();
    B().SetIsOn(true);
    events_.clear();
    // Both this call and the click below are refused without an event, yet the click itself
    // returns true: it reached the toggle, and the group kept it on.
    B().SetIsOn(false);
    ASSERT_TRUE(UiInput::Click(B().gameObject()));
    EXPECT_TRUE(B().isOn());
    EXPECT_TRUE(events_.empty());

    group_->SetAllowSwitchOff(true);
    ASSERT_TRUE(UiInput::Click(B().gameObject()));
    EXPECT_FALSE(B().isOn());
    EXPECT_EQ(events_, (std::vector<std::string>{"B-"}));
}

TEST_F(ToggleGroupTest, JoiningWhileOnAndStartingEnforceOneOn) {
    A().SetIsOn(true);
    B().SetIsOn(true);
    JoinAll(); // A joins first; B joining while on switches A off
    EXPECT_EQ(group_->ActiveToggles(), (std::vector<Toggle*>{&B()}));

    // This gets past the rule that blocked B in the previous test and leaves no toggle on, which
    // gives the start step something to repair.
    group_->SetAllTogglesOff(false);
    EXPECT_FALSE(group_->AnyTogglesOn());
    engine_.RunFrame(); // the group's start step switches its first toggle on
    EXPECT_EQ(group_->ActiveToggles(), (std::vector<Toggle*>{&A()}));
}

TEST_F(ToggleGroupTest, ClickFlipsAFreeToggleAndADisabledGroupEnforcesNothing) {
    ASSERT_TRUE(UiInput::Click(C().gameObject()));
    EXPECT_TRUE(C().isOn());
    ASSERT_TRUE(UiInput::Click(C().gameObject()));
    EXPECT_FALSE(C().isOn());

    JoinAll();
    // The toggles remain members, but a disabled group does not switch A off when B goes on.
    group_->SetEnabled(false);
    A().SetIsOn(true);
    B().SetIsOn(true);
    EXPECT_TRUE(A().isOn());
    EXPECT_TRUE(B().isOn());
}

} // namespace
} // namespace engine
