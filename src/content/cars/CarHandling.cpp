#include "content/cars/CarHandling.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace content::cars {

namespace {

using kit::vehicle::CarData;
using kit::vehicle::DriveLayout;
using kit::vehicle::EngineLayout;

// Every car wears summer tyres: snow takes most of their grip. The super- and hypercars' softer,
// stickier compounds fare worse still on it than an ordinary summer tread.
constexpr float kSummer = 2.0f;
constexpr float kSemiSlick = 2.3f;

// Classes by price: city cars (0-3), hatchbacks (4-7), saloons and an off-roader (8-10), sports
// cars (11-15), supercars (16, 17 and the gift car 21), hypercars (18-20). Final drives put the
// redline in top gear a little past the drag-limited top speed; dampers sit near a third of
// critical in bump and at critical in rebound. The front-driven cars carry their engine over the
// front wheels: the centre of mass 0.25 m ahead of the middle, about 60 % on the front axle.
const std::vector<CarData> kHandlings = {
    // mass kg, centre of mass height and lead m, peak torque N·m, redline rpm, gears, final drive,
    // drive; tyre grip, width m, slippery-road exponent; brake torque N·m, front bias; spring
    // N/m, bump and rebound damping N·s/m; anti-roll front and rear N/m; lock deg; drag area m²
    // 0 Rustbucket: city, 70 kW, top 190 km/h
    {1050.0f, 0.52f,
     0.25f,   129.0f,
     6500.0f, {3.6f, 2.1f, 1.4f, 1.05f, 0.82f},
     3.67f,   DriveLayout::Front,
     0.90f,   0.175f,
     kSummer, 4200.0f,
     0.70f,   28000.0f,
     1900.0f, 5400.0f,
     9000.0f, 3000.0f,
     40.0f,   0.70f},
    // 1 Citybug: city, 65 kW, top 180 km/h
    {950.0f,  0.55f,
     0.25f,   125.0f,
     6200.0f, {3.6f, 2.1f, 1.4f, 1.05f, 0.82f},
     3.65f,   DriveLayout::Front,
     0.90f,   0.175f,
     kSummer, 3800.0f,
     0.70f,   28000.0f,
     1800.0f, 5200.0f,
     9000.0f, 3000.0f,
     40.0f,   0.70f},
    // 2 Breadbox: city, 68 kW, top 175 km/h
    {1100.0f,  0.60f,
     0.25f,    135.0f,
     6000.0f,  {3.6f, 2.1f, 1.4f, 1.05f, 0.82f},
     3.77f,    DriveLayout::Front,
     0.90f,    0.175f,
     kSummer,  4500.0f,
     0.70f,    28000.0f,
     1900.0f,  5500.0f,
     11000.0f, 3500.0f,
     40.0f,    0.70f},
    // 3 Pocketwagon: city, 80 kW, top 190 km/h
    {1150.0f, 0.55f,
     0.25f,   154.0f,
     6200.0f, {3.6f, 2.1f, 1.4f, 1.05f, 0.82f},
     3.64f,   DriveLayout::Front,
     0.91f,   0.175f,
     kSummer, 4900.0f,
     0.70f,   28000.0f,
     2000.0f, 5700.0f,
     9000.0f, 3000.0f,
     40.0f,   0.70f},
    // 4 Ridgeback: hatch, 95 kW, top 200 km/h
    {1200.0f,  0.53f,
     0.25f,    174.0f,
     6500.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     4.10f,    DriveLayout::Front,
     0.92f,    0.195f,
     kSummer,  5300.0f,
     0.70f,    32000.0f,
     2200.0f,  6200.0f,
     11000.0f, 4000.0f,
     39.0f,    0.66f},
    // 5 Stonefly: hatch, 105 kW, top 205 km/h
    {1230.0f,  0.52f,
     0.25f,    193.0f,
     6500.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     4.05f,    DriveLayout::Front,
     0.93f,    0.195f,
     kSummer,  5600.0f,
     0.70f,    32000.0f,
     2200.0f,  6300.0f,
     11000.0f, 4000.0f,
     39.0f,    0.66f},
    // 6 Duskrunner: hatch, 120 kW, top 215 km/h
    {1280.0f,  0.52f,
     0.0f,     211.0f,
     6800.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     4.09f,    DriveLayout::Rear,
     0.94f,    0.195f,
     kSummer,  5900.0f,
     0.70f,    32000.0f,
     2200.0f,  6400.0f,
     11000.0f, 4000.0f,
     39.0f,    0.66f},
    // 7 Glidewing: saloon, 135 kW, top 220 km/h
    {1380.0f,  0.54f,
     0.25f,    248.0f,
     6500.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     3.86f,    DriveLayout::Front,
     0.94f,    0.225f,
     kSummer,  6500.0f,
     0.68f,    36000.0f,
     2500.0f,  7000.0f,
     13000.0f, 6000.0f,
     38.0f,    0.62f},
    // 8 Emberline: saloon, 165 kW, top 240 km/h
    {1400.0f,  0.50f,
     0.0f,     281.0f,
     7000.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     3.81f,    DriveLayout::Rear,
     0.96f,    0.225f,
     kSummer,  6700.0f,
     0.68f,    36000.0f,
     2500.0f,  7100.0f,
     13000.0f, 6000.0f,
     38.0f,    0.62f},
    // 9 Frostbite: saloon, 185 kW, top 245 km/h
    {1480.0f,  0.52f,
     0.0f,     325.0f,
     6800.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     3.71f,    DriveLayout::AllWheel,
     0.96f,    0.225f,
     kSummer,  7200.0f,
     0.68f,    36000.0f,
     2600.0f,  7300.0f,
     13000.0f, 6000.0f,
     38.0f,    0.62f},
    // 10 Ironhoof: suv, 200 kW, top 215 km/h
    {1850.0f,  0.68f,
     0.0f,     385.0f,
     6200.0f,  {3.5f, 2.1f, 1.45f, 1.1f, 0.9f, 0.75f},
     3.99f,    DriveLayout::AllWheel,
     0.92f,    0.245f,
     kSummer,  9000.0f,
     0.68f,    46000.0f,
     3200.0f,  9200.0f,
     18000.0f, 9000.0f,
     37.0f,    0.95f},
    // 11 Quickthorn: sports, 235 kW, top 260 km/h
    {1250.0f,  0.45f,
     0.0f,     374.0f,
     7500.0f,  {3.2f, 2.2f, 1.65f, 1.3f, 1.06f, 0.88f},
     3.25f,    DriveLayout::Rear,
     1.02f,    0.255f,
     kSummer,  6400.0f,
     0.66f,    55000.0f,
     2900.0f,  8300.0f,
     20000.0f, 10000.0f,
     40.0f,    0.60f},
    // 12 Nightjar: sports, 260 kW, top 270 km/h
    {1450.0f,  0.46f,
     0.0f,     431.0f,
     7200.0f,  {3.2f, 2.2f, 1.65f, 1.3f, 1.06f, 0.88f},
     3.07f,    DriveLayout::Rear,
     1.03f,    0.255f,
     kSummer,  7700.0f,
     0.66f,    55000.0f,
     3100.0f,  8900.0f,
     20000.0f, 10000.0f,
     40.0f,    0.60f},
    // 13 Thunderhead: sports, 300 kW, top 280 km/h
    {1600.0f,  0.47f,
     0.0f,     527.0f,
     6800.0f,  {3.2f, 2.2f, 1.65f, 1.3f, 1.06f, 0.88f},
     2.86f,    DriveLayout::AllWheel,
     1.04f,    0.255f,
     kSummer,  8800.0f,
     0.66f,    55000.0f,
     3300.0f,  9400.0f,
     20000.0f, 10000.0f,
     40.0f,    0.60f},
    // 14 Redstreak: sports, 320 kW, top 290 km/h
    {1380.0f,  0.42f,
     0.0f,     490.0f,
     7800.0f,  {3.2f, 2.2f, 1.65f, 1.3f, 1.06f, 0.88f},
     3.13f,    DriveLayout::Rear,
     1.06f,    0.255f,
     kSummer,  7600.0f,
     0.66f,    55000.0f,
     3000.0f,  8700.0f,
     16000.0f, 8000.0f,
     40.0f,    0.60f},
    // 15 Skyrazor: sports, 350 kW, top 300 km/h
    {1400.0f,  0.41f,
     0.0f,     522.0f,
     8000.0f,  {3.2f, 2.2f, 1.65f, 1.3f, 1.06f, 0.88f},
     3.17f,    DriveLayout::Rear,
     1.07f,    0.255f,
     kSummer,  8000.0f,
     0.66f,    55000.0f,
     3100.0f,  8800.0f,
     16000.0f, 8000.0f,
     40.0f,    0.60f},
    // 16 Coalstorm: super, 480 kW, top 325 km/h
    {1520.0f,    0.40f,
     0.0f,       699.0f,
     8200.0f,    {3.0f, 2.2f, 1.7f, 1.38f, 1.15f, 0.97f, 0.82f},
     3.28f,      DriveLayout::AllWheel,
     1.10f,      0.285f,
     kSemiSlick, 9000.0f,
     0.64f,      70000.0f,
     3600.0f,    10300.0f,
     32000.0f,   18000.0f,
     38.0f,      0.62f},
    // 17 Starlance: super, 560 kW, top 335 km/h
    {1480.0f,    0.39f,
     0.0f,       786.0f,
     8500.0f,    {3.0f, 2.2f, 1.7f, 1.38f, 1.15f, 0.97f, 0.82f},
     3.31f,      DriveLayout::Rear,
     1.12f,      0.285f,
     kSemiSlick, 9000.0f,
     0.64f,      70000.0f,
     3600.0f,    10200.0f,
     32000.0f,   18000.0f,
     38.0f,      0.62f},
    // 18 Moonshard: hyper, 700 kW, top 350 km/h
    {1500.0f,    0.38f,
     0.0f,       983.0f,
     8500.0f,    {3.0f, 2.2f, 1.7f, 1.38f, 1.15f, 0.97f, 0.82f},
     3.20f,      DriveLayout::AllWheel,
     1.15f,      0.315f,
     kSemiSlick, 9500.0f,
     0.62f,      80000.0f,
     3800.0f,    11000.0f,
     36000.0f,   22000.0f,
     36.0f,      0.66f},
    // 19 Sunspear: hyper, 800 kW, top 370 km/h
    {1480.0f,    0.37f,
     0.0f,       1085.0f,
     8800.0f,    {3.0f, 2.2f, 1.7f, 1.38f, 1.15f, 0.97f, 0.82f},
     3.17f,      DriveLayout::AllWheel,
     1.17f,      0.315f,
     kSemiSlick, 9600.0f,
     0.62f,      80000.0f,
     3800.0f,    10900.0f,
     36000.0f,   22000.0f,
     36.0f,      0.66f},
    // 20 Voidcomet: hyper, 950 kW, top 390 km/h; mid-engined and rear-driven, so it is traction
    // that holds it back off the line
    {1450.0f,    0.36f,
     -0.20f,     1260.0f,
     9000.0f,    {3.0f, 2.2f, 1.7f, 1.38f, 1.15f, 0.97f, 0.82f},
     3.11f,      DriveLayout::Rear,
     1.20f,      0.315f,
     kSemiSlick, 9700.0f,
     0.62f,      80000.0f,
     3800.0f,    10800.0f,
     36000.0f,   22000.0f,
     36.0f,      0.66f},
    // 21 Goldserpent: super, 450 kW, top 320 km/h
    {1500.0f,    0.40f,
     0.0f,       671.0f,
     8000.0f,    {3.0f, 2.2f, 1.7f, 1.38f, 1.15f, 0.97f, 0.82f},
     3.23f,      DriveLayout::Rear,
     1.10f,      0.285f,
     kSemiSlick, 8900.0f,
     0.64f,      70000.0f,
     3600.0f,    10200.0f,
     32000.0f,   18000.0f,
     38.0f,      0.62f},
};

// The engine of each car, chosen for its class and power: threes and fours (and a lumpy flat
// four) in the city cars and hatchbacks, sixes in the saloons, a V8 in the off-roader, V8s, a
// flat six and a rotary among the sports cars, V10s and V12s above.
const EngineLayout kEngines[] = {
    EngineLayout::Inline4, // 0 Rustbucket
    EngineLayout::Inline3, // 1 Citybug
    EngineLayout::Flat4,   // 2 Breadbox
    EngineLayout::Inline4, // 3 Pocketwagon
    EngineLayout::Inline4, // 4 Ridgeback
    EngineLayout::Flat4,   // 5 Stonefly
    EngineLayout::Inline4, // 6 Duskrunner
    EngineLayout::Inline6, // 7 Glidewing
    EngineLayout::V6,      // 8 Emberline
    EngineLayout::Inline6, // 9 Frostbite
    EngineLayout::V8,      // 10 Ironhoof
    EngineLayout::Rotary2, // 11 Quickthorn
    EngineLayout::Flat6,   // 12 Nightjar
    EngineLayout::V8,      // 13 Thunderhead
    EngineLayout::V6,      // 14 Redstreak
    EngineLayout::Inline6, // 15 Skyrazor
    EngineLayout::V8,      // 16 Coalstorm
    EngineLayout::V10,     // 17 Starlance
    EngineLayout::V12,     // 18 Moonshard
    EngineLayout::V8,      // 19 Sunspear
    EngineLayout::V12,     // 20 Voidcomet
    EngineLayout::V8,      // 21 Goldserpent
};

} // namespace

const std::vector<CarData>& CarHandlings() {
    static const std::vector<CarData> sheets = [] {
        std::vector<CarData> all = kHandlings;
        for (std::size_t i = 0; i < all.size() && i < std::size(kEngines); ++i) {
            all[i].engineLayout = kEngines[i];
        }
        return all;
    }();
    return sheets;
}

} // namespace content::cars
