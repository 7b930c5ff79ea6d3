#include "render/CarBodies.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "render/Matrices.h"
#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace render {

namespace {

using content::cars::BodyDetail;
using content::cars::BodyHinge;
using content::cars::BodyKey;
using content::cars::BodyPart;
using content::cars::BodySection;
using content::cars::BodyShape;
using engine::Vector3;

// Every part but `Whole`, which is made of the others.
constexpr std::size_t kParts = 8;

// Every piece of the body is lofted at once; each quad goes to the part that owns it, in one
// of two layers (paint, then trim or glass).
class Sinks {
public:
    MeshBuilder& Of(BodyPart part, int layer) {
        return builders_[static_cast<std::size_t>(part) * 2 + static_cast<std::size_t>(layer)];
    }

private:
    std::array<MeshBuilder, kParts * 2> builders_;
};

// The centre line a section's normals point away from.
Vector3 Axis(const BodySection& s, float y) {
    return {0.0f, y, s.z};
}

// A strip between two neighbouring stations and two neighbouring points of their sections:
// normals smooth along the car (from the stations either side), crisp across it.
void Strip(MeshBuilder& b, const Vector3& p0, const Vector3& p1, const Vector3& q0,
           const Vector3& q1, const Vector3& along0, const Vector3& along1, const Vector3& axisP,
           const Vector3& axisQ) {
    const auto normal = [](const Vector3& along, const Vector3& across, const Vector3& outward) {
        Vector3 n = Vector3::Cross(along, across);
        if (n.SqrMagnitude() < 1e-12f) {
            n = outward;
        }
        n = n.Normalized();
        return Vector3::Dot(n, outward) < 0.0f ? n * -1.0f : n;
    };
    const Vector3 acrossP = p1 - p0;
    const Vector3 acrossQ = q1 - q0;
    const Vector3 midP = (p0 + p1) * 0.5f;
    const Vector3 midQ = (q0 + q1) * 0.5f;
    const Vector3 nP = normal(along0, acrossP, midP - axisP);
    const Vector3 nQ = normal(along1, acrossQ, midQ - axisQ);
    b.Quad(b.Vertex(p0, nP), b.Vertex(p1, nP), b.Vertex(q1, nQ), b.Vertex(q0, nQ));
}

// A flat polygon (a fan from its middle), facing `facing`.
void Cap(MeshBuilder& b, const std::vector<Vector3>& ring, const Vector3& facing) {
    if (ring.size() < 3) {
        return;
    }
    Vector3 middle = Vector3::Zero;
    for (const Vector3& p : ring) {
        middle = middle + p;
    }
    middle = middle * (1.0f / static_cast<float>(ring.size()));
    const std::uint32_t c = b.Vertex(middle, facing);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        b.Triangle(c, b.Vertex(ring[i], facing), b.Vertex(ring[(i + 1) % ring.size()], facing));
    }
}

// A box from `low` to `high` with flat faces.
void Block(MeshBuilder& b, const Vector3& low, const Vector3& high) {
    b.Append(
        BuildMesh(MeshKind::Box),
        TranslationRotationScale((low + high) * 0.5f, engine::Quaternion::Identity, high - low));
}

// A thin dark plate standing `proud` off a surface whose outward normal is `n`.
void Plate(MeshBuilder& b, const Vector3& a, const Vector3& c, const Vector3& d, const Vector3& e,
           const Vector3& n) {
    b.Quad(b.Vertex(a, n), b.Vertex(c, n), b.Vertex(d, n), b.Vertex(e, n));
}

// The half-sections, x >= 0: the lower body from the middle of its underside round to the
// middle of its top (segments: underside, sill, side, shoulder, top), and the glasshouse from
// the belt to the middle of the roof (segments: side window, roof edge, roof).
enum LowerSegment { kUnder, kSill, kSide, kShoulder, kTop };
enum GlassSegment { kWindow, kEdge, kRoof };

