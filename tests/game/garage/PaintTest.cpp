// The tuning garage's paint: pickers recolour the car's materials, the save button stores them.

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/garage/LoaderSystem.h"
#include "game/state/SavedKeys.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// Checks that a picker changes a material in memory only, and that saving writes the colours to
// the store and on to disk. Garage binds a store to its own temporary file, Paint fills the
// controller's two material lists, the pickers recolour them, and Flushed reads the file back
// through a second store. Paint has to come before any picker or save, since the controller is
// never started and nothing else here fills the lists. Keys join car, part and channel, as in
// "5Color1G".
Materials Grey(const std::string& name, int count) {
    Materials list;
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_shared<engine::Material>(name + std::to_string(i)));
        list.back()->SetColor(engine::Color::Gray);
    }
    return list;
}

/// The garage controller of car 5, not started (its set-up is not what these tests are about):
/// the paint lists are set as its set-up takes them from the car. The store is bound to a file
/// of its own, so flushes can be seen.
struct Garage {
    explicit Garage(const std::string& name)
        : file(std::filesystem::temp_directory_path() /
               ("serpentine-garage-paint-" + std::to_string(getpid()) + "-" + name + ".db")) {
        // A file left by an earlier run would bring its keys along, so it goes before the store
        // opens.
        std::filesystem::remove(file);
        engine.prefs().Open(file);
        engine.prefs().SetInt("CarID", 5);
        loader = engine.CreateObject("LoaderSystem")->AddComponent<LoaderSystem>();
    }
    ~Garage() { std::filesystem::remove(file); }

    // Replaces both lists with new grey materials, so calling it again also wipes the colours
    // picked so far.
    void Paint(int bodies, int rims) {
        loader->kuzov = Grey("Body", bodies);
        loader->diski = Grey("Rim", rims);
    }

    bool Has(const std::string& key) { return engine.prefs().HasKey(key); }

    /// The value a second store opened on the file sees (-7 when absent).
    float Flushed(const std::string& key) {
        // The second store gets its own log, which keeps its messages out of the engine log that
        // tests search. It sees only what reached the file: a value still waiting in the first
        // store comes back as -7, which no colour used here equals.
        engine::Log log;
        engine::PrefStore reread(log);
        reread.Open(file);
        return reread.GetFloat(key, -7.0f);
    }

    std::filesystem::path file;
    engine::Engine engine{{.echoLog = false}};
    LoaderSystem* loader = nullptr;
};

class GaragePaintTest : public ::testing::Test {
protected:
    // Named after the running test, so tests in one process do not share a store file.
    Garage garage{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // A reference to the pointer inside garage, so garage must stay declared above it.
    LoaderSystem*& loader = garage.loader;
    engine::Engine& engine = garage.engine;
};

TEST_F(GaragePaintTest, EachPickerRecoloursItsOwnMaterialAndSavesNothing) {
    // Operations as functions, not member pointers: GCC 12's alignment sanitizer misreads a call
    // through a member pointer table on a fixture member.
    struct Case {
        std::function<void(LoaderSystem&, engine::Color)> change;
        bool body;
        std::size_t index;
    };
    const Case cases[] = {{std::mem_fn(&LoaderSystem::ChangeColorKuzov1), true, 0},
                          {std::mem_fn(&LoaderSystem::ChangeColorKuzov2), true, 1},
                          {std::mem_fn(&LoaderSystem::ChangeColorDiski1), false, 0},
                          {std::mem_fn(&LoaderSystem::ChangeColorDiski2), false, 1}};
    // All four channels differ, so a swapped or dropped one would show in the comparison.
    const engine::Color pick(0.2f, 0.4f, 0.6f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body ? "body " : "rim ") + std::to_string(c.index));
        // Fresh grey materials for each case; otherwise the colour from the previous picker would
        // still be there.
        garage.Paint(2, 2);
        c.change(*loader, pick);
        for (std::size_t i = 0; i < 2; ++i) {
            const bool picked = i == c.index;
            EXPECT_EQ(loader->kuzov[i]->GetColor("_BaseColor"),
                      c.body && picked ? pick : engine::Color::Gray);
            EXPECT_EQ(loader->diski[i]->GetColor("_BaseColor"),
                      !c.body && picked ? pick : engine::Color::Gray);
        }
    }
    // The pickers ran four times and wrote no key; the one entry comes from the Garage
    // constructor.
    EXPECT_EQ(engine.prefs().Entries().size(), 1u) << "only CarID is in the store";
}

// With one body material and no rims, the second body picker asks for index 1 of 1 and the first
// rim picker for index 0 of 0. Each is refused with an error, and the colour does not fall back
// onto material 0.
TEST_F(GaragePaintTest, ASecondPickerWithoutASecondMaterialIsReported) {
    garage.Paint(1, 0);
    loader->ChangeColorKuzov2(engine::Color::Red);
    loader->ChangeColorDiski1(engine::Color::Red);
    EXPECT_EQ(loader->kuzov[0]->color(), engine::Color::Gray);
    EXPECT_TRUE(engine.log().Contains("LoaderSystem: kuzov has no material 1 (it has 1)",
                                      engine::LogLevel::Error));
    EXPECT_TRUE(engine.log().Contains("LoaderSystem: diski has no material 0 (it has 0)"));
}

