// The parts catalogue of the tuning garage: set-up, category panels, stepping through items,
// buying with coins and leaving.

#include "game/garage/LoaderSystem.h"

#include "engine/log/Log.h"
#include "engine/runtime/SceneManager.h"
#include "game/garage/TuningRig.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace game {
namespace {

// Each test drives the garage controller the way a player would, then checks the widgets, the
// saved keys and the wallet against each other. Saved keys go into the store first, because Open
// runs the set-up that reads them; after that SelectTuning picks a category, NextButton and
// PrevButton move the single 1 in its row, and BuyButton pays. The keys join category, word, item
// and car: "0Tuned4" is the chosen item of category 0 on car 4, "5Kupleno21" marks item 2 of
// category 5 as bought on car 1. Tests that open the garage more than once close it between
// passes.
class LoaderSystemTest : public test::TuningRig {
protected:
    void SetCar(int index) { engine.prefs().SetInt("CarID", index); }
    void SetCoins(int coins) { engine.prefs().SetInt("Coins", coins); }
    std::string Price() { return loader->priceCoin->text(); }
    bool BuyShown() { return loader->buyButton->activeSelf(); }
    // Gives the controller's live row, not a copy, and indexes without a range check, so it is
    // valid only once the set-up has built the rows.
    const std::vector<int>& Row(int slot) {
        return loader->FlagsForCurrentTuning[static_cast<std::size_t>(slot)];
    }
};

TEST_F(LoaderSystemTest, StartOpensTheGarageOnTheSavedItems) {
    SetCar(4);
    engine.prefs().SetInt("0Tuned4", 2);
    engine.prefs().SetInt("5Tuned4", 1);
    engine.prefs().SetFloat("CollapseFront4", 3.0f);
    Open();

    EXPECT_EQ(Int("Tuning"), 1);
    EXPECT_EQ(loader->FlagForTuning, 0);
    EXPECT_EQ(loader->FlagForCurrent, 2);
    // The price is the item number times 2,000, so rims 2 cost 4,000.
    EXPECT_EQ(Price(), "4,000 $");
    EXPECT_TRUE(BuyShown()); // rims 2 are chosen but were never bought (bad data)
    EXPECT_FALSE(Has("1Tuned4")) << "the set-up chooses nothing";

    // Fatal on purpose: the Row calls below index the outer vector unchecked.
    ASSERT_EQ(loader->FlagsForCurrentTuning.size(), 7u);
    // One flag per rim object, three models on each of four wheels, yet the 1 sits at the model
    // number: saved item 2 sets position 2.
    EXPECT_EQ(Row(0), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(1)[0], 1);
    EXPECT_EQ(Row(2)[0], 1);
    // Category 3 is body paint, which has a colour panel instead of items to step through.
    EXPECT_TRUE(Row(3).empty());
    EXPECT_EQ(Row(5), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(Row(6), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(loader->ArrayForTuning[5][1], rings->Tuning[5][1]);
    EXPECT_EQ(loader->razval[3], rings->razval[3]);
    EXPECT_EQ(loader->kuzov, rings->kuzov);

    // Buttons for the car's 7 categories only; its icons from button 5 on.
    for (int i = 0; i < kButtons; ++i) {
        EXPECT_EQ(Shown(loader->PlashkiTuning[static_cast<std::size_t>(i)]), i < 7) << i;
    }
    EXPECT_EQ(loader->PlashkiTuning[5]->GetComponent<engine::Image>()->sprite(), "Icons/Spoiler");
    EXPECT_EQ(loader->PlashkiTuning[6]->GetComponent<engine::Image>()->sprite(), "Icons/Hood");
    EXPECT_EQ(loader->PlashkiTuning[7]->GetComponent<engine::Image>()->sprite(), "");

    EXPECT_TRUE(garageCamera->enabled());
    EXPECT_EQ(orbit->follow, &car->transform());
    EXPECT_EQ(orbit->lookAt, &car->transform());

    // The saved camber is shown on the wheel models and written back.
    EXPECT_FLOAT_EQ(loader->SliderForCollapseOfWheel->value(), 3.0f);
    EXPECT_NEAR(Wheel(1).localEulerAngles().z, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Float("CollapseREAR4"), 0.0f);
    EXPECT_EQ(loader->SliderTextCollapseFront->text(), "3");
}

// Stock rims need no purchase, bought rims are already paid for, and only rims 1 without their
// bought key leave something to buy. A price of zero prints no digit, hence the bare " $".
TEST_F(LoaderSystemTest, StartShowsNoBuyButtonForBoughtOrStockRims) {
    for (const auto& [saved, bought, shown] :
         {std::tuple{0, false, false}, std::tuple{1, true, false}, std::tuple{1, false, true}}) {
        engine.prefs().SetInt("0Tuned0", saved);
        engine.prefs().SetInt("0Kupleno10", bought ? 1 : 0);
        Open();
        EXPECT_EQ(BuyShown(), shown) << saved << " bought " << bought;
        EXPECT_EQ(Price(), saved == 0 ? " $" : "2,000 $");
        Close();
    }
}

TEST_F(LoaderSystemTest, EachCategoryShowsItsOwnPanel) {
    Open();
    struct Case {
        int category;
        bool select, wheels, body, rims, save;
    };
    // Exactly one of the four settings panels is on in each row, and the save button goes with the
    // two colour panels. One garage stays open for all the cases, so every switch also has to hide
    // the panel of the case before.
    for (const Case& c :
         {Case{0, true, false, false, false, false}, Case{1, true, false, false, false, false},
          Case{2, false, true, false, false, false}, Case{3, false, false, true, false, true},
          Case{4, false, false, false, true, true}, Case{5, true, false, false, false, false}}) {
        loader->SelectTuning(c.category);
        EXPECT_EQ(loader->FlagForTuning, c.category);
        EXPECT_EQ(Shown(loader->SelectButtons), c.select) << c.category;
        EXPECT_EQ(Shown(loader->WheelSettings), c.wheels) << c.category;
        EXPECT_EQ(Shown(loader->ColorkuzovSettings), c.body) << c.category;
        EXPECT_EQ(Shown(loader->ColorDiskiSettings), c.rims) << c.category;
        EXPECT_EQ(Shown(loader->PlashkaSave), c.save) << c.category;
        EXPECT_TRUE(engine.log().Contains(std::to_string(c.category) + "FlagForTuning"));
        EXPECT_FALSE(BuyShown()) << c.category; // every stock item is the chosen one
    }
    // One picker per material: the car has one of each, so the second pickers stay hidden.
    EXPECT_TRUE(Shown(loader->ColorPeekersKuzov[0]));
    EXPECT_FALSE(Shown(loader->ColorPeekersKuzov[1]));
    EXPECT_TRUE(Shown(loader->ColorPeekersDiski[0]));
    EXPECT_FALSE(Shown(loader->ColorPeekersDiski[1]));
    EXPECT_TRUE(engine.log().Contains("0FlagForCurrent"));
    EXPECT_TRUE(engine.log().Contains("nachali"));
}

// The two purses sit on either side of the limit: item 3 costs 3 x 2,000 = 6,000, so 5,999 is
// refused with nothing changed, while 6,000 is accepted and leaves 0.
TEST_F(LoaderSystemTest, BuyingNeedsTheWholePrice) {
    for (const auto& [coins, bought] : {std::pair{5999, false}, std::pair{6000, true}}) {
        SetCoins(coins);
        Open();
        loader->SelectTuning(5);
        // Three steps lead from stock item 0 to item 3. Items 1 and 2 are not bought, so passing
        // them leaves the saved choice at 0.
        for (int i = 0; i < 3; ++i) {
            loader->NextButton();
        }
        EXPECT_EQ(Price(), "6,000 $");
        ASSERT_TRUE(BuyShown());
        loader->BuyButton();
        EXPECT_EQ(Has("5Kupleno30"), bought) << coins;
        EXPECT_EQ(BuyShown(), !bought) << coins;
        // The balance lives both in the store and in the wallet object, and a purchase must keep
        // the two equal.
        EXPECT_EQ(Int("Coins"), bought ? 0 : 5999);
        EXPECT_EQ(wallet->totalMoney, bought ? 0 : 5999);
        // Buying also chooses the item; a refused purchase leaves the stock part chosen.
        EXPECT_EQ(Int("5Tuned0"), bought ? 3 : 0) << coins;
        if (bought) {
            EXPECT_EQ(Int("5Kupleno30"), 1);
            EXPECT_EQ(coinsLabel->text(), "0 $");
        }
        Close();
    }
}

TEST_F(LoaderSystemTest, PreviewingPartsShowsEachOneAndChoosesOnlyBoughtOrStock) {
    SetCar(1);
    engine.prefs().SetInt("5Kupleno21", 1);
    Open();
    loader->SelectTuning(5);
    EXPECT_TRUE(Item(5, 0).activeSelf());

    loader->NextButton(); // item 1, not bought: a preview
    EXPECT_FALSE(Item(5, 0).activeSelf());
    EXPECT_TRUE(Item(5, 1).activeSelf());
    // The row follows the preview while "5Tuned1" stays at 0. The row tells what is on show, the
    // key what the car keeps.
    EXPECT_EQ(Row(5), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(Price(), "2,000 $");
    EXPECT_EQ(Int("5Tuned1"), 0);

    loader->NextButton(); // item 2, bought: chosen at once, without coins
    EXPECT_TRUE(Item(5, 2).activeSelf());
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Int("5Tuned1"), 2);
    EXPECT_EQ(Int("Coins", 0), 0);

    loader->NextButton();
    loader->NextButton(); // past the last: nothing
    EXPECT_EQ(loader->FlagForCurrent, 3);
    EXPECT_TRUE(Item(5, 3).activeSelf());

    // From item 3 the steps go to 2, 1 and 0, and the fourth is refused. Item 2 is bought, so it
    // is chosen in passing before the stock part replaces it.
    for (int i = 0; i < 4; ++i) {
        loader->PrevButton(); // the last one on item 0 does nothing
    }
    EXPECT_EQ(loader->FlagForCurrent, 0);
    EXPECT_TRUE(Item(5, 0).activeSelf());
    EXPECT_FALSE(Item(5, 1).activeSelf());
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Price(), " $");
    EXPECT_EQ(Int("5Tuned1"), 0) << "the stock part is chosen again";
}

// Category 0 treats its item 0 differently from category 5: stepping back to it is only a preview
// until BuyButton runs, which costs nothing and writes a bought key like any other purchase.
TEST_F(LoaderSystemTest, StockRimsReachedBackwardsAreBoughtForNothing) {
    engine.prefs().SetInt("0Tuned0", 1);
    engine.prefs().SetInt("0Kupleno10", 1);
    Open();
    loader->SelectTuning(0);
    EXPECT_EQ(loader->FlagForCurrent, 1);
    EXPECT_TRUE(ModelShown(0, 1));

    loader->PrevButton();
    EXPECT_TRUE(ModelShown(0, 0));
    // Rim objects are numbered model + 3 x wheel, so model 1 is objects 1, 4, 7 and 10, and all
    // four must be hidden.
    EXPECT_FALSE(Item(0, 1).activeSelf() || Item(0, 4).activeSelf() || Item(0, 7).activeSelf() ||
                 Item(0, 10).activeSelf());
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(Price(), " $");
    EXPECT_EQ(Int("0Tuned0"), 1) << "the stock rims are not chosen until bought";

    loader->BuyButton();
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Int("0Kupleno00"), 1);
    EXPECT_EQ(Int("0Tuned0"), 0);
    EXPECT_EQ(wallet->totalMoney, 0);

    loader->NextButton(); // rims 1 were bought before: chosen again
    EXPECT_TRUE(ModelShown(0, 1));
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Int("0Tuned0"), 1);
    loader->NextButton();
    loader->NextButton(); // past the last model: nothing
    EXPECT_EQ(loader->FlagForCurrent, 2);
    EXPECT_TRUE(ModelShown(0, 2));
}