std::array<Vector3, 6> LowerRing(const BodySection& s, float side) {
    const float c = std::min(0.1f, 0.3f * (s.top - s.bottom));
    const float shoulder = std::min(0.16f, 0.3f * (s.top - s.bottom));
    const float x = s.halfWidth * side;
    return {{{0.0f, s.bottom, s.z},
             {x - c * side, s.bottom, s.z},
             {x, s.bottom + c, s.z},
             {x, s.top - shoulder, s.z},
             {x - 0.12f * side, s.top, s.z},
             {0.0f, s.top + 0.04f, s.z}}};
}

std::array<Vector3, 4> GlassRing(const BodySection& s, float side) {
    const float base = s.halfWidth - 0.14f;
    const float rise = s.roof - s.top;
    const float edge = std::min(0.08f, 0.4f * rise);
    const float roofX = std::min(s.roofHalfWidth, base);
    return {{{base * side, s.top + 0.02f, s.z},
             {roofX * side, s.roof - edge, s.z},
             {(roofX - edge) * side, s.roof, s.z},
             {0.0f, s.roof + 0.02f, s.z}}};
}

struct Loft {
    const BodyShape& shape;
    BodyDetail detail;
    std::array<std::optional<BodyHinge>, kParts> hinges;

    bool Within(BodyPart part, float z) const {
        const auto& h = hinges[static_cast<std::size_t>(part)];
        return h && z >= std::min(h->zFrom, h->zTo) && z <= std::max(h->zFrom, h->zTo);
    }

    // The side door over `z` on the side `side`, if any.
    std::optional<BodyPart> DoorAt(float z, float side) const {
        for (const BodyPart door : side < 0.0f ? std::array{BodyPart::Door1, BodyPart::Door3}
                                               : std::array{BodyPart::Door2, BodyPart::Door4}) {
            if (Within(door, z)) {
                return door;
            }
        }
        return std::nullopt;
    }

    BodyPart LowerOwner(int segment, float z, float side) const {
        if (segment == kSide || segment == kShoulder) {
            if (const auto door = DoorAt(z, side)) {
                return *door;
            }
        }
        if (segment == kTop) {
            if (Within(BodyPart::Bonnet, z)) {
                return BodyPart::Bonnet;
            }
            if (!shape.tailgate() && Within(BodyPart::Door5, z)) {
                return BodyPart::Door5;
            }
        }
        return BodyPart::Shell;
    }

    bool SideWindow(float z) const {
        const float rearPillar =
            shape.tailgate() ? 0.18f : std::max(shape.roofRear() - shape.glassRear(), 0.0f);
        if (z > shape.roofFront() - 0.02f || z < shape.glassRear() + rearPillar) {
            return false;
        }
        if (shape.sideDoors() == 4) {
            const auto& rear = hinges[static_cast<std::size_t>(BodyPart::Door3)];
            if (rear && std::fabs(z - rear->zFrom) < 0.07f) {
                return false; // the middle pillar
            }
        }
        return true;
    }

    // Part and layer (0 paint, 1 glass) of a glasshouse quad.
    std::pair<BodyPart, int> GlassOwner(int segment, float z, float side) const {
        if (segment == kWindow) {
            const bool window = SideWindow(z);
            if (const auto door = DoorAt(z, side)) {
                return {*door, window ? 1 : 0};
            }
            return {BodyPart::Glasshouse, window ? 1 : 0};
        }
        if (segment == kEdge) {
            return {BodyPart::Glasshouse, 0};
        }
        if (z > shape.roofFront()) {
            return {BodyPart::Glasshouse, 1}; // the windscreen
        }
        if (z < shape.roofRear()) {
            if (shape.tailgate() && Within(BodyPart::Door5, z)) {
                return {BodyPart::Door5, 1};
            }
            return {BodyPart::Glasshouse, 1};
        }
        return {BodyPart::Glasshouse, 0};
    }
};

