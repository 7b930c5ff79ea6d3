// The lobby's car showroom and wallet, played through the playtest driver the way a player uses
// them: the buttons of the real lobby scene, the saved keys, and the scenes the showroom opens.

#include "content/LobbyPlayFixture.h"
#include "content/cars/CarCatalogue.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Format.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

/// A fresh install of the game, booted by the first script.
class ShowroomPlay : public content::test::LobbyPlay {
protected:
    void SetUp() override {
        LobbyPlay::SetUp();
        // No saved keys are passed, so a test starts with car zero owned, an empty wallet and no
        // CarID. Scripts that need other values set the keys and then load scene 0, because the
        // lobby takes them up as it opens.
        Launch();
    }

    /// How many cars (objects tagged "Player", hidden ones included) the scene holds.
    std::size_t CarCount() { return engine().FindGameObjectsWithTag("Player", true).size(); }
};

TEST_F(ShowroomPlay, FirstRunOwnsCarZeroAndShowsIt) {
    Play(R"tour(
expect pref Car0 = 3
expect pref FirstRun = 3
expect pref Tuning = 0
expect active Rustbucket true
expect active Rustbucket/Wheel_FL true
expect text Canvas/Pages/Garage/Showroom/SelectButtons/Price = "0 $"
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock false
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Buy false
expect text Canvas/Wallet/Coins = "0 $"
expect active Canvas/Pages/Garage/Showroom/Shop false
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu false
# A second start changes nothing.
load 0
expect pref Car0 = 3
expect active Rustbucket true
)tour");
    // Hidden cars count too, so 1 means the second load left no spare car behind, not even an
    // inactive one.
    EXPECT_EQ(CarCount(), 1u);
}

TEST_F(ShowroomPlay, SteppingShowsEveryCarWithItsPriceThenStaysOnTheLast) {
    std::string script;
    const auto& cars = content::cars::Cars();
    // Car zero is on show at the start, so the first press lands on car 1 and press i on car i: 21
    // presses for 22 cars.
    for (std::size_t i = 1; i < cars.size(); ++i) {
        script += "press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar\n";
        script += "expect pref CarID = " + std::to_string(i) + "\n";
        script += "expect active " + std::string(cars[i].name) + " true\n";
        // The price is written without a thousands separator, "10000 $" for car 1, while the
        // wallet groups its digits, as in "9,999 $".
        script += "expect text Canvas/Pages/Garage/Showroom/SelectButtons/Price = \"" +
                  engine::FormatInt(cars[i].price) + " $\"\n";
        script += "expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock true\n";
    }
    // Past the last car: the same car again, "CarID" written again.
    script += R"tour(
set-pref CarID int 0
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
expect pref CarID = 21
expect active Goldserpent true
expect active Canvas/Pages/Garage/Showroom/SelectButtons/NextCar true
expect active Canvas/Pages/Garage/Showroom/SelectButtons/PrevCar true
)tour";
    // CarID is set to 0 before the last press to make the rewrite visible. The showroom steps from
    // its own position, not from the key, so 21 comes back; stepping from the key would have given
    // 1.
    Play(script);
    // The script's ending names car 21 and Goldserpent outright, so a change to the length of the
    // car list has to be carried over there as well.
    EXPECT_EQ(cars.size(), 22u);
    EXPECT_EQ(CarCount(), 1u);
}

// The key is absent at first because showing car zero does not write it; the press does, even
// though there is no earlier car to step to.
TEST_F(ShowroomPlay, PrevOnCarZeroRecreatesItAndWritesCarId) {
    Play(R"tour(
expect pref CarID = absent
press Canvas/Pages/Garage/Showroom/SelectButtons/PrevCar
expect pref CarID = 0
expect active Rustbucket true
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock false
)tour");
    EXPECT_EQ(CarCount(), 1u);
}

TEST_F(ShowroomPlay, AnUnownedCarIsSavedButCannotBeDrivenOrCustomised) {
    // The clicks go to screen positions, not to named buttons, so whatever lies on top receives
    // them; if the buttons move, these numbers must follow. Five frames are more than the three
    // that other tests allow for a scene change, so an unwanted one would show.
    Play(R"tour(
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
expect pref CarID = 1
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock true
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Buy true
# Drive and Customise are locked: a player's press on them is absorbed.
click 1720 110
click 1720 230
frames 5
expect scene 0
expect active Canvas/Loading false
expect active Canvas/Pages/Garage/Showroom/MainMenu true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu false
# Ownership is exactly 3: a 1 under "Car2" is not owned either.
set-pref Car2 int 1
set-pref CarID int 2
load 0
expect active Breadbox true
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock true
click 1720 110
frames 5
expect scene 0
)tour");
}

