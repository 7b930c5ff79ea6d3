/*
 * Drives a VehicleSelect through stepping, buying, selecting and opening its menus, and reads the
 * outcome from the preferences, the switched objects and the cars in the scene. Build stores the
 * car index first, lets the component create its car as the build scope closes, and then runs a
 * frame to start the wallet. The tests call the component's methods directly, as its buttons
 * would. Clear separates the cases of one test: it empties the scene but not the preferences, so
 * what one case stored is still there for the next.
 */
#include "game/garage/VehicleSelect.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Culture.h"
#include "engine/ui/Text.h"
#include "game/garage/ColorSelector.h"
#include "game/garage/T_Money.h"
#include "game/garage/TestCars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// Valid indices run from 0 to 21, and car 21 is the one handed out without charge.
constexpr int kCars = 22;

/// A showroom of 22 one-object test cars priced 1000 × index, with every scene object it
/// switches, a wallet under "Coins", and the two scenes it leaves for.
class ShowroomTest : public ::testing::Test {
protected:
    ShowroomTest() : culture_(engine::CurrentCulture()) {
        engine::SetCurrentCulture(engine::Culture::English());
        paths_ = test::RegisterTestCars(engine, kCars);
        // The scenes are empty, so a load asked for by the showroom can complete without adding
        // objects to the test.
        engine.scenes().Register(0, "Lobby", [](engine::Engine&) {});
        engine.scenes().Register(1, "FreeRide", [](engine::Engine&) {});
        engine.scenes().Register(2, "Shop", [](engine::Engine&) {});
    }
    ~ShowroomTest() override { engine::SetCurrentCulture(culture_); }

    engine::GameObject* Object(const char* name, bool shown = true) {
        engine::GameObject* object = engine.CreateObject(name);
        object->SetActive(shown);
        return object;
    }

    /// Builds the showroom; its creation step runs before this returns, the wallet starts on the
    /// frame run here.
    VehicleSelect* Build(std::optional<int> carId = std::nullopt) {
        // Has to come before the scope below, because the creation step reads the index when the
        // scope closes. With no argument the stored value is left as it is.
        if (carId) {
            engine.prefs().SetInt("CarID", *carId);
        }
        {
            // The inner block ends this scope ahead of RunFrame. The creation step thus sees the
            // finished wiring, and the wallet starts only afterwards.
            engine::Engine::BuildScope scope(engine);
            engine::GameObject* wallet = Object("Wallet");
            coins = wallet->AddComponent<engine::Text>();
            money = wallet->AddComponent<T_Money>();
            money->totalMoneyText = coins;

            show = Object("Showroom")->AddComponent<VehicleSelect>();
            show->vehiclesPaths = paths_;
            for (int i = 0; i < kCars; ++i) {
                // One price per path, in the same order: car 5 costs 5,000 and car 0 costs
                // nothing.
                show->Values.push_back(1000 * i);
            }
            show->point = &Object("Stand")->transform();
            show->Lock = Object("Lock");
            show->Buy = Object("Buy");
            // Shop, Loading and the customize menu start hidden while the rest start shown, so a
            // switch in either direction can be seen.
            show->Shop = Object("Shop", false);
            show->Loading = Object("Loading", false);
            show->Bprev = Object("Bprev");
            show->Bnext = Object("Bnext");
            show->mainMenu = Object("MainMenu");
            show->customizeMenu = Object("CustomizeMenu", false);
            show->selectButtons = Object("SelectButtons");
            price = Object("Price")->AddComponent<engine::Text>();
            show->vehiclePriceText = price;
        }
        engine.RunFrame();
        return show;
    }

    /// Removes every object (and lets a scene load asked for complete), for the next case.
    void Clear() {
        for (engine::GameObject* object : engine.AllObjects()) {
            engine.Destroy(object);
        }
        // At least one frame has to run even when no load is pending, because destruction is
        // carried out at a frame's end. Further frames follow until a requested scene load is
        // done, so that it cannot land in the next case.
        do {
            engine.RunFrame();
        } while (engine.scenes().LoadPending());
    }

    // A key that was never written reads as -1, which the tests use to show that nothing was
    // stored.
    int Pref(const char* key, int absent = -1) { return engine.prefs().GetInt(key, absent); }
    bool Shown(const engine::Ref<engine::GameObject>& object) const { return object->activeSelf(); }

