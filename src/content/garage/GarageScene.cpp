// The tuning garage (build index 2): the car chosen in the lobby on a stand, the wallet, the
// category buttons, the item chooser, the wheel fitment panel and the way back to the lobby.

#include "content/cars/CarCatalogue.h"
#include "content/common/Studio.h"
#include "content/common/Wallet.h"
#include "content/garage/GarageParts.h"
#include "content/ui/PanelIntro.h"
#include "content/ui/StockPriceTag.h"
#include "content/ui/Theme.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/LoaderSystem.h"
#include "game/garage/T_Money.h"
#include "game/garage/VehicleLoader.h"
#include "game/lobby/LoadLanguage.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace content::garage {

namespace {

using game::LoaderSystem;

/// Category buttons in the strip: the five fixed categories and room for the cars' own parts.
/// A car with fewer categories hides the rest when the parts catalogue starts.
constexpr int kCategoryButtons = 12;

using ui::CaptionedButton;

// The stand the car appears on, the orbiting camera and a light.
void BuildWorld(GarageParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* stand = engine.CreateObject("CarStand", parts.world);
    stand->transform().SetPosition({0.0f, 0.0f, 0.0f});
    stand->transform().SetEulerAngles({0.0f, 150.0f, 0.0f});
    stand->AddComponent<game::VehicleLoader>()->vehiclesPaths = cars::CarPaths();

    engine::GameObject* rig = engine.CreateObject("FreeLook", parts.world);
    rig->SetTag(std::string(kit::tag::kFreeLookCamera));
    auto* orbit = rig->AddComponent<kit::camera::FreeLookCamera>();
    // The low ring is at wheel height and the top one looks down on the roof; the category
    // presets set the middle ring's radius.
    orbit->m_Orbits = {{{3.4f, 5.5f}, {1.0f, 5.5f}, {0.35f, 4.8f}}};
    orbit->follow = &stand->transform();
    orbit->lookAt = &stand->transform();
    // About half the height of the cars: the car, not the floor, is in the middle of the
    // picture, clear of the category strip at the top.
    orbit->aimHeight = 0.7f;
    parts.freeLook = orbit;

    engine::GameObject* view = engine.CreateObject("GarageCamera", &rig->transform());
    view->SetTag(std::string(kit::tag::kGarageCamera));
    auto* camera = view->AddComponent<engine::Camera>();
    // The garage is heard from its camera (the wallet's sounds).
    view->AddComponent<engine::AudioListener>();
    camera->SetFieldOfView(45.0f);
    // Switched on by the parts catalogue once the garage is open.
    camera->SetEnabled(false);
    parts.garageCamera = view;

    // A workshop round the car, lit like a studio so that the paint reads as picked.
    content::BuildStudio(
        engine, parts.world,
        {{0.36f, 0.37f, 0.38f}, {0.62f, 0.60f, 0.56f}, {0.16f, 0.16f, 0.17f}, 12.0f, true});
}

// The strip of category buttons along the top; the fixed categories carry a caption, the car's
// own parts show their icon.
void BuildCategories(GarageParts& parts, LoaderSystem& loader) {
    struct Caption {
        const char* russian;
        const char* english;
    };
    static constexpr std::array<Caption, LoaderSystem::kFirstPart> kCaptions{{
        {"Диски", "Rims"},
        {"Шины", "Tyres"},
        {"Подвеска", "Fitment"},
        {"Кузов", "Body paint"},
        {"Цвет дисков", "Rim paint"},
    }};
    static constexpr std::array<std::string_view, LoaderSystem::kFirstPart> kIcons{
        ui::theme::kRimsIcon, ui::theme::kTyresIcon, ui::theme::kFitmentIcon,
        ui::theme::kBodyPaintIcon, ui::theme::kRimPaintIcon};
    engine::Transform* strip = &ui::Panel(parts.engine, parts.canvas, "Categories",
                                          {{0.0f, -180.0f}, {1800.0f, 130.0f}, {0.5f, 1.0f}})
                                    ->transform();
    constexpr float kWidth = 140.0f;
    constexpr float kHeight = 124.0f;
    constexpr float kStep = 148.0f;
    for (int i = 0; i < kCategoryButtons; ++i) {
        const ui::Rect rect{{(static_cast<float>(i) - 5.5f) * kStep, 0.0f}, {kWidth, kHeight}};
        const std::string name = "Category" + std::to_string(i);
        engine::Button* button = ui::Button(parts.engine, strip, name, rect);
        // The fixed categories: an icon over a caption. The cars' own parts show the icon the
        // parts catalogue gives the button's face.
        if (i < LoaderSystem::kFirstPart) {
            const auto index = static_cast<std::size_t>(i);
            ui::Icon(parts.engine, &button->transform(), kIcons[index],
                     {{0.0f, 28.0f}, {56.0f, 56.0f}});
            ui::StyleText(*ui::TranslatedLabel(parts.engine, &button->transform(), "Caption",
                                               kCaptions[index].russian, kCaptions[index].english,
                                               parts.texts, {{0.0f, -32.0f}, {136.0f, 52.0f}}),
                          ui::theme::kSmallText - 2, ui::theme::kText);
        }
        ui::OnClick(button, &loader, &LoaderSystem::SelectTuning, i);
        loader.PlashkiTuning.emplace_back(&button->gameObject());
        parts.categoryButtons.push_back(button);
    }
}

// Previous / next / buy and the price of the item shown.
void BuildItemChooser(GarageParts& parts, LoaderSystem& loader) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* group =
        ui::Panel(engine, parts.canvas, "SelectButtons", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    engine::Transform* area = &group->transform();
    engine::Button* prev = CaptionedButton(parts, area, "Prev", "Назад", "Previous",
                                           {{150.0f, -60.0f}, {260.0f, 110.0f}, {0.0f, 0.5f}});
    engine::Button* next = CaptionedButton(parts, area, "Next", "Дальше", "Next",
                                           {{-150.0f, -60.0f}, {260.0f, 110.0f}, {1.0f, 0.5f}});
    ui::StyleText(*ui::TranslatedLabel(engine, area, "PriceCaption", "Цена", "Price", parts.texts,
                                       {{-190.0f, 215.0f}, {180.0f, 56.0f}, {0.5f, 0.0f}}),
                  ui::theme::kBodyText, ui::theme::kMutedText);
    engine::Text* price =
        ui::Label(engine, area, "Price", " $", {{90.0f, 215.0f}, {360.0f, 56.0f}, {0.5f, 0.0f}});
    price->SetFontSize(ui::theme::kPriceText);
    // The stock item costs nothing: it says so instead of showing a sum of no digits.
    engine::GameObject* stock =
        ui::TranslatedLabel(engine, area, "Stock", "Стандарт, бесплатно", "Stock, free",
                            parts.texts, {{90.0f, 215.0f}, {360.0f, 56.0f}, {0.5f, 0.0f}});
    ui::StyleText(*stock, ui::theme::kBodyText, ui::theme::kAccent);
    auto* tag = group->AddComponent<ui::StockPriceTag>();
    tag->price = price;
    tag->stock = stock;
    engine::Button* buy = CaptionedButton(parts, area, "Buy", "Купить", "Buy",
                                          {{0.0f, 110.0f}, {320.0f, 100.0f}, {0.5f, 0.0f}});
    buy->gameObject().GetComponent<engine::Image>()->SetColor(ui::theme::kAccent);
    ui::StyleText(buy->gameObject(), ui::theme::kBodyText, ui::theme::kOnAccent);
    ui::OnClick(prev, &loader, &LoaderSystem::PrevButton);
    ui::OnClick(next, &loader, &LoaderSystem::NextButton);
    ui::OnClick(buy, &loader, &LoaderSystem::BuyButton);
    loader.SelectButtons = group;
    loader.buyButton = &buy->gameObject();
    loader.priceCoin = price;
}

// One row of the fitment panel: its setting, the widgets it fills and its operations.
struct FitmentRow {
    const char* name;
    const char* russian;
    const char* english;
    float min;
    float max;
    engine::Ref<engine::Slider> LoaderSystem::*slider;
    engine::Ref<engine::Text> LoaderSystem::*label;
    void (LoaderSystem::*change)();
    void (LoaderSystem::*copy)();
};

// The ranges are the garage's own: sizes and widths are scale factors around 1, heights and
// offsets local positions of the mounts, camber degrees. The rear offset range is negative (the
// rear mounts are placed from the other side), so a front value copied to it is clamped.
constexpr FitmentRow kFitmentRows[] = {
    {"SizeFront", "Размер спереди", "Front size", 0.8f, 1.3f, &LoaderSystem::SliderForSizeOfWheel,
     &LoaderSystem::SliderTextSizeFront, &LoaderSystem::ChangeSizeOfWheelsFront,
     &LoaderSystem::RepeatSizeWheelFront},
    {"SizeRear", "Размер сзади", "Rear size", 0.8f, 1.3f, &LoaderSystem::SliderForSizeOfWheelREAR,
     &LoaderSystem::SliderTextSizeREAR, &LoaderSystem::ChangeSizeOfWheelsFrontREAR,
     &LoaderSystem::RepeatSizeWheelRear},
    {"WidthFront", "Ширина спереди", "Front width", 0.8f, 1.6f,
     &LoaderSystem::SliderForWidthOfWheel, &LoaderSystem::SliderTextWidthFront,
     &LoaderSystem::ChangeWidthOfWheelsFront, &LoaderSystem::RepeatWidthWheelFront},
    {"WidthRear", "Ширина сзади", "Rear width", 0.8f, 1.6f,
     &LoaderSystem::SliderForWidthOfWheelREAR, &LoaderSystem::SliderTextWidthREAR,
     &LoaderSystem::ChangeWidthOfWheelsFrontREAR, &LoaderSystem::RepeatWidthWheelRear},
    {"HeightFront", "Высота спереди", "Front height", 0.3f, 0.7f,
     &LoaderSystem::SliderForHeightOfWheel, &LoaderSystem::SliderTextHeightFront,
     &LoaderSystem::ChangeHeighOfWheelsFront, &LoaderSystem::RepeatHeightWheelFront},
    {"HeightRear", "Высота сзади", "Rear height", 0.3f, 0.7f,
     &LoaderSystem::SliderForHeightOfWheelREAR, &LoaderSystem::SliderTextHeightREAR,
     &LoaderSystem::ChangeHeighOfWheelsFrontREAR, &LoaderSystem::RepeatHeightWheelRear},
    {"DepartureFront", "Вылет спереди", "Front offset", 1.2f, 1.8f,
     &LoaderSystem::SliderForDepartureOfWheel, &LoaderSystem::SliderTextDepartureFront,
     &LoaderSystem::ChangeDepartureOfWheelsFront, &LoaderSystem::RepeatDepartureWheelFront},
    {"DepartureRear", "Вылет сзади", "Rear offset", -1.8f, -1.2f,
     &LoaderSystem::SliderForDepartureOfWheelREAR, &LoaderSystem::SliderTextDepartureREAR,
     &LoaderSystem::ChangeDepartureOfWheelsFrontREAR, &LoaderSystem::RepeatDepartureWheelRear},
    {"CollapseFront", "Развал спереди", "Front camber", -10.0f, 10.0f,
     &LoaderSystem::SliderForCollapseOfWheel, &LoaderSystem::SliderTextCollapseFront,
     &LoaderSystem::ChangeCollapseOfWheelsFront, &LoaderSystem::RepeatCollapseWheelFront},
    {"CollapseRear", "Развал сзади", "Rear camber", -10.0f, 10.0f,
     &LoaderSystem::SliderForCollapseOfWheelREAR, &LoaderSystem::SliderTextCollapseREAR,
     &LoaderSystem::ChangeCollapseOfWheelsFrontREAR, &LoaderSystem::RepeatCollapseWheelRear},
};

// The fitment panel: a row per setting with its caption, slider, value and copy button (front
// rows copy to the rear, rear rows to the front).
void BuildFitmentPanel(GarageParts& parts, LoaderSystem& loader) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* panel = ui::Panel(engine, parts.panels, "WheelSettings",
                                          {{350.0f, -20.0f}, {660.0f, 620.0f}, {0.0f, 0.5f}});
    panel->AddComponent<engine::Image>()->SetColor(ui::theme::kPanel);
    panel->AddComponent<ui::PanelIntro>();
    engine::Transform* area = &panel->transform();
    // Under the category strip and left of the car: a row a setting, caption, slider, value and
    // copy button side by side.
    float y = 261.0f;
    for (const FitmentRow& row : kFitmentRows) {
        engine::Transform* line =
            &ui::Panel(engine, area, row.name, {{0.0f, y}, {640.0f, 56.0f}})->transform();
        y -= 58.0f;
        ui::StyleText(*ui::TranslatedLabel(engine, line, "Caption", row.russian, row.english,
                                           parts.texts, {{-215.0f, 0.0f}, {200.0f, 50.0f}}),
                      ui::theme::kSmallText, ui::theme::kText);
        // A fresh slider rests at its minimum (camber upright), so opening the panel for a car
        // never tuned moves every slider to its default, which applies and saves it; a camber
        // key the slider refuses (NaN) leaves the wheels upright.
        const float rest = row.min < 0.0f && row.max > 0.0f ? 0.0f : row.min;
        engine::Slider* slider = ui::Slider(engine, line, "Slider", row.min, row.max, false, rest,
                                            {{0.0f, 0.0f}, {210.0f, 40.0f}});
        engine::Text* value =
            ui::Label(engine, line, "Value", "0", {{145.0f, 0.0f}, {70.0f, 50.0f}});
        value->SetFontSize(ui::theme::kSmallText);
        value->SetColor(ui::theme::kAccent);
        const bool front = std::string_view(row.name).ends_with("Front");
        engine::Button* copy =
            CaptionedButton(parts, line, "Copy", front ? "На зад" : "На перёд",
                            front ? "To rear" : "To front", {{250.0f, 0.0f}, {126.0f, 50.0f}});
        ui::StyleText(copy->gameObject(), ui::theme::kSmallText - 2, ui::theme::kText);
        loader.*row.slider = slider;
        loader.*row.label = value;
        ui::OnClick(copy, &loader, row.copy);
        slider->onValueChanged.AddListener(
            engine::Ref<engine::Object>(&loader),
            [handle = engine::Ref<LoaderSystem>(&loader), change = row.change](float) {
                if (LoaderSystem* live = handle.Get()) {
                    (live->*change)();
                }
            });
    }
    panel->SetActive(false);
    loader.WheelSettings = panel;
}

} // namespace

