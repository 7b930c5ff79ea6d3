#pragma once

#include "kit/vehicle/CarData.h"

#include <vector>

namespace content::cars {

/// Every car's data sheet, by car index (parallel to `Cars()`): the price buys weight saved,
/// power, grip and stiffness, from the free starter to the hypercar.
const std::vector<kit::vehicle::CarData>& CarHandlings();

} // namespace content::cars
