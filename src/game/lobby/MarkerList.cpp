/*
 * Helpers for scene-set object lists: switching whole lists at once and fetching one entry by
 * index.
 */
#include "game/lobby/MarkerList.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace game {

void SetAllActive(const ObjectList& list, bool active) {
    for (const engine::Ref<engine::GameObject>& entry : list) {
        entry->SetActive(active);
    }
}

void ShowLanguage(const ObjectList& russian, const ObjectList& english, int language) {
    // Hiding comes first, so an object listed in both sets still ends up visible for language 0 or
    // 1.
    SetAllActive(russian, false);
    SetAllActive(english, false);
    if (language == 0) {
        SetAllActive(russian, true);
    }
    if (language == 1) {
        SetAllActive(english, true);
    }
}

engine::GameObject& EntryAt(const ObjectList& list, int index, std::string_view listName) {
    // With three entries, 0 to 2 pass, while -1 and 3 throw before the unchecked vector access
    // below.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw std::out_of_range(std::string(listName) + " has no entry " + std::to_string(index) +
                                " (it has " + std::to_string(list.size()) + ")");
    }
    return *list[static_cast<std::size_t>(index)];
}

} // namespace game
