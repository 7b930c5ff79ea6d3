/*
 * Follows a banner view from creation to disposal. A view comes from the manager hidden, can be
 * shown and hidden repeatedly, and stays in the live lists of both manager and SDK until it is
 * disposed, after which calls on it change nothing.
 */
#include "kit/ads/AdView.h"

#include "kit/ads/AdsFixture.h"

#include <gtest/gtest.h>

namespace kit::ads::test {
namespace {

TEST_F(AdsTest, BannerShowHideDispose) {
    const auto view = manager->GetAdView(AdSize::StandardBanner);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), AdSize::StandardBanner);
    EXPECT_FALSE(view->active());
    ASSERT_EQ(sdk.LiveViews().size(), 1u);
    EXPECT_EQ(sdk.LiveViews().front(), view);

    view->SetPosition(AdPosition::TopCenter);
    view->SetActive(true);
    EXPECT_EQ(view->position(), AdPosition::TopCenter);
    EXPECT_TRUE(view->active());
    view->SetActive(false);
    EXPECT_FALSE(view->active());
    // Shown again so that Dispose has a visible banner to take down.
    view->SetActive(true);

    view->Dispose();
    EXPECT_TRUE(view->disposed());
    EXPECT_FALSE(view->active());
    EXPECT_TRUE(manager->LiveViews().empty());
    EXPECT_TRUE(sdk.LiveViews().empty());
}

TEST_F(AdsTest, DisposedBannerIgnoresEveryCall) {
    const auto view = manager->GetAdView(AdSize::StandardBanner);
    view->Dispose();
    view->SetActive(true);
    view->SetPosition(AdPosition::TopLeft);
    view->Dispose();
    EXPECT_FALSE(view->active());
    // BottomCenter is where a new view starts, so the refused TopLeft has left no trace.
    EXPECT_EQ(view->position(), AdPosition::BottomCenter);
    EXPECT_TRUE(Warned("after dispose"));
    EXPECT_TRUE(sdk.LiveViews().empty());
}

TEST_F(AdsTest, BannerStaysLiveUntilDisposedEvenWithoutAHandle) {
    // The returned handle is dropped at the end of this statement; only the library's own
    // reference keeps the banner alive.
    manager->GetAdView(AdSize::StandardBanner)->SetActive(true);
    const auto kept = manager->GetAdView(AdSize::StandardBanner);
    const auto live = sdk.LiveViews();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_TRUE(live[0]->active());
    // Live views are listed in creation order with rising ids, so the dropped banner comes first.
    EXPECT_LT(live[0]->id(), kept->id());

    live[0]->Dispose();
    ASSERT_EQ(sdk.LiveViews().size(), 1u);
    EXPECT_EQ(sdk.LiveViews().front(), kept);
}

} // namespace
} // namespace kit::ads::test