    /// Names of the cars tagged "Player" that the scene can find now.
    std::vector<std::string> Cars() const {
        std::vector<std::string> names;
        for (engine::GameObject* car : engine.FindGameObjectsWithTag("Player")) {
            names.push_back(car->name());
        }
        return names;
    }

    bool LoggedError(const std::string& fragment) {
        return engine.log().Contains(fragment, engine::LogLevel::Error);
    }

    engine::Culture culture_;
    engine::Engine engine{{.echoLog = false}};
    std::vector<std::string> paths_;
    VehicleSelect* show = nullptr;
    T_Money* money = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* price = nullptr;
};

TEST_F(ShowroomTest, AStepIsRefusedWhileAnotherRuns) {
    Build(3);
    // Clearing the flag by hand imitates a step in progress. Both calls then have to leave the
    // index, the saved value and the car untouched.
    show->posicia = false;
    show->NextCar();
    show->PrevCar();
    EXPECT_EQ(show->ID, 3);
    EXPECT_EQ(Pref("CarID"), 3);
    EXPECT_EQ(Cars(), std::vector<std::string>{"Car3"});
}

TEST_F(ShowroomTest, EachStepLeavesExactlyOneShowroomCar) {
    Build(3);
    show->NextCar();
    // At once, not only once the old car's destruction is carried out at the end of the frame.
    EXPECT_EQ(Cars(), std::vector<std::string>{"Car4"});
    EXPECT_EQ(show->loadedCar->name(), "Car4");
    EXPECT_EQ(ColorSelector::IdOfCar(engine), 4);
    // Two steps back with no frame between them, from 4 through 3 to 2. The replaced cars are
    // still waiting to be destroyed and must not be found.
    show->PrevCar();
    show->PrevCar();
    EXPECT_EQ(Cars(), std::vector<std::string>{"Car2"});
    engine.RunFrame();
    // Counted after the frame, when the replaced cars have been destroyed.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Player", true).size(), 1u);
    EXPECT_TRUE(show->posicia);
    EXPECT_TRUE(Shown(show->Bprev) && Shown(show->Bnext));
    // Car 2 costs 2 * 1000. The price has no thousands separator, unlike the wallet's label, which
    // shows "1,995,000 $" in the buying test.
    EXPECT_EQ(price->text(), "2000 $") << "the price is not grouped";
}

