// The tuning garage's parts catalogue, played through the playtest driver the way a player uses
// it: opened from the lobby, stepping through rims, tyres and the car's own parts, buying with
// coins, and leaving.

#include "content/GaragePlayFixture.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "kit/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using content::test::GaragePlay;

// Runs the tuning garage scene through playtest scripts. Each test joins set-pref, press and
// expect lines into one text, hands it to Play, and then checks from C++ things such as the wheel
// model shown, the rim scale or the log. The saved keys tie the steps together: 0Tuned0 is the
// choice in category 0 for car 0, and 0Kupleno30 marks item 3 of category 0 as bought for car 0.
// Stepping through items changes what the car shows, while the expectations on these keys and on
// Coins tell a preview from a purchase.
class TuningGaragePlay : public GaragePlay {};

TEST_F(TuningGaragePlay, TheLobbyOpensTheGarageOnTheChosenCar) {
    const auto& tuning = content::cars::CarTunings().at(0);
    // Five fixed categories come before the car's own parts, so a car with three part kinds gets 8
    // and shows Category0 to Category7.
    const int categories = 5 + static_cast<int>(tuning.parts.size());
    std::string script = R"tour(
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Tuning
frames 2
expect scene 2
expect scene Shop
expect pref Tuning = 1
expect active Rustbucket true
expect active Canvas/SelectButtons true
expect text Canvas/SelectButtons/Price = " $"
expect active Canvas/SelectButtons/Buy false
expect active Canvas/Panels/WheelSettings false
expect active Canvas/Back/Caption/RU true
expect active Canvas/Back/Caption/EN false
expect pref 0Tuned0 = absent
)tour";
    // The loop runs over all twelve buttons, not just the used ones, so a button left visible past
    // the car's last category fails too.
    for (int i = 0; i < 12; ++i) {
        script += "expect active Canvas/Categories/Category" + std::to_string(i) +
                  (i < categories ? " true\n" : " false\n");
    }
    Play(script);

    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(engine().FindWithTag("GGG")->GetComponent<engine::Camera>()->enabled());
    auto* orbit = engine().FindWithTag("CM")->GetComponent<kit::camera::FreeLookCamera>();
    // Addresses are compared, so the camera must orbit this very car instance; a camera bound to
    // another object with the same position would fail.
    EXPECT_EQ(orbit->follow, &car->transform());
    EXPECT_EQ(orbit->lookAt, &car->transform());
    // The car's own parts show their icons, from button 5 on.
    const std::string first =
        "UI/Icons/" + std::string(content::cars::PartKindName(tuning.parts[0].kind));
    EXPECT_EQ(
        engine().FindByPath("Canvas/Categories/Category5")->GetComponent<engine::Image>()->sprite(),
        first);
    EXPECT_FALSE(engine().log().Contains("LoaderSystem", engine::LogLevel::Error));
}

// The first test, launched without a saved language, expects the RU captions; here language 1 must
// swap them to EN, on the panel that Category2 opens as well.
TEST_F(TuningGaragePlay, TheGarageSpeaksTheSavedLanguage) {
    Launch({{"language", 1}});
    Play(R"tour(
load Shop
expect active Canvas/Back/Caption/EN true
expect active Canvas/Back/Caption/RU false
press Canvas/Categories/Category2
expect active Canvas/Panels/WheelSettings/CollapseFront/Caption/EN true
expect active Canvas/Categories/Category0/Caption/RU false
)tour");
}

TEST_F(TuningGaragePlay, BuyingItemThreeNeedsAllOfItsSixThousandCoins) {
    // The pair sits on both sides of the price: 5999 is one coin short and 6000 is exact.
    // Launching anew in each pass sets the purse for that case.
    for (const auto& [coins, bought] : {std::pair{5999, false}, std::pair{6000, true}}) {
        Launch({{"Coins", coins}});
        std::string script = R"tour(
load 2
expect text Canvas/Wallet/Coins = ")tour" +
                             std::string(coins == 5999 ? "5,999" : "6,000") +
                             R"tour( $"
press Canvas/Categories/Category0
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Next
expect text Canvas/SelectButtons/Price = "6,000 $"
expect active Canvas/SelectButtons/Buy true
press Canvas/SelectButtons/Buy
)tour";
        if (bought) {
            // A purchase does three things together: it marks item 3 as bought, takes the full
            // price so the purse drops from 6000 to 0, and saves 3 as the chosen rim.
            script += R"tour(
expect pref 0Kupleno30 = 1
expect pref Coins = 0
expect text Canvas/Wallet/Coins = "0 $"
expect pref 0Tuned0 = 3
expect active Canvas/SelectButtons/Buy false
)tour";
        } else {
            // A refused purchase must leave no trace: no bought mark, an untouched purse, and the
            // saved choice still at stock item 0.
            script += R"tour(
expect pref 0Kupleno30 = absent
expect pref Coins = 5999
expect pref 0Tuned0 = 0
expect active Canvas/SelectButtons/Buy true
)tour";
        }
        Play(script);
        // Item 3 stays on the wheels in both passes, because showing an item does not depend on
        // having paid for it.
        EXPECT_TRUE(WheelModelShown(0, 3)) << coins;
        EXPECT_FALSE(WheelModelShown(0, 0)) << coins;
    }
}

