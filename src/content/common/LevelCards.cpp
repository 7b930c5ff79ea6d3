/*
 * Builds the cards and play button of a level chooser and connects them to a `game::LevelSelect`.
 * Cards are made first, one call each, under a common parent. The binding step then walks that
 * parent's children, lays a lock cover and a passed band over each, and hands both to the chooser.
 * From there clicks go straight to the chooser's own methods.
 */
#include "content/common/LevelCards.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/lobby/LevelSelect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

namespace {

constexpr engine::Color kLockCover{0.0f, 0.0f, 0.0f, 0.65f};
constexpr engine::Color kPassedBand{1.0f, 0.75f, 0.1f, 1.0f};
constexpr float kBandHeight = 36.0f;

} // namespace

engine::Button* LevelCard(engine::Engine& engine, engine::Transform& parent, int level,
                          const ui::Rect& rect, ui::TextSets& texts) {
    const std::string number = std::to_string(level);
    engine::Button* card = ui::Button(engine, &parent, "Level" + number, rect);
    ui::TranslatedLabel(
        engine, &card->transform(), "Caption", level == 0 ? "Свободная езда" : "Уровень " + number,
        level == 0 ? "Free ride" : "Level " + number, texts, {{0.0f, 0.0f}, rect.size});
    return card;
}

void BindLevelCards(engine::Engine& engine, ui::TextSets& texts, engine::Transform& cards,
                    game::LevelSelect& chooser) {
    const std::vector<engine::Transform*> children = cards.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Transform* card = children[i];
        auto* button = card->gameObject().GetComponent<engine::Button>();
        auto* area = card->gameObject().GetComponent<engine::UiRect>();
        // The button takes the click handler and the rect gives the size for the overlays. A child
        // lacking either is logged and left with no overlays and no handler.
        if (button == nullptr || area == nullptr) {
            engine.log().Error("Level chooser: card " + card->gameObject().name() +
                               " is no button");
            continue;
        }
        const engine::Vector2 size = area->sizeDelta();
        engine::Image* lock = ui::Picture(engine, card, "Lock", {{0.0f, 0.0f}, size});
        lock->SetColor(kLockCover);
        // The cover does not block the button below it, so a click on a covered card still reaches
        // `SelectLevel`.
        lock->SetRaycastTarget(false);
        ui::TranslatedLabel(engine, &lock->transform(), "Caption", "Закрыто", "Locked", texts,
                            {{0.0f, 35.0f - 0.5f * size.y}, {size.x - 20.0f, 50.0f}});

        // Keeps the band flush with the card's edge at any height: for a card 200 high the centre
        // is 0.5 * (36 - 200) = -82, so the band spans -100 to -64.
        engine::Image* passed = ui::Picture(
            engine, card, "Star", {{0.0f, 0.5f * (kBandHeight - size.y)}, {size.x, kBandHeight}});
        passed->SetColor(kPassedBand);
        passed->SetRaycastTarget(false);
        engine::GameObject* passedCaption =
            ui::TranslatedLabel(engine, &passed->transform(), "Caption", "Пройден", "Passed", texts,
                                {{0.0f, 0.0f}, {size.x - 20.0f, kBandHeight}});
        // Dark on the bright band.
        for (engine::Text* text : passedCaption->GetComponentsInChildren<engine::Text>(true)) {
            text->SetColor(engine::Color::Black);
        }
        passed->gameObject().SetActive(false);

        // Both lists are appended to and not cleared, so binding the same chooser twice would add
        // a second set of entries.
        chooser.Locks.emplace_back(&lock->gameObject());
        chooser.star3Level.emplace_back(&passed->gameObject());
        // The level comes from the child's position, not its name, so reordering the cards changes
        // what they select.
        ui::OnClick(button, &chooser, &game::LevelSelect::SelectLevel,
                    static_cast<std::int32_t>(i));
    }
}

engine::Button* LevelPlayButton(engine::Engine& engine, ui::TextSets& texts,
                                engine::Transform& parent, const ui::Rect& rect,
                                game::LevelSelect& chooser) {
    engine::Button* play =
        ui::CaptionedButton(engine, &parent, "Play", "Поехали", "Go", texts, rect);
    ui::OnClick(play, &chooser, &game::LevelSelect::SelectLevelNow);
    return play;
}

} // namespace content
