// A handbrake turn in free ride through the playtest driver: the rear wheels slide, smoke and
// screech, and lay marks on the road; at the lowest quality level they smoke no less but lay
// none, and the lowest makes no smoke either.

#include "LobbyPlayFixture.h"

#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/effects/Skidmarks.h"
#include "game/effects/WheelSkid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace content::test {
namespace {

class SkidPlay : public LobbyPlay {
protected:
    void LaunchAtQuality(int quality) {
        Launch({{"SL", 1},
                {"LoadingFlag1", 1},
                {"FirstRun", 3},
                {"Car0", 3},
                {"CarID", 0},
                {"QualityMY", quality}});
    }

    void OpenFreeRide() { Play("load 1\nwait 1\n"); }

    // Up to speed, then full lock with the handbrake pulled.
    void HandbrakeTurn() {
        Play("axis pad-throttle 1\nwait 4\n"
             "axis pad-throttle 0\naxis pad-steer 1\naxis pad-handbrake 1\nwait 1.2\n");
    }

    int SmokeParticles() {
        int count = 0;
        for (const auto* smoke : engine().FindObjectsOfType<engine::ParticleSystem>()) {
            count += smoke->particleCount();
        }
        return count;
    }

    float LoudestScreech() {
        float loudest = 0.0f;
        for (const auto* skid : engine().FindObjectsOfType<game::WheelSkid>()) {
            loudest = std::max(loudest, skid->screechVolume());
        }
        return loudest;
    }
};

TEST_F(SkidPlay, AHandbrakeTurnLeavesMarksSmokeAndScreech) {
    LaunchAtQuality(3);
    OpenFreeRide();
    HandbrakeTurn();
    EXPECT_EQ(engine().FindObjectsOfType<game::WheelSkid>().size(), 4u);
    const game::Skidmarks& marks = game::Skidmarks::InScene(engine());
    EXPECT_GT(marks.quadCount(), 4);
    EXPECT_GT(SmokeParticles(), 10);
    EXPECT_GT(LoudestScreech(), 0.02f);
}

TEST_F(SkidPlay, WithoutMarksTheSlideStillSmokesAndScreeches) {
    LaunchAtQuality(3);
    OpenFreeRide();
    game::WheelSkid::s_skidmarks(engine()) = false;
    HandbrakeTurn();
    EXPECT_EQ(game::Skidmarks::InScene(engine()).quadCount(), 0);
    EXPECT_GT(SmokeParticles(), 10);
    EXPECT_GT(LoudestScreech(), 0.02f);
}

TEST_F(SkidPlay, TheLowestQualityLaysNoMarksAndMakesNoSmoke) {
    LaunchAtQuality(0);
    OpenFreeRide();
    HandbrakeTurn();
    EXPECT_FALSE(game::WheelSkid::s_skidmarks(engine()));
    EXPECT_EQ(game::Skidmarks::InScene(engine()).quadCount(), 0);
    EXPECT_EQ(SmokeParticles(), 0);
    EXPECT_GT(LoudestScreech(), 0.02f);
}

} // namespace
} // namespace content::test
