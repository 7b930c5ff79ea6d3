// The lobby's paint: a colour picker for the body of the car on show and a palette of preset
// colours, opened from the showroom's customise panel, and the paint store that keeps the
// lobby's colours.
//
// The lobby paints the cars' own paint materials (the ones their tuning profiles list), so the
// picker recolours the car on show at once. Each car's tuning profile repaints its materials
// with the garage paint whenever the car is created, which happens after the paint store has
// restored the lobby's colours; the car on show therefore always opens in its garage paint, and
// a lobby colour lasts until that car is created again.

#include "content/cars/CarCatalogue.h"
#include "content/lobby/LobbyParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/garage/ColorPicker.h"
#include "game/garage/ColorPickerBridge.h"
#include "game/garage/ColorSelector.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content::lobby {

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// The paint materials of every car, by car index, as the lobby's paint store lists them.
struct CarPaints {
    Materials bodies;
    Materials rims;
    /// The second body colours and rim lips of the cars that have them, in car order.
    Materials accents;
};

// The lobby's paint store lists the cars' own shared paint materials, so a colour it restores is
// the one every instance of that car wears.
CarPaints ReadCarPaints(const LobbyParts& parts) {
    CarPaints paints;
    if (parts.carPaints == nullptr) {
        parts.engine.log().Error("Lobby paint: no car paint materials were given to the lobby");
        return paints;
    }
    Materials lips;
    for (const cars::CarPaint& car : *parts.carPaints) {
        paints.bodies.push_back(car.body.empty() ? nullptr : car.body.front());
        paints.rims.push_back(car.rims.empty() ? nullptr : car.rims.front());
        if (car.body.size() > 1) {
            paints.accents.push_back(car.body[1]);
        }
        if (car.rims.size() > 1) {
            lips.push_back(car.rims[1]);
        }
    }
    paints.accents.insert(paints.accents.end(), lips.begin(), lips.end());
    return paints;
}

using ui::CaptionedButton;

engine::Image* Backdrop(LobbyParts& parts, engine::Transform* parent, std::string name,
                        const ui::Rect& rect) {
    engine::Image* backdrop = ui::Picture(parts.engine, parent, std::move(name), rect);
    backdrop->SetColor({0.08f, 0.09f, 0.11f, 0.85f});
    return backdrop;
}

// Binds `button` to show `shown` and hide `hidden`.
void Swap(engine::Button* button, engine::GameObject* shown, engine::GameObject* hidden) {
    button->onClick.AddListener(engine::Ref<engine::Object>(shown),
                                [show = engine::Ref<engine::GameObject>(shown),
                                 hide = engine::Ref<engine::GameObject>(hidden)] {
                                    if (show && hide) {
                                        hide->SetActive(false);
                                        show->SetActive(true);
                                    }
                                });
}

} // namespace

