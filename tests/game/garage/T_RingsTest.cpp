/*
 * Checks how a car component applies saved tuning in its start step: paint, chosen parts, rim
 * size, winter tyres, wheel fitment and camber. Build assembles a small car and lets a test edit
 * it, and Start also runs the frame in which the store is read. Keys must therefore be saved
 * before Start, while objects, materials and error lines are inspected after it. Paint keys begin
 * with the car number, the other tuning keys end with it. Reset replaces the engine and its store,
 * so a FixtureCar built earlier must not be used afterwards.
 */
#include "game/garage/T_Rings.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vector3;

// Stored under "CarID" by Reset. Many tests spell the number out in their keys, so a change here
// means changing those too. In "5Tuned5" the first 5 is the category and the last one the car.
constexpr int kCar = 5;

/// A small car: 3 rim models and 2 tyre models on four wheels, 8 mounts, 4 wheel models, two
/// body and two rim materials, and two part categories (5: three items, 6: two items).
struct FixtureCar {
    // These raw pointers lead to objects created through the engine and are good only while that
    // engine lives. The materials are shared pointers and do not depend on it.
    engine::GameObject* root = nullptr;
    T_Rings* rings = nullptr;
    // Model m of wheel w is at w * 3 + m, so rims[10] is model 1 on the fourth wheel. For the
    // tyres below it is w * 2 + m.
    std::vector<engine::GameObject*> rims;   // 12, four blocks of 3
    std::vector<engine::GameObject*> tyres;  // 8, four blocks of 2
    // Mounts 0, 1, 4 and 5 belong to the front axle and 2, 3, 6 and 7 to the rear. Even ones start
    // at x = 1, odd ones at x = -1.
    std::vector<engine::GameObject*> mounts; // 8
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
    std::vector<engine::GameObject*> wheels; // the four wheel models
    std::vector<engine::GameObject*> bumpers, spoilers;
    std::shared_ptr<engine::Material> summerTyre = std::make_shared<engine::Material>("Summer");
};