// A quad seen from the side `n` points to, whichever way its corners run.
void Facing(MeshBuilder& b, const Vector3& a, Vector3 c, const Vector3& d, Vector3 e,
            const Vector3& n) {
    if (Vector3::Dot(Vector3::Cross(c - a, d - a), n) < 0.0f) {
        std::swap(c, e);
    }
    Plate(b, a, c, d, e, n);
}

// Where the deck of a full-detail closed body opens into the cabin: under the glasshouse,
// between the rear window's base and the windscreen's, or on an open car from behind the seats.
// Traffic keeps its deck (its glass is opaque).
struct CabinOpening {
    float from = 0.0f;
    float to = 0.0f;
    float floor = 0.0f;

    static CabinOpening Of(const Loft& loft) {
        const BodyShape& shape = loft.shape;
        if (loft.detail != BodyDetail::Full) {
            return {};
        }
        // An open car's cockpit reaches back behind the seats, into its rear deck.
        const float from = shape.openTop() ? shape.DriverEye().z - 1.0f : shape.glassRear() + 0.05f;
        const float to = shape.glassFront() - 0.1f;
        return {from, to, shape.At(0.5f * (from + to)).bottom + 0.1f};
    }
    bool Holds(float z) const { return z > from && z < to; }
};

// One side of the cabin's well between two stations: from the deck's edge down to the floor,
// facing in, and the floor from there to the middle.
void CabinWell(MeshBuilder& b, const Vector3& edgeS, const Vector3& edgeT, float floor,
               float side) {
    const Vector3 in{-side, 0.0f, 0.0f};
    Facing(b, edgeS, edgeT, {edgeT.x, floor, edgeT.z}, {edgeS.x, floor, edgeS.z}, in);
    Facing(b, {edgeS.x, floor, edgeS.z}, {edgeT.x, floor, edgeT.z}, {0.0f, floor, edgeT.z},
           {0.0f, floor, edgeS.z}, Vector3::Up);
}

