#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class Image;
class Slider;
class Text;
class Toggle;
class Transform;
} // namespace engine

/// Small builders for scene UI: each creates one element under a parent, with its rect.
namespace content::ui {

/// Where an element sits in its parent, in reference pixels: centre offset from the anchor
/// point (a fraction of the parent's area) and size.
struct Rect {
    engine::Vector2 position{0.0f, 0.0f};
    engine::Vector2 size{200.0f, 60.0f};
    engine::Vector2 anchor{0.5f, 0.5f};
};

/// The texts of a scene that exist once per language; the language components show one set.
struct TextSets {
    std::vector<engine::Ref<engine::GameObject>> rus;
    std::vector<engine::Ref<engine::GameObject>> en;
};

/// An empty element (a page, a panel, a marker).
engine::GameObject* Panel(engine::Engine& engine, engine::Transform* parent, std::string name,
                          const Rect& rect = {});
/// A panel with an image (a backdrop, a badge, a highlight).
engine::Image* Picture(engine::Engine& engine, engine::Transform* parent, std::string name,
                       const Rect& rect = {});
engine::Text* Label(engine::Engine& engine, engine::Transform* parent, std::string name,
                    std::string text, const Rect& rect = {});
/// A label in both languages: an element `name` with children "RU" and "EN", each one
/// registered in `sets` so the language components can switch them.
engine::GameObject* TranslatedLabel(engine::Engine& engine, engine::Transform* parent,
                                    std::string name, std::string russian, std::string english,
                                    TextSets& sets, const Rect& rect = {});
/// Sets the size and colour of the labels on `holder` and its children (a translated label's
/// two texts, or a button's caption).
void StyleText(engine::GameObject& holder, int fontSize, const engine::Color& color);
/// A button with an image.
engine::Button* Button(engine::Engine& engine, engine::Transform* parent, std::string name,
                       const Rect& rect = {});
/// A button with a caption in both languages (a translated label "Caption" filling it).
engine::Button* CaptionedButton(engine::Engine& engine, engine::Transform* parent, std::string name,
                                std::string russian, std::string english, TextSets& sets,
                                const Rect& rect = {});
/// The same for a scene's parts (anything with `engine` and `texts`).
template <class Parts>
engine::Button* CaptionedButton(Parts& parts, engine::Transform* parent, std::string name,
                                std::string russian, std::string english, const Rect& rect = {}) {
    return CaptionedButton(parts.engine, parent, std::move(name), std::move(russian),
                           std::move(english), parts.texts, rect);
}
engine::Slider* Slider(engine::Engine& engine, engine::Transform* parent, std::string name,
                       float min, float max, bool wholeNumbers, float value, const Rect& rect = {});
engine::Toggle* Toggle(engine::Engine& engine, engine::Transform* parent, std::string name,
                       bool isOn, const Rect& rect = {});

/// A drawn icon "Icon" (a sprite name of Theme.h) in the theme's text colour; it lets the
/// pointer through to whatever it sits on.
engine::Image* Icon(engine::Engine& engine, engine::Transform* parent, std::string_view sprite,
                    const Rect& rect);
/// A button with an icon at its left and a caption in both languages beside it.
engine::Button* IconButton(engine::Engine& engine, engine::Transform* parent, std::string name,
                           std::string_view sprite, std::string russian, std::string english,
                           TextSets& sets, const Rect& rect);
template <class Parts>
engine::Button* IconButton(Parts& parts, engine::Transform* parent, std::string name,
                           std::string_view sprite, std::string russian, std::string english,
                           const Rect& rect) {
    return IconButton(parts.engine, parent, std::move(name), sprite, std::move(russian),
                      std::move(english), parts.texts, rect);
}

/// Binds a button to an operation of a component, as a scene's click binding does. The
/// binding holds a checked handle: once the component is gone the click does nothing.
template <class T, class... Params, class... Args>
void OnClick(engine::Button* button, T* target, void (T::*operation)(Params...), Args... args) {
    engine::Ref<T> handle(target);
    button->onClick.AddListener(engine::Ref<engine::Object>(target), [handle, operation, args...] {
        if (T* live = handle.Get()) {
            (live->*operation)(args...);
        }
    });
}

/// Shows (or hides) `target` on a click of `button`; once the target is gone the click does
/// nothing.
void ShowOnClick(engine::Button* button, engine::GameObject* target, bool shown);

/// The texts of `sets` from index `first` on, switched to the player's language by a
/// `LoadLanguage` on `holder` when it starts.
void SwitchLanguage(engine::GameObject& holder, const TextSets& sets, std::size_t first);

} // namespace content::ui
