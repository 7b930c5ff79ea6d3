/*
 * Builds the lobby's settings controls and ties each one to a game component in both directions: a
 * click or a move calls a method of the component, and the component is given the control or its
 * highlight bar, so that it can show the current setting. BuildSettings is the entry point; it
 * relies on the settings page and language prompt already existing, and adds the components before
 * it fills the panels. One ControllSelection serves the language buttons, the volume slider, the
 * first-run prompt and the Close buttons. The looping ambience gets its own object, and the
 * translated texts are handed over at the very end.
 */
#include "content/lobby/LobbyParts.h"
#include "content/ui/Theme.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/lobby/ControllSelection.h"
#include "game/lobby/EffectToggles.h"
#include "game/lobby/LoadLanguage.h"
#include "game/lobby/LobbySettings.h"
#include "game/lobby/OffDebug.h"
#include "game/lobby/Settings.h"
#include "game/lobby/SettingsLoaderMY.h"
#include "kit/sound/Clips.h"
#include "kit/sound/SoundRecipes.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

// The settings of the lobby fill the three panels of the lobby screen's settings page
// (language and volume, controls, graphics). Their components sit on "Canvas/Settings", which
// is never hidden, so that they apply the stored settings when the lobby opens, while the
// settings page is still closed.

namespace content::lobby {

namespace {

constexpr engine::Color kHighlight = ui::theme::kAccent;
// Shared by the three panels, so the way out stays in one place whichever is in front. It covers x
// 580 to 780 and y 250 to 330, clear of the captions, which end at x = 300, and of the top button
// rows, which reach no higher than y = 210.
constexpr ui::Rect kCloseRect{{680.0f, 290.0f}, {200.0f, 80.0f}};

// One text in both languages, Russian first. The braced pairs below rely on that order, and
// swapping the fields would compile and silently exchange the languages.
struct Caption {
    const char* russian;
    const char* english;
};

// Unpacks the pair for the shared ui helper, so the tables below can carry a caption as a single
// value.
engine::Button* CaptionedButton(LobbyParts& parts, engine::Transform* parent,
                                const std::string& name, Caption caption, const ui::Rect& rect) {
    return ui::CaptionedButton(parts, parent, name, caption.russian, caption.english, rect);
}

/// A button of a choice row with its highlight "Selected", hidden until a settings component
/// shows the chosen one.
struct Choice {
    // Both pointers are only for wiring during the build: the button receives its click binding,
    // and the highlight is passed on to the component that will show it.
    engine::Button* button;
    engine::GameObject* selected;
};

Choice MakeChoice(LobbyParts& parts, engine::Transform* parent, const std::string& name,
                  Caption caption, const ui::Rect& rect) {
    engine::Button* button = CaptionedButton(parts, parent, name, caption, rect);
    // The bar is a child of the button, so it moves and hides with it. It sits just inside the
    // lower edge: a 360 by 100 button gets a bar 320 wide and 8 high, centred at y = -50 + 5 =
    // -45.
    engine::Image* selected =
        ui::Picture(parts.engine, &button->transform(), "Selected",
                    {{0.0f, -rect.size.y / 2.0f + 5.0f}, {rect.size.x - 40.0f, 8.0f}});
    selected->SetColor(kHighlight);
    selected->gameObject().SetActive(false);
    return {button, &selected->gameObject()};
}

/// A choice named in its own words whatever the language (a language's own name).
Choice MakeNamedChoice(LobbyParts& parts, engine::Transform* parent, const std::string& name,
                       const char* caption, const ui::Rect& rect) {
    engine::Button* button = ui::Button(parts.engine, parent, name, rect);
    // A plain label, not a translated one: it is never given parts.texts, so the caption keeps its
    // own language. The highlight below repeats the geometry of MakeChoice, so change the two
    // together.
    ui::Label(parts.engine, &button->transform(), "Caption", caption, {{0.0f, 0.0f}, rect.size});
    engine::Image* selected =
        ui::Picture(parts.engine, &button->transform(), "Selected",
                    {{0.0f, -rect.size.y / 2.0f + 5.0f}, {rect.size.x - 40.0f, 8.0f}});
    selected->SetColor(kHighlight);
    selected->gameObject().SetActive(false);
    return {button, &selected->gameObject()};
}

/// Where button `i` of `count` sits in a row centred at height `y`.
ui::Rect RowSlot(int i, int count, float y, engine::Vector2 size, float gap = 40.0f) {
    // The step runs from centre to centre, and the row starts half its span left of the middle.
    // Three 360-wide buttons with a gap of 40 give step 400 and first -400, so their centres are
    // -400, 0 and 400; with two they are -200 and 200. A count of 1 gives 0.
    const float step = size.x + gap;
    const float first = -step * static_cast<float>(count - 1) / 2.0f;
    return {{first + step * static_cast<float>(i), y}, size};
}

// Each call passes the whole settings page to SetFalse, not the panel the button sits on, so the
// three Close buttons act on the same object.
void AddClose(LobbyParts& parts, engine::Transform* panel, game::ControllSelection* selection,
              engine::GameObject* settingsPage) {
    engine::Button* close =
        CaptionedButton(parts, panel, "Close", {"Закрыть", "Close"}, kCloseRect);
    ui::OnClick(close, selection, &game::ControllSelection::SetFalse,
                engine::Ref<engine::GameObject>(settingsPage));
}

void BuildLanguagePanel(LobbyParts& parts, engine::Transform* panel,
                        game::ControllSelection* selection) {
    engine::Engine& engine = parts.engine;
    ui::TranslatedLabel(engine, panel, "LanguageCaption", "Язык", "Language", parts.texts,
                        {{0.0f, 250.0f}, {600.0f, 60.0f}});
    // Language ids are 0 for Russian and 1 for English. The id sent by the click, the numbered
    // highlight field and the prompt's buttons must all agree on this.
    const engine::Vector2 size{360.0f, 100.0f};
    const Choice russian =
        MakeNamedChoice(parts, panel, "Russian", "Русский", RowSlot(0, 2, 140.0f, size));
    ui::OnClick(russian.button, selection, &game::ControllSelection::SelectLanguage, 0);
    selection->languagel0 = russian.selected;
    const Choice english =
        MakeNamedChoice(parts, panel, "English", "English", RowSlot(1, 2, 140.0f, size));
    ui::OnClick(english.button, selection, &game::ControllSelection::SelectLanguage, 1);
    selection->languagel1 = english.selected;

    ui::TranslatedLabel(engine, panel, "VolumeCaption", "Громкость", "Volume", parts.texts,
                        {{0.0f, -20.0f}, {600.0f, 60.0f}});
    // Full volume is the audio output's own default too, so a first start changes nothing.
    engine::Slider* volume = ui::Slider(engine, panel, "Volume", 0.0f, 1.0f, false, 1.0f,
                                        {{0.0f, -110.0f}, {800.0f, 40.0f}});
    // The listener keeps a handle instead of the raw pointer and tests it on every move, so a
    // slider event is dropped when the handle no longer yields a component.
    const engine::Ref<game::ControllSelection> handle(selection);
    // Added once the slider already has its starting value, so setting up that 1.0 does not reach
    // AudioChange.
    volume->onValueChanged.AddListener(engine::Ref<engine::Object>(selection),
                                       [handle](float value) {
                                           if (game::ControllSelection* live = handle.Get()) {
                                               live->AudioChange(value);
                                           }
                                       });
    selection->AudioSlider = volume;
}

void BuildControlsPanel(LobbyParts& parts, engine::Transform* panel,
                        game::LobbySettings* controls) {
    engine::Engine& engine = parts.engine;
    ui::TranslatedLabel(engine, panel, "SchemeCaption", "Способ управления", "Steering",
                        parts.texts, {{0.0f, 250.0f}, {600.0f, 60.0f}});
    // Control schemes 0, 1 and 2, by index.
    const std::array<std::pair<const char*, Caption>, 3> schemes{{
        {"Wheel", {"Руль на экране", "Steering wheel"}},
        {"Buttons", {"Кнопки", "Buttons"}},
        {"Tilt", {"Наклон телефона", "Tilt"}},
    }};
    // The loop index is at once the place in the row, the id sent to SetControllType and the
    // position at which the highlight is appended. Reordering the table would therefore change
    // what each button selects; a new scheme also needs the array size, the loop bound and the row
    // count of 3 raised.
    for (int id = 0; id < 3; ++id) {
        const auto& [name, caption] = schemes[static_cast<std::size_t>(id)];
        const Choice scheme =
            MakeChoice(parts, panel, name, caption, RowSlot(id, 3, 140.0f, {360.0f, 100.0f}));
        ui::OnClick(scheme.button, controls, &game::LobbySettings::SetControllType, id);
        controls->zelsForControll.emplace_back(scheme.selected);
    }

    ui::TranslatedLabel(engine, panel, "ThrottleCaption", "Управление газом", "Throttle control",
                        parts.texts, {{0.0f, -20.0f}, {600.0f, 60.0f}});
    // The same two styles as on the lobby's play page, with the same names.
    const Choice pedal = MakeChoice(parts, panel, "Throttle0", {"Кнопка газа", "Pedal button"},
                                    RowSlot(0, 2, -130.0f, {360.0f, 100.0f}));
    // The throttle styles use two separate fields instead of a list, so the id in each click has
    // to be matched by hand to the field that takes its highlight: 0 to zelForGas0, 1 to
    // zelForGas1.
    ui::OnClick(pedal.button, controls, &game::LobbySettings::SetGasType, 0);
    controls->zelForGas0 = pedal.selected;
    const Choice analogue = MakeChoice(parts, panel, "Throttle1", {"Плавный газ", "Analogue pedal"},
                                       RowSlot(1, 2, -130.0f, {360.0f, 100.0f}));
    ui::OnClick(analogue.button, controls, &game::LobbySettings::SetGasType, 1);
    controls->zelForGas1 = analogue.selected;
}

void BuildGraphicsPanel(LobbyParts& parts, engine::Transform* panel, game::Settings* graphics) {
    engine::Engine& engine = parts.engine;
    const engine::Vector2 size{300.0f, 80.0f};

    ui::TranslatedLabel(engine, panel, "QualityCaption", "Качество графики", "Graphics quality",
                        parts.texts, {{0.0f, 260.0f}, {600.0f, 60.0f}});
    // Quality levels 0-3, by level.
    const std::array<Caption, 4> levels{{
        {"Низкое", "Low"},
        {"Среднее", "Medium"},
        {"Высокое", "High"},
        {"Максимальное", "Maximum"},
    }};
    for (int id = 0; id < 4; ++id) {
        const Choice level =
            MakeChoice(parts, panel, "Quality" + std::to_string(id),
                       levels[static_cast<std::size_t>(id)], RowSlot(id, 4, 170.0f, size));
        // The click sends the level itself, so "High" sends 2, and its highlight is appended
        // third, at offset 2 among those added here.
        ui::OnClick(level.button, graphics, &game::Settings::UpdateGraphicsTextures, id);
        graphics->block1ze2.emplace_back(level.selected);
    }

    ui::TranslatedLabel(engine, panel, "AntialiasingCaption", "Сглаживание", "Antialiasing",
                        parts.texts, {{0.0f, 50.0f}, {600.0f, 60.0f}});
    // Antialiasing choices 0-3: 1, 2, 4 and 8 samples per pixel.
    const std::array<Caption, 4> samples{{
        {"Выключено", "Off"},
        {"2x", "2x"},
        {"4x", "4x"},
        {"8x", "8x"},
    }};
    for (int id = 0; id < 4; ++id) {
        const Choice choice =
            MakeChoice(parts, panel, "Msaa" + std::to_string(id),
                       samples[static_cast<std::size_t>(id)], RowSlot(id, 4, -40.0f, size));
        // What is sent is the index of the choice, not the number of samples: "4x" sends 2. The
        // highlights go to block1ze3, apart from the quality ones in block1ze2.
        ui::OnClick(choice.button, graphics, &game::Settings::UpdateGraphicsAntialiasing, id);
        graphics->block1ze3.emplace_back(choice.selected);
    }

    // Left off whatever is stored: the switch reports what the player does, nothing more.
    engine::Toggle* ambient =
        ui::Toggle(engine, panel, "AmbientSound", false, {{0.0f, -190.0f}, {600.0f, 70.0f}});
    ui::TranslatedLabel(engine, &ambient->transform(), "Caption", "Звуки окружения",
                        "Ambient sound", parts.texts, {{0.0f, 0.0f}, {600.0f, 70.0f}});
    const engine::Ref<game::Settings> handle(graphics);
    // The new state is not passed on, because AmbientSoundChanged takes no argument. The component
    // is given the toggle itself through its AmbientSound field below.
    ambient->onValueChanged.AddListener(engine::Ref<engine::Object>(graphics), [handle](bool) {
        if (game::Settings* live = handle.Get()) {
            live->AmbientSoundChanged();
        }
    });
    graphics->AmbientSound = ambient;
}

// One switch per extra effect, in a row under the ambient sound.
void BuildEffectRow(LobbyParts& parts, engine::Transform* panel, game::EffectToggles* effects) {
    // Pairs a switch with the EffectToggles field that will hold it. The pointer to member lets
    // one loop fill five differently named fields, so a new effect needs a table row and not
    // another block of code.
    struct Row {
        const char* name;
        engine::Ref<engine::Toggle> game::EffectToggles::*field;
        Caption caption;
    };
    const std::array<Row, 5> rows{{
        {"Bloom", &game::EffectToggles::Bloom, {"Свечение", "Bloom"}},
        {"ColorGrading", &game::EffectToggles::colorGrading, {"Цветокоррекция", "Colour grading"}},
        {"Shaft", &game::EffectToggles::Shaft, {"Лучи солнца", "Light shafts"}},
        {"ShowFPS", &game::EffectToggles::ShowFPS, {"Счётчик кадров", "Frame counter"}},
        {"VSync", &game::EffectToggles::vSync, {"Верт. синхронизация", "Vertical sync"}},
    }};
    const engine::Ref<game::EffectToggles> handle(effects);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // The 5 must match the number of rows, or the row is no longer centred. With width 290 and
        // gap 20 the step is 310 and the centres run from -620 to 620; the narrower gap keeps the
        // whole row 1530 wide.
        const ui::Rect slot = RowSlot(static_cast<int>(i), 5, -280.0f, {290.0f, 60.0f}, 20.0f);
        engine::Toggle* toggle = ui::Toggle(parts.engine, panel, row.name, false, slot);
        ui::TranslatedLabel(parts.engine, &toggle->transform(), "Caption", row.caption.russian,
                            row.caption.english, parts.texts, {{0.0f, 0.0f}, slot.size});
        // All five switches report through the same EffectChanged call, which is told neither
        // which switch moved nor its new state.
        toggle->onValueChanged.AddListener(engine::Ref<engine::Object>(effects), [handle](bool) {
            if (game::EffectToggles* live = handle.Get()) {
                live->EffectChanged();
            }
        });
        // Stores the toggle in the field this row names: for "Bloom" it is the same as
        // effects->Bloom = toggle.
        effects->*row.field = toggle;
    }
}

// The first-run prompt of the lobby screen chooses the language the way the language page
// does, then closes.
void BindLanguagePrompt(LobbyParts& parts, game::ControllSelection* selection) {
    // The prompt belongs to the lobby screen and is only bound here. Each of its buttons gets two
    // listeners, the language choice first and then the call that is handed the prompt.
    const engine::Ref<engine::GameObject> prompt(parts.languagePrompt);
    const std::array<std::pair<engine::Button*, int>, 2> buttons{
        {{parts.languageButtonRussian, 0}, {parts.languageButtonEnglish, 1}}};
    for (const auto& [button, id] : buttons) {
        ui::OnClick(button, selection, &game::ControllSelection::SelectLanguage, id);
        ui::OnClick(button, selection, &game::ControllSelection::SetFalse, prompt);
    }
}

void BuildAmbience(LobbyParts& parts) {
    // Created without a parent, unlike the settings components, so the sound does not hang under
    // the canvas.
    engine::GameObject* ambience = parts.engine.CreateObject("Ambience");
    auto* sound = ambience->AddComponent<engine::AudioSource>();
    sound->SetClip(
        kit::sound::SynthClip("Audio/LobbyAmbience", 0.0f, kit::sound::recipe::TownAmbience));
    sound->SetLoop(true);
    // The loader decides from the stored setting; playing on enable would be heard for a frame.
    sound->SetPlayOnAwake(false);
    // The loader sits on the same object as the source and is handed it here; nothing in this
    // function starts the sound.
    ambience->AddComponent<game::SettingsLoaderMY>()->AmbiantSound = sound;
}

} // namespace