TEST_F(LoaderSystemTest, RimsRescaleWithThePreviewedTyre) {
    Open();
    // Round numbers replace both tables after the set-up. A rim's scale is its model's default
    // times the size of the tyre on show: model 1 with tyre 1 gives 20 x 2 = 40.
    loader->SizeOfTires = {0.5f, 2.0f, 3.0f};
    loader->SizeOfTiresDefault = {10.0f, 20.0f, 30.0f};
    loader->SelectTuning(1);
    loader->NextButton();
    EXPECT_TRUE(ModelShown(1, 1));
    EXPECT_TRUE(BuyShown());
    EXPECT_FALSE(Has("1Kupleno10"));
    for (int w = 0; w < 4; ++w) {
        for (int m = 0; m < kRimModels; ++m) {
            const float expected = 10.0f * static_cast<float>(m + 1) * 2.0f;
            EXPECT_EQ(Item(0, m + 3 * w).transform().localScale(),
                      engine::Vector3(expected, expected, expected))
                << m << " " << w;
        }
    }
    loader->PrevButton();
    EXPECT_TRUE(ModelShown(1, 0));
    // Object 4 is model 1 on wheel 1: 20 x 0.5 = 10. Scaling the previous 40 again would give 20,
    // so the step must start from the default each time.
    EXPECT_EQ(Item(0, 4).transform().localScale(), engine::Vector3(10.0f, 10.0f, 10.0f));
}

