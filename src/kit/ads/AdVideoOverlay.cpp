/*
 * Builds the video screen once in Awake, hidden, and then each frame shows or hides it according
 * to which manager the SDK reports as playing. While one plays, Update derives the countdown text
 * and the bar's width from that manager's remaining and total seconds, so the overlay keeps no
 * timing of its own. The close button works the other way: it ends the playing manager's video and
 * hides the screen at once.
 */
#include "kit/ads/AdVideoOverlay.h"

#include "engine/math/Vector2.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "kit/ads/AdSdk.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit::ads {

namespace {

constexpr engine::Vector2 kPictureSize{1280.0f, 720.0f};
constexpr float kProgressHeight = 12.0f;

// A centred element of `size` under `parent`, `offset` from its centre.
engine::GameObject* Element(engine::Engine& engine, engine::Transform& parent, const char* name,
                            engine::Vector2 size, engine::Vector2 offset = {0.0f, 0.0f},
                            engine::Vector2 anchor = {0.5f, 0.5f}) {
    engine::GameObject* object = engine.CreateObject(name, &parent);
    auto* area = object->AddComponent<engine::UiRect>();
    area->SetAnchorMin(anchor);
    area->SetAnchorMax(anchor);
    area->SetAnchoredPosition(offset);
    area->SetSizeDelta(size);
    return object;
}

} // namespace

void AdVideoOverlay::Awake() {
    engine::Engine& engine = this->engine();
    // The screen takes every pointer, so the game under it cannot be played while it shows.
    engine::GameObject* screen =
        Element(engine, transform(), "AdVideo", engine::UiRect::kReferenceResolution);
    screen->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 1.0f});

    engine::GameObject* picture = Element(engine, screen->transform(), "Picture", kPictureSize);
    picture->AddComponent<engine::Image>()->SetColor({0.16f, 0.22f, 0.34f, 1.0f});
    // The bar grows from the picture's left edge along its bottom.
    engine::GameObject* progress =
        Element(engine, picture->transform(), "Progress", {0.0f, kProgressHeight},
                {0.0f, 0.5f * kProgressHeight}, {0.0f, 0.0f});
    progress->AddComponent<engine::Image>()->SetColor({1.0f, 0.8f, 0.1f, 1.0f});
    progress_ = progress->GetComponent<engine::UiRect>();
    // With the pivot on the left edge, the bar's left end stays put as its width grows. At half
    // height, the offset of 6 (half of 12) rests the bar's lower edge on the picture's bottom.
    progress_->SetPivot({0.0f, 0.5f});

    engine::GameObject* countdown = Element(engine, screen->transform(), "Countdown",
                                            {120.0f, 90.0f}, {-190.0f, -70.0f}, {1.0f, 1.0f});
    countdown_ = countdown->AddComponent<engine::Text>();
    countdown_->SetColor(engine::Color::White);

    // Reaches from 115 to 25 units in from the right edge; the countdown reaches from 250 to 130,
    // so 15 units separate them.
    engine::GameObject* close = Element(engine, screen->transform(), "Close", {90.0f, 90.0f},
                                        {-70.0f, -70.0f}, {1.0f, 1.0f});
    close->AddComponent<engine::Image>()->SetColor({0.2f, 0.2f, 0.22f, 0.95f});
    auto* button = close->AddComponent<engine::Button>();
    engine::GameObject* cross = Element(engine, close->transform(), "Caption", {90.0f, 90.0f});
    auto* label = cross->AddComponent<engine::Text>();
    label->SetText("X");
    label->SetColor(engine::Color::White);
    // The handler keeps a Ref instead of a bare this and asks it for the live overlay on each
    // click, so a click after the overlay is gone does nothing.
    button->onClick.AddListener(engine::Ref<engine::Object>(this),
                                [self = engine::Ref<AdVideoOverlay>(this)] {
                                    if (AdVideoOverlay* live = self.Get()) {
                                        live->Close();
                                    }
                                });

    screen->SetActive(false);
    screen_ = screen;
}

void AdVideoOverlay::Update() {
    const std::shared_ptr<MediationManager> playing = AdSdk::Instance(engine()).PlayingManager();
    if (playing == nullptr) {
        screen_->SetActive(false);
        return;
    }
    // Runs only on the change from hidden to shown, so the siblings are not reordered on every
    // frame of the video.
    if (!screen_->activeSelf()) {
        // Over whatever the scene has drawn since this object was made.
        transform().SetAsLastSibling();
        screen_->SetActive(true);
    }
    const double left = playing->remainingSeconds();
    const double length = playing->videoSeconds();
    // Rounding up keeps the last second at 1 until the video ends: 29.2 seconds left reads 30, and
    // 0.4 reads 1.
    countdown_->SetText(std::to_string(static_cast<long long>(std::ceil(left))));
    // A video of zero length counts as fully played, which avoids dividing by zero. With 7.5 of 30
    // seconds left, played is 0.75 and the bar is 960 of 1280 units wide.
    const double played = length > 0.0 ? std::clamp(1.0 - left / length, 0.0, 1.0) : 1.0;
    progress_->SetSizeDelta({static_cast<float>(played) * kPictureSize.x, kProgressHeight});
}

void AdVideoOverlay::Close() {
    // The manager is looked up again because the video may have ended since the last Update; then
    // there is nothing to close.
    if (const std::shared_ptr<MediationManager> playing =
            AdSdk::Instance(engine()).PlayingManager()) {
        playing->CloseAd();
    }
    // Hides the screen without waiting for the next Update, which shows it again if another
    // manager is still playing.
    screen_->SetActive(false);
}

} // namespace kit::ads
