#pragma once

#include "game/state/Key.h"

#include <cstdint>
#include <string_view>

// Every key the game keeps in the preference store, with its type and the value a reader gets
// while it is absent. No other file spells a key: callers write `state::Read(prefs, state::Coins)`
// or `state::Write(prefs, state::TunedItem(slot, car), item)`.
//
// Built keys join words and decimal integers with nothing in between, exactly as saved data
// on players' devices was written. The joins are therefore ambiguous (slot 1, item 12,
// car 3 and slot 1, item 1, car 23 both give "1Kupleno123"); every writer and reader builds keys
// the same way, so the collision is kept rather than fixed, which would orphan saved progress.
// Indices are written the way plain decimal formatting writes them: a negative one (only bad
// stored data can produce it) keeps its minus sign.
//
// Most per-car keys take `car`, the value of `CarID`.

namespace game::state {

// --- Wallet, showroom and ownership ---------------------------------------------------------

/// Coin balance.
inline constexpr IntKey Coins{"Coins", 0};
/// Car shown in the lobby and driven next; the index of every per-car key.
inline constexpr IntKey CarID{"CarID", 0};
/// `kYesThree` once the lobby's first-run set-up (car 0 owned) has been done.
inline constexpr IntKey FirstRun{"FirstRun", 0};
/// `kYes` while the tuning garage is open; the road wheels skip the saved camber then.
inline constexpr IntKey Tuning{"Tuning", 0};
/// "Car" + car: `kYesThree` when the player owns the car.
BuiltIntKey CarOwned(int32_t car);

// --- Lobby screen and settings --------------------------------------------------------------

/// Exists once the first-run language prompt has been shown.
inline constexpr MarkerKey SL{"SL"};
/// Rewarded videos the player may still watch for coins; only ever decreases. The lobby creates
/// it before anyone reads it, so its absent value is the count the lobby creates it with.
inline constexpr IntKey CanShowAds{"canShowAds", 10};
/// `kYes`: skip the lobby's start overlay once, on the next lobby start.
inline constexpr IntKey LoadingFlag1{"LoadingFlag1", 0};
/// Text language: 0 Russian, 1 English.
inline constexpr IntKey Language{"language", 0};
/// Master volume, 0.0 to 1.0 as set on the volume slider.
inline constexpr FloatKey AudioSlider{"AudioSlider", 1.0f};
/// Control scheme: 0 on-screen steering wheel, 1 touch buttons, 2 tilt.
inline constexpr IntKey ControllType{"ControllType", 0};
/// Throttle style: 0 default, 1 analogue.
inline constexpr IntKey GasType{"GasType", 0};
/// Engine quality level, 0 to 3.
inline constexpr IntKey QualityMY{"QualityMY", 3};
/// Antialiasing choice: 0, 1, 2, 3 select 1, 2, 4, 8 samples.
inline constexpr IntKey MsaaMY{"MsaaMY", 2};
/// `kYesThree` when ambient sound is on; any other value is off.
inline constexpr IntKey AmbientSound{"AmbientSound", 0};
/// Extra effects of the graphics page, each `kYesThree` on and 0 off: bloom, colour grading,
/// light shafts (on when absent), the frame counter and vertical sync (off when absent).
inline constexpr IntKey Bloom{"Bloom", 3};
inline constexpr IntKey ColorGrading{"colorGrading", 3};
inline constexpr IntKey Shaft{"Shaft", 3};
inline constexpr IntKey ShowFPS{"ShowFPS", 0};
inline constexpr IntKey VSync{"vSync", 0};
/// Number of traffic vehicles in free ride.
inline constexpr IntKey TrafficCount{"trafficCount", 30};

// --- Pause menu ------------------------------------------------------------------------------

/// Physics preset, 0 or 1.
inline constexpr IntKey FType{"FType", 0};
/// `kYes` when the player hid the speedometer.
inline constexpr IntKey Speedometer{"speedometer", 0};
/// `kYes` when the player hid the tachometer.
inline constexpr IntKey Tahometer{"tahometer", 0};

// --- Ranked runs -----------------------------------------------------------------------------

/// Rating points, never stored below 0.
inline constexpr IntKey CurrentELO{"CurrentELO", 0};
/// Displayed rank (points / 100 at scene start, then stepped by one after a run).
inline constexpr IntKey CurrentRank{"CurrentRank", 0};

// --- Free ride and parking levels ------------------------------------------------------------

/// Level to play: 0 open free ride, 1 and up parking levels.
inline constexpr IntKey LevelID{"LevelID", 0};
/// Levels finished in order; the level with this index is the next one to pass.
inline constexpr IntKey SuccessLevels{"SuccessLevels", 0};
/// Statistics: counted collisions in parking levels.
inline constexpr IntKey TotalCollisions{"TotalCollisions", 0};
/// Statistics: failed parking levels.
inline constexpr IntKey TotalFailed{"TotalFailed", 0};
/// Statistics: sum of all level awards.
inline constexpr IntKey LevelXP{"LevelXP", 0};
/// Statistics: number of level finishes.
inline constexpr IntKey TotalPassed{"TotalPassed", 0};
/// Raised when the level finished is the one just below it.
inline constexpr IntKey LevelNum{"LevelNum", 0};
/// Statistics: raised together with `LevelNum`.
inline constexpr IntKey PassedLevels{"PassedLevels", 0};
/// "Star" + level: stars (1 to 3) of the level's latest finish.
BuiltIntKey LevelStars(int32_t level);
/// "Minutes" + level: minutes of the level's best remaining time.
BuiltFloatKey BestMinutes(int32_t level);
/// "Seconds" + level: seconds of the level's best remaining time.
BuiltFloatKey BestSeconds(int32_t level);

// --- Tuning parts ----------------------------------------------------------------------------

/// slot + "Tuned" + car: item chosen in tuning category `slot` (0 = the car's stock item).
BuiltIntKey TunedItem(int32_t slot, int32_t car);
/// slot + "Kupleno" + item + car: `kYes` once that item is bought for the car.
BuiltIntKey BoughtItem(int32_t slot, int32_t item, int32_t car);

// --- Wheel fitment ---------------------------------------------------------------------------

/// Fitment settings, named by the word in their key.
enum class Fit {
    Size,      ///< wheel diameter, a local scale factor
    Width,     ///< wheel width, a local scale factor
    Height,    ///< ride height, a local position
    Departure, ///< wheel offset from the body, a local position
    Collapse,  ///< camber, degrees
};

enum class Axle { Front, Rear };

/// e.g. "SizeFront" + car, "DepartureREAR" + car (float).
///
/// The absent values are those the fitment panel starts from for a car never tuned: size and
/// width 1.0, height 0.5, offset 1.4 front and -1.4 rear, camber 0.0. The car's own start step
/// applies a setting only when its key exists, so it never depends on these.
BuiltFloatKey WheelFitment(Fit setting, Axle axle, int32_t car);

// --- Paint -----------------------------------------------------------------------------------

/// Garage paint materials, named by the word in their key.
enum class PaintPart {
    Color,  ///< first body material
    Color1, ///< second body material
    Diski,  ///< first rim material
    Diski1, ///< second rim material
};

enum class Rgb { R, G, B };
enum class Rgba { R, G, B, A };

/// car + part + channel, e.g. "5ColorR" (float 0.0 to 1.0; absent 1.0, so unsaved paint is white).
/// Alpha is not stored.
BuiltFloatKey CarPaint(int32_t car, PaintPart part, Rgb channel);

/// Lobby colour materials, one per car (accents: one per accent material).
enum class LobbyPaintPart {
    Body,   ///< "CVET_"
    Rim,    ///< "CVET_diski_"
    Accent, ///< "CVET_EL_"
};

/// e.g. "CVET_r_21", "CVET_diski_a_3", "CVET_EL_g_0" (float; absent 0.0, so rims and accents
/// never saved are black and transparent).
BuiltFloatKey LobbyPaint(LobbyPaintPart part, Rgba channel, int32_t n);

/// Exists once the lobby wrote its first-run body colours.
inline constexpr MarkerKey CanColor{"canColor"};

/// Channels of one rim material of the lobby colour screen; written, never read.
inline constexpr FloatKey DiskR{"Disk_r", 0.0f};
inline constexpr FloatKey DiskG{"Disk_g", 0.0f};
inline constexpr FloatKey DiskB{"Disk_b", 0.0f};
inline constexpr FloatKey DiskA{"Disk_a", 0.0f};

/// "CarColor" + car: palette index chosen for the car.
BuiltIntKey CarColor(int32_t car);
/// "CarColor" + the car index as the text set on a car model, joined unchanged.
BuiltIntKey CarColorByText(std::string_view carText);

// --- Photo mode: cockpit camera per car (floats) ---------------------------------------------

/// car + "visotaCAMERA": height of the camera pivot.
BuiltFloatKey CameraHeight(int32_t car);
/// car + "shirinaCAMERA": sideways offset of the camera pivot.
BuiltFloatKey CameraSideways(int32_t car);
/// car + "viletCAMERA": lengthwise offset of the camera pivot.
BuiltFloatKey CameraLengthwise(int32_t car);
/// car + "fovCAMERA": field of view in degrees (absent 60.0).
BuiltFloatKey CameraFov(int32_t car);

} // namespace game::state