TEST_F(LoaderSystemTest, BadSavedItemsStopOnlyTheirStep) {
    // An item past its category, a negative one, a tyre past the size table.
    engine.prefs().SetInt("0Tuned0", 99);
    engine.prefs().SetInt("5Tuned0", -5);
    // The largest 32-bit int: adding even 1 to it overflows, so a range check has to compare
    // before it does arithmetic.
    engine.prefs().SetInt("6Tuned0", 2147483647);
    SetCoins(100000);
    Open();
    EXPECT_TRUE(engine.log().Contains("saved item 99 of category 0", engine::LogLevel::Error));
    EXPECT_TRUE(garageCamera->enabled()) << "the rest of the set-up still ran";
    // The label is worked out from the saved number even though no such item exists: 99 x 2,000.
    EXPECT_EQ(Price(), "198,000 $");
    loader->NextButton();
    loader->PrevButton();
    loader->BuyButton();
    EXPECT_FALSE(Has("0Kupleno990"));
    EXPECT_EQ(wallet->totalMoney, 100000);

    // A category without a 1 in its row starts on item 0.
    loader->SelectTuning(5);
    EXPECT_EQ(loader->FlagForCurrent, 0);
    loader->SelectTuning(6);
    EXPECT_EQ(loader->FlagForCurrent, 0);

    // A mis-wired category button.
    loader->SelectTuning(7);
    loader->SelectTuning(-1);
    // Valid categories run from 0 to 6. Both calls are refused before the field is written, so the
    // last accepted category stays.
    EXPECT_EQ(loader->FlagForTuning, 6);
    EXPECT_TRUE(
        engine.log().Contains("category 7 is not one of the car's 7", engine::LogLevel::Error));

    loader->SizeOfTires = {1.0f};
    loader->SelectTuning(1);
    loader->NextButton(); // tyre 1 has no size: the rims keep their scale, the step goes on
    EXPECT_TRUE(ModelShown(1, 1));
    EXPECT_TRUE(BuyShown());
    EXPECT_TRUE(engine.log().Contains("tyre 1 is past the size table", engine::LogLevel::Error));
}

