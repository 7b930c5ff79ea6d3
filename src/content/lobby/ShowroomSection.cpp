#include "content/ambient/Cat.h"
#include "content/cars/CarCatalogue.h"
#include "content/common/Studio.h"
#include "content/common/Wallet.h"
#include "content/lobby/CarNameLabel.h"
#include "content/lobby/LobbyParts.h"
#include "content/ui/LockedWhileShown.h"
#include "content/ui/PanelIntro.h"
#include "content/ui/Theme.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/T_Money.h"
#include "game/garage/VehicleSelect.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"

#include <cmath>
#include <string>

namespace content::lobby {

namespace {

using ui::CaptionedButton;

// Bearing of the cat's resting place from the platform's centre, degrees from +z.
constexpr float kCatRestBearing = 60.0f;
namespace theme = ui::theme;

// The showroom's cat rests near the front of the floor and walks a loop round the turning
// platform, well clear of its ring (4 m out) and of the walls (14 m): first across the front of
// the view, then behind the car.
void BuildShowroomCat(engine::Engine& engine, engine::Transform* world) {
    ambient::CatHome home;
    for (const float degrees : {0.0f, 40.0f, 85.0f, 130.0f, 180.0f, 225.0f, 270.0f, 320.0f}) {
        const float radius = 5.2f + 0.6f * std::sin(3.0f * degrees * engine::Mathf::Deg2Rad);
        const float angle = (kCatRestBearing - degrees) * engine::Mathf::Deg2Rad;
        home.path.push_back({radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
    }
    ambient::BuildCat(engine, world, home);
}

// The 3D side: the stand the car is placed on and the camera orbiting it.
engine::Transform* BuildStand(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* point = &engine.CreateObject("CarStand", parts.world)->transform();
    point->SetPosition({0.0f, 0.0f, 0.0f});
    point->SetEulerAngles({0.0f, 150.0f, 0.0f});

    engine::GameObject* rig = engine.CreateObject("Camera", parts.world);
    rig->SetTag(std::string(kit::tag::kFreeLookCamera));
    auto* orbit = rig->AddComponent<kit::camera::FreeLookCamera>();
    // Rings wide enough for the longest car: high and close, eye level, low and wide.
    orbit->m_Orbits = {{{4.5f, 6.0f}, {1.8f, 9.0f}, {0.5f, 7.5f}}};
    orbit->follow = point;
    orbit->lookAt = point;
    rig->AddComponent<engine::Camera>()->SetFieldOfView(45.0f);
    // The showroom is heard from the camera: the ambient bed, the cat, the wallet.
    rig->AddComponent<engine::AudioListener>();
    // A bright, seamless studio: the cars are what the showroom is about.
    content::BuildStudio(engine, parts.world,
                         {{0.55f, 0.56f, 0.58f}, {0.78f, 0.79f, 0.81f}, {0.20f, 0.21f, 0.23f}});
    BuildShowroomCat(engine, parts.world);
    return point;
}

} // namespace

void BuildShowroom(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* point = BuildStand(parts);
    parts.coinsLabel = BuildWallet(parts.engine, parts.canvas)->totalMoneyText.Get();

    engine::Transform* room =
        &ui::Panel(engine, parts.canvas, "Showroom", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})
             ->transform();
    parts.showroomPanel = room;

    // Stepping through the cars at the screen's sides; the car's name under the page title; the
    // lock, the price and the way to buy one in a column under the car.
    engine::GameObject* select =
        ui::Panel(engine, room, "SelectButtons", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    engine::Transform* selectArea = &select->transform();
    engine::Button* prev =
        ui::IconButton(parts, selectArea, "PrevCar", theme::kBackIcon, "Назад", "Previous",
                       {{150.0f, 0.0f}, {260.0f, 110.0f}, {0.0f, 0.5f}});
    engine::Button* next = CaptionedButton(parts, selectArea, "NextCar", "Дальше", "Next",
                                           {{-150.0f, 0.0f}, {260.0f, 110.0f}, {1.0f, 0.5f}});
    engine::Text* carName = ui::Label(engine, selectArea, "CarName", "",
                                      {{0.0f, -258.0f}, {800.0f, 56.0f}, {0.5f, 1.0f}});
    carName->SetFontSize(theme::kSubheading);
    carName->SetColor(theme::kAccent);
    ui::StyleText(*ui::TranslatedLabel(engine, selectArea, "PriceCaption", "Цена", "Price",
                                       parts.texts,
                                       {{-190.0f, 215.0f}, {180.0f, 56.0f}, {0.5f, 0.0f}}),
                  theme::kBodyText, theme::kMutedText);
    engine::Text* price = ui::Label(engine, selectArea, "Price", "0 $",
                                    {{90.0f, 215.0f}, {360.0f, 56.0f}, {0.5f, 0.0f}});
    price->SetFontSize(theme::kPriceText);
    engine::Image* lock =
        ui::Picture(engine, selectArea, "Lock", {{-150.0f, 310.0f}, {72.0f, 72.0f}, {0.5f, 0.0f}});
    lock->SetSprite(std::string(theme::kLockIcon));
    lock->SetColor(theme::kAccent);
    lock->SetRaycastTarget(false);
    ui::TranslatedLabel(engine, &lock->transform(), "Caption", "Не куплена", "Not owned",
                        parts.texts, {{170.0f, 0.0f}, {260.0f, 56.0f}});
    engine::Button* buy = CaptionedButton(parts, selectArea, "Buy", "Купить", "Buy",
                                          {{0.0f, 110.0f}, {320.0f, 100.0f}, {0.5f, 0.0f}});
    buy->gameObject().GetComponent<engine::Image>()->SetColor(theme::kAccent);
    ui::StyleText(buy->gameObject(), theme::kBodyText, theme::kOnAccent);

    // The way out of the lobby with the car on show.
    engine::GameObject* main =
        ui::Panel(engine, room, "MainMenu", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    engine::Transform* mainArea = &main->transform();
    engine::Button* drive =
        ui::IconButton(parts, mainArea, "Drive", theme::kFlagIcon, "Поехали", "Drive",
                       {{-200.0f, 110.0f}, {320.0f, 100.0f}, {1.0f, 0.0f}});
    drive->gameObject().GetComponent<engine::Image>()->SetColor(theme::kAccent);
    ui::StyleText(drive->gameObject(), theme::kBodyText, theme::kOnAccent);
    drive->transform().Find("Icon")->gameObject().GetComponent<engine::Image>()->SetColor(
        theme::kOnAccent);
    engine::Button* customize =
        ui::IconButton(parts, mainArea, "Customize", theme::kRimsIcon, "Настроить", "Customise",
                       {{-200.0f, 230.0f}, {320.0f, 100.0f}, {1.0f, 0.0f}});
    engine::Button* shopButton =
        ui::IconButton(parts, mainArea, "ShopButton", theme::kCoinIcon, "Магазин", "Shop",
                       {{200.0f, 110.0f}, {320.0f, 100.0f}, {0.0f, 0.0f}});
    // A car not owned can be neither driven nor customised: say so on the buttons.
    auto* locked = main->AddComponent<ui::LockedWhileShown>();
    locked->marker = &lock->gameObject();
    locked->widgets[0] = drive;
    locked->widgets[1] = customize;
    auto* nameLabel = main->AddComponent<CarNameLabel>();
    nameLabel->label = carName;

    // Opened for an owned car: the tuning garage, and back to the showroom.
    engine::GameObject* custom =
        ui::Panel(engine, room, "CustomizeMenu", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    engine::Transform* customArea = &custom->transform();
    engine::Button* tuning = CaptionedButton(parts, customArea, "Tuning", "Тюнинг", "Tuning",
                                             {{-200.0f, 230.0f}, {300.0f, 100.0f}, {1.0f, 0.0f}});
    engine::Button* back = CaptionedButton(parts, customArea, "Back", "Назад", "Back",
                                           {{-200.0f, 110.0f}, {300.0f, 100.0f}, {1.0f, 0.0f}});
    custom->SetActive(false);

    // The window for a car the balance cannot pay for; created last so it is drawn on top.
    engine::Image* shopWindow =
        ui::Picture(engine, room, "Shop", {{0.0f, 0.0f}, {1000.0f, 520.0f}});
    shopWindow->SetColor(theme::kPanel);
    shopWindow->gameObject().AddComponent<ui::PanelIntro>();
    engine::Transform* shopArea = &shopWindow->transform();
    ui::TranslatedLabel(engine, shopArea, "Message", "Не хватает монет на эту машину",
                        "Not enough coins for this car", parts.texts,
                        {{0.0f, 120.0f}, {900.0f, 80.0f}});
    ui::TranslatedLabel(engine, shopArea, "Hint",
                        "Смотрите рекламу за монеты или выигрывайте заезды",
                        "Watch videos for coins or win ranked runs", parts.texts,
                        {{0.0f, 20.0f}, {900.0f, 100.0f}});
    engine::Button* close = CaptionedButton(parts, shopArea, "Close", "Закрыть", "Close",
                                            {{0.0f, -150.0f}, {260.0f, 90.0f}});
    shopWindow->gameObject().SetActive(false);

    auto* showroom =
        engine.CreateObject("VehicleSelect", parts.world)->AddComponent<game::VehicleSelect>();
    showroom->vehiclesPaths = cars::CarPaths();
    showroom->Values = cars::CarPrices();
    showroom->point = point;
    showroom->Lock = &lock->gameObject();
    showroom->Buy = &buy->gameObject();
    showroom->Shop = &shopWindow->gameObject();
    showroom->vehiclePriceText = price;
    showroom->Loading = parts.loading;
    showroom->Bprev = &prev->gameObject();
    showroom->Bnext = &next->gameObject();
    showroom->mainMenu = main;
    showroom->customizeMenu = custom;
    showroom->selectButtons = select;
    nameLabel->showroom = showroom;

    ui::OnClick(prev, showroom, &game::VehicleSelect::PrevCar);
    ui::OnClick(next, showroom, &game::VehicleSelect::NextCar);
    ui::OnClick(buy, showroom, &game::VehicleSelect::BuyCar);
    ui::OnClick(drive, showroom, &game::VehicleSelect::SelectCar);
    ui::OnClick(customize, showroom, &game::VehicleSelect::OpenCustomizeMenu);
    ui::OnClick(tuning, showroom, &game::VehicleSelect::GoToTuning);
    ui::OnClick(shopButton, showroom, &game::VehicleSelect::buyFromShop);
    // Back closes the customise panel (through the showroom, which does so for owned cars, the
    // only ones it opens for) and brings the showroom panels back.
    ui::OnClick(back, showroom, &game::VehicleSelect::GoToCustomize,
                engine::Ref<engine::GameObject>(custom));
    back->onClick.AddListener(engine::Ref<engine::Object>(showroom),
                              [mainRef = engine::Ref<engine::GameObject>(main),
                               selectRef = engine::Ref<engine::GameObject>(select),
                               customRef = engine::Ref<engine::GameObject>(custom)] {
                                  if (customRef && !customRef->activeSelf()) {
                                      mainRef->SetActive(true);
                                      selectRef->SetActive(true);
                                  }
                              });
    close->onClick.AddListener(
        engine::Ref<engine::Object>(shopWindow),
        [windowRef = engine::Ref<engine::GameObject>(&shopWindow->gameObject())] {
            if (windowRef) {
                windowRef->SetActive(false);
            }
        });
}

} // namespace content::lobby
