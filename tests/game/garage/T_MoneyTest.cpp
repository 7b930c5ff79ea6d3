/*
 * Checks a wallet component whose balance lives in three places: a field, the preference store
 * under "Coins" and a text label. StartedWallet saves a balance, builds the wallet through
 * MakeWallet and runs one frame, so the start step has read that balance before a test acts. The
 * tests then change the balance or tap a key and compare the copies. The engine, with its store,
 * input and log, is a fixture member, so a new one serves each test, while the culture is set
 * outside the engine and has to be put back.
 */
#include "game/garage/T_Money.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Culture.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

/// A wallet under "Coins" with its label and audio source, as the showroom builds it. The label
/// examples assume the comma group separator, so the culture is English while a test runs.
class WalletTest : public ::testing::Test {
protected:
    WalletTest() : culture_(engine::CurrentCulture()) {
        engine::SetCurrentCulture(engine::Culture::English());
    }
    ~WalletTest() override { engine::SetCurrentCulture(culture_); }

    /// Creates the wallet; its start step runs on the next frame.
    T_Money* MakeWallet() {
        // The scope stays open until the return, so the key, the label and both clips are set
        // before the wallet's creation steps run.
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* object = engine.CreateObject("Wallet");
        label = engine.CreateObject("Coins", &object->transform())->AddComponent<engine::Text>();
        audio = object->AddComponent<engine::AudioSource>();
        audio->SetPlayOnAwake(false);
        T_Money* money = object->AddComponent<T_Money>();
        money->totalMoneyKey = "Coins";
        money->totalMoneyText = label;
        money->buyClip = {"buy", 0.5f};
        money->errorClip = {"error", 0.5f};
        return money;
    }

    /// A wallet that has started with `balance` saved.
    T_Money* StartedWallet(std::int32_t balance) {
        // The balance has to be saved before the frame runs, because the start step reads it
        // there.
        engine.prefs().SetInt("Coins", balance);
        T_Money* money = MakeWallet();
        engine.RunFrame();
        return money;
    }

    // The default of -1 tells an absent key from a saved 0. No case here expects a balance of -1.
    std::int32_t Saved() { return engine.prefs().GetInt("Coins", -1); }

    engine::Culture culture_;
    engine::Engine engine{{.echoLog = false}};
    engine::Text* label = nullptr;
    engine::AudioSource* audio = nullptr;
};

TEST_F(WalletTest, StartLoadsTheSavedBalanceAndFindsItsAudioSource) {
    T_Money* money = StartedWallet(1234);
    EXPECT_EQ(money->GetMoney(), 1234);
    EXPECT_EQ(label->text(), "1,234 $");
    EXPECT_EQ(money->audioSource.Get(), audio);

    // A second engine has a store of its own, so the 1234 saved above is not visible to it. The
    // wallet also keeps its default key name. The label can be attached after the component, since
    // it is first needed in the frame below.
    engine::Engine fresh({.echoLog = false});
    engine::GameObject* object = fresh.CreateObject("Wallet");
    auto* empty = object->AddComponent<T_Money>();
    auto* text = object->AddComponent<engine::Text>();
    empty->totalMoneyText = text;
    fresh.RunFrame();
    EXPECT_EQ(empty->totalMoney, 0) << "an absent key reads as 0";
    EXPECT_EQ(text->text(), "0 $");
}

TEST_F(WalletTest, LabelGroupsDigitsFrom51AndPrintsPlainlyBelow) {
    struct Case {
        std::int32_t balance;
        const char* text;
    };
    // Only kMin makes the plain form visible: grouped, it would read "-2,147,483,648 $". The
    // values 0, 50, 51, 999 and -300 have too few digits for a separator and look the same either
    // way.
    const std::vector<Case> cases = {
        {0, "0 $"},
        {50, "50 $"},
        {51, "51 $"},
        {999, "999 $"},
        {1000, "1,000 $"},
        {2'000'000, "2,000,000 $"},
        {-300, "-300 $"},
        {kMax, "2,147,483,647 $"},
        {kMin, "-2147483648 $"},
    };
    // No frame runs in this test, so the start step cannot replace the balances written straight
    // into the field.
    T_Money* money = MakeWallet();
    for (const Case& c : cases) {
        money->totalMoney = c.balance;
        money->UpdateDisplay();
        EXPECT_EQ(label->text(), c.text) << c.balance;
    }
}

