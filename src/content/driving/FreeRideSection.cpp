#include "content/driving/DrivingParts.h"
#include "content/driving/TownPlan.h"
#include "content/levels/LevelTable.h"
#include "content/ui/UiBuilder.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/ChangeTrafficSettings.h"
#include "game/lobby/LevelLoader.h"
#include "game/lobby/MainMenu.h"
#include "game/state/SavedKeys.h"
#include "kit/traffic/TrafficSystem.h"

#include <cstddef>
#include <memory>
#include <string>

// The free ride and the parking levels share one scene. Every level has a root object under
// "FreeRide/Levels"; `LevelLoader` shows only the one stored in "LevelID". Level 0 is the open
// free ride, with the "Target" marker that points the way to the first parking level until
// that level is passed; the parking levels' roots are filled by the levels' own section. The
// world they share (roads, town, traffic) stays outside the level roots, so it is there
// whichever level is shown.

namespace content::driving {

namespace {

/// Parking levels after the free ride; with it, one root per card of the lobby's level strip.
constexpr int kParkingLevels = levels::kParkingLevels;
/// The marker of the first parking level stands in the aisle of that level's car park.
constexpr engine::Vector3 kTargetPosition = town::kParkingLots[0].Centre();

constexpr engine::Color kBackdrop{0.05f, 0.06f, 0.08f, 0.92f};
constexpr engine::Color kTargetColor{1.0f, 0.75f, 0.1f, 0.8f};

struct Caption {
    const char* russian;
    const char* english;
};

void AddCaption(DrivingParts& parts, engine::Transform* parent, const std::string& name,
                Caption text, const ui::Rect& rect) {
    ui::TranslatedLabel(parts.engine, parent, name, text.russian, text.english, parts.texts, rect);
}

// The level roots: the open free ride with its marker, then the parking levels' placeholders.
void BuildLevels(DrivingParts& parts, engine::Transform& world) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* levels = engine.CreateObject("Levels", &world);
    auto* loader = levels->AddComponent<game::LevelLoader>();

    engine::GameObject* freeRide = engine.CreateObject("Level0", &levels->transform());
    engine::GameObject* target = engine.CreateObject("Target", &freeRide->transform());
    target->SetTag(std::string(game::LevelLoader::kTargetTag));
    target->transform().SetLocalPosition(kTargetPosition);
    target->transform().SetLocalScale({3.0f, 12.0f, 3.0f});
    auto* pillar = target->AddComponent<engine::MeshRenderer>();
    pillar->SetMesh("Cube");
    auto look = std::make_shared<engine::Material>("TargetMarker");
    look->SetColor(kTargetColor);
    pillar->SetSharedMaterial(std::move(look));
    loader->Levels.emplace_back(freeRide);

