#pragma once

#include <string_view>

/// The tags and layers that scenes give their objects and that the packages and the game's
/// components look for: each is spelt here and nowhere else. The engine's own tags ("Untagged",
/// "MainCamera") live with the engine.
namespace kit {

namespace tag {
/// The player's car.
inline constexpr std::string_view kPlayer = "Player";
/// A trailer the player's car pulls; the parking bays take it as they take the car.
inline constexpr std::string_view kTrailer = "Trailer";
/// The front and the back marker of a car that a parking bay's end triggers answer to.
inline constexpr std::string_view kFront = "Front";
inline constexpr std::string_view kBack = "Back";
/// The tow ball on the back of a car that a trailer's coupling trigger answers to.
inline constexpr std::string_view kTowBall = "TowBall";
/// The ad manager's object.
inline constexpr std::string_view kAds = "ADS";
/// The object carrying the free-look camera.
inline constexpr std::string_view kFreeLookCamera = "CM";
/// The tuning garage's camera object.
inline constexpr std::string_view kGarageCamera = "GGG";
/// A parking level's manager object.
inline constexpr std::string_view kLevelManager = "Manager";
/// The free-ride target marker.
inline constexpr std::string_view kTarget = "Target";
/// The cockpit camera (the interior of the player's car is drawn only while it is the main
/// camera), and the object whose local position places it in the car.
inline constexpr std::string_view kFpsCamera = "FPS_camera";
inline constexpr std::string_view kFpsCameraPivot = "FPS_cameraPIVOT";
} // namespace tag

namespace layer {
/// The player's car: the ranked finish line answers to this layer only.
inline constexpr int kPlayerCar = 4;
/// The surfaces cars drive on (roads, the town's ground): the wheels stand on it, the chase
/// camera looks through it (its ray from the car, whose origin is on the ground, would graze
/// every dip of the road).
inline constexpr int kRoad = 8;
/// The traffic cars: the chase camera looks past them rather than jump in front of every
/// oncoming car.
inline constexpr int kTraffic = 9;
} // namespace layer

} // namespace kit