class T_RingsTest : public ::testing::Test {
protected:
    /// Builds the fixture car; `edit` may change its data before its creation steps run.
    FixtureCar Build(const std::function<void(FixtureCar&)>& edit = {}) {
        FixtureCar car;
        engine::Engine& e = engine();
        // The creation steps wait for this scope to close at the return, which leaves time to fill
        // the lists and run `edit`.
        engine::Engine::BuildScope scope(e);
        car.root = e.CreateObject("TestCar");
        // Reader, at the end of the file, finds the car by this tag.
        car.root->SetTag("Player");
        car.rings = car.root->AddComponent<T_Rings>();
        T_Rings& rings = *car.rings;
        const auto object = [&](const std::string& name, bool active) {
            engine::GameObject* made = e.CreateObject(name, &car.root->transform());
            // Selectable items are created hidden, so one that is active after the frame was
            // switched on by the start step or by the test's own edit.
            made->SetActive(active);
            return made;
        };
        for (int w = 0; w < 4; ++w) {
            engine::GameObject* wheel = object("Wheel" + std::to_string(w), true);
            // The width (x) differs from the other two axes, so a test can tell a width setting
            // from a size setting, which changes y and z.
            wheel->transform().SetLocalScale({0.4f, 0.9f, 0.9f});
            car.wheels.push_back(wheel);
            rings.razval[static_cast<std::size_t>(w)] = wheel;
        }
        // Both lists are filled wheel by wheel. The start step relies on this layout: it takes a
        // quarter of the list as the number of models and picks the same model in each quarter.
        for (int w = 0; w < 4; ++w) {
            for (int m = 0; m < 3; ++m) {
                car.rims.push_back(object("Rim" + std::to_string(m), false));
                rings.Tuning[0].emplace_back(car.rims.back());
            }
            for (int m = 0; m < 2; ++m) {
                engine::GameObject* tyre = object("Tyre" + std::to_string(m), false);
                // All eight tyres share one material object, so later checks can compare pointers
                // to see whether it was replaced.
                tyre->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(car.summerTyre);
                car.tyres.push_back(tyre);
                rings.Tuning[1].emplace_back(tyre);
            }
        }
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* mount = object("Mount" + std::to_string(i), true);
            // The sign of x marks the side of the car, which the departure tests rely on. Mounts 4
            // to 7 sit at another z, which no fitment setting may change.
            mount->transform().SetLocalPosition(
                {i % 2 == 0 ? 1.0f : -1.0f, 0.3f, i < 4 ? 2.0f : 2.5f});
            mount->transform().SetLocalScale({0.5f, 0.6f, 0.7f});
            car.mounts.push_back(mount);
            rings.Tuning[2].emplace_back(mount);
        }
        for (int k = 0; k < 3; ++k) {
            car.bumpers.push_back(object("Bumper" + std::to_string(k), false));
            rings.Tuning[5].emplace_back(car.bumpers.back());
        }
        for (int k = 0; k < 2; ++k) {
            car.spoilers.push_back(object("Spoiler" + std::to_string(k), false));
            rings.Tuning[6].emplace_back(car.spoilers.back());
        }
        // Covers categories 0 to 6. The paint categories 3 and 4 get no objects here, so their
        // lists stay empty.
        rings.AmountTuning = 7;
        for (const char* name : {"Body", "Roof"}) {
            rings.kuzov.push_back(std::make_shared<engine::Material>(name));
            // Neither this red nor the black of the rims is the default paint, so a white material
            // proves that the start step wrote to it.
            rings.kuzov.back()->SetColor(engine::Color::Red);
        }
        for (const char* name : {"Rim", "Lip"}) {
            rings.diski.push_back(std::make_shared<engine::Material>(name));
            rings.diski.back()->SetColor(engine::Color::Black);
        }
        rings.WinterTires = std::make_shared<engine::Material>("Winter");
        // Runs last, when the lists and materials are complete, so a test can shorten, replace or
        // clear what it likes.
        if (edit) {
            edit(car);
        }
        return car;
    }

    /// Builds the fixture car and runs the frame in which it starts.
    FixtureCar Start(const std::function<void(FixtureCar&)>& edit = {}) {
        FixtureCar car = Build(edit);
        engine().RunFrame();
        return car;
    }

    // Writes to the current engine's store. In a loop it has to follow Reset, which would drop the
    // key, and come before Start, which reads it.
    void SetFloat(const std::string& key, float value) { engine().prefs().SetFloat(key, value); }
    void SetInt(const std::string& key, int value) { engine().prefs().SetInt(key, value); }
    bool Logged(std::string_view fragment) {
        return engine().log().Contains(fragment, engine::LogLevel::Error);
    }
    // Counts the error lines of the current engine only, so after Reset the count no longer
    // includes those of an earlier case.
    std::size_t Errors() {
        std::size_t count = 0;
        for (const engine::LogEntry& entry : engine().log().Entries()) {
            count += entry.level == engine::LogLevel::Error ? 1 : 0;
        }
        return count;
    }

    static std::vector<bool> Active(const std::vector<engine::GameObject*>& objects) {
        std::vector<bool> active;
        for (const engine::GameObject* object : objects) {
            // Reads the object's own flag, which is what the start step sets, whatever the state
            // of its parent.
            active.push_back(object->activeSelf());
        }
        return active;
    }

    // The first engine is made here, so a test with a single case needs no Reset of its own.
    T_RingsTest() { Reset(); }

    /// A fresh engine and store (for each case of a table), with car 5 in "CarID".
    void Reset() {
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Settings{.echoLog = false});
        engine_->prefs().SetInt("CarID", kCar);
    }

    engine::Engine& engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
};

