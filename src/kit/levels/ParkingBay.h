#pragma once

#include "engine/object/Component.h"

namespace kit::levels {

/// The receiving end of one parking bay's sensors: the four corner flags and the two end flags
/// that the bay's `ParkingTrigger`s and `TriggerFrontBack`s set while the car is over them. The
/// level manager that judges the parking derives from it.
class ParkingBay : public engine::Component {
public:
    /// Corner sensors 1 to 4 report a car (or trailer) body inside.
    bool t0 = false;
    bool t1 = false;
    bool t2 = false;
    bool t3 = false;
    /// The bay's front sensor holds the car's "Front" marker, its back sensor the "Back" one.
    bool tFront = false;
    bool tBack = false;

    /// All six sensors report: the car stands fully inside the bay.
    bool AllSensors() const { return t0 && t1 && t2 && t3 && tFront && tBack; }

    /// Sets the flag of corner `tNum` (1 to 4); any other number changes nothing and answers
    /// false.
    bool SetCorner(int tNum, bool inside);

protected:
    ParkingBay() = default;
};

} // namespace kit::levels
