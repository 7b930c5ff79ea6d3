/*
 * Checks a fixed-size ring of skid mark sections and the mesh drawn from it. Each AddSkidMark
 * takes the index of the section before it and returns its own, so a caller builds a strip by
 * passing every result into the next call; -1 starts a new strip. Sections and vertices can be
 * read as soon as they are laid, while the mesh revision moves on only when a frame runs. Slots
 * are reused once the ring is full.
 */
#include "game/effects/Skidmarks.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/DynamicMesh.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vector3;

const Vector3 kUp = Vector3::Up;

class SkidmarksTest : public ::testing::Test {
protected:
    // Static, because it is called from the constructor's initialiser list, before the members
    // exist.
    static engine::Engine::Settings Quiet() {
        engine::Engine::Settings settings;
        settings.echoLog = false;
        return settings;
    }

    // Relies on engine being declared before marks: members are built in that order, and the ring
    // is taken from the engine.
    SkidmarksTest() : engine(Quiet()), marks(Skidmarks::InScene(engine)) {}

    // Lays a straight strip along x, one section every `step` metres.
    int Strip(int sections, float step, int last = -1) {
        for (int i = 0; i < sections; ++i) {
            // Feeding each result back in links the sections into one strip.
            last = marks.AddSkidMark({static_cast<float>(i) * step, 0.0f, 0.0f}, kUp, 1.0f, last,
                                     Skidmarks::MARK_WIDTH);
        }
        return last;
    }

    engine::Engine engine;
    Skidmarks& marks;
};

TEST_F(SkidmarksTest, OneRingPerSceneAtTheOrigin) {
    EXPECT_EQ(&Skidmarks::InScene(engine), &marks);
    engine::GameObject* moved = engine.CreateObject("Elsewhere");
    moved->transform().SetPosition({5.0f, 1.0f, 2.0f});
    auto* second = moved->AddComponent<Skidmarks>();
    // Adding the component has already moved its object to the origin, with no frame in between.
    EXPECT_EQ(moved->transform().position(), Vector3::Zero);
    // A ring added later becomes the one the scene hands out.
    EXPECT_EQ(&Skidmarks::InScene(engine), second);
}

// The last two fields are compared only when a new section is expected; in the other rows they are
// fillers.
struct MarkCase {
    const char* what;
    float opacity;
    Vector3 second; // where the second section goes, the first at the origin
    int expected;   // the second call's result: 0 the first section, 1 a new one, -1 none
    int lastIndexOfNew;
    std::uint8_t alpha;
};

