/*
 * Writes saved counters into their labels as text whenever the component is enabled. A counter
 * that changes while the panel stays open keeps its old text until `Refresh` runs again.
 */
#include "kit/levels/StatisticsPanel.h"

#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace kit::levels {

std::string StatisticsPanel::Shown(std::int32_t stored) {
    const std::int32_t count = std::max<std::int32_t>(stored, 0);
    // The group pattern writes nothing for 0.
    return count == 0 ? "0" : engine::FormatGroupPattern(count);
}

void StatisticsPanel::Refresh() {
    const engine::PrefStore& prefs = engine().prefs();
    for (const Row& row : rows) {
        // A row without a live label is skipped; the others still update.
        if (engine::Text* label = row.value.Get()) {
            label->SetText(Shown(prefs.GetInt(row.key, 0)));
        }
    }
}

void StatisticsPanel::OnEnable() {
    Refresh();
}

} // namespace kit::levels
