/*
 * Checks that values carried from scene to scene belong to one engine and not to the process. Two
 * engines live side by side: the first is given non-default values and taken through two scene
 * loads, then read back. The second is read afterwards and must still show the starting values.
 * The accessors take the engine as an argument, and that argument alone decides whose value is
 * reached.
 */
#include "game/state/Session.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/ads/ManagerForAds.h"
#include "game/effects/WheelSkid.h"
#include "game/garage/ColorSelector.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/ads/AdSdk.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {
namespace {

// What the lobby leaves behind for the scenes after it, set through the names the game uses.
void LeaveLobbyChoices(engine::Engine& engine) {
    // Every value set here differs from the starting one expected of the other engine (0, 0, 1.0
    // and true), so a value shared between engines could not pass unnoticed.
    ChangeTrafficRank::AmountTraffic(engine) = 12;
    ColorSelector::IdOfCar(engine) = 3;
    WheelSkid::s_density(engine) = 0.3f;
    WheelSkid::s_skidmarks(engine) = false;
    kit::ads::AdSdk& sdk = kit::ads::AdSdk::Instance(engine);
    ManagerForAds::_manager(engine) = sdk.BuildMediationManager(sdk.managerIds().front());
    ManagerForAds::_manager(engine)->Initialize();
}

TEST(SessionTest, TwoEnginesInOneProcessNeverSeeEachOthersCrossSceneValues) {
    engine::Engine played({.echoLog = false});
    engine::Engine fresh({.echoLog = false});
    for (int index : {0, 1}) {
        // The scene builders are empty, so nothing in a loaded scene can set the values again and
        // hide a loss.
        played.scenes().Register(index, "Scene" + std::to_string(index), [](engine::Engine&) {});
    }
    LeaveLobbyChoices(played);

    // Scene loads keep them in the engine that set them.
    played.scenes().LoadScene(1);
    // A frame follows each load request, and the trip ends in scene 0, so the values have to
    // survive two changes.
    played.RunFrame();
    played.scenes().LoadScene(0);
    played.RunFrame();
    EXPECT_EQ(ChangeTrafficRank::AmountTraffic(played), 12);
    EXPECT_EQ(ColorSelector::IdOfCar(played), 3);
    EXPECT_EQ(WheelSkid::s_density(played), 0.3f);
    EXPECT_FALSE(WheelSkid::s_skidmarks(played));
    ASSERT_NE(ManagerForAds::_manager(played), nullptr);
    EXPECT_TRUE(ManagerForAds::_manager(played)->initialized());

    // The other engine starts as a new process does.
    EXPECT_EQ(ChangeTrafficRank::AmountTraffic(fresh), 0);
    EXPECT_EQ(ColorSelector::IdOfCar(fresh), 0);
    EXPECT_EQ(WheelSkid::s_density(fresh), 1.0f);
    EXPECT_TRUE(WheelSkid::s_skidmarks(fresh));
    EXPECT_EQ(ManagerForAds::_manager(fresh), nullptr);
    EXPECT_EQ(ManagerForAds::_lastAdView(fresh), nullptr);
    EXPECT_EQ(PerevallWinOrLose::instance(fresh).Get(), nullptr);
    EXPECT_NE(&kit::ads::AdSdk::Instance(fresh), &kit::ads::AdSdk::Instance(played));
    EXPECT_TRUE(kit::ads::AdSdk::Instance(fresh).LiveViews().empty());
    // Built under the default id on the second engine's SDK. If managers were shared by id across
    // engines, this would be the one already initialised for the first engine.
    const auto freshManager =
        kit::ads::AdSdk::Instance(fresh).BuildMediationManager(kit::ads::AdSdk::kDefaultManagerId);
    EXPECT_FALSE(freshManager->initialized());
    EXPECT_EQ(kit::vehicle::VehicleController::Active(fresh), nullptr);
}

} // namespace
} // namespace game::test