TEST(GaragePaint, SaveStoresRedGreenBlueOfEveryMaterialTheCarHasAndFlushes) {
    struct Case {
        int bodies;
        int rims;
    };
    // Three body materials are included to tell "exactly two" from "at least two".
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{1, 2}, Case{3, 1}}) {
        SCOPED_TRACE(std::to_string(c.bodies) + " body, " + std::to_string(c.rims) + " rim");
        // A new garage and file per case, since a "5Color1R" left by the two-material case would
        // spoil the absence checks of the others.
        Garage fresh("save-" + std::to_string(c.bodies) + "-" + std::to_string(c.rims));
        LoaderSystem* loader = fresh.loader;
        fresh.Paint(c.bodies, c.rims);
        loader->ChangeColorKuzov1({0.2f, 0.4f, 0.6f, 0.5f});
        if (c.bodies >= 2) {
            loader->ChangeColorKuzov2({0.3f, 0.5f, 0.7f, 0.9f});
        }
        loader->ChangeColorDiski1({0.1f, 0.0f, 1.0f, 1.0f});
        if (c.rims >= 2) {
            loader->ChangeColorDiski2({0.8f, 0.8f, 0.8f, 0.8f});
        }
        loader->SaveColorButton();

        // Saving must flush by itself: nothing may be left pending when the button handler
        // returns.
        EXPECT_FALSE(fresh.engine.prefs().HasPendingChanges());
        EXPECT_EQ(fresh.Flushed("5ColorR"), 0.2f);
        EXPECT_EQ(fresh.Flushed("5ColorG"), 0.4f);
        EXPECT_EQ(fresh.Flushed("5ColorB"), 0.6f);
        EXPECT_EQ(fresh.Flushed("5DiskiR"), 0.1f);
        EXPECT_EQ(fresh.Flushed("5DiskiG"), 0.0f);
        EXPECT_EQ(fresh.Flushed("5DiskiB"), 1.0f);
        // A second material is saved only when the car has exactly two.
        EXPECT_EQ(fresh.Has("5Color1R"), c.bodies == 2);
        EXPECT_EQ(fresh.Has("5Diski1B"), c.rims == 2);
        if (c.bodies == 2) {
            EXPECT_EQ(fresh.Flushed("5Color1B"), 0.7f);
        }
        if (c.rims == 2) {
            EXPECT_EQ(fresh.Flushed("5Diski1G"), 0.8f);
        }
        // No alpha is stored, and nothing under another car.
        for (const char* key : {"5ColorA", "5DiskiA", "0ColorR"}) {
            EXPECT_FALSE(fresh.Has(key)) << key;
        }
    }
}

// The missing body material is met first, and must not keep the rim colour from being saved.
TEST_F(GaragePaintTest, SavingWithoutMaterialsReportsAndSavesTheRest) {
    garage.Paint(0, 1);
    loader->diski[0]->SetColor({0.5f, 0.25f, 0.125f, 1.0f});
    loader->SaveColorButton();
    EXPECT_TRUE(engine.log().Contains("LoaderSystem: kuzov has no material 0 (it has 0)"));
    EXPECT_FALSE(garage.Has("5ColorR"));
    EXPECT_EQ(garage.Flushed("5DiskiG"), 0.25f);
}

TEST_F(GaragePaintTest, SaveColorFlushesAndGetColorReadsAbsentChannelsAsZero) {
    engine::PrefStore& prefs = engine.prefs();
    // Absent channels read as 0 and alpha is always 1, so a part never saved comes back as opaque
    // black.
    EXPECT_EQ(LoaderSystem::GetColor(prefs, 5, state::PaintPart::Diski1),
              engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Car 12 is not the garage's car 5: the key follows the number passed in, not CarID. The alpha
    // of 0 is dropped and reads back as 1.
    LoaderSystem::SaveColor(prefs, {0.25f, 0.5f, 0.75f, 0.0f}, 12, state::PaintPart::Color1);
    EXPECT_FALSE(prefs.HasPendingChanges());
    EXPECT_EQ(garage.Flushed("12Color1G"), 0.5f);
    EXPECT_EQ(LoaderSystem::GetColor(prefs, 12, state::PaintPart::Color1),
              engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    // Colours normally lie between 0 and 1, but reading does not clamp, so 3 comes back as 3.
    prefs.SetFloat("12Color1R", 3.0f); // used unchecked
    EXPECT_EQ(LoaderSystem::GetColor(prefs, 12, state::PaintPart::Color1).r, 3.0f);
}

} // namespace
} // namespace game
