/*
 * Runs the lobby screen from saved keys: start-up restores the prompt, highlights, video counter
 * and overlay, then sets the camera, and the button handlers work on the same objects afterwards.
 * saver leaves a mark that the next start-up consumes to skip the overlay. mynext starts the fade
 * coroutines according to flag, which is not saved and returns to 0 at each start.
 */
#include "game/lobby/MyLoadingScreen.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ManagerForAds.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {
constexpr int kManagedPages = 3;
constexpr int kLastFlag = 4;
constexpr int kMovedSiblingIndex = 2;
} // namespace

void MyLoadingScreen::Start() {
    engine::PrefStore& prefs = engine().prefs();

    // The key is marked as soon as the prompt is shown, not when a language is picked, so closing
    // it without choosing does not bring it back.
    if (!state::Exists(prefs, state::SL)) {
        SelectLanguage->SetActive(true);
        state::Mark(prefs, state::SL);
    }

    if (zelForGas0) {
        ShowGasHighlight(state::Read(prefs, state::GasType));
    }

    if (!state::Exists(prefs, state::CanShowAds)) {
        state::Write(prefs, state::CanShowAds, state::CanShowAds.absent);
    }
    canShowADS->SetText(engine::FormatInt(state::Read(prefs, state::CanShowAds)));

    // The mark works once: it is cleared here, so the start after this one shows the overlay again
    // unless saver has run in between.
    if (state::Read(prefs, state::LoadingFlag1) == state::kYes) {
        GM0->SetActive(false);
        state::Write(prefs, state::LoadingFlag1, int32_t{0});
    }

    flag = 0;

    engine::GameObject* rig = engine().FindWithTag(kit::tag::kFreeLookCamera);
    auto* camera = rig != nullptr ? rig->GetComponent<kit::camera::FreeLookCamera>() : nullptr;
    // The camera comes last, so a scene without one loses only the starting angles; everything
    // above is already applied.
    if (camera == nullptr) {
        log().Error("MyLoadingScreen: no free-look camera on an object tagged \"CM\"");
        return;
    }
    camera->m_XAxis.value = kCameraYaw;
    camera->m_YAxis.value = kCameraHeight;
}

void MyLoadingScreen::showADS() {
    engine::PrefStore& prefs = engine().prefs();
    const int32_t left = state::Read(prefs, state::CanShowAds);
    // Only bad saved data gives a negative budget; it grants no videos either.
    if (left <= 0) {
        return;
    }
    canShowADS->SetText(engine::FormatInt(left));
    ManagerForAds* ads = ManagerForAds::Find(engine());
    if (ads == nullptr) {
        log().Error("MyLoadingScreen: no ad manager tagged \"ADS\" to play a rewarded video");
        return;
    }
    ads->ShowRewardedVideo(ManagerForAds::kCoinsReward);
    // Nothing here lowers the count itself; the key is read again to show whatever it holds once
    // the ad call returns.
    canShowADS->SetText(engine::FormatInt(state::Read(prefs, state::CanShowAds)));
}

void MyLoadingScreen::saver() {
    state::Write(engine().prefs(), state::LoadingFlag1, state::kYes);
}

void MyLoadingScreen::mynext() {
    // The first press finds 0 and fades, the next three only raise flag to 4, and the fifth finds
    // 4 and fades again. flag stops there, so it cannot overflow.
    if (flag == kLastFlag || flag == 0) {
        StartCoroutine(FadeOut(butn0, 0));
        StartCoroutine(FadeOut(butn1, 0));
    }
    if (flag != kLastFlag) {
        ++flag;
    }
}

engine::Routine MyLoadingScreen::FadeOut(engine::Ref<engine::Button> button, int routineFlag) {
    const float duration = kFadeSeconds;
    float elapsed = 0.0f;
    // Alpha is set before the frame time is added: with 0.5 s frames it goes 1, 0.75, 0.5, 0.25,
    // then the loop ends and GM0 is hidden.
    while (elapsed < duration) {
        // Looked up again after each wait, so no raw image pointer is held across frames.
        auto* image = button->gameObject().GetComponent<engine::Image>();
        if (image == nullptr) {
            throw std::runtime_error("MyLoadingScreen: button '" + button->gameObject().name() +
                                     "' has no image to fade");
        }
        const float t = engine::Mathf::Clamp01(elapsed / duration);
        image->SetColor(image->color().WithAlpha(1.0f - t));
        elapsed += engine().time().deltaTime();
        co_await engine::NextFrame();
    }
    if (routineFlag == 0) {
        GM0->SetActive(false);
    }
}

void MyLoadingScreen::MoveSettings(engine::Ref<engine::Transform> element) {
    element->SetSiblingIndex(kMovedSiblingIndex);
}

void MyLoadingScreen::ShowMenu(int32_t id) {
    const auto pages = static_cast<int32_t>(ScritoGM.size());
    // Three pages are needed even for id 0, because the hiding loop indexes 0 to 2 whatever the id
    // is.
    if (pages < kManagedPages) {
        throw std::out_of_range("MyLoadingScreen.ShowMenu: " + std::to_string(pages) +
                                " menu pages, at least " + std::to_string(kManagedPages) +
                                " needed");
    }
    if (id < 0 || id >= pages) {
        throw std::out_of_range("MyLoadingScreen.ShowMenu: page " + std::to_string(id) +
                                " is outside the " + std::to_string(pages) + " menu pages");
    }
    // Pages from index 3 on are not hidden here, so one that has been shown stays active through
    // later calls.
    for (int page = 0; page < kManagedPages; ++page) {
        ScritoGM[static_cast<std::size_t>(page)]->SetActive(false);
    }
    ScritoGM[static_cast<std::size_t>(id)]->SetActive(true);
}

void MyLoadingScreen::SetGasType(int32_t id) {
    state::Write(engine().prefs(), state::GasType, id);
    ShowGasHighlight(id);
}

void MyLoadingScreen::ShowGasHighlight(int32_t id) {
    if (id == 0) {
        zelForGas0->SetActive(true);
        zelForGas1->SetActive(false);
    } else if (id == 1) {
        zelForGas0->SetActive(false);
        zelForGas1->SetActive(true);
    }
}

} // namespace game
