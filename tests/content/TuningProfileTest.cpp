// The cars' tuning profiles in the real game, played through the playtest driver: what a car
// shows in the showroom and on the road for the tuning saved under its keys, in the summer and
// the winter scenes, and with bad saved data.

#include "content/LobbyPlayFixture.h"
#include "content/cars/CarCatalogue.h"
#include "content/cars/CarTuning.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "game/garage/T_Rings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using content::cars::CarTunings;
using engine::Vector3;

// Checks the T_Rings tuning profile that each car carries, first on cars instantiated straight
// from their templates, then in the launched game. ExpectWheels and ExpectPart turn item numbers
// into driver lines, which Play runs along with set-pref lines and scene loads; Profile then
// fetches the player's car for checks on paint, scale and position. Preferences have to be set
// before the load that should show them, and Profile has to be called again after a load, because
// it looks up the car of the current scene.
constexpr const char* kWheels[] = {"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"};

// Driver lines checking what a car shows.

/// Driver lines expecting rim model `rim` and tyre model `tyre` of `car` on every wheel,
/// and no other rim or tyre model.
std::string ExpectWheels(int car, int rim, int tyre) {
    // The same car number indexes the catalogue and the tuning table, so the two must keep the
    // same order.
    const std::string name(content::cars::Cars()[static_cast<std::size_t>(car)].name);
    const auto& rims = CarTunings()[static_cast<std::size_t>(car)].rims;
    std::string lines;
    for (const char* wheel : kWheels) {
        const std::string model = name + "/" + wheel + "/Model/";
        // One line is written for every rim model, not just the chosen one, so two models showing
        // at once would fail. A `rim` of -1 equals no index and so expects all of them hidden; the
        // bad-data cases use this.
        for (std::size_t m = 0; m < rims.size(); ++m) {
            lines += "expect active " + model + "Rims/Rim" + std::to_string(m) + "/" +
                     std::string(content::cars::RimStyleName(rims[m])) + " " +
                     (static_cast<int>(m) == rim ? "true" : "false") + "\n";
        }
        // Unlike the rims, the tyre models come from one list shared by all cars. Here too, -1
        // expects none shown.
        for (int t = 0; t < content::cars::TyreModelCount(); ++t) {
            lines += "expect active " + model + "Tyres/" +
                     std::string(content::cars::TyreModelName(t)) + " " +
                     (t == tyre ? "true" : "false") + "\n";
        }
    }
    return lines;
}

/// Driver lines expecting item `item` of part category `slot` (5 and up) of `car` shown
/// and its other items hidden.
std::string ExpectPart(int car, int slot, int item) {
    const std::string name(content::cars::Cars()[static_cast<std::size_t>(car)].name);
    // Part categories are numbered after the five fixed ones, so slot 7 reads parts[2]. A slot
    // below the first part would turn into a huge index in the cast.
    const content::cars::PartCategory& category =
        CarTunings()[static_cast<std::size_t>(car)]
            .parts[static_cast<std::size_t>(slot - game::T_Rings::kFirstPart)];
    std::string lines;
    for (int k = 0; k < category.items; ++k) {
        lines += "expect active " + name + "/Parts/" +
                 std::string(content::cars::PartKindName(category.kind)) + "/" +
                 std::string(content::cars::PartVariantName(category.kind, k)) + " " +
                 (k == item ? "true" : "false") + "\n";
    }
    return lines;
}

class TuningProfilePlay : public content::test::LobbyPlay {
protected:
    // The base fixture is set up first, then the game is launched without preferences, so a test's
    // first Play finds it running and any tuning has to come from the script itself.
    void SetUp() override {
        LobbyPlay::SetUp();
        Launch();
    }