TEST_F(ShowroomPlay, BuyingNeedsTheWholePriceAndTheBoughtCarIsDrivenInFreeRide) {
    // The price is 10000. With 9999 the press opens the shop and changes neither coins nor
    // ownership; with exactly 10000 it succeeds and leaves 0. Citybug is on show after the second
    // load because stepping had saved CarID 1 before the car was owned.
    Play(R"tour(
set-pref Coins int 9999
load 0
expect text Canvas/Wallet/Coins = "9,999 $"
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
expect text Canvas/Pages/Garage/Showroom/SelectButtons/Price = "10000 $"
press Canvas/Pages/Garage/Showroom/SelectButtons/Buy
expect active Canvas/Pages/Garage/Showroom/Shop true
expect pref Coins = 9999
expect pref Car1 = absent
expect text Canvas/Wallet/Coins = "9,999 $"
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock true
press Canvas/Pages/Garage/Showroom/Shop/Close
expect active Canvas/Pages/Garage/Showroom/Shop false

set-pref Coins int 10000
load 0
expect active Citybug true
press Canvas/Pages/Garage/Showroom/SelectButtons/Buy
expect pref Car1 = 3
expect pref Coins = 0
expect text Canvas/Wallet/Coins = "0 $"
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock false
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Buy false
expect active Canvas/Pages/Garage/Showroom/Shop false

press Canvas/Pages/Garage/Showroom/MainMenu/Drive
expect active Canvas/Loading true
frames 3
expect scene FreeRide
expect pref CarID = 1
expect active Citybug true
)tour");
    EXPECT_EQ(CarCount(), 1u);
}

TEST_F(ShowroomPlay, CarTwentyOneIsGivenAway) {
    // With 1234 coins against a price of 750000 an ordinary purchase would open the shop. Here the
    // car becomes owned and the coins stay at 1234, so the price is neither required nor taken.
    Play(R"tour(
set-pref Coins int 1234
set-pref CarID int 21
load 0
expect text Canvas/Pages/Garage/Showroom/SelectButtons/Price = "750000 $"
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock true
press Canvas/Pages/Garage/Showroom/SelectButtons/Buy
expect pref Car21 = 3
expect pref Coins = 1234
expect text Canvas/Wallet/Coins = "1,234 $"
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock false
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Buy false
expect active Canvas/Pages/Garage/Showroom/Shop false
)tour");
}

TEST_F(ShowroomPlay, AnOwnedCarOpensTheCustomisePanelAndTheTuningGarage) {
    // Tuning is 1 on the way to the garage and goes back to 0 when the lobby opens again, so a
    // later visit does not start with the old value.
    Play(R"tour(
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
expect active Canvas/Pages/Garage/Showroom/MainMenu false
expect active Canvas/Pages/Garage/Showroom/SelectButtons false
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu true
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Back
expect active Canvas/Pages/Garage/Showroom/MainMenu true
expect active Canvas/Pages/Garage/Showroom/SelectButtons true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu false
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Tuning
expect active Canvas/Loading true
expect pref Tuning = 1
frames 3
expect scene 2
expect active Garage/CarStand true
expect active Rustbucket true
load 0
expect pref Tuning = 0
press Canvas/Pages/Garage/Showroom/MainMenu/ShopButton
expect active Canvas/Loading true
frames 3
expect scene Shop
)tour");
}

TEST_F(ShowroomPlay, TheDebugKeyGrantsAMillion) {
    // 500 plus 1000000 gives 1000500, and the wallet text follows at once, without another load.
    Play(R"tour(
set-pref Coins int 500
load 0
key e
expect pref Coins = 1000500
expect text Canvas/Wallet/Coins = "1,000,500 $"
expect log "Vidali"
)tour");
}

TEST_F(ShowroomPlay, ASavedCarOutsideTheListLeavesTheShowroomUsable) {
    // Next moves on only below the last car, 21, so 99 stays 99; Prev moves back from anything
    // above 0, so it gives 98, which is still outside the list and has no price to buy at.
    Play(R"tour(
set-pref Coins int 500
set-pref CarID int 99
load 0
expect log "car 99 is outside the car list (22 cars)"
expect text Canvas/Wallet/Coins = "500 $"
expect active Canvas/Pages/Garage/Showroom/SelectButtons/Lock true
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
expect pref CarID = 99
expect active Canvas/Pages/Garage/Showroom/SelectButtons/NextCar true
press Canvas/Pages/Garage/Showroom/SelectButtons/PrevCar
expect pref CarID = 98
press Canvas/Pages/Garage/Showroom/SelectButtons/Buy
expect pref Coins = 500
expect log "car 98 has no price"
load 1
expect scene 1
expect log "VehicleLoader: car 98 is outside the car list"
)tour");
    // The driving scene opens all the same, but without a car.
    EXPECT_EQ(CarCount(), 0u);

    // The same limits from below: Prev leaves -1 where it is, since it is not above 0, and Next
    // steps from -1 to 0, which is a real car again.
    Play(R"tour(
set-pref CarID int -1
load 0
expect log "car -1 is outside the car list"
press Canvas/Pages/Garage/Showroom/SelectButtons/PrevCar
expect pref CarID = -1
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
expect pref CarID = 0
expect active Rustbucket true
)tour");
    EXPECT_EQ(CarCount(), 1u);
}

} // namespace
