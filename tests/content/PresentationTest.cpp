// The garage presentation played through the playtest driver: the tuning garage's camera swing
// per category, and the swipe menu of the lobby's level strip.

#include "content/LobbyPlayFixture.h"
#include "content/levels/LevelTable.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"
#include "game/garage/CameraTuning.h"
#include "game/garage/T_Rings.h"
#include "kit/camera/FreeLookCamera.h"
#include "kit/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

using kit::camera::FreeLookCamera;

constexpr const char* kStrip = "Canvas/Pages/Play/Levels";
constexpr int kCards = content::levels::kLevelRoots;
// The scrollbar value of one card to the next.
constexpr float kStep = 1.0f / static_cast<float>(kCards - 1);

class PresentationPlay : public content::test::LobbyPlay {
protected:
    struct View {
        float x;
        float y;
        float radius;
    };

    // The tuning garage opened from the lobby for car `car` (owned).
    void OpenGarage(int car) {
        Launch({{"CarID", car}, {"Car" + std::to_string(car), 3}});
        Play(R"tour(
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Tuning
frames 3
expect scene 2
)tour");
    }

    FreeLookCamera& Camera() {
        engine::GameObject* rig = engine().FindByPath("Garage/FreeLook");
        EXPECT_NE(rig, nullptr);
        return *rig->GetComponent<FreeLookCamera>();
    }

    View Seen() {
        const FreeLookCamera& camera = Camera();
        return {camera.m_XAxis.value, camera.m_YAxis.value,
                camera.m_Orbits[FreeLookCamera::kMiddleOrbit].radius};
    }

    const game::T_Rings& Profile() {
        engine::GameObject* car = engine().FindWithTag("Player");
        EXPECT_NE(car, nullptr);
        return *car->GetComponent<game::T_Rings>();
    }

    View Preset(int category) {
        const auto k = static_cast<std::size_t>(category);
        const game::T_Rings& profile = Profile();
        return {profile.X_ForCamera.at(k), profile.Y_ForCamera.at(k), profile.R_ForCamera.at(k)};
    }

    void ExpectAt(const View& seen, const View& preset) {
        EXPECT_EQ(seen.x, preset.x);
        EXPECT_EQ(seen.y, preset.y);
        EXPECT_EQ(seen.radius, preset.radius);
    }

    static bool Differs(const View& a, const View& b) {
        return a.x != b.x || a.y != b.y || a.radius != b.radius;
    }

    static std::string PressCategory(int category) {
        return "press Canvas/Categories/Category" + std::to_string(category) + "\n";
    }

    int Tweens() { return kit::tween::TweenRunner::For(engine()).activeCount(); }

    // ---- The lobby's level strip ----

    engine::Scrollbar& Bar() {
        engine::GameObject* bar = engine().FindByPath(std::string(kStrip) + "/Scrollbar");
        EXPECT_NE(bar, nullptr);
        return *bar->GetComponent<engine::Scrollbar>();
    }

    engine::Transform& Card(int card) {
        engine::GameObject* items = engine().FindByPath(std::string(kStrip) + "/Items");
        EXPECT_NE(items, nullptr);
        return *items->transform().GetChild(card);
    }

    int SelectedLines() {
        int lines = 0;
        for (const engine::LogEntry& entry : engine().log().Entries()) {
            lines += entry.text.starts_with("Current Selected Level") ? 1 : 0;
        }
        return lines;
    }

    // The player drags the strip's scrollbar to `value` and lets go.
    static std::string SwipeTo(const std::string& value) {
        return "hold on\nslide " + std::string(kStrip) + "/Scrollbar " + value + "\nhold off\n";
    }
};

TEST_F(PresentationPlay, EachCategoryButtonSwingsTheCameraToTheCarsPreset) {
    for (const int car : {0, 13}) {
        SCOPED_TRACE(car);
        OpenGarage(car);
        const game::T_Rings& profile = Profile();
        const auto* swing =
            engine().FindByPath("Garage/CameraTuning")->GetComponent<game::CameraTuning>();
        EXPECT_EQ(swing->X_ForCamera, profile.X_ForCamera);
        EXPECT_EQ(swing->Y_ForCamera, profile.Y_ForCamera);
        EXPECT_EQ(swing->R_ForCamera, profile.R_ForCamera);
        ASSERT_GE(profile.AmountTuning, 6);
        // Backwards, so that every press moves the camera away from the preset it rests on.
        for (int category = profile.AmountTuning - 1; category >= 0; --category) {
            SCOPED_TRACE(category);
            Play(PressCategory(category) + "wait 2\n");
            ExpectAt(Seen(), Preset(category));
        }
    }
}

