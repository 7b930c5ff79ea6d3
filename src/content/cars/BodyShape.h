#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The shape of a car body, shared by the car templates (which place the hinged parts, lamps and
/// tuning parts on it) and the renderer (which lofts the meshes from it). Plain numbers only: the
/// headless game evaluates a few points of it, only the window builds meshes.
///
/// A body is lofted along z (+z forward) from a body-style template: a side profile (the top of
/// the lower body: bonnet, belt line, boot deck; the roof line of the glasshouse; the underside),
/// a plan (half-width along the car) and a cross-section (tumblehome of the glasshouse). Sizes
/// are in car units (the wheels are 1 unit across, their axles at y = 0.5 and x = ±1.4).
namespace content::cars {

enum class BodyStyle {
    CityCar,
    Hatchback,
    Saloon,
    Estate,
    Coupe,
    Roadster,
    Suv,
    Pickup,
    Van,
    Muscle,
    Rally,
    Supercar,
    Hypercar,
};

/// "Saloon"; empty for a value outside the enum.
std::string_view BodyStyleName(BodyStyle style);
std::optional<BodyStyle> BodyStyleFromName(std::string_view name);

/// A car's outer dimensions in car units.
struct BodySize {
    float length;
    float width;
    float height;
    float wheelbase;
};

/// The separately drawn pieces of a body. Doors 1 to 4 (front left, front right, rear left, rear
/// right) and door 5 (the boot lid or tailgate) are hinged where a real car's are; the bonnet
/// is hinged at the windscreen. `Whole` is all of them in one piece, closed, with the mirrors
/// and lamps (a traffic car, whose doors never open).
enum class BodyPart { Shell, Glasshouse, Door1, Door2, Door3, Door4, Door5, Bonnet, Whole };

/// Level of detail: the player's car, traffic (fewer facets), or traffic far off (fewer still,
/// drawn by the renderer in place of the lite build beyond a distance).
enum class BodyDetail { Full, Lite, Far };

/// Everything a body mesh is built from, carried in its mesh name (see `BodyMeshName`).
struct BodyKey {
    BodyStyle style;
    BodyPart part;
    BodyDetail detail;
    BodySize size;
};

/// "body-saloon-door1-full-8.170x3.270x2.290x4.860" (detail "full", "lite" or "far"); numbers
/// to three decimals.
std::string BodyMeshName(const BodyKey& key);
/// The key a body mesh name holds (a car prefix up to the last '/' is ignored); empty for a
/// name that is not a body mesh.
std::optional<BodyKey> ParseBodyMeshName(std::string_view name);

/// One cross-section of the body at a station along z.
struct BodySection {
    float z;
    /// Half-width of the lower body.
    float halfWidth;
    /// Underside: the sill, the bumpers' lower edge, or the top of a wheel arch.
    float bottom;
    /// Top of the lower body: bonnet, belt line or boot deck.
    float top;
    /// Top of the glasshouse; equal to `top` where there is none.
    float roof;
    /// Half-width of the glasshouse at the roof.
    float roofHalfWidth;
};

/// The lamps that are switched together (see `game::CarLamps`).
enum class LampGroup { Headlights, TailLights, Reversing, LeftIndicators, RightIndicators };

/// One lamp's lens: a box in car units.
struct BodyLamp {
    /// "Headlight_L": the lamp's object name on a car built in parts.
    std::string name;
    LampGroup group;
    engine::Vector3 centre;
    engine::Vector3 size;
};

/// Where a door or lid sits and turns.
struct BodyHinge {
    /// The hinge point in car units (on the car's root).
    engine::Vector3 position;
    /// The part's local rotation when closed (the pose the door controls snap back to).
    engine::Quaternion closed;
    /// The z range the part covers.
    float zFrom;
    float zTo;
};

/// A body style's shape fitted to one car.
class BodyShape {
public:
    BodyShape(BodyStyle style, const BodySize& size);

    BodyStyle style() const { return style_; }
    const BodySize& size() const { return size_; }

    /// The section at `z` (clamped to the body's length).
    BodySection At(float z) const;
    /// Stations to loft through, rear to front, denser over the wheel arches.
    std::vector<float> Stations(BodyDetail detail) const;

    /// Number of side doors: 2 or 4.
    int sideDoors() const;
    /// Whether door 5 is a tailgate (hinged at the roof) rather than a boot lid on the deck.
    bool tailgate() const;
    /// Whether the roof is open (a roadster: the glasshouse is a windscreen only).
    bool openTop() const;
    /// Whether the rear is an open load bed (a pickup).
    bool loadBed() const;
    /// The z where the glasshouse starts (windscreen base) and ends (rear window base or tail).
    float glassFront() const;
    float glassRear() const;
    /// The z range of the flat roof between the windscreen and the rear window.
    float roofFront() const;
    float roofRear() const;
    /// The centre z of the front and rear axles.
    float frontAxle() const { return 0.5f * size_.wheelbase; }
    float rearAxle() const { return -0.5f * size_.wheelbase; }
    /// Radius of the wheel arches (the wheel's 0.5 plus room to turn and to drop on the
    /// springs).
    static constexpr float kArchRadius = 0.62f;

    /// The hinge of door `part` (Door1 .. Door5 or Bonnet); empty for a door the body has not
    /// (doors 3 and 4 of a two-door car) or for a part that is no door.
    std::optional<BodyHinge> Hinge(BodyPart part) const;

    /// The box the Shell (the lower body) or the Glasshouse fills, in car units; their meshes
    /// fill the unit cube, which the box's object is scaled to.
    struct Box {
        engine::Vector3 centre;
        engine::Vector3 size;
    };
    Box BoxOf(BodyPart part) const;

    /// Every lamp, a pair of each kind (left, then right): headlights and front indicators at
    /// the nose, tail, reversing and rear indicator lights at the tail.
    std::vector<BodyLamp> Lamps() const;
    /// The driver's eye point, in car units: on the left, a head's room under the roof, an
    /// arm's length behind the windscreen. The cockpit is built round it and the body's seats
    /// stand behind it.
    engine::Vector3 DriverEye() const;

    /// The stock door mirrors, left then right, in car units.
    std::array<Box, 2> Mirrors() const;

private:
    BodyStyle style_;
    BodySize size_;
};

} // namespace content::cars
