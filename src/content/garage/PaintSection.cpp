// The paint panels of the tuning garage: one for the body, one for the rims, each with a picker
// for the first and for the second paint material of the car, and the panel with the save
// button. Everything starts hidden; opening category 3 or 4 shows the panel, the save panel and
// the pickers of the materials the car has.

#include "content/garage/GarageParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/garage/LoaderSystem.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content::garage {

namespace {

using Picker = kit::colorpicker::ColorPickerWidget;
using Change = void (game::LoaderSystem::*)(engine::Color);

// The paint panels stand on the right, between the category strip and the save button, clear of
// the car in the middle of the screen and of the fitment panel on the left.
const ui::Rect kPanelRect{{-340.0f, -60.0f}, {600.0f, 680.0f}, {1.0f, 0.5f}};
const ui::Rect kSaveRect{{-340.0f, 70.0f}, {600.0f, 120.0f}, {1.0f, 0.0f}};
const engine::Vector2 kPickerSize{520.0f, 200.0f};

struct PaintPanel {
    engine::GameObject* panel = nullptr;
    std::array<Picker*, 2> pickers{};
};

// A picker that hands every colour it reports to `change` of the controller.
Picker* MakePicker(GarageParts& parts, engine::Transform* panel, std::string name, float y,
                   std::string russian, std::string english, Change change) {
    engine::Image* area =
        ui::Picture(parts.engine, panel, std::move(name), {{0.0f, y}, kPickerSize});
    auto* picker = area->gameObject().AddComponent<Picker>();
    ui::TranslatedLabel(parts.engine, &area->transform(), "Caption", std::move(russian),
                        std::move(english), parts.texts,
                        {{0.0f, 0.5f * kPickerSize.y + 30.0f}, {kPickerSize.x, 50.0f}});
    game::LoaderSystem* loader = parts.loader;
    picker->onColorChanged.AddListener(engine::Ref<engine::Object>(loader),
                                       [handle = engine::Ref<game::LoaderSystem>(loader),
                                        change](float r, float g, float b, float a) {
                                           if (game::LoaderSystem* live = handle.Get()) {
                                               (live->*change)(engine::Color(r, g, b, a));
                                           }
                                       });
    // Shown by the controller only for a material the car has.
    area->gameObject().SetActive(false);
    return picker;
}

PaintPanel MakePanel(GarageParts& parts, std::string name, std::string russian, std::string english,
                     std::array<Change, 2> changes) {
    engine::Image* backdrop = ui::Picture(parts.engine, parts.panels, std::move(name), kPanelRect);
    backdrop->SetColor({0.08f, 0.09f, 0.11f, 0.85f});
    engine::Transform* area = &backdrop->transform();
    ui::TranslatedLabel(parts.engine, area, "Title", std::move(russian), std::move(english),
                        parts.texts, {{0.0f, 300.0f}, {560.0f, 60.0f}});
    PaintPanel made;
    made.panel = &backdrop->gameObject();
    made.pickers[0] =
        MakePicker(parts, area, "Picker1", 80.0f, "Основной цвет", "Main colour", changes[0]);
    made.pickers[1] =
        MakePicker(parts, area, "Picker2", -200.0f, "Второй цвет", "Second colour", changes[1]);
    made.panel->SetActive(false);
    return made;
}

// Opening a paint category puts each picker on the paint its material shows now, silently:
// opening a panel recolours and saves nothing, and the first pick starts from the car's paint
// instead of the picker's white.
void StartPickersOnThePaint(engine::Button* opener, game::LoaderSystem* loader,
                            const PaintPanel& panel, bool body) {
    if (opener == nullptr) {
        return;
    }
    std::array<engine::Ref<Picker>, 2> pickers{panel.pickers[0], panel.pickers[1]};
    opener->onClick.AddListener(
        engine::Ref<engine::Object>(loader),
        [handle = engine::Ref<game::LoaderSystem>(loader), pickers, body] {
            game::LoaderSystem* live = handle.Get();
            if (live == nullptr) {
                return;
            }
            const auto& materials = body ? live->kuzov : live->diski;
            for (std::size_t i = 0; i < pickers.size() && i < materials.size(); ++i) {
                if (pickers[i] && materials[i]) {
                    pickers[i]->SetColorWithoutNotify(materials[i]->color());
                }
            }
        });
}

} // namespace

void BuildPaintPanels(GarageParts& parts) {
    engine::Engine& engine = parts.engine;
    game::LoaderSystem* loader = parts.loader;

    const PaintPanel body =
        MakePanel(parts, "BodyPaint", "Цвет кузова", "Body colour",
                  {&game::LoaderSystem::ChangeColorKuzov1, &game::LoaderSystem::ChangeColorKuzov2});
    const PaintPanel rims =
        MakePanel(parts, "RimPaint", "Цвет дисков", "Rim colour",
                  {&game::LoaderSystem::ChangeColorDiski1, &game::LoaderSystem::ChangeColorDiski2});

    engine::GameObject* savePanel = ui::Panel(engine, parts.panels, "SavePaint", kSaveRect);
    engine::Button* save =
        ui::Button(engine, &savePanel->transform(), "Save", {{0.0f, 0.0f}, {360.0f, 100.0f}});
    ui::TranslatedLabel(engine, &save->transform(), "Caption", "Сохранить цвет", "Save colour",
                        parts.texts, {{0.0f, 0.0f}, {360.0f, 100.0f}});
    ui::OnClick(save, loader, &game::LoaderSystem::SaveColorButton);
    savePanel->SetActive(false);

    loader->ColorkuzovSettings = body.panel;
    loader->ColorDiskiSettings = rims.panel;
    for (std::size_t i = 0; i < body.pickers.size(); ++i) {
        loader->ColorPeekersKuzov.emplace_back(&body.pickers[i]->gameObject());
        loader->ColorPeekersDiski.emplace_back(&rims.pickers[i]->gameObject());
    }
    loader->PlashkaSave = savePanel;

    const auto opener = [&parts](int category) -> engine::Button* {
        const auto index = static_cast<std::size_t>(category);
        return index < parts.categoryButtons.size() ? parts.categoryButtons[index] : nullptr;
    };
    StartPickersOnThePaint(opener(game::LoaderSystem::kBodyPaint), loader, body, true);
    StartPickersOnThePaint(opener(game::LoaderSystem::kRimPaint), loader, rims, false);
}

} // namespace content::garage