TEST_F(WalletTest, SetMoneyAddsTheChangeShowsAndSavesIt) {
    struct Case {
        std::int32_t balance;
        std::int32_t change;
        std::int32_t expected;
        const char* text;
    };
    const std::vector<Case> cases = {
        {5000, -2000, 3000, "3,000 $"},
        {5000, 0, 5000, "5,000 $"},       // rewrites label and key with the same value
        {100, -400, -300, "-300 $"},      // no check: an oversized change goes negative
        {kMax, 1, kMin, "-2147483648 $"}, // 32-bit wrap-around, no clamping
        {kMin, -1, kMax, "2,147,483,647 $"},
    };
    for (const Case& c : cases) {
        // Both methods take a change, not a new balance: 5000 with -2000 gives 3000 through either
        // one.
        for (const bool viaChangeMoney : {false, true}) {
            T_Money* money = StartedWallet(c.balance);
            // Stale label and key: the operation rewrites both from memory.
            label->SetText("stale");
            // A sum built on the stored 777 would show up: 777 - 2000 is -1223, not 3000.
            engine.prefs().SetInt("Coins", 777);
            if (viaChangeMoney) {
                money->ChangeMoney(c.change);
            } else {
                money->SetMoney(c.change);
            }
            EXPECT_EQ(money->totalMoney, c.expected) << c.balance << " + " << c.change;
            EXPECT_EQ(Saved(), c.expected) << c.balance << " + " << c.change;
            EXPECT_EQ(label->text(), c.text) << c.balance << " + " << c.change;
            engine.Destroy(&money->gameObject());
            engine.RunFrame();
        }
    }
}

TEST_F(WalletTest, AChangeBeforeTheStartStepAddsToTheSavedBalance) {
    engine.prefs().SetInt("Coins", 1000);
    T_Money* money = MakeWallet();
    // The balance field has not been loaded yet, so the call must read the key itself: 1000 + 5000
    // = 6000. Adding to an unloaded field would overwrite the 1000 already saved.
    money->SetMoney(5000); // e.g. a reward paid in the frame the wallet appears
    EXPECT_EQ(Saved(), 6000);
    EXPECT_EQ(label->text(), "6,000 $");
    engine.RunFrame(); // the start step re-reads the key
    EXPECT_EQ(money->totalMoney, 6000);
    EXPECT_EQ(label->text(), "6,000 $");
}

TEST_F(WalletTest, KeyEGrantsAMillionOnTheSavedValueEachTimeItGoesDown) {
    T_Money* money = StartedWallet(100);
    engine.prefs().SetInt("Coins", 500); // credited behind the wallet's back
    engine.input().TapKey("e");
    engine.RunFrame();
    // The key re-reads the store before adding, unlike SetMoney after the start step: 500 +
    // 1,000,000 = 1,000,500. The 100 in memory would have given 1,000,100.
    EXPECT_EQ(money->totalMoney, 1'000'500);
    engine.RunFrame(); // held over no frame: nothing more
    engine.input().TapKey("e");
    engine.RunFrame();
    EXPECT_EQ(money->totalMoney, 2'000'500);
    EXPECT_EQ(Saved(), 2'000'500);
    EXPECT_EQ(label->text(), "2,000,500 $");
    int granted = 0;
    for (const engine::LogEntry& entry : engine.log().Entries()) {
        // A grant writes one line with exactly this text, so two taps leave two lines and the idle
        // frame between them adds none.
        granted += entry.text == "Vidali" ? 1 : 0;
    }
    EXPECT_EQ(granted, 2);
}

TEST_F(WalletTest, PlayAudioPlaysTheBuyClipForZeroAndTheErrorClipOtherwise) {
    T_Money* money = StartedWallet(0);
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "buy"}, {1, "error"}, {-1, "error"}, {0, "buy"}};
    int played = 0;
    for (const auto& [id, clip] : cases) {
        money->PlayAudio(id);
        // The count shows that the call really played something. For -1 the clip name alone would
        // not, as "error" is already the last clip from the case before.
        EXPECT_EQ(audio->oneShotCount(), ++played);
        ASSERT_TRUE(audio->lastOneShot().has_value());
        EXPECT_EQ(audio->lastOneShot()->clip.name, clip) << id;
    }
}

TEST_F(WalletTest, WithoutItsLabelTheWalletStillSavesAndSaysSo) {
    T_Money* money = StartedWallet(5000);
    // The label is removed after the start step, so the error line comes from the change itself,
    // which must still save 5000 - 2000 = 3000.
    money->totalMoneyText = nullptr;
    money->SetMoney(-2000);
    EXPECT_EQ(Saved(), 3000);
    EXPECT_TRUE(engine.log().Contains("no label", engine::LogLevel::Error));
}

} // namespace
} // namespace game
