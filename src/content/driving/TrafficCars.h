#pragma once

namespace kit::traffic {
class TrafficSystem;
} // namespace kit::traffic

namespace content::driving {

/// Gives `traffic` the cars of the driving scenes: saloons in five paints with glass and tyres
/// (the tyres turn to winter rubber in the winter run), each with a crash sound and the crash
/// reporter of the ranked runs. The reporter counts only in the summer run, so in any other
/// scene the cars are plain obstacles.
void UseTrafficCars(kit::traffic::TrafficSystem& traffic);

} // namespace content::driving
