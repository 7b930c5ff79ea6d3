#pragma once

#include "content/cars/CarTuning.h"
#include "content/ui/UiBuilder.h"

#include <vector>

namespace engine {
class Engine;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace content::lobby {

/// What the sections of the lobby scene share while it is being built.
///
/// The sections are built in this order: showroom, lobby screen, ad manager, settings. Each one
/// fills in what the later ones use; the settings go last because the language components need
/// every translated text of the scene.
struct LobbyParts {
    explicit LobbyParts(engine::Engine& e) : engine(e) {}

    engine::Engine& engine;
    /// The cars' paint materials, by car index (what the lobby's paint store edits).
    const std::vector<cars::CarPaint>* carPaints = nullptr;
    /// "Canvas": the root of the lobby's interface.
    engine::Transform* canvas = nullptr;
    /// "Showroom": the root of the lobby's 3D world (the car stand, the orbiting camera).
    engine::Transform* world = nullptr;
    /// Every text of the lobby that exists once per language.
    ui::TextSets texts;
    /// "Canvas/Loading": the overlay shown before a scene change (starts hidden).
    engine::GameObject* loading = nullptr;

    /// Set by the showroom: the wallet's balance label.
    engine::Text* coinsLabel = nullptr;
    /// Set by the showroom: the panel with the car chooser's buttons, price, lock badge and
    /// too-few-coins window; the lobby screen moves it into its garage page
    /// ("Canvas/Pages/Garage/Showroom").
    engine::Transform* showroomPanel = nullptr;
    /// Set by the lobby screen: the label with the rewarded videos left.
    engine::Text* adsLeftLabel = nullptr;
    /// Set by the lobby screen: the first-run language prompt ("Canvas/LanguagePrompt", hidden
    /// until the lobby screen shows it) and its two buttons, which choose the language.
    engine::GameObject* languagePrompt = nullptr;
    engine::Button* languageButtonRussian = nullptr;
    engine::Button* languageButtonEnglish = nullptr;
    /// Set by the lobby screen: the three overlapping panels of the settings menu page, each
    /// brought to the front by its tab: language and volume, controls, graphics
    /// ("Canvas/Pages/Settings/Panels/Language", ".../Controls", ".../Graphics").
    engine::Transform* settingsLanguagePanel = nullptr;
    engine::Transform* settingsControlsPanel = nullptr;
    engine::Transform* settingsGraphicsPanel = nullptr;
};

/// The sections, each in its own file.
void BuildShowroom(LobbyParts& parts);
/// The paint picker and palette in the showroom's customise panel (right after the showroom).
void BuildLobbyPaint(LobbyParts& parts);
void BuildLobbyScreen(LobbyParts& parts);
void BuildAdManager(LobbyParts& parts);
void BuildSettings(LobbyParts& parts);
/// The play page's level strip, a swipe menu (after the lobby screen, before the settings).
void BuildSwipeMenus(LobbyParts& parts);
/// The ranked-run menu, the level chooser on the strip's cards, the rank and the quit button.
void BuildRankedMenu(LobbyParts& parts);
/// The play page's statistics button and panel (after the ranked menu).
void BuildStatistics(LobbyParts& parts);

/// Builds the whole lobby scene.
/// Builds the whole lobby scene; `carPaints` are the cars' paint materials, by car index.
void BuildLobbyScene(engine::Engine& engine, const std::vector<cars::CarPaint>& carPaints);

} // namespace content::lobby