class SkidmarkRules : public SkidmarksTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SkidmarkRules, SecondSection) {
    const MarkCase& c = GetParam();
    const int first = marks.AddSkidMark(Vector3::Zero, kUp, 1.0f, -1, 0.25f);
    // The checks below rely on the first section being in slot 0, so the test stops here if it is
    // not.
    ASSERT_EQ(first, 0);
    const int second = marks.AddSkidMark(c.second, kUp, c.opacity, first, 0.25f);
    EXPECT_EQ(second, c.expected);
    if (c.expected == 1) {
        // A strip broken by distance stores -1 here, even though a valid previous index was passed
        // in.
        EXPECT_EQ(marks.section(1).LastIndex, c.lastIndexOfNew);
        // The opacity is scaled to a byte and cut off: 0.5 x 255 = 127.5 becomes 127.
        EXPECT_EQ(marks.section(1).Colour.a, c.alpha);
        EXPECT_FLOAT_EQ(marks.section(1).Pos.y, Skidmarks::GROUND_OFFSET);
    }
    // This is the next slot to fill, so a refused or merged section must leave it at 1.
    EXPECT_EQ(marks.markIndex(), c.expected == 1 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkidmarkRules,
    ::testing::Values(MarkCase{"continues", 0.5f, {0.5f, 0, 0}, 1, 0, 127},
                      MarkCase{"over full counts as full", 1.5f, {0.5f, 0, 0}, 1, 0, 255},
                      MarkCase{"no opacity adds nothing", 0.0f, {0.5f, 0, 0}, -1, 0, 0},
                      MarkCase{"negative opacity adds nothing", -0.1f, {0.5f, 0, 0}, -1, 0, 0},
                      MarkCase{"too close keeps the last", 1.0f, {0.2f, 0, 0}, 0, 0, 0},
                      MarkCase{"too far breaks the strip", 1.0f, {2.0f, 0, 0}, 1, -1, 255}),
    [](const auto& param) {
        std::string name = param.param.what;
        // GoogleTest allows no spaces in test names, so they are taken out.
        std::erase_if(name, [](char ch) { return ch == ' '; });
        return name;
    });

TEST_F(SkidmarksTest, AStripDrawsQuadsBetweenItsSectionsWithTheFirstFlat) {
    Strip(3, 0.5f);
    const engine::DynamicMesh& mesh = *marks.mesh();
    // Section 0 opened the strip and took section 1's edges: quad 1 has no area.
    EXPECT_EQ(marks.section(0).Posl, marks.section(1).Posl);
    EXPECT_EQ(marks.section(0).Posr, marks.section(1).Posr);
    // Each section owns four vertices starting at 4 x its index: the previous section's left and
    // right edge, then its own. Vertices 4 and 6 are thus the two left edges of quad 1.
    EXPECT_EQ(mesh.positions()[4], mesh.positions()[6]);
    // Half the 0.25 m width to the side, and lifted 0.02 m off the road.
    EXPECT_TRUE(Vector3::ApproxEqual(marks.section(1).Posl, {0.5f, 0.02f, 0.125f}));
    // Quad 2 spans 0.5 m of road, 0.25 m wide.
    EXPECT_FLOAT_EQ((mesh.positions()[10] - mesh.positions()[8]).x, 0.5f);
    EXPECT_FLOAT_EQ((mesh.positions()[8] - mesh.positions()[9]).Magnitude(), 0.25f);
    // Six indices per section, so section 2 has entries 12 to 17: two triangles sharing the edge
    // between vertices 9 and 10.
    const std::vector<std::uint32_t> quad(mesh.indices().begin() + 12, mesh.indices().begin() + 18);
    EXPECT_EQ(quad, (std::vector<std::uint32_t>{8, 10, 9, 10, 11, 9}));
    EXPECT_EQ(marks.quadCount(), 2);
    // Quad 2 continues quad 1; quad 1, the flat first, continues nothing.
    EXPECT_EQ(mesh.follows()[2], 1);
    EXPECT_EQ(mesh.follows()[1], -1);
    // Section 0 starts a strip: its slot draws nothing.
    EXPECT_EQ(mesh.indices()[0], 0u);
    // Indices that are all the same vertex make triangles without area, so the slot keeps its
    // place in the buffer.
    EXPECT_EQ(mesh.indices()[5], 0u);
}

TEST_F(SkidmarksTest, TheRingWrapsAndOverwritesTheOldestSlot) {
    const int last = Strip(Skidmarks::MAX_MARKS, 0.5f);
    EXPECT_EQ(last, Skidmarks::MAX_MARKS - 1);
    EXPECT_EQ(marks.markIndex(), 0);
    const int wrapped =
        marks.AddSkidMark({Skidmarks::MAX_MARKS * 0.5f, 0, 0}, kUp, 1.0f, last, 0.25f);
    EXPECT_EQ(wrapped, 0);
    // The strip runs on across the seam: slot 0 now continues the last slot.
    EXPECT_EQ(marks.section(0).LastIndex, Skidmarks::MAX_MARKS - 1);
    EXPECT_FLOAT_EQ(marks.section(0).Pos.x, Skidmarks::MAX_MARKS * 0.5f);
    // Slot 0 opened the strip and drew nothing before; overwritten as a continuation it has a quad
    // too, so every slot counts.
    EXPECT_EQ(marks.quadCount(), Skidmarks::MAX_MARKS);
}

TEST_F(SkidmarksTest, TenThousandSectionsInOneFrameKeepTheRingItsSize) {
    const engine::DynamicMesh& mesh = *marks.mesh();
    const std::uint64_t before = mesh.revision();
    Strip(10000, 0.5f);
    engine.RunFrame();
    EXPECT_EQ(marks.markIndex(), 10000 % Skidmarks::MAX_MARKS);
    EXPECT_EQ(marks.quadCount(), Skidmarks::MAX_MARKS);
    EXPECT_EQ(mesh.positions().size(), 4u * Skidmarks::MAX_MARKS);
    EXPECT_EQ(mesh.indices().size(), 6u * Skidmarks::MAX_MARKS);
    // One refresh for the whole frame.
    EXPECT_EQ(mesh.revision(), before + 1);
    for (std::uint32_t index : mesh.indices()) {
        // An assertion that ends the test at the first bad index, not one failure for each of
        // them.
        ASSERT_LT(index, mesh.positions().size());
    }
}

TEST_F(SkidmarksTest, AnIndexOutsideTheRingIsRefused) {
    // One past the last valid index. Of the negative values, -1 means no previous section, while
    // -7 below is an error.
    EXPECT_EQ(marks.AddSkidMark(Vector3::Zero, kUp, 1.0f, Skidmarks::MAX_MARKS, 0.25f), -1);
    EXPECT_EQ(marks.AddSkidMark(Vector3::Zero, kUp, 1.0f, -7, 0.25f), -1);
    EXPECT_EQ(marks.markIndex(), 0);
    // Reading outside the ring yields a section with LastIndex 0 and does not touch memory beyond
    // the slots.
    EXPECT_EQ(marks.section(-1).LastIndex, 0);
    EXPECT_TRUE(engine.log().Contains("outside the ring", engine::LogLevel::Error));
}

TEST_F(SkidmarksTest, NothingChangedPublishesNothing) {
    const std::uint64_t before = marks.mesh()->revision();
    engine.RunFrame();
    EXPECT_EQ(marks.mesh()->revision(), before);
    Strip(2, 0.5f);
    engine.RunFrame();
    // Two sections laid before the same frame share one refresh.
    EXPECT_EQ(marks.mesh()->revision(), before + 1);
}

} // namespace
} // namespace game
