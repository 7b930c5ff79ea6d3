#pragma once

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"

#include <string>
#include <vector>

namespace game::test {

/// Registers `count` car templates "Test/Car<i>", each a single object "Car<i>" tagged "Player",
/// and returns their paths by car index.
inline std::vector<std::string> RegisterTestCars(engine::Engine& engine, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back("Test/Car" + std::to_string(i));
        engine.resources().Register(paths.back(), [i](engine::Engine& e) {
            engine::GameObject* car = e.CreateObject("Car" + std::to_string(i));
            car->SetTag("Player");
            return car;
        });
    }
    return paths;
}

} // namespace game::test
