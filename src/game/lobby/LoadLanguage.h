#pragma once

#include "engine/object/Component.h"
#include "game/lobby/MarkerList.h"

namespace game {

/// Switches the texts of its scene to the stored language when the scene starts, so every
/// scene whose texts come in both languages opens in the player's language.
class LoadLanguage final : public engine::Component {
public:
    /// The Russian and the English text objects of the scene.
    ObjectList RUS;
    ObjectList EN;

    /// Applies the stored "language" (0 when absent).
    void Start() override;

    /// Stores "language" = `id` and shows only its text set: 0 Russian, 1 English. Any other
    /// `id` (only bad stored data gives one) leaves both sets hidden.
    void SelectLanguage(int id);
};

} // namespace game
