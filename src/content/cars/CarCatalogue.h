#pragma once

#include "engine/render/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

/// The game's cars: one table, by car index, and the car templates built from it.
namespace content::cars {

/// One car of the catalogue. Sizes are in metres.
struct CarModel {
    std::string_view name;
    /// Resource path of the car's template ("Cars/<name>").
    std::string_view path;
    /// Price in coins (car 0 is free; the gift car's price is shown but never charged).
    int price;
    float length;
    float width;
    /// Overall height, wheels included.
    float height;
    /// Distance between the front and rear axles.
    float wheelbase;
    /// Body paint before the player repaints it.
    engine::Color color;
};

/// Every car, by car index (22 of them).
const std::vector<CarModel>& Cars();
/// The resource paths, by car index: the list the showroom and every car loader use.
std::vector<std::string> CarPaths();
/// The prices in coins, by car index.
std::vector<int> CarPrices();

/// Registers each car's template in the engine's resources under its path. Each template builds
/// a root tagged "Player" with a body, a cabin and four wheels ("Wheel_FL", "Wheel_FR",
/// "Wheel_RL", "Wheel_RR"); the body paint of a car is one material shared by all its instances.
void RegisterCarTemplates(engine::Engine& engine);

} // namespace content::cars
