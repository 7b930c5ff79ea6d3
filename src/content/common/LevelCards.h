#pragma once

#include "content/ui/UiBuilder.h"

namespace engine {
class Button;
class Engine;
class Transform;
} // namespace engine

namespace game {
class LevelSelect;
}

namespace content {

/// A level card: a button captioned with the level's name in both languages (level 0 is the
/// free ride, the others are numbered).
engine::Button* LevelCard(engine::Engine& engine, engine::Transform& parent, int level,
                          const ui::Rect& rect, ui::TextSets& texts);

/// Makes the children of `cards` the level chooser's cards: child i is level i and must have a
/// button. Each card gets a lock cover and a passed-level band, sized to the card, which become
/// the chooser's `Locks` and `star3Level`; both let the pointer through, so a locked card still
/// scrolls a strip it sits on. A click on a card chooses its level.
void BindLevelCards(engine::Engine& engine, ui::TextSets& texts, engine::Transform& cards,
                    game::LevelSelect& chooser);

/// The chooser's play button ("Play"), which launches the level chosen.
engine::Button* LevelPlayButton(engine::Engine& engine, ui::TextSets& texts,
                                engine::Transform& parent, const ui::Rect& rect,
                                game::LevelSelect& chooser);

} // namespace content
