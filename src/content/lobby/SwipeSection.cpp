#include "content/levels/LevelTable.h"
#include "content/lobby/LobbyParts.h"
#include "content/ui/OnScreenCards.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"
#include "game/garage/swipe.h"

#include <string>

namespace content::lobby {

namespace {

// The free ride and the parking levels, as cards of the play page's level strip.
constexpr int kLevelCards = levels::kLevelRoots;
// Narrow cards, close together: a player sees several levels at once and swipes for the rest.
constexpr float kCardSpacing = 212.0f;
constexpr engine::Vector2 kCardSize{196.0f, 130.0f};
constexpr engine::Color kTrack{0.2f, 0.22f, 0.26f, 1.0f};

} // namespace

// The level strip of the play page: a swipe menu of level cards over a scrollbar. The cards
// are the menu's items, so the menu's object holds nothing else; the scrollbar moves the strip
// so that the card at the scrollbar's value sits in the middle.
void BuildSwipeMenus(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = parts.canvas->Find("Pages/Play");
    if (page == nullptr) {
        engine.log().Error("Lobby: no play page (Canvas/Pages/Play) for the level strip");
        return;
    }
    engine::Transform* strip =
        &ui::Panel(engine, page, "Levels", {{0.0f, -370.0f}, {1400.0f, 200.0f}})->transform();

    const float span = static_cast<float>(kLevelCards - 1) * kCardSpacing;
    engine::GameObject* items =
        ui::Panel(engine, strip, "Items", {{span * 0.5f, 0.0f}, {span + kCardSize.x, 200.0f}});
    auto* menu = items->AddComponent<game::swipe>();
    items->AddComponent<ui::OnScreenCards>();
    for (int card = 0; card < kLevelCards; ++card) {
        const float x =
            (static_cast<float>(card) - static_cast<float>(kLevelCards - 1) * 0.5f) * kCardSpacing;
        engine::Button* button = ui::Button(engine, &items->transform(),
                                            "Level" + std::to_string(card), {{x, 0.0f}, kCardSize});
        const std::string number = std::to_string(card);
        ui::TranslatedLabel(engine, &button->transform(), "Caption",
                            card == 0 ? "Свободная езда" : "Уровень " + number,
                            card == 0 ? "Free ride" : "Level " + number, parts.texts,
                            {{0.0f, 0.0f}, kCardSize});
        ui::OnClick(button, menu, &game::swipe::WhichBtnClicked,
                    engine::Ref<engine::Button>(button));
    }

    engine::Image* track =
        ui::Picture(engine, strip, "Scrollbar", {{0.0f, -112.0f}, {1000.0f, 26.0f}});
    track->SetColor(kTrack);
    auto* bar = track->gameObject().AddComponent<engine::Scrollbar>();
    bar->SetSize(1.0f / static_cast<float>(kLevelCards));
    menu->scrollbar = &track->gameObject();

    const engine::Ref<engine::UiRect> area(items->GetComponent<engine::UiRect>());
    bar->onValueChanged.AddListener(engine::Ref<engine::Object>(area), [area, span](float value) {
        if (engine::UiRect* live = area.Get()) {
            live->SetAnchoredPosition({span * (0.5f - value), 0.0f});
        }
    });
}

} // namespace content::lobby
