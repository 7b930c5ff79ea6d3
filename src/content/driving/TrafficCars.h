#pragma once

namespace kit::traffic {
class TrafficSystem;
} // namespace kit::traffic

namespace content::driving {

/// What a scene tells its traffic cars.
struct TrafficCarRules {
    /// Contacts with the player's car count for the run (the summer ranked run).
    bool crashesCount = false;
    /// The tyres turn to winter rubber (the winter ranked run).
    bool winterTyres = false;
};

/// Gives `traffic` the cars of the driving scenes: saloons in five paints with glass and tyres,
/// each with a crash sound and the crash reporter of the ranked runs. Where crashes do not count
/// the cars are plain obstacles.
void UseTrafficCars(kit::traffic::TrafficSystem& traffic, TrafficCarRules rules);

} // namespace content::driving