void BuildLobbyPaint(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* custom =
        parts.showroomPanel != nullptr ? parts.showroomPanel->Find("CustomizeMenu") : nullptr;
    if (custom == nullptr) {
        engine.log().Error("Lobby paint: the showroom has no customise panel");
        return;
    }
    const CarPaints paints = ReadCarPaints(parts);

    // The opener, over the customise panel's two buttons.
    engine::Button* opener = CaptionedButton(parts, custom, "Paint", "Покраска", "Paint",
                                             {{-200.0f, 350.0f}, {300.0f, 100.0f}, {1.0f, 0.0f}});

    // The picker for the body of the car on show; it starts on that car's paint the first time
    // the panel opens.
    engine::GameObject* pickerPanel =
        &Backdrop(parts, custom, "PaintPicker", {{340.0f, 60.0f}, {600.0f, 460.0f}, {0.0f, 0.5f}})
             ->gameObject();
    ui::TranslatedLabel(engine, &pickerPanel->transform(), "Title", "Цвет кузова", "Body colour",
                        parts.texts, {{0.0f, 190.0f}, {560.0f, 60.0f}});
    engine::GameObject* pickerArea = &ui::Picture(engine, &pickerPanel->transform(), "Picker",
                                                  {{0.0f, -30.0f}, {520.0f, 340.0f}})
                                          ->gameObject();
    auto* picker = pickerArea->AddComponent<kit::colorpicker::ColorPickerWidget>();
    auto* bridge = pickerArea->AddComponent<game::ColorPickerBridge>();
    bridge->picker = picker;
    bridge->mat = paints.bodies;
    bridge->getStartingColorFromMaterial = true;

    // The preset colours, in the picker's place.
    engine::GameObject* palettePanel =
        &Backdrop(parts, custom, "PaintPalette", {{340.0f, 60.0f}, {600.0f, 460.0f}, {0.0f, 0.5f}})
             ->gameObject();
    ui::TranslatedLabel(engine, &palettePanel->transform(), "Title", "Готовые цвета",
                        "Preset colours", parts.texts, {{0.0f, 190.0f}, {560.0f, 60.0f}});
    auto* chooser = palettePanel->AddComponent<game::ColorPicker>();
    for (std::size_t i = 0; i < chooser->Colors.size(); ++i) {
        const float column = static_cast<float>(i % 4);
        const float row = static_cast<float>(i / 4);
        engine::Button* swatch =
            ui::Button(engine, &palettePanel->transform(), "Colour" + std::to_string(i),
                       {{-195.0f + 130.0f * column, 50.0f - 150.0f * row}, {110.0f, 110.0f}});
        swatch->gameObject().GetComponent<engine::Image>()->SetColor(chooser->Colors[i]);
        ui::OnClick(swatch, chooser, &game::ColorPicker::SetColor, static_cast<int>(i));
    }

    // Save, switch between the picker and the palette, close.
    engine::GameObject* buttons =
        &Backdrop(parts, custom, "PaintButtons", {{340.0f, 150.0f}, {600.0f, 120.0f}, {0.0f, 0.0f}})
             ->gameObject();
    engine::Transform* row = &buttons->transform();
    const auto at = [](float x) { return ui::Rect{{x, 0.0f}, {136.0f, 90.0f}}; };
    engine::Button* save = CaptionedButton(parts, row, "Save", "Сохранить", "Save", at(-222.0f));
    engine::Button* toPicker =
        CaptionedButton(parts, row, "Picker", "Свой цвет", "Any colour", at(-74.0f));
    engine::Button* toPalette =
        CaptionedButton(parts, row, "Palette", "Готовые", "Presets", at(74.0f));
    engine::Button* close = CaptionedButton(parts, row, "Close", "Закрыть", "Close", at(222.0f));

    auto* store =
        engine.CreateObject("ColorSelector", parts.world)->AddComponent<game::ColorSelector>();
    store->mat = paints.bodies;
    store->matOfDisk = paints.rims;
    store->matOfElements = paints.accents;
    store->mat1disk = paints.rims.empty() ? nullptr : paints.rims.front();
    store->button1 = &opener->gameObject();
    store->tem1 = pickerPanel;
    store->tem2 = palettePanel;
    store->tem5 = buttons;

    ui::OnClick(opener, store, &game::ColorSelector::canvas_ON);
    ui::OnClick(save, store, &game::ColorSelector::ConcretniySave);
    ui::OnClick(close, store, &game::ColorSelector::canvas_OFF);
    Swap(toPicker, pickerPanel, palettePanel);
    Swap(toPalette, palettePanel, pickerPanel);
    // Leaving the customise panel closes the paint panels, so it opens on its buttons again.
    if (engine::Transform* back = custom->Find("Back")) {
        if (auto* backButton = back->gameObject().GetComponent<engine::Button>()) {
            ui::OnClick(backButton, store, &game::ColorSelector::canvas_OFF);
        }
    }

    pickerPanel->SetActive(false);
    palettePanel->SetActive(false);
    buttons->SetActive(false);
}

} // namespace content::lobby
