#pragma once

namespace game {

/// The lobby paint picker. For now it only carries the showroom's car index, which the lobby
/// paint picker reads to choose which car material it edits.
class ColorSelector {
public:
    /// Index of the car on show in the lobby showroom; lives as long as the process, across
    /// scene loads. Written by `VehicleSelect` whenever it shows another car.
    static inline int IdOfCar = 0;
};

} // namespace game
