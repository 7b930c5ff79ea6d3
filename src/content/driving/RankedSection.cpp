#include "content/driving/DrivingParts.h"
#include "content/driving/Shapes.h"
#include "content/driving/TrafficCars.h"
#include "content/ui/Theme.h"
#include "content/ui/UiBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/ScriptForLvl.h"
#include "game/ranked/AnimationOnColid.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "game/ranked/PlayerCarLayer.h"
#include "kit/traffic/TrafficSystem.h"

#include <cstddef>
#include <string>
#include <utility>

// A ranked run: the finish line with the run's outcome, the clock, the two result panels, the
// crash indicator, and the traffic with the cars that report crashes. The finish stands at the
// end of the pass; the pass itself (road, lanes for the traffic) is built by its own section.

namespace content::driving {

namespace {

/// Counted collisions a run survives; the fourth ends it.
constexpr int kAmountFails = 3;
/// Across both carriageways and their verges, and tall enough for any car that gets there.
constexpr engine::Vector3 kFinishSize{30.0f, 8.0f, 3.0f};

constexpr engine::Color kPanelColor{0.05f, 0.06f, 0.08f, 0.92f};
constexpr engine::Color kRedBadge{0.86f, 0.12f, 0.12f, 1.0f};
constexpr engine::Color kYellowBadge{1.0f, 0.8f, 0.1f, 1.0f};
constexpr engine::Color kCrashColor{0.9f, 0.05f, 0.05f, 0.35f};
constexpr engine::Color kClockFace{0.05f, 0.06f, 0.08f, 0.6f};

struct Caption {
    const char* russian;
    const char* english;
};

// ---- Result panels -----------------------------------------------------------------------------

/// What the outcome fills in on one result panel.
struct ResultPanel {
    engine::GameObject* root = nullptr;
    engine::Text* time = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* rating = nullptr;
    engine::Text* change = nullptr;
    engine::Text* rank = nullptr;
    engine::GameObject* redBadge = nullptr;
    engine::GameObject* yellowBadge = nullptr;
    engine::Slider* progress = nullptr;
    engine::Text* progressText = nullptr;
    engine::Button* back = nullptr;
};

engine::GameObject* Badge(engine::Engine& engine, engine::Transform* parent, std::string name,
                          const engine::Color& color, float x) {
    engine::Image* badge =
        ui::Picture(engine, parent, std::move(name), {{x, 20.0f}, {48.0f, 48.0f}});
    badge->SetColor(color);
    badge->gameObject().SetActive(false);
    return &badge->gameObject();
}

// A hidden panel: title, the run's time, coins earned, rating after the run and its change,
// rank with its two badges, progress within the rank, and the way back to the lobby.
ResultPanel BuildResultPanel(DrivingParts& parts, std::string name, Caption title) {
    engine::Engine& engine = parts.engine;
    ResultPanel panel;
    engine::Image* backdrop =
        ui::Picture(engine, parts.canvas, std::move(name), {{0.0f, 0.0f}, {960.0f, 800.0f}});
    backdrop->SetColor(kPanelColor);
    panel.root = &backdrop->gameObject();
    engine::Transform* area = &panel.root->transform();

    ui::TranslatedLabel(engine, area, "Title", title.russian, title.english, parts.texts,
                        {{0.0f, 330.0f}, {880.0f, 80.0f}});
    const engine::Vector2 captionSize{380.0f, 60.0f};
    const engine::Vector2 valueSize{200.0f, 60.0f};

    ui::TranslatedLabel(engine, area, "TimeCaption", "Время", "Time", parts.texts,
                        {{-220.0f, 240.0f}, captionSize});
    panel.time = ui::Label(engine, area, "Time", "0 : 00", {{160.0f, 240.0f}, valueSize});

    ui::TranslatedLabel(engine, area, "CoinsCaption", "Заработано монет", "Coins earned",
                        parts.texts, {{-220.0f, 165.0f}, captionSize});
    panel.coins = ui::Label(engine, area, "Coins", "0", {{160.0f, 165.0f}, valueSize});

    ui::TranslatedLabel(engine, area, "RatingCaption", "Рейтинг", "Rating", parts.texts,
                        {{-220.0f, 90.0f}, captionSize});
    panel.rating = ui::Label(engine, area, "Rating", "0", {{160.0f, 90.0f}, valueSize});
    panel.change = ui::Label(engine, area, "Change", "", {{340.0f, 90.0f}, {140.0f, 60.0f}});

    ui::TranslatedLabel(engine, area, "RankCaption", "Ранг", "Rank", parts.texts,
                        {{-220.0f, 15.0f}, captionSize});
    engine::Transform* rankRow =
        &ui::Panel(engine, area, "RankRow", {{160.0f, -5.0f}, {360.0f, 80.0f}})->transform();
    panel.rank = ui::Label(engine, rankRow, "Rank", "0", {{-100.0f, 20.0f}, {120.0f, 60.0f}});
    panel.redBadge = Badge(engine, rankRow, "RedBadge", kRedBadge, 20.0f);
    panel.yellowBadge = Badge(engine, rankRow, "YellowBadge", kYellowBadge, 90.0f);

    // Display only: the player reads it, never drags it.
    panel.progress = ui::Slider(engine, area, "Progress", 0.0f, 100.0f, true, 0.0f,
                                {{0.0f, -90.0f}, {720.0f, 36.0f}});
    panel.progress->SetInteractable(false);
    panel.progressText =
        ui::Label(engine, area, "ProgressText", "0 / 100", {{0.0f, -145.0f}, {300.0f, 50.0f}});

    panel.back = ui::CaptionedButton(parts, area, "Back", "В гараж", "Back to the garage",
                                     {{0.0f, -320.0f}, {420.0f, 90.0f}});
    panel.root->SetActive(false);
    return panel;
}

// ---- The run -----------------------------------------------------------------------------------

kit::traffic::TrafficSystem* BuildTraffic(DrivingParts& parts, bool winter) {
    // The pass may already have made the traffic with its lanes.
    if (parts.traffic == nullptr) {
        parts.traffic = parts.engine.CreateObject("Traffic", parts.world)
                            ->AddComponent<kit::traffic::TrafficSystem>();
    }
    UseTrafficCars(*parts.traffic, {.crashesCount = !winter, .winterTyres = winter});
    return parts.traffic;
}

engine::GameObject* BuildFinish(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* finish = engine.CreateObject("Finish", parts.world);
    finish->transform().SetPosition(parts.finishPosition);
    finish->transform().SetEulerAngles({0.0f, parts.finishYaw, 0.0f});
    auto* line = finish->AddComponent<engine::BoxCollider>();
    line->SetIsTrigger(true);
    line->SetCenter({0.0f, 0.5f * kFinishSize.y, 0.0f});
    line->SetSize(kFinishSize);

    // The gate over the road: two posts and a banner, drawn only (no colliders of their own).
    const auto post = MakeMaterial("FinishPost", {0.85f, 0.85f, 0.85f, 1.0f});
    const auto banner = MakeMaterial("FinishBanner", {0.9f, 0.15f, 0.1f, 1.0f});
    engine::Transform& gate = finish->transform();
    const float halfWidth = 0.5f * kFinishSize.x;
    Drawn(engine, gate, "PostLeft", "box", post, {-halfWidth, 3.5f, 0.0f}, {0.4f, 7.0f, 0.4f});
    Drawn(engine, gate, "PostRight", "box", post, {halfWidth, 3.5f, 0.0f}, {0.4f, 7.0f, 0.4f});
    Drawn(engine, gate, "Banner", "box", banner, {0.0f, 6.6f, 0.0f}, {kFinishSize.x, 1.2f, 0.2f});
    return finish;
}

// Shared by every traffic car; hidden until a counted crash flashes it. Once the run is over its
// caption stays down, so that a later crash tints the screen without writing over the panels.
void BuildCrashIndicator(DrivingParts& parts, game::PerevallWinOrLose& run) {
    engine::Image* crash = ui::Picture(parts.engine, parts.canvas, "CrashIndicator",
                                       {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    crash->SetColor(kCrashColor);
    crash->SetRaycastTarget(false);
    crash->gameObject().AddComponent<game::AnimationOnColid>();
    engine::GameObject* caption =
        ui::TranslatedLabel(parts.engine, &crash->transform(), "Caption", "Авария!", "Crash!",
                            parts.texts, {{0.0f, 200.0f}, {600.0f, 90.0f}});
    run.SetFalseObjects.emplace_back(caption);
    crash->gameObject().SetActive(false);
}

} // namespace

void BuildRankedRun(DrivingParts& parts, bool winter) {
    engine::Engine& engine = parts.engine;
    const std::size_t firstText = parts.texts.rus.size();
    kit::traffic::TrafficSystem* traffic = BuildTraffic(parts, winter);
    if (winter) {
        // Packed snow: the traffic keeps its lane with less bite.
        traffic->settings.grip = 5.0f;
    }

    engine::GameObject* finish = BuildFinish(parts);
    // The car comes from the car loader once the scene is built; it is moved onto the layer the
    // finish answers to when the scene starts.
    finish->AddComponent<game::PlayerCarLayer>()->layer = game::PerevallWinOrLose::kPlayerLayer;
    auto* run = finish->AddComponent<game::PerevallWinOrLose>();
    run->TrafficComp = traffic;
    run->AmountFails = kAmountFails;

    parts.run = run;

    // The clock sits in the top left corner, clear of the pause button at the top centre.
    engine::GameObject* hud =
        ui::Panel(engine, parts.canvas, "RunHud", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    const ui::Rect clockArea{{180.0f, -60.0f}, {280.0f, 80.0f}, {0.0f, 1.0f}};
    engine::Image* face = ui::Picture(engine, &hud->transform(), "ClockFace", clockArea);
    face->SetColor(kClockFace);
    face->SetRaycastTarget(false);
    run->TimeLeft = ui::Label(engine, &hud->transform(), "Clock", "0 : 00", clockArea);
    // Read at a glance while driving.
    run->TimeLeft->SetFontSize(ui::theme::kPriceText);
    run->SetFalseObjects.emplace_back(hud);
    parts.hud.push_back(hud);

    // Before the result panels, so that a crash's flash lies under them.
    BuildCrashIndicator(parts, *run);

    const ResultPanel win = BuildResultPanel(parts, "WinMenu", {"Финиш!", "Finish!"});
    run->WinMenu = win.root;
    run->WinCoins = win.coins;
    run->WinExp = win.rating;
    run->GetExp = win.change;
    run->CurLvl = win.rank;
    run->redLvl = win.redBadge;
    run->yellowLvl = win.yellowBadge;
    run->mainSlider = win.progress;
    run->expForLvl = win.progressText;
    run->RunTime = win.time;
    ui::OnClick(win.back, run, &game::PerevallWinOrLose::LoaderScene);

    engine::GameObject* rankUp =
        ui::Panel(engine, &win.root->transform(), "RankUp", {{0.0f, -225.0f}, {600.0f, 70.0f}});
    ui::Picture(engine, &rankUp->transform(), "Glow", {{0.0f, 0.0f}, {600.0f, 70.0f}})
        ->SetColor(kYellowBadge);
    ui::TranslatedLabel(engine, &rankUp->transform(), "Caption", "Новый ранг!", "New rank!",
                        parts.texts, {{0.0f, 0.0f}, {600.0f, 70.0f}});
    rankUp->SetActive(false);
    run->AnimNewLvl = rankUp;

    const ResultPanel lose =
        BuildResultPanel(parts, "LoseMenu", {"Слишком много аварий", "Too many crashes"});
    run->LoseMenu = lose.root;
    run->WinCoinsLOSE = lose.coins;
    run->WinExpLOSE = lose.rating;
    run->GetExpLOSE = lose.change;
    run->CurLvlLOSE = lose.rank;
    run->redLvlLOSE = lose.redBadge;
    run->yellowLvlLOSE = lose.yellowBadge;
    run->mainSliderLOSE = lose.progress;
    run->expForLvlLOSE = lose.progressText;
    run->RunTimeLOSE = lose.time;
    ui::OnClick(lose.back, run, &game::PerevallWinOrLose::LoaderScene);

    // Both panels show the rank the run starts from, with its badges; the outcome steps them.
    auto* rank = finish->AddComponent<game::ScriptForLvl>();
    rank->CurLVL = win.rank;
    rank->redLvl = win.redBadge;
    rank->yellowLvl = win.yellowBadge;
    rank->CurLVLLOSE = lose.rank;
    rank->redLvlLOSE = lose.redBadge;
    rank->yellowLvlLOSE = lose.yellowBadge;

    // This section's texts open in the player's language.
    ui::SwitchLanguage(*finish, parts.texts, firstText);
}

} // namespace content::driving