// Compares with the few units of rounding that EXPECT_FLOAT_EQ allows, which scales computed as a
// product need. Failures are reported at the lines in here, so tables add a SCOPED_TRACE to name
// the case.
void ExpectVector(const Vector3& actual, const Vector3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// ---- A car never tuned ---------------------------------------------------------------------

TEST_F(T_RingsTest, NeverTunedCarIsWhiteWithStockItemsAndItsOwnWheelPose) {
    const FixtureCar car = Start();
    for (const auto& material : car.rings->kuzov) {
        EXPECT_EQ(material->color(), engine::Color::White) << material->name();
    }
    for (const auto& material : car.rings->diski) {
        EXPECT_EQ(material->color(), engine::Color::White) << material->name();
    }
    // Item 0 on every wheel: objects 0, 3, 6, 9 of the rims and 0, 2, 4, 6 of the tyres.
    EXPECT_EQ(Active(car.rims), std::vector<bool>({true, false, false, true, false, false, true,
                                                   false, false, true, false, false}));
    EXPECT_EQ(Active(car.tyres),
              std::vector<bool>({true, false, true, false, true, false, true, false}));
    EXPECT_EQ(Active(car.bumpers), std::vector<bool>({true, false, false}));
    EXPECT_EQ(Active(car.spoilers), std::vector<bool>({true, false}));
    // The rims of every model, shown or not, match the stock tyre.
    for (std::size_t i = 0; i < car.rims.size(); ++i) {
        // The remainder turns a list index into a model: rims 1, 4, 7 and 10 are all model 1 and
        // share its base size. The factor is the one for tyre 0, the stock item.
        const float scale = car.rings->SizeOfTiresDefault[i % 3] * 0.784525f;
        ExpectVector(car.rims[i]->transform().localScale(), {scale, scale, scale});
    }
    // No fitment key: the model's own scales and positions stay.
    for (const engine::GameObject* wheel : car.wheels) {
        ExpectVector(wheel->transform().localScale(), {0.4f, 0.9f, 0.9f});
        EXPECT_EQ(wheel->transform().localRotation(), engine::Quaternion::Identity);
    }
    ExpectVector(car.mounts[1]->transform().localPosition(), {-1.0f, 0.3f, 2.0f});
    ExpectVector(car.mounts[6]->transform().localScale(), {0.5f, 0.6f, 0.7f});
    // Absent keys are the normal state of a new car and must not be logged as errors.
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(T_RingsTest, CategoryListsAreBuiltWithEmptyPaintCategoriesKeptAndOthersUnset) {
    const FixtureCar car = Start([](FixtureCar& c) {
        c.rings->AmountTuning = 8;                     // category 7 has no objects
        c.rings->Tuning[3].emplace_back(c.bumpers[0]); // a paint category may hold objects
    });
    const auto& lists = car.rings->ArrayForTuning;
    // An empty category still gets a list, so an index into ArrayForTuning remains the category
    // number.
    ASSERT_EQ(lists.size(), 8u);
    EXPECT_EQ(lists[0].size(), 12u);
    EXPECT_EQ(lists[2].size(), 8u);
    EXPECT_EQ(lists[3].size(), 1u);
    EXPECT_TRUE(lists[4].empty());
    EXPECT_EQ(lists[6].size(), 2u);
    EXPECT_TRUE(lists[7].empty());
    // Object 0 of the body-paint category is activated like a part's stock item.
    EXPECT_TRUE(car.bumpers[0]->activeSelf());
}

TEST_F(T_RingsTest, CategoriesPastAmountTuningAreNeitherListedNorActivated) {
    // Six categories are 0 to 5, so the bumpers in 5 are still handled and the spoilers in 6 are
    // left alone.
    const FixtureCar car = Start([](FixtureCar& c) { c.rings->AmountTuning = 6; });
    EXPECT_EQ(car.rings->ArrayForTuning.size(), 6u);
    EXPECT_TRUE(car.bumpers[0]->activeSelf());
    EXPECT_EQ(Active(car.spoilers), std::vector<bool>({false, false}));
}

TEST_F(T_RingsTest, AmountTuningOutsideItsRangeIsClampedWithAnErrorLine) {
    for (const int amount : {41, -3}) {
        SCOPED_TRACE(amount);
        Reset();
        SetFloat("HeightFront5", 0.8f);
        const FixtureCar car = Start([amount](FixtureCar& c) { c.rings->AmountTuning = amount; });
        // 41 is cut to 40 and -3 is raised to 0. With no list built at all, mount 0 below must
        // still take its saved height, so fitment does not depend on these lists.
        EXPECT_EQ(car.rings->ArrayForTuning.size(), amount > 0 ? 40u : 0u);
        EXPECT_TRUE(Logged("AmountTuning " + std::to_string(amount)));
        // The rest of the start step still runs.
        EXPECT_FLOAT_EQ(car.mounts[0]->transform().localPosition().y, 0.8f);
    }
}

// ---- Paint -----------------------------------------------------------------------------------

TEST_F(T_RingsTest, SavedPaintIsReadCarFirstWithAlphaOne) {
    // Channels outside 0..1 are used as they are.
    const float body[] = {0.2f, 0.4f, 0.6f};
    const float roof[] = {1.5f, -0.25f, 0.0f};
    const float rim[] = {0.1f, 0.0f, 0.9f};
    const char* channels[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        // The second material adds a 1 before the channel letter: "5ColorR" paints the first body
        // material and "5Color1R" the second.
        SetFloat("5Color" + std::string(channels[i]), body[i]);
        SetFloat("5Color1" + std::string(channels[i]), roof[i]);
        SetFloat("5Diski" + std::string(channels[i]), rim[i]);
    }
    SetFloat("Color5R", 0.0f); // the word first is another key
    const FixtureCar car = Start();
    EXPECT_EQ(car.rings->kuzov[0]->color(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(car.rings->kuzov[1]->color(), engine::Color(1.5f, -0.25f, 0.0f, 1.0f));
    EXPECT_EQ(car.rings->diski[0]->color(), engine::Color(0.1f, 0.0f, 0.9f, 1.0f));
    EXPECT_EQ(car.rings->diski[1]->color(), engine::Color::White); // "5Diski1" never saved
    // GetColor takes the store and a car number, so it can be asked about a car that was never
    // built. Car 6 has no saved channels and reads as white.
    EXPECT_EQ(T_Rings::GetColor(engine().prefs(), 6, state::PaintPart::Color),
              engine::Color::White);
}

TEST_F(T_RingsTest, OnlyACarWithExactlyTwoMaterialsPaintsTheSecond) {
    SetFloat("5Color1R", 0.0f);
    SetFloat("5Diski1G", 0.0f);
    const auto third = std::make_shared<engine::Material>("Third");
    third->SetColor(engine::Color::Red);
    // The body drops to one material and the rims rise to three, one on each side of the required
    // two. Second colours are saved for both, so a wrong count check would have something to
    // apply.
    const FixtureCar car = Start([&](FixtureCar& c) {
        c.rings->kuzov.pop_back();
        c.rings->diski.push_back(third);
    });
    EXPECT_EQ(car.rings->kuzov[0]->color(), engine::Color::White);
    // Three rim materials: only the first is painted.
    EXPECT_EQ(car.rings->diski[1]->color(), engine::Color::Black);
    EXPECT_EQ(third->color(), engine::Color::Red);
}

TEST_F(T_RingsTest, MissingPaintMaterialsStopOnlyTheirPaintWithAnErrorLine) {
    SetInt("5Tuned5", 2);
    // The empty body list must end neither the rim paint nor the activation of bumper 2, which
    // "5Tuned5" asks for.
    const FixtureCar car = Start([](FixtureCar& c) { c.rings->kuzov.clear(); });
    EXPECT_TRUE(Logged("kuzov"));
    EXPECT_EQ(car.rings->diski[0]->color(), engine::Color::White);
    EXPECT_TRUE(car.bumpers[2]->activeSelf());
}

// ---- Chosen items ------------------------------------------------------------------------------

TEST_F(T_RingsTest, SavedItemsActivateTheirObjectsAndNothingPastTheEnd) {
    struct Case {
        int slot;
        int item;
        std::vector<bool> rims, tyres, bumpers;
    };
    const std::vector<bool> stockRims{true, false, false, true, false, false,
                                      true, false, false, true, false, false};
    const std::vector<bool> stockTyres{true, false, true, false, true, false, true, false};
    const std::vector<bool> noRims(12, false), noTyres(8, false);
    // For rims and tyres the item is a model on all four wheels: rim 2 switches on objects 2, 5, 8
    // and 11. The limit is the number of models, not the list length, so rim 3 activates nothing,
    // though object 3 exists as model 0 of the second wheel. A part category is a plain list,
    // where item 2 is object 2.
    const std::vector<Case> cases = {
        {0,
         2,
         {false, false, true, false, false, true, false, false, true, false, false, true},
         stockTyres,
         {true, false, false}},
        {0, 3, noRims, stockTyres, {true, false, false}},
        {0, -1, noRims, stockTyres, {true, false, false}},
        {1,
         1,
         stockRims,
         {false, true, false, true, false, true, false, true},
         {true, false, false}},
        {1, 2, stockRims, noTyres, {true, false, false}},
        {5, 2, stockRims, stockTyres, {false, false, true}},
        {5, 3, stockRims, stockTyres, {false, false, false}},
        {5, 1000000, stockRims, stockTyres, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " item " + std::to_string(c.item));
        Reset();
        SetInt(std::to_string(c.slot) + "Tuned5", c.item);
        const FixtureCar car = Start();
        EXPECT_EQ(Active(car.rims), c.rims);
        EXPECT_EQ(Active(car.tyres), c.tyres);
        EXPECT_EQ(Active(car.bumpers), c.bumpers);
        // A saved number without an object simply shows nothing, and that holds for -1 and 1000000
        // too.
        EXPECT_EQ(Errors(), 0u) << "an item past its category is not an error";
    }
}

TEST_F(T_RingsTest, ObjectsNotChosenAreLeftAsTheyAre) {
    SetInt("5Tuned5", 1);
    // The start step switches the chosen item on and switches no other one off. Bumper 2, already
    // active, therefore stays visible beside the chosen bumper 1, so a scene has to keep its items
    // hidden to begin with.
    const FixtureCar car = Start([](FixtureCar& c) { c.bumpers[2]->SetActive(true); });
    EXPECT_EQ(Active(car.bumpers), std::vector<bool>({false, true, true}));
}

TEST_F(T_RingsTest, RimsFollowTheSavedTyre) {
    struct Case {
        int tyre;
        float factor;
    };
    // The factor depends on the tyre and not on the rim, and it multiplies each rim model's own
    // base size. Tyres 0 and 3 share a factor, and tyre 2 leaves the base size as it is.
    for (const Case& c :
         {Case{2, 1.0f}, Case{0, 0.784525f}, Case{3, 0.784525f}, Case{4, 0.9046f}}) {
        SCOPED_TRACE(c.tyre);
        Reset();
        SetInt("1Tuned5", c.tyre);
        const FixtureCar car = Start([](FixtureCar& f) {
            // Five tyre models, so every tyre of the table can be the chosen one.
            for (int extra = 0; extra < 12; ++extra) {
                // 8 + 12 = 20 entries, and 20 / 4 gives five models. The same object can stand for
                // all the extra ones because only the rims are inspected.
                f.rings->Tuning[1].emplace_back(f.tyres[0]);
            }
        });
        for (std::size_t i = 0; i < car.rims.size(); ++i) {
            const float scale = car.rings->SizeOfTiresDefault[i % 3] * c.factor;
            ExpectVector(car.rims[i]->transform().localScale(), {scale, scale, scale});
        }
    }
}

TEST_F(T_RingsTest, ATyrePastTheSizeTableStopsOnlyTheRescale) {
    // The size table ends at tyre 4, so 5 is the first number past it.
    SetInt("1Tuned5", 5);
    SetInt("0Tuned5", 1);
    SetFloat("HeightFront5", 0.7f);
    const FixtureCar car = Start([](FixtureCar& c) {
        for (engine::GameObject* rim : c.rims) {
            // A scale that no step here would compute, so a rim still at 3 shows that the rescale
            // did not touch it.
            rim->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
        }
    });
    EXPECT_TRUE(Logged("saved tyre 5 is past the size table"));
    ExpectVector(car.rims[1]->transform().localScale(), {3.0f, 3.0f, 3.0f});
    // The chosen rims and the rest of the start step still apply.
    EXPECT_TRUE(car.rims[1]->activeSelf());
    // Rim model 1 on the fourth wheel: 3 * 3 + 1 = 10. Activation thus goes on across all the
    // wheels after the rescale has given up.
    EXPECT_TRUE(car.rims[10]->activeSelf());
    EXPECT_TRUE(car.bumpers[0]->activeSelf());
    EXPECT_FLOAT_EQ(car.mounts[0]->transform().localPosition().y, 0.7f);
}

TEST_F(T_RingsTest, MoreRimModelsThanBaseSizesStopsTheRescaleWithAnErrorLine) {
    const FixtureCar car = Start([](FixtureCar& c) {
        // Twelve rims make three models, one more than there are sizes.
        c.rings->SizeOfTiresDefault = {100.0f, 90.0f};
    });
    EXPECT_TRUE(Logged("3 rim models but 2 base sizes"));
    // Model 0 does have a base size, yet it keeps its scale of 1. The counts are compared before
    // the first rim is written, so no car ends up with only some rims rescaled.
    ExpectVector(car.rims[0]->transform().localScale(), Vector3::One);
    EXPECT_TRUE(car.rims[0]->activeSelf());
}

// ---- Winter tyres ------------------------------------------------------------------------------

TEST_F(T_RingsTest, TyresTakeTheWinterMaterialOnlyWhereTheSceneAsksForThem) {
    for (const bool winter : {false, true}) {
        SCOPED_TRACE(winter);
        Reset();
        // The flag is read in the start step, so it has to be set through the edit, before the
        // frame runs.
        const FixtureCar car = Start([&](FixtureCar& c) { c.rings->wearsWinterTyres = winter; });
        ASSERT_NE(car.rings, nullptr);
        for (engine::GameObject* tyre : car.tyres) {
            // Hidden tyre models change too, so any tyre chosen later is a winter one.
            const auto material = tyre->GetComponent<engine::MeshRenderer>()->sharedMaterial();
            // Compares the material objects themselves, not their names. The tyres must point to
            // the very object held in WinterTires, or still to the shared summer one.
            EXPECT_EQ(material, winter ? car.rings->WinterTires : car.summerTyre);
        }
    }
}

TEST_F(T_RingsTest, WithoutAWinterMaterialTheTyresStayAndTheFitmentStillApplies) {
    SetFloat("HeightFront5", 0.65f);
    const FixtureCar car = Start([](FixtureCar& c) {
        c.rings->wearsWinterTyres = true;
        // The car asks for winter tyres but has no material for them. The tyres must keep the
        // summer one instead of ending up with none.
        c.rings->WinterTires = nullptr;
    });
    EXPECT_TRUE(Logged("no winter tyre material"));
    EXPECT_EQ(car.tyres[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial(), car.summerTyre);
    EXPECT_FLOAT_EQ(car.mounts[0]->transform().localPosition().y, 0.65f);
}

// ---- Wheel fitment -----------------------------------------------------------------------------

TEST_F(T_RingsTest, EachFitmentKeyMovesItsObjectsOnly) {
    struct Case {
        const char* key;
        float value;
        std::function<void(const FixtureCar&)> check;
    };
    const Vector3 mountScale{0.5f, 0.6f, 0.7f};
    const auto pos = [](const FixtureCar& c, int i) {
        return c.mounts[i]->transform().localPosition();
    };
    const auto scale = [](const FixtureCar& c, int i) {
        return c.mounts[i]->transform().localScale();
    };
    const auto wheel = [](const FixtureCar& c, int i) {
        return c.wheels[i]->transform().localScale();
    };
    // Size writes y and z and width writes x, both on the axle's two wheel models and on its
    // mounts from 4 to 7. Departure writes x and height writes y, both on all four mounts of the
    // axle. Each case saves a single key, so whatever that key does not govern must keep the
    // values from Build.
    const std::vector<Case> cases = {
        {"SizeFront", 1.05f,
         [&](const FixtureCar& c) {
             ExpectVector(wheel(c, 0), {0.4f, 1.05f, 1.05f});
             ExpectVector(wheel(c, 1), {0.4f, 1.05f, 1.05f});
             ExpectVector(scale(c, 4), {0.5f, 1.05f, 1.05f});
             ExpectVector(scale(c, 5), {0.5f, 1.05f, 1.05f});
             ExpectVector(wheel(c, 2), {0.4f, 0.9f, 0.9f});
             ExpectVector(scale(c, 6), mountScale);
             // Mount 0 is on the front axle too, but size and width leave the scale of the first
             // four mounts alone.
             ExpectVector(scale(c, 0), mountScale);
         }},
        {"SizeREAR", 0.0f, // a saved 0 is applied: it flattens the rear wheels
         [&](const FixtureCar& c) {
             ExpectVector(wheel(c, 2), {0.4f, 0.0f, 0.0f});
             ExpectVector(wheel(c, 3), {0.4f, 0.0f, 0.0f});
             ExpectVector(scale(c, 6), {0.5f, 0.0f, 0.0f});
             ExpectVector(scale(c, 7), {0.5f, 0.0f, 0.0f});
             ExpectVector(wheel(c, 0), {0.4f, 0.9f, 0.9f});
         }},
        {"WidthFront", 1.3f,
         [&](const FixtureCar& c) {
             ExpectVector(wheel(c, 1), {1.3f, 0.9f, 0.9f});
             ExpectVector(scale(c, 5), {1.3f, 0.6f, 0.7f});
             ExpectVector(wheel(c, 3), {0.4f, 0.9f, 0.9f});
         }},
        {"WidthREAR", 0.9f,
         [&](const FixtureCar& c) {
             ExpectVector(wheel(c, 2), {0.9f, 0.9f, 0.9f});
             ExpectVector(scale(c, 7), {0.9f, 0.6f, 0.7f});
             ExpectVector(scale(c, 4), mountScale);
         }},
        {"DepartureFront", 1.6f,
         [&](const FixtureCar& c) {
             // Even mounts take the value and odd ones its negative, so 1.6 moves both sides
             // outwards by the same amount.
             ExpectVector(pos(c, 0), {1.6f, 0.3f, 2.0f});
             ExpectVector(pos(c, 1), {-1.6f, 0.3f, 2.0f});
             ExpectVector(pos(c, 4), {1.6f, 0.3f, 2.5f});
             ExpectVector(pos(c, 5), {-1.6f, 0.3f, 2.5f});
             ExpectVector(pos(c, 2), {1.0f, 0.3f, 2.0f});
         }},
        {"DepartureREAR", -1.4f,
         [&](const FixtureCar& c) {
             // The sign comes from the saved value and the index, not from the old position: -1.4
             // puts the even mounts on the negative side and the odd ones on the positive side.
             ExpectVector(pos(c, 2), {-1.4f, 0.3f, 2.0f});
             ExpectVector(pos(c, 3), {1.4f, 0.3f, 2.0f});
             ExpectVector(pos(c, 6), {-1.4f, 0.3f, 2.5f});
             ExpectVector(pos(c, 7), {1.4f, 0.3f, 2.5f});
             ExpectVector(pos(c, 0), {1.0f, 0.3f, 2.0f});
         }},
        {"HeightFront", 0.5f,
         [&](const FixtureCar& c) {
             for (int i : {0, 1, 4, 5}) {
                 EXPECT_FLOAT_EQ(pos(c, i).y, 0.5f) << i;
             }
             for (int i : {2, 3, 6, 7}) {
                 EXPECT_FLOAT_EQ(pos(c, i).y, 0.3f) << i;
             }
             ExpectVector(pos(c, 1), {-1.0f, 0.5f, 2.0f});
         }},
        {"HeightREAR", 0.45f,
         [&](const FixtureCar& c) {
             for (int i : {2, 3, 6, 7}) {
                 EXPECT_FLOAT_EQ(pos(c, i).y, 0.45f) << i;
             }
             EXPECT_FLOAT_EQ(pos(c, 0).y, 0.3f);
         }},
        // Huge values are applied as they are; only numbers that are none are refused.
        {"DepartureFront", 1e30f,
         [&](const FixtureCar& c) { EXPECT_FLOAT_EQ(pos(c, 1).x, -1e30f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Reset();
        SetFloat(c.key + std::to_string(kCar), c.value);
        // The car is a temporary that lasts until the check returns, and its objects belong to the
        // engine, which stays until the next Reset.
        c.check(Start());
        EXPECT_EQ(Errors(), 0u);
    }
}

TEST_F(T_RingsTest, NonFiniteFitmentIsRefusedWithAnErrorLineAndTheRestApplies) {
    SetFloat("SizeFront5", std::numeric_limits<float>::quiet_NaN());
    SetFloat("DepartureREAR5", std::numeric_limits<float>::infinity());
    SetFloat("HeightREAR5", 0.4f);
    const FixtureCar car = Start();
    EXPECT_TRUE(Logged("SizeFront5 holds no finite number"));
    EXPECT_TRUE(Logged("DepartureREAR5 holds no finite number"));
    ExpectVector(car.wheels[0]->transform().localScale(), {0.4f, 0.9f, 0.9f});
    // Mount 2 keeps its x because the departure was refused, and takes the height of 0.4 below. A
    // bad key is dropped by itself, even where a good one targets the same object.
    EXPECT_FLOAT_EQ(car.mounts[2]->transform().localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(car.mounts[2]->transform().localPosition().y, 0.4f);
}

TEST_F(T_RingsTest, AShortMountListStopsOnlyTheSettingsThatNeedTheMissingMounts) {
    SetFloat("HeightFront5", 0.6f);
    SetFloat("HeightREAR5", 0.6f);
    SetFloat("SizeFront5", 1.1f);
    const FixtureCar car = Start([](FixtureCar& c) {
        // This shortens the component's list only. The objects still exist in car.mounts, so their
        // positions can be checked.
        c.rings->Tuning[2].resize(6); // mounts 6 and 7 missing
        c.rings->razval[1] = nullptr; // and one front wheel model
    });
    EXPECT_TRUE(Logged("HeightREAR5 is missing"));
    EXPECT_TRUE(Logged("SizeFront5 is missing"));
    EXPECT_FLOAT_EQ(car.mounts[0]->transform().localPosition().y, 0.6f);
    // Mount 2 is present but keeps its 0.3, because its setting also needs mounts 6 and 7. A
    // setting is applied to all its objects or to none. The front height needs 0, 1, 4 and 5,
    // which are all there.
    EXPECT_FLOAT_EQ(car.mounts[2]->transform().localPosition().y, 0.3f);
    // The same rule for a wheel model: wheel 0 is intact, but without wheel 1 the front size is
    // not applied to it either.
    ExpectVector(car.wheels[0]->transform().localScale(), {0.4f, 0.9f, 0.9f});
}

// ---- Camber reset ------------------------------------------------------------------------------

TEST_F(T_RingsTest, ASavedCamberResetsTheTiltOfItsAxleOnly) {
    // The saved 4 is not used as an angle. That the key exists is enough for the tilt to be
    // removed.
    SetFloat("CollapseFront5", 4.0f);
    // Wheels 0 and 2 face the other way from wheel 1, so the reset has to remove the 6 degrees of
    // tilt without losing a heading of 180.
    const auto tilted = [](float yaw) { return engine::Quaternion::Euler(0.0f, yaw, 6.0f); };
    const FixtureCar car = Start([&](FixtureCar& c) {
        c.wheels[0]->transform().SetLocalRotation(tilted(180.0f));
        c.wheels[1]->transform().SetLocalRotation(tilted(0.0f));
        c.wheels[2]->transform().SetLocalRotation(tilted(180.0f));
    });
    const engine::Quaternion q0 = tilted(180.0f);
    const engine::Quaternion q1 = tilted(0.0f);
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(car.wheels[0]->transform().localRotation(),
                                                engine::Quaternion::Euler(q0.x, 180.0f, 0.0f)));
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(car.wheels[1]->transform().localRotation(),
                                                engine::Quaternion::Euler(q1.x, q1.y, 0.0f)));
    // In effect the front wheels keep their heading and lose the tilt.
    EXPECT_NEAR(car.wheels[0]->transform().localEulerAngles().z, 0.0f, 1.0f);
    // No rear camber key: the rear wheel keeps its tilt.
    EXPECT_EQ(car.wheels[2]->transform().localRotation(), tilted(180.0f));
}

// ---- Start order
// ---------------------------------------------------------------------------------

/// A garage component that reads the car's lists when it starts.
class Reader final : public engine::Component {
public:
    // A start value that cannot be mistaken for the expected 7, so a Start that never ran would
    // fail the test.
    std::size_t categories = 99;
    void Start() override {
        categories = engine().FindWithTag("Player")->GetComponent<T_Rings>()->ArrayForTuning.size();
    }
};

TEST_F(T_RingsTest, StartsBeforeTheGarageComponentsCreatedBeforeIt) {
    Reader* reader = nullptr;
    {
        // This outer scope covers both objects, so neither starts until the garage and the car are
        // complete.
        engine::Engine::BuildScope scope(engine());
        // Created ahead of the car on purpose. If creation order decided, Reader would start first
        // and find the lists not yet built.
        reader = engine().CreateObject("Garage")->AddComponent<Reader>();
        Build();
    }
    engine().RunFrame();
    // Seven is the AmountTuning set in Build, so Reader saw the finished lists in the same frame
    // in which both components started.
    EXPECT_EQ(reader->categories, 7u);
}

} // namespace
} // namespace game