    for (int level = 1; level <= kParkingLevels; ++level) {
        loader->Levels.emplace_back(
            engine.CreateObject("Level" + std::to_string(level), &levels->transform()));
    }
}

kit::traffic::TrafficSystem& SceneTraffic(DrivingParts& parts, engine::Transform& world) {
    // The town may already have laid the roads and their traffic.
    if (parts.traffic == nullptr) {
        parts.traffic = parts.engine.CreateObject("Traffic", &world)
                            ->AddComponent<kit::traffic::TrafficSystem>();
    }
    return *parts.traffic;
}

engine::GameObject& LoadingOverlay(DrivingParts& parts) {
    if (engine::Transform* existing = parts.canvas->Find("Loading")) {
        return existing->gameObject();
    }
    engine::Image* overlay =
        ui::Picture(parts.engine, parts.canvas, "Loading", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    overlay->SetColor(kBackdrop);
    AddCaption(parts, &overlay->transform(), "Caption", {"Загрузка...", "Loading..."},
               {{0.0f, 0.0f}, {600.0f, 80.0f}});
    overlay->gameObject().SetActive(false);
    return overlay->gameObject();
}

// The traffic panel: opened from a button in the top left corner; the amount takes effect
// through a reload of the scene, as the slider's component applies it at creation.
void BuildTrafficPanel(DrivingParts& parts, engine::GameObject& holder,
                       kit::traffic::TrafficSystem& traffic) {
    engine::Engine& engine = parts.engine;
    auto* settings = holder.AddComponent<game::ChangeTrafficSettings>();
    settings->TrafficComp = &traffic;

    engine::Button* open = ui::CaptionedButton(parts, parts.canvas, "Traffic", "Трафик", "Traffic",
                                               {{140.0f, -60.0f}, {240.0f, 80.0f}, {0.0f, 1.0f}});
    engine::Image* panel =
        ui::Picture(engine, parts.canvas, "TrafficPanel", {{0.0f, 0.0f}, {900.0f, 480.0f}});
    panel->SetColor(kBackdrop);
    engine::Transform* area = &panel->transform();
    AddCaption(parts, area, "Caption", {"Машин на дорогах", "Cars on the roads"},
               {{0.0f, 170.0f}, {700.0f, 70.0f}});

    // The slider reaches as far as the traffic's pool does; it opens on the default amount,
    // and the component moves it to the stored one as the scene is created.
    const float start = static_cast<float>(game::state::TrafficCount.absent);
    engine::Slider* slider = ui::Slider(engine, area, "Slider", 0.0f,
                                        static_cast<float>(traffic.settings.maxVehicleCount), true,
                                        start, {{0.0f, 40.0f}, {700.0f, 40.0f}});
    engine::Text* count =
        ui::Label(engine, area, "Count", std::to_string(game::state::TrafficCount.absent),
                  {{0.0f, -30.0f}, {160.0f, 60.0f}});
    settings->SliderForTraffic = slider;
    settings->trafficCount = count;
    slider->onValueChanged.AddListener(
        engine::Ref<engine::Object>(settings),
        [handle = engine::Ref<game::ChangeTrafficSettings>(settings)](float) {
            if (game::ChangeTrafficSettings* live = handle.Get()) {
                live->ChangeTrafficCount();
            }
        });

    engine::Button* apply = ui::CaptionedButton(parts, area, "Apply", "Применить", "Apply",
                                                {{-160.0f, -160.0f}, {280.0f, 90.0f}});
    ui::OnClick(apply, settings, &game::ChangeTrafficSettings::ApplyTrafficSettings);
    engine::Button* close = ui::CaptionedButton(parts, area, "Close", "Закрыть", "Close",
                                                {{160.0f, -160.0f}, {280.0f, 90.0f}});
    ui::ShowOnClick(open, &panel->gameObject(), true);
    ui::ShowOnClick(close, &panel->gameObject(), false);
    panel->gameObject().SetActive(false);
    parts.hud.push_back(&open->gameObject());
}

} // namespace

void BuildFreeRide(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    if (parts.world == nullptr || parts.canvas == nullptr) {
        engine.log().Error("FreeRide: the scene has no world root or no canvas to build on");
        return;
    }
    const std::size_t firstText = parts.texts.rus.size();
    BuildLevels(parts, *parts.world);

    // The free ride's own components: never hidden, so they act as the scene is created.
    engine::GameObject* holder = engine.CreateObject("FreeRideMenu", parts.canvas);
    BuildTrafficPanel(parts, *holder, SceneTraffic(parts, *parts.world));
    BuildDroneKit(parts, *holder);

    auto* menu = holder->AddComponent<game::MainMenu>();
    engine::Button* garage =
        ui::CaptionedButton(parts, parts.canvas, "Garage", "В гараж", "Garage",
                            {{-140.0f, -60.0f}, {240.0f, 80.0f}, {1.0f, 1.0f}});
    ui::OnClick(garage, menu, &game::MainMenu::LoadLevel, std::string("Garage"));
    parts.hud.push_back(&garage->gameObject());
    // Last, so that it covers everything while a load is pending.
    menu->Loading = &LoadingOverlay(parts);

    // This section's texts open in the player's language.
    ui::SwitchLanguage(*holder, parts.texts, firstText);
}

} // namespace content::driving