TEST_F(TuningGaragePlay, APreviewedPartIsGoneOnceThePlayerLeaves) {
    // The two paths are items 0 and 1 of category 5 on car 0. With 100 coins against a price of
    // 2,000 the preview stays unbought, and 5Tuned0 holds 0 while item 1 shows. The lobby and a
    // second visit to the garage must therefore both come back to item 0.
    const std::string stock = PartPath(0, 5, 0);
    const std::string preview = PartPath(0, 5, 1);
    Play(R"tour(
set-pref Coins int 100
load 2
press Canvas/Categories/Category5
expect pref 5Tuned0 = 0
press Canvas/SelectButtons/Next
expect active )tour" +
         preview + R"tour( true
expect active )tour" +
         stock + R"tour( false
expect active Canvas/SelectButtons/Buy true
expect text Canvas/SelectButtons/Price = "2,000 $"
expect pref 5Tuned0 = 0
press Canvas/Back
frames 2
expect pref Tuning = 0
expect scene 0
expect active )tour" +
         stock + R"tour( true
expect active )tour" +
         preview + R"tour( false
load 2
expect active )tour" +
         stock + R"tour( true
expect active )tour" +
         preview + R"tour( false
expect pref Coins = 100
)tour");
}

TEST_F(TuningGaragePlay, SteppingOntoABoughtPartChoosesItWithoutCoins) {
    // Item 2 is marked as bought beforehand and the purse is empty. Item 1 on the way is only
    // previewed, but landing on item 2 saves it at once. Next on the last item stays there; then
    // three presses of Prev go 2 to 1, 1 to 0, and the third is held at 0.
    const std::string bought = PartPath(0, 5, 2);
    Play(R"tour(
set-pref 5Kupleno20 int 1
load 2
press Canvas/Categories/Category5
press Canvas/SelectButtons/Next
expect active Canvas/SelectButtons/Buy true
press Canvas/SelectButtons/Next
expect active )tour" +
         bought + R"tour( true
expect active Canvas/SelectButtons/Buy false
expect pref 5Tuned0 = 2
expect text Canvas/Wallet/Coins = "0 $"
# Next on the last item and previous back to the stock part.
press Canvas/SelectButtons/Next
expect active )tour" +
         bought + R"tour( true
press Canvas/SelectButtons/Prev
press Canvas/SelectButtons/Prev
press Canvas/SelectButtons/Prev
expect active )tour" +
         PartPath(0, 5, 0) + R"tour( true
expect text Canvas/SelectButtons/Price = " $"
expect active Canvas/SelectButtons/Buy false
expect pref 5Tuned0 = 0
)tour");
}

TEST_F(TuningGaragePlay, RimsFollowThePreviewedTyreUntilThePlayerLeaves) {
    // The rims' scale depends on the tyre being shown: the first value belongs to tyre 1, the
    // second to stock tyre 0.
    const float sport = 0.851236f;
    const float touring = 0.784525f;
    Play(R"tour(
load 2
press Canvas/Categories/Category1
press Canvas/SelectButtons/Next
expect active Canvas/SelectButtons/Buy true
expect pref 1Tuned0 = 0
expect pref 1Kupleno10 = absent
)tour");
    EXPECT_TRUE(WheelModelShown(1, 1));
    EXPECT_FALSE(WheelModelShown(1, 0));
    ExpectRimScale(sport);

    // Back on the stock tyre with the previous button: unbought, so the buy button shows at no
    // price, and buying it costs nothing.
    Play(R"tour(
press Canvas/SelectButtons/Prev
expect active Canvas/SelectButtons/Buy true
expect text Canvas/SelectButtons/Price = " $"
press Canvas/SelectButtons/Buy
expect pref 1Kupleno00 = 1
expect pref 1Tuned0 = 0
expect active Canvas/SelectButtons/Buy false
press Canvas/SelectButtons/Next
press Canvas/Back
frames 2
expect scene 0
)tour");
    // The script previewed tyre 1 again just before leaving, so this scale shows that the lobby
    // sized the rims from the saved tyre 0 and not from the last preview.
    ExpectRimScale(touring);
}

TEST_F(TuningGaragePlay, HostileSavedItemsLeaveTheGarageUsable) {
    // The choices leave their categories at both ends: 99 and 9 lie past the last item, -1 lies
    // before the first, and 2147483647 is the largest 32-bit int, which cannot be stepped up by
    // one.
    Launch({{"0Tuned0", 99},
            {"1Tuned0", 9},
            {"5Tuned0", -1},
            {"6Tuned0", 2147483647},
            {"Coins", 1000000}});
    // The price shown is 99 times 2,000. A million coins would cover it, so the missing
    // 0Kupleno990 and the full purse show that the purchase is refused because of the item, not
    // for lack of money.
    Play(R"tour(
load 2
expect scene 2
expect active Rustbucket true
expect text Canvas/SelectButtons/Price = "198,000 $"
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Buy
expect pref 0Kupleno990 = absent
expect pref Coins = 1000000
press Canvas/Categories/Category1
press Canvas/SelectButtons/Next
press Canvas/Categories/Category5
press Canvas/SelectButtons/Next
press Canvas/Categories/Category2
expect active Canvas/Panels/WheelSettings true
press Canvas/Back
frames 2
expect scene 0
)tour");
    EXPECT_TRUE(engine().log().Contains("saved item 99 of category 0", engine::LogLevel::Error));
}

} // namespace