void BuildGarageScene(engine::Engine& engine) {
    GarageParts parts(engine);
    parts.canvas =
        &ui::Panel(engine, nullptr, "Canvas", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})->transform();
    parts.world = &engine.CreateObject("Garage")->transform();

    BuildWorld(parts);
    game::T_Money* wallet = BuildWallet(parts.engine, parts.canvas);

    auto* loader =
        engine.CreateObject("LoaderSystem", parts.world)->AddComponent<game::LoaderSystem>();
    parts.loader = loader;
    loader->tMoney = wallet;
    BuildCategories(parts, *loader);
    BuildItemChooser(parts, *loader);
    parts.panels =
        &ui::Panel(engine, parts.canvas, "Panels", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})->transform();
    BuildFitmentPanel(parts, *loader);

    engine::Button* back =
        ui::IconButton(parts, parts.canvas, "Back", ui::theme::kBackIcon, "В гараж", "Garage",
                       {{170.0f, -60.0f}, {280.0f, 90.0f}, {0.0f, 1.0f}});
    ui::OnClick(back, loader, &LoaderSystem::PerehodVGarage);
    ui::OnClick(back, loader, &LoaderSystem::returnGarage);

    engine::Image* transition =
        ui::Picture(engine, parts.canvas, "Transition", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    transition->SetColor(engine::Color::Black);
    transition->gameObject().SetActive(false);
    loader->perehodInGarage = &transition->gameObject();
    parts.loading = ui::Panel(engine, parts.canvas, "Loading", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    ui::TranslatedLabel(engine, &parts.loading->transform(), "Caption", "Загрузка...", "Loading...",
                        parts.texts, {{0.0f, 0.0f}, {600.0f, 80.0f}});
    parts.loading->SetActive(false);
    loader->Loading = parts.loading;

    BuildPaintPanels(parts);
    BuildGaragePresentation(parts);

    // The overlays are drawn over whatever the sections added.
    transition->transform().SetAsLastSibling();
    parts.loading->transform().SetAsLastSibling();

    // Last: it needs every translated text of the scene.
    auto* language =
        engine.CreateObject("Language", parts.world)->AddComponent<game::LoadLanguage>();
    language->RUS = parts.texts.rus;
    language->EN = parts.texts.en;
}

} // namespace content::garage