void BuildSettings(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* settingsPage = engine.FindByPath("Canvas/Pages/Settings");
    // Checked before anything is created, so a wrong build order stops with an exception and
    // leaves no half-built settings behind. A missing piece here is a mistake in how the lobby is
    // put together, not something a player can cause, hence logic_error.
    if (parts.settingsLanguagePanel == nullptr || parts.settingsControlsPanel == nullptr ||
        parts.settingsGraphicsPanel == nullptr || settingsPage == nullptr ||
        parts.languagePrompt == nullptr || parts.languageButtonRussian == nullptr ||
        parts.languageButtonEnglish == nullptr) {
        throw std::logic_error("the settings need the lobby screen's settings page and language "
                               "prompt, built before them");
    }

    engine::GameObject* root = engine.CreateObject("Settings", parts.canvas);
    // The components come before the panels because the builders bind clicks to them and fill in
    // their fields as each control is made.
    auto* language = root->AddComponent<game::LoadLanguage>();
    auto* selection = root->AddComponent<game::ControllSelection>();
    auto* controls = root->AddComponent<game::LobbySettings>();
    auto* graphics = root->AddComponent<game::Settings>();
    auto* effects = root->AddComponent<game::EffectToggles>();

    BuildLanguagePanel(parts, parts.settingsLanguagePanel, selection);
    BuildControlsPanel(parts, parts.settingsControlsPanel, controls);
    BuildGraphicsPanel(parts, parts.settingsGraphicsPanel, graphics);
    // Shares the graphics panel with the call above: the ambient switch ends at y = -225 and this
    // row starts at y = -250, so moving either one can make them overlap.
    BuildEffectRow(parts, parts.settingsGraphicsPanel, effects);
    // The panels overlap, so each carries its own way out.
    for (engine::Transform* panel :
         {parts.settingsLanguagePanel, parts.settingsControlsPanel, parts.settingsGraphicsPanel}) {
        AddClose(parts, panel, selection, settingsPage);
    }
    BindLanguagePrompt(parts, selection);

    // The debug switch silences the whole log, error lines included, which tests and bug
    // reports rely on: it stays hidden unless a developer shows it.
    engine::GameObject* developer = engine.CreateObject("Developer", &root->transform());
    // The switch is a child of "Developer", and it is the parent that gets turned off, so
    // activating that one object is enough to bring the switch up.
    engine.CreateObject("DebugSwitch", &developer->transform())->AddComponent<game::OffDebug>();
    developer->SetActive(false);

    BuildAmbience(parts);

    // Last: every translated text of the lobby, the other sections' and these, is registered.
    language->RUS = parts.texts.rus;
    language->EN = parts.texts.en;
    // The selection component gets the same two lists as the language loader, so both work on the
    // same set of texts. A label added to parts.texts in this function has to be built above these
    // lines.
    selection->RUS = parts.texts.rus;
    selection->EN = parts.texts.en;
}

} // namespace content::lobby
