#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

#include <string_view>
#include <vector>

namespace game {

/// A scene-set list of objects: text sets, highlight markers.
using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

/// Shows or hides every object of `list`. An entry whose object is gone throws
/// `engine::MissingObjectError`, as reaching a missing object does anywhere else.
void SetAllActive(const ObjectList& list, bool active);

/// Hides both text sets, then shows the Russian one for language 0 or the English one for 1;
/// any other language leaves both hidden.
void ShowLanguage(const ObjectList& russian, const ObjectList& english, int language);

/// Entry `index` of `list`. An index outside the list (stored data, a mis-wired button) throws
/// `std::out_of_range` naming `listName` and the index, which ends the operation with an error
/// line; a gone object throws `engine::MissingObjectError`.
engine::GameObject& EntryAt(const ObjectList& list, int index, std::string_view listName);

} // namespace game