// Item -3 is priced at -3 x 2,000 = -6,000. Any purse covers that, and subtracting it would turn
// 10 coins into 6,010, so comparing coins with the price is not enough to refuse the sale.
TEST_F(LoaderSystemTest, ANegativeSavedItemNeverPaysThePlayer) {
    engine.prefs().SetInt("0Tuned0", -3);
    SetCoins(10);
    Open();
    EXPECT_EQ(Price(), "-6,000 $");
    loader->BuyButton();
    EXPECT_EQ(wallet->totalMoney, 10);
    EXPECT_FALSE(Has("0Kupleno-30"));
    loader->PrevButton();
    loader->NextButton();
    EXPECT_EQ(loader->FlagForCurrent, -3);
}

// Open(false) leaves the car out, so the arrays normally taken from it are empty and each handler
// called below must cope without indexing them.
TEST_F(LoaderSystemTest, WithoutACarTheGarageStillOpens) {
    Open(false);
    EXPECT_EQ(Int("Tuning"), 1);
    EXPECT_TRUE(loader->ArrayForTuning.empty());
    EXPECT_TRUE(engine.log().Contains("no car tagged \"Player\"", engine::LogLevel::Error));
    EXPECT_TRUE(garageCamera->enabled());
    for (const auto& button : loader->PlashkiTuning) {
        EXPECT_FALSE(Shown(button));
    }
    loader->NextButton();
    loader->SelectTuning(0);
    loader->ChangeSizeOfWheelsFront(); // no wheels to move: label and key still written
    EXPECT_TRUE(Has("SizeFront0"));
}

