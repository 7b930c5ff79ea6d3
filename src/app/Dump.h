#pragma once

#include <string>
#include <typeinfo>

namespace engine {
class Engine;
class GameObject;
class Log;
class PrefStore;
} // namespace engine

namespace app {

// The JSON documents the playtest driver prints (shapes in docs/playtest.md). Each is one
// indented document ending in a newline; invalid UTF-8 in texts is replaced, never thrown on.

/// {"KEY": {"type": "int"|"float", "value": V}}; non-finite floats as "nan", "inf", "-inf".
std::string DumpPrefs(const engine::PrefStore& prefs);
/// {"index": I, "name": "N", "roots": [OBJECT...]}: the active scene and every root object.
std::string DumpScene(engine::Engine& engine);
/// OBJECT: {"name", "tag", "layer", "active", "activeSelf", "components", then "text",
/// "value", "isOn", "interactable" where the object has such a widget, "children"} for `object`
/// and its subtree.
std::string DumpObject(const engine::GameObject& object);
/// [{"level": "info"|"warning"|"error", "text": T}], oldest first.
std::string DumpLog(const engine::Log& log);

/// A type's name without namespaces: "engine::Transform" gives "Transform",
/// "game::Pool<engine::Vector3>" gives "Pool<Vector3>".
std::string ShortTypeName(const std::type_info& type);

} // namespace app