void LoftBody(const Loft& loft, Sinks& sinks) {
    const BodyShape& shape = loft.shape;
    const std::vector<float> stations = shape.Stations(loft.detail);
    std::vector<BodySection> sections;
    sections.reserve(stations.size());
    for (const float z : stations) {
        sections.push_back(shape.At(z));
    }
    const std::size_t n = sections.size();
    const bool open = shape.openTop();
    const float glassFrom = shape.glassFront();
    const float glassTo = open ? shape.roofRear() : shape.glassRear();
    const auto hasGlass = [&](const BodySection& s) {
        return s.z <= glassFrom + 1e-3f && s.z >= glassTo - 1e-3f;
    };

    const CabinOpening cabin = CabinOpening::Of(loft);
    std::pair<float, float> opened{1e9f, -1e9f};
    for (const float side : {-1.0f, 1.0f}) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const BodySection& s = sections[i];
            const BodySection& t = sections[i + 1];
            const BodySection& before = sections[i == 0 ? 0 : i - 1];
            const BodySection& after = sections[std::min(i + 2, n - 1)];
            const float mid = 0.5f * (s.z + t.z);

            const auto ringS = LowerRing(s, side);
            const auto ringT = LowerRing(t, side);
            const auto ringB = LowerRing(before, side);
            const auto ringA = LowerRing(after, side);
            const Vector3 axisS = Axis(s, 0.5f * (s.bottom + s.top));
            const Vector3 axisT = Axis(t, 0.5f * (t.bottom + t.top));
            for (int j = 0; j < 5; ++j) {
                const auto jj = static_cast<std::size_t>(j);
                const BodyPart owner = loft.LowerOwner(j, mid, side);
                const bool deck = owner == BodyPart::Shell || (open && owner == BodyPart::Door5);
                if (j == kTop && deck && cabin.Holds(mid)) {
                    // The cabin is open under the glass: a well lined in trim, for the cockpit
                    // to sit in.
                    CabinWell(sinks.Of(BodyPart::Shell, 1), ringS[jj], ringT[jj], cabin.floor,
                              side);
                    opened.first = std::min(opened.first, s.z);
                    opened.second = std::max(opened.second, t.z);
                    continue;
                }
                Strip(sinks.Of(owner, 0), ringS[jj], ringS[jj + 1], ringT[jj], ringT[jj + 1],
                      ringT[jj] - ringB[jj], ringA[jj] - ringS[jj], axisS, axisT);
            }

            if (!hasGlass(s) || !hasGlass(t)) {
                continue;
            }
            const auto glassS = GlassRing(s, side);
            const auto glassT = GlassRing(t, side);
            const auto glassB = GlassRing(hasGlass(before) ? before : s, side);
            const auto glassA = GlassRing(hasGlass(after) ? after : t, side);
            const Vector3 gaxisS = Axis(s, s.top);
            const Vector3 gaxisT = Axis(t, t.top);
            for (int j = 0; j < 3; ++j) {
                if (open && j == kWindow) {
                    continue; // a roadster's sides are open
                }
                const auto jj = static_cast<std::size_t>(j);
                const auto [owner, layer] = loft.GlassOwner(j, mid, side);
                MeshBuilder& b = sinks.Of(owner, layer);
                Strip(b, glassS[jj], glassS[jj + 1], glassT[jj], glassT[jj + 1],
                      glassT[jj] - glassB[jj], glassA[jj] - glassS[jj], gaxisS, gaxisT);
                if (open) {
                    // A windscreen standing alone is seen from behind as well.
                    Strip(b, glassS[jj], glassS[jj + 1], glassT[jj], glassT[jj + 1],
                          glassT[jj] - glassB[jj], glassA[jj] - glassS[jj],
                          gaxisS + Vector3{0, 9, 0}, gaxisT + Vector3{0, 9, 0});
                }
            }
        }
    }

    // The well's ends, where the deck goes on.
    if (opened.first < opened.second) {
        MeshBuilder& trim = sinks.Of(BodyPart::Shell, 1);
        for (const auto& [z, facing] :
             {std::pair{opened.first, Vector3::Forward}, std::pair{opened.second, Vector3::Back}}) {
            const auto right = LowerRing(shape.At(z), 1.0f);
            const Vector3& edge = right[kTop];
            Facing(trim, {-edge.x, cabin.floor, z}, {edge.x, cabin.floor, z}, {edge.x, edge.y, z},
                   {-edge.x, edge.y, z}, facing);
        }
    }

    // The nose and the tail.
    const auto fullRing = [](const BodySection& s) {
        const auto right = LowerRing(s, 1.0f);
        const auto left = LowerRing(s, -1.0f);
        std::vector<Vector3> ring(right.begin(), right.end());
        for (std::size_t j = left.size() - 2; j >= 1; --j) {
            ring.push_back(left[j]);
        }
        return ring;
    };
    Cap(sinks.Of(BodyPart::Shell, 0), fullRing(sections.back()), Vector3::Forward);
    Cap(sinks.Of(BodyPart::Shell, 0), fullRing(sections.front()), Vector3::Back);

    // A tailgate's window, or a pickup's cab, ends in an upright pane.
    if (!open) {
        const BodySection end = shape.At(glassTo);
        if (end.roof > end.top + 0.05f) {
            const auto right = GlassRing(end, 1.0f);
            const auto left = GlassRing(end, -1.0f);
            std::vector<Vector3> ring(right.begin(), right.end());
            for (std::size_t j = left.size() - 1; j-- > 0;) {
                ring.push_back(left[j]);
            }
            const bool gate = shape.tailgate() && loft.Within(BodyPart::Door5, glassTo + 0.01f);
            Cap(sinks.Of(gate ? BodyPart::Door5 : BodyPart::Glasshouse, 1), ring, Vector3::Back);
        }
    }
}

