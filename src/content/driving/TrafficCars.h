#pragma once

namespace engine {
class Engine;
class GameObject;
} // namespace engine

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

/// The model of a street car on `car` (its origin on the ground at its centre, facing +z): a
/// traffic car's body of look `variant` (any number: they repeat), its lamps with `CarLamps`,
/// and its wheels; nothing that collides or drives.
void BuildStreetCarModel(engine::Engine& engine, engine::GameObject& car, int variant);

} // namespace content::driving
