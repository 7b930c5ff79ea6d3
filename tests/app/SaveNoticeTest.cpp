/*
 * Passes save problems and clock times to a SaveNotice by hand and checks when its text appears,
 * fades and comes back, then that each listed problem has its own wording in both languages.
 */
#include "app/window/SaveNotice.h"

#include <gtest/gtest.h>

namespace app::window {
namespace {

using Problem = engine::PrefStore::SaveProblem;

TEST(SaveNoticeTest, ShowsEachNewProblemOnceForAFewSeconds) {
    SaveNotice notice;
    notice.Update(Problem::None, 0.0);
    EXPECT_TRUE(notice.Text(1, 0.0).empty());

    notice.Update(Problem::ReadOnly, 1.0);
    EXPECT_EQ(notice.Text(1, 1.0), SaveProblemText(Problem::ReadOnly, 1));
    EXPECT_FLOAT_EQ(notice.Opacity(1.0 + SaveNotice::kShownSeconds - 0.5), 0.5f);
    notice.Update(Problem::ReadOnly, 20.0); // the same problem, still there at a later flush
    EXPECT_TRUE(notice.Text(1, 20.0).empty());

    // A different problem is shown at once, with no None needed in between.
    notice.Update(Problem::DiskFull, 30.0);
    EXPECT_EQ(notice.Text(0, 30.0), SaveProblemText(Problem::DiskFull, 0));

    // Saving worked again, then failed again: the player hears of it again.
    notice.Update(Problem::None, 40.0);
    notice.Update(Problem::DiskFull, 41.0);
    EXPECT_FALSE(notice.Text(1, 41.0).empty());
}

TEST(SaveNoticeTest, EveryProblemHasATextInBothLanguages) {
    // None is left out, as it leaves nothing to tell the player. The last check catches a text
    // that was copied from one language to the other.
    for (const Problem problem :
         {Problem::InUse, Problem::ReadOnly, Problem::DiskFull, Problem::Unavailable}) {
        EXPECT_FALSE(SaveProblemText(problem, 0).empty());
        EXPECT_FALSE(SaveProblemText(problem, 1).empty());
        EXPECT_NE(SaveProblemText(problem, 0), SaveProblemText(problem, 1));
    }
}

} // namespace
} // namespace app::window