TEST_F(ShowroomTest, BuyingNeedsAPriceNoHigherThanTheBalance) {
    struct Case {
        int car;
        std::int32_t balance;
        bool bought;
        std::int32_t after;
        const char* label;
    };
    // The first three cases stand one below, at and one above the price of 10,000, so a balance
    // equal to the price is enough.
    const std::vector<Case> cases = {
        {10, 9'999, false, 9'999, "9,999 $"}, // price 10,000
        {10, 10'000, true, 0, "0 $"},
        {10, 10'001, true, 1, "1 $"},
        {5, 2'000'000, true, 1'995'000, "1,995,000 $"},
        {21, 0, true, 0, "0 $"}, // the gift car: price 21,000 shown, not charged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "car " << c.car << ", balance " << c.balance);
        engine.prefs().SetInt("Coins", c.balance);
        // Car 10 comes up three times and keeps its 3 once bought, and Clear does not touch
        // preferences, so ownership is reset for each case.
        engine.prefs().SetInt("Car" + std::to_string(c.car), 0);
        Build(c.car);
        show->BuyCar();
        // 3 is the stored mark of an owned car; a refused purchase leaves the 0 written above.
        EXPECT_EQ(Pref(("Car" + std::to_string(c.car)).c_str()), c.bought ? 3 : 0);
        // The balance is checked in memory, in the preferences and on the label, since a purchase
        // has to change all three together.
        EXPECT_EQ(money->totalMoney, c.after);
        EXPECT_EQ(Pref("Coins"), c.after);
        EXPECT_EQ(coins->text(), c.label);
        // A refusal opens the shop and leaves the lock and the buy button; a purchase removes both
        // and keeps the shop closed.
        EXPECT_EQ(Shown(show->Shop), !c.bought);
        EXPECT_EQ(Shown(show->Lock), !c.bought);
        EXPECT_EQ(Shown(show->Buy), !c.bought);
        Clear();
    }
}

TEST_F(ShowroomTest, OnlyTheValueThreeMakesACarOwned) {
    struct Case {
        std::optional<int> stored;
        bool owned;
    };
    // The absent case has to come first: later cases store "Car2", and Clear does not remove it.
    const std::vector<Case> cases = {{std::nullopt, false}, {1, false}, {4, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) {
            engine.prefs().SetInt("Car2", *c.stored);
        }
        Build(2);
        EXPECT_EQ(Shown(show->Lock), !c.owned);
        EXPECT_EQ(Shown(show->Buy), !c.owned);

        engine::Ref<engine::GameObject> target = Object("PaintPanel");
        // For an owned car this hides the object passed in; otherwise the object stays shown.
        show->GoToCustomize(target);
        EXPECT_EQ(Shown(target), !c.owned);
        show->OpenCustomizeMenu();
        EXPECT_EQ(Shown(show->mainMenu), !c.owned);
        EXPECT_EQ(Shown(show->selectButtons), !c.owned);
        EXPECT_EQ(Shown(show->customizeMenu), c.owned);
        engine.prefs().SetInt("CarID", 7); // SelectCar saves the car on show
        // With 7 stored beforehand, a saved 2 can only come from this call, and a refusal shows as
        // an unchanged 7.
        show->SelectCar();
        EXPECT_EQ(Pref("CarID"), c.owned ? 2 : 7);
        EXPECT_EQ(Shown(show->Loading), c.owned);
        // The load is only requested here; Clear runs the frames that finish it.
        EXPECT_EQ(engine.scenes().LoadPending(), c.owned);

        Clear();
    }
}

TEST_F(ShowroomTest, ASavedCarOutsideTheListShowsNoCarButTheRestOfTheShowroomWorks) {
    engine.prefs().SetInt("Coins", 4321);
    Build(99);
    EXPECT_TRUE(LoggedError("car 99 is outside the car list (22 cars)"));
    EXPECT_TRUE(LoggedError("car 99 has no price"));
    EXPECT_TRUE(Cars().empty());
    EXPECT_EQ(coins->text(), "4,321 $") << "the wallet is still shown";
    EXPECT_TRUE(Shown(show->Lock) && Shown(show->Buy)) << "\"Car99\" is not owned";
    // There is no car in the scene, so the 99 cannot have come from a car object.
    EXPECT_EQ(ColorSelector::IdOfCar(engine), 99);

    // With no price for index 99 the purchase has to stop before it charges anything or writes a
    // "Car99" key.
    show->BuyCar();
    EXPECT_EQ(Pref("Coins"), 4321);
    EXPECT_EQ(Pref("Car99"), -1);
    EXPECT_TRUE(LoggedError("nothing is bought"));

    // Next stays at 99 (not below the last index); Prev steps down by one. Each step reports
    // the bad index and still gives the buttons back.
    engine.log().Clear();
    show->NextCar();
    EXPECT_EQ(Pref("CarID"), 99);
    EXPECT_TRUE(LoggedError("car 99 is outside the car list"));
    // 98 is still past the last index, 21, so this step leaves the scene without a car as well.
    show->PrevCar();
    EXPECT_EQ(Pref("CarID"), 98);
    EXPECT_TRUE(show->posicia);
    EXPECT_TRUE(Shown(show->Bprev) && Shown(show->Bnext));
    EXPECT_TRUE(Cars().empty());
}

TEST_F(ShowroomTest, ANegativeSavedCarStaysOnPrevAndRecoversOnNext) {
    Build(-1);
    EXPECT_TRUE(LoggedError("car -1 is outside the car list"));
    // A step back is refused at zero or below, so -1 stays.
    show->PrevCar();
    EXPECT_EQ(Pref("CarID"), -1);
    // -1 + 1 = 0 is back inside the list, so the car, its ownership and the buttons work again
    // from here.
    show->NextCar();
    EXPECT_EQ(Pref("CarID"), 0);
    EXPECT_EQ(Cars(), std::vector<std::string>{"Car0"});
    EXPECT_FALSE(Shown(show->Lock)) << "car 0 is owned from the first run";

    // Subtracting one from the smallest int would overflow, so the limit has to be compared before
    // the subtraction. The value is set directly because only the step itself is under test.
    show->ID = std::numeric_limits<int>::min();
    show->PrevCar();
    EXPECT_EQ(show->ID, std::numeric_limits<int>::min());
}

} // namespace
} // namespace game
