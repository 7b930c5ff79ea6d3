#include "app/Dump.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace app {

namespace {

// Floats are the engine's number type: keeping them as floats (not widened to double) makes the
// printed text the shortest one that reads back as the same float ("0.1", not
// "0.10000000149011612"). Keys keep the order they are written in, so a name comes first.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

std::string Print(const Json& document) {
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json FloatValue(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0.0f ? "inf" : "-inf";
    }
    return value;
}

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// What a player sees and sets on the object's widgets.
void AddWidgetFields(const engine::GameObject& object, Json& tree) {
    if (const auto* label = object.GetComponent<engine::Text>()) {
        tree["text"] = label->text();
    }
    if (const auto* slider = object.GetComponent<engine::Slider>()) {
        tree["value"] = FloatValue(slider->value());
    } else if (const auto* scrollbar = object.GetComponent<engine::Scrollbar>()) {
        tree["value"] = FloatValue(scrollbar->value());
    }
    if (const auto* toggle = object.GetComponent<engine::Toggle>()) {
        tree["isOn"] = toggle->isOn();
    }
    if (const auto* widget = object.GetComponent<engine::Selectable>()) {
        tree["interactable"] = widget->IsInteractable();
    }
}

Json ObjectTree(const engine::GameObject& object) {
    Json components = Json::array();
    for (const auto& component : object.components()) {
        const engine::Component& ref = *component;
        components.push_back(ShortTypeName(typeid(ref)));
    }
    Json tree = {
        {"name", object.name()},
        {"tag", object.tag()},
        {"layer", object.layer()},
        {"active", object.activeInHierarchy()},
        {"activeSelf", object.activeSelf()},
        {"components", std::move(components)},
    };
    Json children = Json::array();
    for (const engine::Transform* child : object.transform().children()) {
        children.push_back(ObjectTree(child->gameObject()));
    }
    AddWidgetFields(object, tree);
    tree["children"] = std::move(children);
    return tree;
}

} // namespace

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view kAnonymous = "(anonymous namespace)";
    std::string result;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") != 0) {
            result += full[i];
            continue;
        }
        // Drop the qualifier just written: a namespace, or an enclosing class with its
        // template arguments.
        if (std::string_view(result).ends_with(kAnonymous)) {
            result.resize(result.size() - kAnonymous.size());
        }
        if (!result.empty() && result.back() == '>') {
            int depth = 0;
            while (!result.empty()) {
                const char c = result.back();
                result.pop_back();
                depth += c == '>' ? 1 : c == '<' ? -1 : 0;
                if (depth == 0) {
                    break;
                }
            }
        }
        while (!result.empty() && IsIdentifierChar(result.back())) {
            result.pop_back();
        }
        ++i;
    }
    return result;
}

std::string DumpPrefs(const engine::PrefStore& prefs) {
    // The entries come sorted and each key once, so the object is made from them as they are:
    // adding them one by one would look each key up among those before it, a cost that grows
    // with the square of the keys.
    std::vector<std::pair<std::string, Json>> fields;
    for (engine::PrefStore::Entry& entry : prefs.Entries()) {
        fields.emplace_back(std::move(entry.key),
                            entry.isFloat
                                ? Json{{"type", "float"}, {"value", FloatValue(entry.floatValue)}}
                                : Json{{"type", "int"}, {"value", entry.intValue}});
    }
    return Print(Json::object_t(std::make_move_iterator(fields.begin()),
                                std::make_move_iterator(fields.end())));
}

std::string DumpScene(engine::Engine& engine) {
    Json roots = Json::array();
    for (const engine::Transform* root : engine.roots()) {
        roots.push_back(ObjectTree(root->gameObject()));
    }
    const Json document = {
        {"index", engine.scenes().activeSceneIndex()},
        {"name", engine.scenes().activeSceneName()},
        {"roots", std::move(roots)},
    };
    return Print(document);
}

std::string DumpObject(const engine::GameObject& object) {
    return Print(ObjectTree(object));
}

std::string DumpLog(const engine::Log& log) {
    Json document = Json::array();
    for (const engine::LogEntry& entry : log.Entries()) {
        document.push_back({{"level", engine::ToString(entry.level)}, {"text", entry.text}});
    }
    return Print(document);
}

} // namespace app
