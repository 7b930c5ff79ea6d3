/*
 * Assembles interface elements from a few layers: `Panel` creates the object and its rect, the
 * other builders add a widget to it, and the captioned ones nest further elements inside.
 * Translated texts are also collected in the caller's `TextSets`, which `SwitchLanguage` later
 * hands to a language component. The click helper holds a checked handle, so a binding may outlive
 * its target.
 */
#include "content/ui/UiBuilder.h"

#include "content/ui/Theme.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/lobby/LoadLanguage.h"

#include <algorithm>

namespace content::ui {

engine::GameObject* Panel(engine::Engine& engine, engine::Transform* parent, std::string name,
                          const Rect& rect) {
    engine::GameObject* object = engine.CreateObject(std::move(name), parent);
    auto* area = object->AddComponent<engine::UiRect>();
    // Both anchors are the same point, so the element does not stretch with its parent and
    // `rect.size` is its full size.
    area->SetAnchorMin(rect.anchor);
    area->SetAnchorMax(rect.anchor);
    area->SetAnchoredPosition(rect.position);
    area->SetSizeDelta(rect.size);
    return object;
}

engine::Image* Picture(engine::Engine& engine, engine::Transform* parent, std::string name,
                       const Rect& rect) {
    return Panel(engine, parent, std::move(name), rect)->AddComponent<engine::Image>();
}

engine::Text* Label(engine::Engine& engine, engine::Transform* parent, std::string name,
                    std::string text, const Rect& rect) {
    auto* label = Panel(engine, parent, std::move(name), rect)->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    // The game's panels and buttons are dark; labels read light on them unless a scene says
    // otherwise.
    label->SetColor(theme::kText);
    label->SetFontSize(theme::kBodyText);
    return label;
}

engine::GameObject* TranslatedLabel(engine::Engine& engine, engine::Transform* parent,
                                    std::string name, std::string russian, std::string english,
                                    TextSets& sets, const Rect& rect) {
    engine::GameObject* holder = Panel(engine, parent, std::move(name), rect);
    // The texts copy the holder's size as it is now; resizing the holder later does not resize
    // them.
    const Rect fill{{0.0f, 0.0f}, rect.size, {0.5f, 0.5f}};
    engine::Text* ru = Label(engine, &holder->transform(), "RU", std::move(russian), fill);
    engine::Text* en = Label(engine, &holder->transform(), "EN", std::move(english), fill);
    // Each call adds one entry to both lists, which keeps a label at the same index in either
    // language. `SwitchLanguage` relies on this when it cuts both lists at one index.
    sets.rus.emplace_back(&ru->gameObject());
    sets.en.emplace_back(&en->gameObject());
    return holder;
}

void StyleText(engine::GameObject& holder, int fontSize, const engine::Color& color) {
    // The `true` takes in inactive children too, so the text of the language not on show is styled
    // along with the visible one.
    for (engine::Text* text : holder.GetComponentsInChildren<engine::Text>(true)) {
        text->SetFontSize(fontSize);
        text->SetColor(color);
    }
}

engine::Button* Button(engine::Engine& engine, engine::Transform* parent, std::string name,
                       const Rect& rect) {
    engine::GameObject* object = Panel(engine, parent, std::move(name), rect);
    // A dark face by default, for the light labels; scenes recolour buttons that need it.
    object->AddComponent<engine::Image>()->SetColor(theme::kButton);
    return object->AddComponent<engine::Button>();
}

engine::Button* CaptionedButton(engine::Engine& engine, engine::Transform* parent, std::string name,
                                std::string russian, std::string english, TextSets& sets,
                                const Rect& rect) {
    engine::Button* button = Button(engine, parent, std::move(name), rect);
    // The caption's rect is centred on the button and has its full size, the anchor being left at
    // its default middle.
    TranslatedLabel(engine, &button->transform(), "Caption", std::move(russian), std::move(english),
                    sets, {{0.0f, 0.0f}, rect.size});
    return button;
}

engine::Slider* Slider(engine::Engine& engine, engine::Transform* parent, std::string name,
                       float min, float max, bool wholeNumbers, float value, const Rect& rect) {
    auto* slider = Panel(engine, parent, std::move(name), rect)->AddComponent<engine::Slider>();
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetWholeNumbers(wholeNumbers);
    // Set after the range and the whole-number rule, so the value meets the limits it is meant
    // for, and without notifying, so building the scene does not look like the player moving the
    // slider.
    slider->SetValueWithoutNotify(value);
    return slider;
}

engine::Toggle* Toggle(engine::Engine& engine, engine::Transform* parent, std::string name,
                       bool isOn, const Rect& rect) {
    auto* toggle = Panel(engine, parent, std::move(name), rect)->AddComponent<engine::Toggle>();
    // Sets the initial state without running the listeners, as building is not a player's change.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

engine::Image* Icon(engine::Engine& engine, engine::Transform* parent, std::string_view sprite,
                    const Rect& rect) {
    engine::Image* icon = Picture(engine, parent, "Icon", rect);
    icon->SetSprite(std::string(sprite));
    icon->SetColor(theme::kText);
    // Part of the face it sits on: the press goes to the button under it.
    icon->SetRaycastTarget(false);
    return icon;
}

engine::Button* IconButton(engine::Engine& engine, engine::Transform* parent, std::string name,
                           std::string_view sprite, std::string russian, std::string english,
                           TextSets& sets, const Rect& rect) {
    engine::Button* button = Button(engine, parent, std::move(name), rect);
    // The icon is square, limited by height on wide buttons and by width on narrow ones. A 300 x
    // 80 button gives min(48, 90) = 48, with a pad of 16.
    const float side = std::min(rect.size.y * 0.6f, rect.size.x * 0.3f);
    const float pad = rect.size.y * 0.2f;
    // Positions are offsets from the button's centre, so the icon's left edge lies one pad in from
    // the face's: for 300 x 80 its centre is at -150 + 16 + 24 = -110.
    Icon(engine, &button->transform(), sprite,
         {{-rect.size.x * 0.5f + pad + side * 0.5f, 0.0f}, {side, side}});
    // What the icon and two pads leave over: 300 - 48 - 32 = 220. Centred at (48 + 16) / 2 = 32,
    // the caption runs from -78 to 142, half a pad clear of both the icon and the right edge. A
    // change to the side or the pad has to keep these sums in step.
    const float captionWidth = rect.size.x - side - pad * 2.0f;
    TranslatedLabel(engine, &button->transform(), "Caption", std::move(russian), std::move(english),
                    sets, {{(side + pad) * 0.5f, 0.0f}, {captionWidth, rect.size.y}});
    return button;
}

void ShowOnClick(engine::Button* button, engine::GameObject* target, bool shown) {
    // The listener is registered under the button, while the target is held apart as a checked
    // handle; `OnClick` registers its listener under the target instead.
    button->onClick.AddListener(engine::Ref<engine::Object>(button),
                                [targetRef = engine::Ref<engine::GameObject>(target), shown] {
                                    if (engine::GameObject* live = targetRef.Get()) {
                                        live->SetActive(shown);
                                    }
                                });
}

// Passing the list size noted before a group of labels was built limits the component to that
// group. The entries are copied, so call this after the labels are made: ones added to `sets`
// later are not switched by it.
void SwitchLanguage(engine::GameObject& holder, const TextSets& sets, std::size_t first) {
    auto* language = holder.AddComponent<game::LoadLanguage>();
    // Clamped to the list's size so the iterator never passes the end: with 10 texts, a `first` of
    // 8 takes the last two and one of 12 takes none.
    const auto from = static_cast<std::ptrdiff_t>(std::min(first, sets.rus.size()));
    const auto fromEn = static_cast<std::ptrdiff_t>(std::min(first, sets.en.size()));
    language->RUS.assign(sets.rus.begin() + from, sets.rus.end());
    language->EN.assign(sets.en.begin() + fromEn, sets.en.end());
}

} // namespace content::ui