TEST_F(PresentationPlay, TwoSwingsStartedWithinASecondBothRunAndTheLaterDecides) {
    OpenGarage(0);
    ASSERT_TRUE(Differs(Preset(0), Preset(5)));
    Play(PressCategory(0) + "wait 2\n");
    // The same category twice, half a second apart.
    Play(PressCategory(5) + "wait 0.5\n" + PressCategory(5));
    EXPECT_EQ(Tweens(), 6);
    Play("wait 1.6\n"); // the first swing is done, the second not yet
    EXPECT_EQ(Tweens(), 3);
    EXPECT_TRUE(Differs(Seen(), Preset(5)));
    Play("wait 0.5\n");
    EXPECT_EQ(Tweens(), 0);
    ExpectAt(Seen(), Preset(5));

    // Another category within a second: the later preset is where the camera ends up, even
    // though the earlier swing is still running for most of the later one.
    Play(PressCategory(1) + "wait 0.4\n" + PressCategory(0) + "wait 2.1\n");
    EXPECT_EQ(Tweens(), 0);
    ExpectAt(Seen(), Preset(0));
}

TEST_F(PresentationPlay, TheLevelStripSnapsToTheNearestCardWhenLetGo) {
    Launch();
    Play("press Canvas/Menu/Play\n" + SwipeTo(std::to_string(1.2f * kStep)) + "wait 3\n");
    EXPECT_NEAR(Bar().value(), kStep, 1e-4f);
    EXPECT_TRUE(engine().log().Contains("Current Selected Level1", engine::LogLevel::Warning));
    EXPECT_NEAR(Card(1).localScale().x, 1.0f, 1e-3f);
    for (const int other : {0, 2, 3, 4}) {
        EXPECT_NEAR(Card(other).localScale().x, 0.8f, 1e-3f);
    }
    // The scrollbar moves the strip so that the card at its value is in the middle.
    const float span = static_cast<float>(kCards - 1) * 212.0f;
    const auto* strip = Card(0).parent()->gameObject().GetComponent<engine::UiRect>();
    EXPECT_FLOAT_EQ(strip->anchoredPosition().x, span * (0.5f - Bar().value()));

    // The far end belongs to the last card.
    Play(SwipeTo("1") + "wait 2\n");
    EXPECT_EQ(Bar().value(), 1.0f);
    EXPECT_GT(Card(kCards - 1).localScale().x, 0.99f);
    EXPECT_LT(Card(1).localScale().x, 0.81f);
}

TEST_F(PresentationPlay, ALevelStripLetGoOnAWindowEdgeStaysThere) {
    Launch();
    // Halfway between cards 1 and 2, written with the digits that read back as that float.
    const float edge = 1.5f * kStep;
    std::ostringstream digits;
    digits << std::setprecision(9) << edge;
    Play("press Canvas/Menu/Play\n" + SwipeTo(digits.str()) + "frames 1\n");
    const float before = Card(1).localScale().x;
    engine().log().Clear();
    Play("wait 2\n");
    EXPECT_EQ(Bar().value(), edge);
    EXPECT_EQ(SelectedLines(), 0);
    EXPECT_EQ(Card(1).localScale().x, before);
    // Moving off the edge snaps again.
    Play(SwipeTo(std::to_string(edge + 0.01f)) + "wait 3\n");
    EXPECT_NEAR(Bar().value(), 2.0f * kStep, 1e-4f);
}

TEST_F(PresentationPlay, PressingACardScrollsTheStripToIt) {
    Launch();
    Play(std::string("press Canvas/Menu/Play\n") + "press " + kStrip + "/Items/Level3\n" +
         "wait 2\n");
    EXPECT_NEAR(Bar().value(), 3.0f * kStep, 1e-4f);
    EXPECT_NEAR(Card(3).localScale().x, 1.0f, 1e-3f);
    // The pressed card keeps the name the scroll left it with.
    EXPECT_EQ(Card(3).gameObject().name(), ".");
    EXPECT_EQ(engine().FindByPath(std::string(kStrip) + "/Items/Level3"), nullptr);
    // Pressing another card still works.
    Play("press " + std::string(kStrip) + "/Items/Level0\nwait 3\n");
    EXPECT_NEAR(Bar().value(), 0.0f, 1e-4f);
}

} // namespace