    /// The car in the scene and its tuning profile (test failures when there is none).
    game::T_Rings& Profile() {
        engine::GameObject* car = engine().FindWithTag("Player");
        // EXPECT is used since ASSERT returns without a value and would not compile in a function
        // that returns a reference. The throw below ends the test in place of dereferencing null,
        // and GoogleTest reports it as a failure.
        EXPECT_NE(car, nullptr) << "no car in scene " << engine().scenes().activeSceneIndex();
        game::T_Rings* profile = car != nullptr ? car->GetComponent<game::T_Rings>() : nullptr;
        if (profile == nullptr) {
            throw std::runtime_error("the car has no tuning profile");
        }
        return *profile;
    }

    // Counts the matching entries rather than just finding one, so that a test can demand exactly
    // two reports, one per car start, or none at all. Entries below error level are skipped even
    // when their text matches.
    std::size_t ErrorsMentioning(std::string_view fragment) {
        std::size_t count = 0;
        for (const engine::LogEntry& entry : engine().log().Entries()) {
            count += entry.level == engine::LogLevel::Error &&
                             entry.text.find(fragment) != std::string::npos
                         ? 1
                         : 0;
        }
        return count;
    }
};

void ExpectVector(const Vector3& actual, const Vector3& expected) {
    // EXPECT_FLOAT_EQ allows a few units in the last place, which the expected scales need because
    // they are products of floats.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Reads the position relative to the mount's parent, so the result does not depend on where the
// car stands in its scene.
Vector3 MountPosition(const game::T_Rings& profile, std::size_t mount) {
    return profile.Tuning[game::T_Rings::kMounts][mount]->transform().localPosition();
}

// Every car model carries what its profile and the garage rely on, and no two cars are alike.
TEST(TuningContent, EveryCarCarriesAWellFormedProfileOfItsOwn) {
    // A bare engine with only the car templates: no scene is loaded and no preference is set, so
    // the checks see the cars as the templates build them.
    engine::Engine engine({.echoLog = false});
    content::cars::RegisterCarTemplates(engine);
    // Fatal on purpose, since the helpers index both tables with one car number.
    ASSERT_EQ(CarTunings().size(), content::cars::Cars().size());
    std::set<std::string> profiles;
    int carsWithTwoRichCategories = 0;
    for (const content::cars::CarModel& model : content::cars::Cars()) {
        SCOPED_TRACE(std::string(model.name));
        engine::GameObject* car =
            engine.resources().Instantiate(*engine.resources().Load(model.path));
        const game::T_Rings* profile = car->GetComponent<game::T_Rings>();
        ASSERT_NE(profile, nullptr);
        const int amount = profile->AmountTuning;
        // The garage has twelve category buttons.
        EXPECT_GE(amount, game::T_Rings::kFirstPart + 2);
        EXPECT_LE(amount, 12);
        for (int n = 0; n < amount; ++n) {
            // The two paint categories may be empty, because paint is a colour on the materials in
            // kuzov and diski rather than an object to show or hide.
            if (n != game::T_Rings::kBodyPaint && n != game::T_Rings::kRimPaint) {
                EXPECT_FALSE(profile->Tuning[static_cast<std::size_t>(n)].empty()) << n;
            }
        }
        for (int n = amount; n < game::T_Rings::kMaxCategories; ++n) {
            EXPECT_TRUE(profile->Tuning[static_cast<std::size_t>(n)].empty()) << n;
        }
        const auto& rims = profile->Tuning[game::T_Rings::kRims];
        const auto& tyres = profile->Tuning[game::T_Rings::kTyres];
        // The list holds all models of one wheel, then those of the next, so its length is four
        // times the model count. With 6 models it has 24 entries, and rims[7] is model 1 on the
        // second wheel.
        EXPECT_EQ(rims.size() % 4, 0u);
        // Each rim model needs a base scale, though the table may be longer than the car's model
        // list. The tyre table below must fit exactly, one factor per tyre model.
        EXPECT_LE(rims.size() / 4, profile->SizeOfTiresDefault.size());
        EXPECT_EQ(tyres.size(), 4 * profile->SizeOfTires.size());
        EXPECT_EQ(profile->Tuning[game::T_Rings::kMounts].size(), 8u);
        for (const auto& wheel : profile->razval) {
            EXPECT_TRUE(wheel);
        }
        EXPECT_GE(profile->kuzov.size(), 1u);
        EXPECT_LE(profile->kuzov.size(), 2u);
        EXPECT_GE(profile->diski.size(), 1u);
        EXPECT_LE(profile->diski.size(), 2u);
        EXPECT_NE(profile->WinterTires, nullptr);
        // Only part categories bring icons: with 8 categories there are 3, for buttons 5 to 7. The
        // camera tables that follow need an entry for every category, the fixed ones included.
        EXPECT_EQ(profile->SpritesForIcons.size(), static_cast<std::size_t>(amount - 5));
        EXPECT_EQ(profile->X_ForCamera.size(), static_cast<std::size_t>(amount));
        EXPECT_EQ(profile->Y_ForCamera.size(), static_cast<std::size_t>(amount));
        EXPECT_EQ(profile->R_ForCamera.size(), static_cast<std::size_t>(amount));
        // The rim models on one wheel are told apart by their meshes; all of them start hidden.
        std::set<std::string> rimMeshes;
        // The first quarter of the list is one wheel's set of models. If two shared a mesh, the
        // set would be smaller than the model count.
        for (std::size_t m = 0; m < rims.size() / 4; ++m) {
            rimMeshes.insert(rims[m]->GetComponent<engine::MeshRenderer>()->mesh());
        }
        EXPECT_EQ(rimMeshes.size(), rims.size() / 4);
        int rich = 0;
        // The signature joins the rim count, the numbers of body and rim materials, each part kind
        // with its item count, and the first rim's mesh. The two material counts stand side by
        // side without a separator, which stays unambiguous while each is 1 or 2, as checked
        // above.
        std::string signature = std::to_string(rims.size()) + "/" +
                                std::to_string(profile->kuzov.size()) +
                                std::to_string(profile->diski.size());
        for (int n = 0; n < amount; ++n) {
            const auto& list = profile->Tuning[static_cast<std::size_t>(n)];
            // The mounts are left out because they are positions on the car, not alternatives of
            // which one is shown.
            if (n != game::T_Rings::kMounts) {
                for (const auto& object : list) {
                    EXPECT_FALSE(object->activeSelf()) << object->name();
                }
            }
            if (n >= game::T_Rings::kFirstPart) {
                // A category counts as rich from three items on, that is, the stock item and at
                // least two others.
                rich += list.size() >= 3 ? 1 : 0;
                // A part's parent object is named after its kind, as in the paths ExpectPart
                // builds, so cars with different part kinds get different signatures.
                signature += "/" + list[0]->transform().parent()->gameObject().name() +
                             std::to_string(list.size());
            }
        }
        carsWithTwoRichCategories += rich >= 2 ? 1 : 0;
        signature += "/" + std::string(rims[0]->GetComponent<engine::MeshRenderer>()->mesh());
        profiles.insert(signature);
    }
    EXPECT_GE(carsWithTwoRichCategories, 20);
    // The set drops duplicates, so it matches the number of cars only if no two signatures are
    // equal.
    EXPECT_EQ(profiles.size(), content::cars::Cars().size());
}

TEST_F(TuningProfilePlay, ACarNeverTunedShowsStockItemsWhitePaintAndTheStockStance) {
    // Run once in the showroom and once on the road, so both scenes must give the same stock look.
    const auto checkStock = [&] {
        game::T_Rings& profile = Profile();
        for (const auto& material : profile.kuzov) {
            EXPECT_EQ(material->color(), engine::Color::White) << material->name();
        }
        for (const auto& material : profile.diski) {
            EXPECT_EQ(material->color(), engine::Color::White) << material->name();
        }
        const auto& rims = profile.Tuning[game::T_Rings::kRims];
        const std::size_t models = rims.size() / 4;
        for (std::size_t i = 0; i < rims.size(); ++i) {
            // A rim's scale is its model's base scale times the factor of the fitted tyre, here
            // stock tyre 0. The remainder picks the model whichever wheel entry i belongs to.
            const float scale = profile.SizeOfTiresDefault[i % models] * profile.SizeOfTires[0];
            ExpectVector(rims[i]->transform().localScale(), {scale, scale, scale});
        }
        // The model's own stance: the one the fitment panel starts from.
        for (std::size_t mount = 0; mount < 8; ++mount) {
            const Vector3 at = MountPosition(profile, mount);
            // The two sides of the car mirror each other, so x is 1.4 or -1.4 and only its size is
            // compared.
            EXPECT_FLOAT_EQ(std::abs(at.x), 1.4f) << mount;
            EXPECT_FLOAT_EQ(at.y, 0.5f) << mount;
        }
        for (const auto& wheel : profile.razval) {
            ExpectVector(wheel->transform().localScale(), Vector3::One);
        }
    };
    // The absent keys are confirmed first, so the stock look is shown to come from missing data
    // and not from saved zeros.
    Play("expect pref SizeFront0 = absent\nexpect pref 0Tuned0 = absent\n" + ExpectWheels(0, 0, 0) +
         ExpectPart(0, 5, 0) + ExpectPart(0, 6, 0) + ExpectPart(0, 7, 0));
    checkStock();
    Play("load 1\nexpect scene 1\n" + ExpectWheels(0, 0, 0) + ExpectPart(0, 5, 0));
    checkStock();
    EXPECT_EQ(ErrorsMentioning("T_Rings"), 0u);
}

TEST_F(TuningProfilePlay, AFullyTunedCarLooksTheSameInTheShowroomAndOnTheRoad) {
    // Car 3 with every kind of saved tuning.
    const std::string tuning = R"tour(
set-pref CarID int 3
set-pref Car3 int 3
set-pref 0Tuned3 int 4
set-pref 1Tuned3 int 2
set-pref 5Tuned3 int 2
set-pref 7Tuned3 int 3
set-pref 8Tuned3 int 1
set-pref 3ColorR float 0.2
set-pref 3ColorG float 0.4
set-pref 3ColorB float 0.6
set-pref 3DiskiR float 0.9
set-pref 3DiskiG float 0.1
set-pref 3DiskiB float 0.1
set-pref 3Color1R float 0
set-pref SizeFront3 float 1.1
set-pref WidthREAR3 float 1.25
set-pref HeightFront3 float 0.45
set-pref DepartureREAR3 float -1.55
set-pref CollapseFront3 float 3
)tour";
    // Category 6 has no saved key among the preferences above, so it must show stock item 0 in the
    // midst of the tuned ones.
    const std::string looks = ExpectWheels(3, 4, 2) + ExpectPart(3, 5, 2) + ExpectPart(3, 6, 0) +
                              ExpectPart(3, 7, 3) + ExpectPart(3, 8, 1);
    const auto checkTuned = [&] {
        game::T_Rings& profile = Profile();
        EXPECT_EQ(profile.gameObject().name(), "Pocketwagon");
        ASSERT_EQ(profile.kuzov.size(), 1u) << "car 3 has one body colour: 3Color1 is ignored";
        EXPECT_EQ(profile.kuzov[0]->color(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
        EXPECT_EQ(profile.diski[0]->color(), engine::Color(0.9f, 0.1f, 0.1f, 1.0f));
        // Rim model 4 at its base scale times the low-profile tyre's factor 1.0.
        const auto& rims = profile.Tuning[game::T_Rings::kRims];
        const float scale = profile.SizeOfTiresDefault[4];
        ExpectVector(rims[4]->transform().localScale(), {scale, scale, scale});
        // The mount's own z is passed back as the expected value, so only x and y are really
        // tested here.
        ExpectVector(MountPosition(profile, 0), {1.4f, 0.45f, MountPosition(profile, 0).z});
        ExpectVector(MountPosition(profile, 5), {-1.4f, 0.45f, MountPosition(profile, 5).z});
        // One saved rear offset serves both sides: -1.55 is taken as it is on mount 2 and with its
        // sign turned on mounts 3 and 7.
        EXPECT_FLOAT_EQ(MountPosition(profile, 2).x, -1.55f);
        EXPECT_FLOAT_EQ(MountPosition(profile, 3).x, 1.55f);
        EXPECT_FLOAT_EQ(MountPosition(profile, 7).x, 1.55f);
        // Only the front height is saved, so the rear mount keeps the stock 0.5 while the front
        // ones sit at 0.45.
        EXPECT_FLOAT_EQ(MountPosition(profile, 2).y, 0.5f);
        // Size scales a wheel's y and z and width scales its x, with separate keys for each axle.
        // The front wheel therefore takes 1.1 without a width, and the rear one takes 1.25 without
        // a size.
        ExpectVector(profile.razval[0]->transform().localScale(), {1.0f, 1.1f, 1.1f});
        ExpectVector(profile.razval[3]->transform().localScale(), {1.25f, 1.0f, 1.0f});
        // The camber is reset on the models: the right front wheel faces outward, untilted.
        EXPECT_NEAR(profile.razval[0]->transform().localEulerAngles().y, 180.0f, 1e-3f);
        EXPECT_NEAR(profile.razval[0]->transform().localEulerAngles().z, 0.0f, 1e-3f);
    };
    // The showroom was already running when the preferences were set, so it is loaded again to let
    // its car pick them up.
    Play(tuning + "load 0\nexpect active Pocketwagon true\n" + looks);
    checkTuned();
    Play("load 1\nexpect scene 1\n" + looks);
    checkTuned();
    EXPECT_EQ(ErrorsMentioning("T_Rings"), 0u);
}

TEST_F(TuningProfilePlay, TyresAreWinterTyresInTheWinterPassOnly) {
    // The names go into a set, so comparing it with a single name requires that material on all
    // tyre entries of the car, whichever model is currently shown.
    const auto tyreMaterials = [&] {
        std::set<std::string> names;
        for (const auto& tyre : Profile().Tuning[game::T_Rings::kTyres]) {
            names.insert(tyre->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name());
        }
        return names;
    };
    Play("load 4\nexpect scene 4\n" + ExpectWheels(0, 0, 0));
    EXPECT_EQ(tyreMaterials(), std::set<std::string>{"Car Winter Tyre"});
    // The summer scene is loaded after the winter one, so winter tyres carried over from the
    // previous scene would be caught.
    Play("load 3\nexpect scene 3\n");
    EXPECT_EQ(tyreMaterials(), std::set<std::string>{"Car Tyre"});
}

// Bad saved data: the car still appears in the showroom and on the road, a lookup that would
// leave its table says so in the log, and a choice past the end of its category shows nothing.
struct BadTuning {
    const char* name;
    // Driver lines placed ahead of the first load. They must end with a line break, as the load
    // command is appended directly after them.
    std::string prefs;
    /// The expected error line, or null when nothing is to be reported.
    const char* error;
    // Driver lines that must hold in both scenes, run right after each load.
    std::string looks;
    // Run once at the end, so it sees the car of the last scene loaded, the road. It may be empty
    // when the driver lines say enough.
    std::function<void(game::T_Rings&)> check;
};

class BadTuningPlay : public TuningProfilePlay, public ::testing::WithParamInterface<BadTuning> {};

TEST_P(BadTuningPlay, NeverKeepsTheCarAway) {
    const BadTuning& c = GetParam();
    std::string script = c.prefs;
    for (const char* scene : {"0", "1"}) {
        // The tuning keys in the cases end in 0, the number of car 0, and the car expected here is
        // the Rustbucket in both scenes.
        script += std::string("load ") + scene + "\nexpect scene " + scene +
                  "\nexpect active Rustbucket true\n" + c.looks;
        if (c.error != nullptr) {
            script += "expect log \"" + std::string(c.error) + "\"\n";
        }
    }
    Play(script);
    if (c.check) {
        c.check(Profile());
    }
    if (c.error == nullptr) {
        EXPECT_EQ(ErrorsMentioning("T_Rings"), 0u);
    } else {
        // Once per car start: the showroom's and the free ride's.
        EXPECT_EQ(ErrorsMentioning(c.error), 2u);
    }
}

// Two kinds of bad data are kept apart. A choice outside its category goes unreported and shows
// nothing, hence the -1 given to the helpers, whereas a tyre past the size table or a size, height
// or offset that is not finite must be logged. The huge height of 3e38 is still a finite float, so
// it is applied as saved and not reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTuningPlay,
    ::testing::Values(
        BadTuning{"RimPastItsCategory", "set-pref 0Tuned0 int 6\n", nullptr, ExpectWheels(0, -1, 0),
                  nullptr},
        BadTuning{"NegativePart", "set-pref 5Tuned0 int -1\n", nullptr, ExpectPart(0, 5, -1),
                  nullptr},
        BadTuning{"PartPastItsCategory", "set-pref 7Tuned0 int 2\n", nullptr, ExpectPart(0, 7, -1),
                  nullptr},
        BadTuning{
            "TyrePastTheSizeTable", "set-pref 1Tuned0 int 5\n",
            "saved tyre 5 is past the size table", ExpectWheels(0, 0, -1),
            [](game::T_Rings& profile) {
                // The rims keep the scale the car model gives them.
                const float scale = profile.SizeOfTiresDefault[0] * profile.SizeOfTires[0];
                // Tyre 5 has no factor of its own, so the expected scale is the one with stock
                // tyre 0, even though no tyre model shows.
                ExpectVector(profile.Tuning[0][0]->transform().localScale(), {scale, scale, scale});
            }},
        BadTuning{"SizeThatIsNoNumber",
                  "set-pref SizeFront0 float nan\nset-pref HeightREAR0 float 0.6\n",
                  "SizeFront0 holds no finite number", ExpectWheels(0, 0, 0),
                  [](game::T_Rings& profile) {
                      // The bad front size leaves the scale at one, while the valid rear height
                      // saved beside it still takes effect: one bad key does not discard the
                      // others.
                      ExpectVector(profile.razval[0]->transform().localScale(), Vector3::One);
                      EXPECT_FLOAT_EQ(MountPosition(profile, 2).y, 0.6f);
                  }},
        BadTuning{
            "InfiniteOffset", "set-pref DepartureFront0 float -inf\n",
            "DepartureFront0 holds no finite number", ExpectPart(0, 5, 0),
            [](game::T_Rings& profile) { EXPECT_FLOAT_EQ(MountPosition(profile, 0).x, 1.4f); }},
        BadTuning{
            "HugeHeight", "set-pref HeightREAR0 float 3e38\n", nullptr, ExpectWheels(0, 0, 0),
            [](game::T_Rings& profile) { EXPECT_FLOAT_EQ(MountPosition(profile, 3).y, 3e38f); }},
        BadTuning{"ColourChannelsOutsideTheirRange",
                  "set-pref 0ColorR float 3.5\nset-pref 0ColorG float -2\n"
                  "set-pref 0DiskiB float nan\n",
                  nullptr, ExpectWheels(0, 0, 0),
                  [](game::T_Rings& profile) {
                      const engine::Color body = profile.kuzov[0]->color();
                      // Saved channels reach the material without being clamped to 0 to 1, and
                      // blue, which has no saved value, keeps the 1.0 of white.
                      EXPECT_FLOAT_EQ(body.r, 3.5f);
                      EXPECT_FLOAT_EQ(body.g, -2.0f);
                      EXPECT_FLOAT_EQ(body.b, 1.0f);
                      // NaN compares unequal even to itself, so an equality check could never pass
                      // here.
                      EXPECT_TRUE(std::isnan(profile.diski[0]->color().b));
                  }}),
    [](const ::testing::TestParamInfo<BadTuning>& param) { return std::string(param.param.name); });

} // namespace