// Dark details: what shows through the glass, the gaps round the doors and lids, the grille.
void Trim(const Loft& loft, MeshBuilder& b) {
    const BodyShape& shape = loft.shape;
    const float from = shape.glassRear() + 0.05f;
    const float to = shape.glassFront() - 0.1f;
    const BodySection middle = shape.At(0.5f * (from + to));
    const float inner = middle.halfWidth - 0.2f;
    // The cabin's floor and sides: without them the tinted glass would show the far side. An
    // opened cabin has its well instead.
    if (to > from && CabinOpening::Of(loft).to <= CabinOpening::Of(loft).from) {
        Block(b, {-inner, middle.top - 0.5f, from}, {inner, middle.top - 0.02f, to});
    }
    const BodySection nose = shape.At(0.5f * shape.size().length);
    const float noseHeight = nose.top - nose.bottom;
    Plate(b, {-0.45f * nose.halfWidth, nose.bottom + 0.3f * noseHeight, nose.z + 0.01f},
          {0.45f * nose.halfWidth, nose.bottom + 0.3f * noseHeight, nose.z + 0.01f},
          {0.45f * nose.halfWidth, nose.bottom + 0.62f * noseHeight, nose.z + 0.01f},
          {-0.45f * nose.halfWidth, nose.bottom + 0.62f * noseHeight, nose.z + 0.01f},
          Vector3::Forward);
    if (shape.loadBed()) {
        const float bedFrom = -0.5f * shape.size().length + 0.14f;
        const float bedTo = shape.glassRear() - 0.06f;
        const BodySection bed = shape.At(0.5f * (bedFrom + bedTo));
        const float x = bed.halfWidth - 0.18f;
        const float y = bed.top + 0.05f;
        Plate(b, {-x, y, bedFrom}, {x, y, bedFrom}, {x, y, bedTo}, {-x, y, bedTo}, Vector3::Up);
    }
    if (loft.detail != BodyDetail::Full) {
        return;
    }
    // Front seats' backs, seen through the side windows: behind the driver's head, and behind
    // the cockpit's own seats.
    const engine::Vector3 eye = shape.DriverEye();
    for (const float side : {-1.0f, 1.0f}) {
        const float z = eye.z - 0.75f;
        const float x = side * std::fabs(eye.x);
        Block(b, {x - 0.35f, middle.top - 0.1f, z - 0.08f},
              {x + 0.35f, std::min(eye.y - 0.2f, middle.top + 0.5f * (middle.roof - middle.top)),
               z + 0.08f});
    }
    // The seams round each side door, a hair proud of the panel.
    for (const BodyPart door :
         {BodyPart::Door1, BodyPart::Door2, BodyPart::Door3, BodyPart::Door4}) {
        const auto& hinge = loft.hinges[static_cast<std::size_t>(door)];
        if (!hinge) {
            continue;
        }
        const float side = hinge->position.x < 0.0f ? -1.0f : 1.0f;
        for (const float z : {hinge->zFrom, hinge->zTo}) {
            const BodySection s = shape.At(z);
            const float x = side * (s.halfWidth + 0.006f);
            const float low = s.bottom + std::min(0.1f, 0.3f * (s.top - s.bottom));
            const float high = s.top - std::min(0.16f, 0.3f * (s.top - s.bottom));
            const Vector3 out{side, 0.0f, 0.0f};
            Plate(b, {x, low, z - 0.012f}, {x, low, z + 0.012f}, {x, high, z + 0.012f},
                  {x, high, z - 0.012f}, out);
        }
    }
    // Across the top where the bonnet and the boot lid end.
    const auto across = [&](float z) {
        const BodySection s = shape.At(z);
        const float x = s.halfWidth - 0.14f;
        const float y = s.top + 0.045f;
        Plate(b, {-x, y, z - 0.012f}, {x, y, z - 0.012f}, {x, y, z + 0.012f}, {-x, y, z + 0.012f},
              Vector3::Up);
    };
    if (const auto& bonnet = loft.hinges[static_cast<std::size_t>(BodyPart::Bonnet)]) {
        across(bonnet->zFrom);
    }
    if (const auto& lid = loft.hinges[static_cast<std::size_t>(BodyPart::Door5)];
        lid && !shape.tailgate()) {
        across(lid->zFrom);
    }
}