TEST_F(LoaderSystemTest, ReturningLeavesForTheLobby) {
    bool lobbyBuilt = false;
    // Stands in for the lobby's builder. It captures a local by reference, which holds because the
    // frames that run it are stepped inside this test.
    engine.scenes().Register(0, "Garage", [&](engine::Engine&) { lobbyBuilt = true; });
    Open();
    loader->PerehodVGarage();
    EXPECT_TRUE(Shown(loader->perehodInGarage));
    loader->returnGarage();
    EXPECT_EQ(Int("Tuning"), 0);
    EXPECT_TRUE(Shown(loader->Loading));
    // Leaving only queues the load; the scene is built in the frames that follow, not inside
    // returnGarage.
    EXPECT_TRUE(engine.scenes().LoadPending());
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_TRUE(lobbyBuilt);
}

TEST_F(LoaderSystemTest, TheCurrentItemIsTheFirstOneInTheRow) {
    Open();
    // The fields are set directly because stepping keeps a single 1 in a row, and this test needs
    // a row with two.
    loader->FlagForTuning = 6;
    loader->FlagsForCurrentTuning[6] = {0, 1, 1};
    EXPECT_EQ(loader->CurrentTuning(), 1);
    // Clears position 1 and sets position 2, which already held a 1, so the row ends with one
    // flag.
    loader->ChangeCurrentTuning(+1);
    EXPECT_EQ(Row(6), (std::vector<int>{0, 0, 1}));
    loader->ChangeCurrentTuning(+1); // past the end: refused, the row stays
    EXPECT_EQ(Row(6), (std::vector<int>{0, 0, 1}));
    loader->FlagsForCurrentTuning[6] = {0, 0, 0};
    EXPECT_EQ(loader->CurrentTuning(), 0);
    // A row without a 1 counts as item 0, so one step back would be -1. It is refused before
    // anything is written, and no 1 appears.
    loader->ChangeCurrentTuning(-1);
    EXPECT_EQ(Row(6), (std::vector<int>{0, 0, 0}));
}

} // namespace
} // namespace game