MeshData Finish(MeshBuilder& paint, MeshBuilder& second, const Matrix4& transform) {
    MeshBuilder out;
    out.Append(paint.Take(), transform);
    out.EndSubMesh();
    out.Append(second.Take(), transform);
    out.EndSubMesh();
    return out.Take();
}

// Every part where it sits on the closed car, the mirrors and the lamps with them: 0 the paint,
// 1 the glass and trim with the lenses of the lamps that stay dark, 2 the headlights, 3 the tail
// lights. Far off, the mirrors are plain blocks and the dark lenses are left out.
MeshData Whole(const BodyShape& shape, BodyDetail detail, Sinks& sinks) {
    const bool far = detail == BodyDetail::Far;
    MeshBuilder out;
    const auto layer = [&](int which) {
        for (std::size_t p = 0; p < kParts; ++p) {
            out.Append(sinks.Of(static_cast<BodyPart>(p), which).Take(), Matrix4::Identity());
        }
    };
    const MeshData block = BuildMesh(MeshKind::Box);
    const auto lenses = [&](const std::vector<content::cars::BodyLamp>& lamps, auto wanted) {
        for (const content::cars::BodyLamp& lamp : lamps) {
            if (wanted(lamp.group)) {
                out.Append(block, TranslationRotationScale(
                                      lamp.centre, engine::Quaternion::Identity, lamp.size));
            }
        }
        out.EndSubMesh();
    };
    using content::cars::LampGroup;
    const std::vector<content::cars::BodyLamp> lamps = shape.Lamps();

    layer(0);
    const MeshData mirrorMesh = BuildMesh(far ? MeshKind::Box : MeshKind::RoundedBox);
    for (const BodyShape::Box& mirror : shape.Mirrors()) {
        out.Append(mirrorMesh, TranslationRotationScale(mirror.centre, engine::Quaternion::Identity,
                                                        mirror.size));
    }
    out.EndSubMesh();
    layer(1);
    lenses(lamps, [far](LampGroup g) {
        return !far && g != LampGroup::Headlights && g != LampGroup::TailLights;
    });
    lenses(lamps, [](LampGroup g) { return g == LampGroup::Headlights; });
    lenses(lamps, [](LampGroup g) { return g == LampGroup::TailLights; });
    return out.Take();
}

} // namespace

MeshData BuildCarBody(const BodyKey& key) {
    const BodyShape shape(key.style, key.size);
    Loft loft{shape, key.detail, {}};
    for (std::size_t p = 0; p < kParts; ++p) {
        loft.hinges[p] = shape.Hinge(static_cast<BodyPart>(p));
    }
    Sinks sinks;
    LoftBody(loft, sinks);
    Trim(loft, sinks.Of(BodyPart::Shell, 1));
    if (key.part == BodyPart::Whole) {
        return Whole(shape, key.detail, sinks);
    }

    MeshBuilder& paint = sinks.Of(key.part, 0);
    MeshBuilder& second = sinks.Of(key.part, 1);
    if (key.part == BodyPart::Shell || key.part == BodyPart::Glasshouse) {
        const BodyShape::Box box = shape.BoxOf(key.part);
        const Vector3 inverse{1.0f / box.size.x, 1.0f / box.size.y, 1.0f / box.size.z};
        return Finish(paint, second,
                      TranslationRotationScale(Vector3::Scale(box.centre, inverse) * -1.0f,
                                               engine::Quaternion::Identity, inverse));
    }
    const auto& hinge = loft.hinges[static_cast<std::size_t>(key.part)];
    if (!hinge) {
        return Finish(paint, second, Matrix4::Identity());
    }
    // Undo the closed pose, so that the part posed closed at its hinge sits where it was lofted.
    const engine::Quaternion undo = hinge->closed.Inverse();
    return Finish(paint, second,
                  TranslationRotationScale(undo * (hinge->position * -1.0f), undo, Vector3::One));
}

} // namespace render
