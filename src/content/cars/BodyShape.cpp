/*
 * Turns a body style and four measurements into the geometry of a car body, and turns such a
 * request into a mesh name and back. A table holds one template per style as proportions;
 * TemplateOf picks the row, Sample reads its profiles, and BodyShape scales the shares by the
 * car's own size. At is the core: it gives the cross-section at one z, and the boxes, lamps,
 * mirrors, driver's eye and hinges are placed from its sections. Wheel arches, sill and gaps are
 * absolute lengths instead, so they stay the same size however the car is stretched. No state
 * changes after construction.
 */
#include "content/cars/BodyShape.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace content::cars {

namespace {

// A profile point: z as a share of the length (+0.5 the nose, -0.5 the tail) and a value (a
// share of the overall height, or of the half-width).
struct Point {
    float z;
    float v;
};

// A body style's template; the car's own length, width, height and wheelbase stretch it.
struct Template {
    // The rows below are filled by position, so the order of these fields is part of the table's
    // format. The last two have defaults, which lets most rows stop at tailgate.
    BodyStyle style;
    std::string_view name;
    /// Top of the lower body along the car, nose to tail.
    std::vector<Point> top;
    /// The glasshouse's top: windscreen base, roof front, roof rear, rear window base (or the
    /// point where a tailgate or a pickup's cab ends, higher than the body's top).
    std::array<Point, 4> roof;
    /// Half-width as a share of the car's, nose to tail.
    std::vector<Point> plan;
    /// Underside at the nose and the tail, as a share of the height.
    float noseBottom;
    float tailBottom;
    /// Roof half-width over belt half-width.
    float tumblehome;
    // Side doors alone; the table uses 2 or 4, and Hinge gives rear doors from 4 up.
    int doors;
    bool tailgate;
    bool openTop = false;
    bool bed = false;
};

// Points in each profile must run from nose to tail, with z falling or equal, because Sample takes
// the first segment whose rear end is at or behind the wanted z. The table is a local static,
// built on the first call, so the references and name views handed out stay valid for the rest of
// the run.
const std::vector<Template>& Templates() {
    using S = BodyStyle;
    static const std::vector<Template> templates = {
        {S::CityCar,
         "citycar",
         {{0.5f, 0.46f}, {0.42f, 0.56f}, {0.3f, 0.6f}, {-0.46f, 0.62f}, {-0.5f, 0.56f}},
         {{{0.29f, 0.6f}, {0.1f, 1.0f}, {-0.38f, 0.99f}, {-0.5f, 0.7f}}},
         {{0.5f, 0.76f}, {0.4f, 0.96f}, {0.3f, 1.0f}, {-0.42f, 1.0f}, {-0.5f, 0.9f}},
         0.24f,
         0.28f,
         0.86f,
         2,
         true},
        {S::Hatchback,
         "hatchback",
         {{0.5f, 0.48f}, {0.4f, 0.56f}, {0.24f, 0.6f}, {-0.45f, 0.63f}, {-0.5f, 0.58f}},
         {{{0.23f, 0.6f}, {0.05f, 1.0f}, {-0.32f, 0.98f}, {-0.5f, 0.7f}}},
         {{0.5f, 0.78f}, {0.42f, 0.95f}, {0.32f, 1.0f}, {-0.4f, 1.0f}, {-0.5f, 0.9f}},
         0.24f,
         0.28f,
         0.82f,
         4,
         true},
        {S::Saloon,
         "saloon",
         {{0.5f, 0.48f},
          {0.42f, 0.55f},
          {0.22f, 0.6f},
          {-0.3f, 0.62f},
          {-0.46f, 0.62f},
          {-0.5f, 0.55f}},
         {{{0.21f, 0.6f}, {0.05f, 1.0f}, {-0.17f, 1.0f}, {-0.32f, 0.62f}}},
         {{0.5f, 0.78f},
          {0.44f, 0.95f},
          {0.34f, 1.0f},
          {-0.38f, 1.0f},
          {-0.46f, 0.95f},
          {-0.5f, 0.84f}},
         0.24f,
         0.28f,
         0.8f,
         4,
         false},
        {S::Estate,
         "estate",
         {{0.5f, 0.48f}, {0.42f, 0.55f}, {0.22f, 0.6f}, {-0.46f, 0.62f}, {-0.5f, 0.58f}},
         {{{0.21f, 0.6f}, {0.05f, 1.0f}, {-0.44f, 0.98f}, {-0.5f, 0.72f}}},
         {{0.5f, 0.78f}, {0.44f, 0.95f}, {0.34f, 1.0f}, {-0.42f, 1.0f}, {-0.5f, 0.92f}},
         0.24f,
         0.28f,
         0.84f,
         4,
         true},
        {S::Coupe,
         "coupe",
         {{0.5f, 0.46f}, {0.38f, 0.55f}, {0.16f, 0.6f}, {-0.3f, 0.63f}, {-0.5f, 0.58f}},
         {{{0.15f, 0.6f}, {-0.02f, 1.0f}, {-0.16f, 1.0f}, {-0.36f, 0.63f}}},
         {{0.5f, 0.76f}, {0.42f, 0.94f}, {0.3f, 1.0f}, {-0.38f, 1.0f}, {-0.5f, 0.86f}},
         0.22f,
         0.26f,
         0.74f,
         2,
         false},
        {S::Roadster,
         "roadster",
         {{0.5f, 0.48f}, {0.36f, 0.58f}, {0.06f, 0.66f}, {-0.44f, 0.68f}, {-0.5f, 0.62f}},
         {{{0.06f, 0.66f}, {-0.08f, 1.0f}, {-0.1f, 1.0f}, {-0.1f, 0.66f}}},
         {{0.5f, 0.74f}, {0.4f, 0.94f}, {0.28f, 1.0f}, {-0.38f, 1.0f}, {-0.5f, 0.86f}},
         0.22f,
         0.26f,
         0.8f,
         2,
         false,
         true},
        {S::Suv,
         "suv",
         {{0.5f, 0.52f}, {0.42f, 0.58f}, {0.27f, 0.6f}, {-0.48f, 0.62f}, {-0.5f, 0.6f}},
         {{{0.26f, 0.6f}, {0.1f, 1.0f}, {-0.46f, 1.0f}, {-0.5f, 0.84f}}},
         {{0.5f, 0.86f}, {0.44f, 0.98f}, {0.36f, 1.0f}, {-0.44f, 1.0f}, {-0.5f, 0.94f}},
         0.3f,
         0.32f,
         0.88f,
         4,
         true},
        {S::Pickup,
         "pickup",
         {{0.5f, 0.52f}, {0.42f, 0.6f}, {0.27f, 0.62f}, {-0.5f, 0.64f}},
         {{{0.26f, 0.62f}, {0.12f, 1.0f}, {-0.1f, 1.0f}, {-0.12f, 0.98f}}},
         {{0.5f, 0.84f}, {0.44f, 0.98f}, {0.36f, 1.0f}, {-0.46f, 1.0f}, {-0.5f, 0.96f}},
         0.28f,
         0.3f,
         0.9f,
         2,
         false,
         false,
         true},
        {S::Van,
         "van",
         {{0.5f, 0.44f}, {0.45f, 0.54f}, {0.36f, 0.57f}, {-0.5f, 0.58f}},
         {{{0.37f, 0.57f}, {0.16f, 1.0f}, {-0.48f, 1.0f}, {-0.5f, 0.96f}}},
         {{0.5f, 0.84f}, {0.45f, 0.97f}, {0.38f, 1.0f}, {-0.46f, 1.0f}, {-0.5f, 0.96f}},
         0.26f,
         0.28f,
         0.92f,
         4,
         true},
        {S::Muscle,
         "muscle",
         {{0.5f, 0.54f},
          {0.46f, 0.6f},
          {0.1f, 0.63f},
          {-0.34f, 0.64f},
          {-0.48f, 0.64f},
          {-0.5f, 0.58f}},
         {{{0.09f, 0.63f}, {-0.05f, 1.0f}, {-0.2f, 1.0f}, {-0.38f, 0.65f}}},
         {{0.5f, 0.9f}, {0.46f, 0.98f}, {0.38f, 1.0f}, {-0.42f, 1.0f}, {-0.5f, 0.94f}},
         0.24f,
         0.26f,
         0.78f,
         2,
         false},
        {S::Rally,
         "rally",
         {{0.5f, 0.5f}, {0.4f, 0.58f}, {0.24f, 0.61f}, {-0.45f, 0.64f}, {-0.5f, 0.6f}},
         {{{0.23f, 0.61f}, {0.06f, 1.0f}, {-0.3f, 0.98f}, {-0.5f, 0.72f}}},
         {{0.5f, 0.82f}, {0.42f, 0.97f}, {0.32f, 1.0f}, {-0.4f, 1.0f}, {-0.5f, 0.92f}},
         0.3f,
         0.32f,
         0.8f,
         2,
         true},
        {S::Supercar,
         "supercar",
         {{0.5f, 0.36f}, {0.36f, 0.5f}, {0.18f, 0.56f}, {-0.3f, 0.66f}, {-0.5f, 0.62f}},
         {{{0.17f, 0.56f}, {0.01f, 1.0f}, {-0.13f, 1.0f}, {-0.42f, 0.67f}}},
         {{0.5f, 0.72f},
          {0.42f, 0.9f},
          {0.3f, 0.97f},
          {-0.12f, 1.0f},
          {-0.4f, 1.0f},
          {-0.5f, 0.9f}},
         0.2f,
         0.24f,
         0.68f,
         2,
         false},
        {S::Hypercar,
         "hypercar",
         {{0.5f, 0.3f}, {0.34f, 0.46f}, {0.2f, 0.52f}, {-0.26f, 0.66f}, {-0.5f, 0.64f}},
         {{{0.19f, 0.52f}, {-0.01f, 1.0f}, {-0.1f, 1.0f}, {-0.44f, 0.68f}}},
         {{0.5f, 0.62f},
          {0.4f, 0.86f},
          {0.26f, 0.95f},
          {-0.1f, 1.0f},
          {-0.42f, 1.0f},
          {-0.5f, 0.92f}},
         0.18f,
         0.24f,
         0.6f,
         2,
         false},
    };
    return templates;
}

const Template& TemplateOf(BodyStyle style) {
    for (const Template& t : Templates()) {
        if (t.style == style) {
            return t;
        }
    }
    // The fallback indexes by the enum's number and not by searching, so it relies on the saloon's
    // row standing at that same position in the table.
    return Templates()[static_cast<std::size_t>(BodyStyle::Saloon)];
}

// The profile's value at `z` (a share of the length), straight between its points.
template <typename Points>
float Sample(const Points& points, float z) {
    // Ahead of the first point the value holds flat, as it does behind the last one. Between
    // points it is linear: the saloon's top at z = 0 lies between (0.22, 0.6) and (-0.3, 0.62), so
    // t = 0.22 / 0.52 = 0.42 and the result is about 0.608.
    if (z >= points.front().z) {
        return points.front().v;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        // Two points at one z make a vertical step, and the earlier one wins on the step itself.
        // The roadster's roof gives 1.0 at z = -0.1 and 0.66 anywhere behind it.
        if (z >= b.z) {
            const float span = a.z - b.z;
            const float t = span > 1e-6f ? (a.z - z) / span : 1.0f;
            return a.v + (b.v - a.v) * t;
        }
    }
    return points.back().v;
}

// Height of a circle of `radius` round an axle at y = 0.5, `dz` from its centre; 0 outside it.
float ArchHeight(float dz, float radius) {
    // The 0 outside the circle is meant to lose in the std::max calls of BodyShape::At, leaving
    // the height there untouched. Inside, with radius 0.6 and dz = 0.36, the root is 0.48 and the
    // height 0.98.
    return std::fabs(dz) < radius ? 0.5f + std::sqrt(radius * radius - dz * dz) : 0.0f;
}

// A wheel of this radius standing on the ground has its axle at y = 0.5, the height ArchHeight
// writes as its own literal. The sill follows from it: 0.6 * 0.5 = 0.3.
constexpr float kWheelRadius = 0.5f;
// Under the sill: 60 % of the wheel radius above the ground.
constexpr float kSill = 0.6f * kWheelRadius;
// A panel's least thickness over the arch, where the body's own profile would dip under it.
constexpr float kFenderCrown = 0.1f;

// These words are a field of the mesh name, written by BodyMeshName and matched by
// ParseBodyMeshName. None may contain '-' or '/', which the parser splits at.
constexpr std::array<std::pair<BodyPart, std::string_view>, 9> kPartNames{{
    {BodyPart::Shell, "shell"},
    {BodyPart::Glasshouse, "glasshouse"},
    {BodyPart::Door1, "door1"},
    {BodyPart::Door2, "door2"},
    {BodyPart::Door3, "door3"},
    {BodyPart::Door4, "door4"},
    {BodyPart::Door5, "door5"},
    {BodyPart::Bonnet, "bonnet"},
    {BodyPart::Whole, "whole"},
}};

// Serves both directions: the parser compares a field with this function's result for each level,
// so the spelling lives in one place. A value outside the enum reads as "full".
std::string DetailName(BodyDetail detail) {
    switch (detail) {
    case BodyDetail::Full:
        return "full";
    case BodyDetail::Lite:
        return "lite";
    case BodyDetail::Far:
        return "far";
    }
    return "full";
}

// Accepts a finite number above zero that fills the whole text; "1.5a", "0" and "-2" all fail.
// `out` may have been overwritten even when the result is false.
bool ParseFloat(std::string_view text, float& out) {
    // std::from_chars for floats is not everywhere yet; the text is ours, short and plain.
    if (text.empty() || text.size() > 31) {
        return false;
    }
    // strtof needs a terminated string and a string_view need not be one, hence the copy. The
    // limit of 31 characters leaves room for the terminator.
    char buffer[32];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    out = std::strtof(buffer, &end);
    return end == buffer + text.size() && std::isfinite(out) && out > 0.0f;
}

} // namespace

// A style without a row gives an empty name here, whereas TemplateOf would fall back to the
// saloon.
std::string_view BodyStyleName(BodyStyle style) {
    for (const Template& t : Templates()) {
        if (t.style == style) {
            return t.name;
        }
    }
    return {};
}

// The match is exact, including case, so "Saloon" is not found.
std::optional<BodyStyle> BodyStyleFromName(std::string_view name) {
    for (const Template& t : Templates()) {
        if (t.name == name) {
            return t.style;
        }
    }
    return std::nullopt;
}

// Joins five fields with dashes, such as "body-saloon-door1-lite-8.000x3.400x2.600x4.800". The
// numbers keep three decimals, so sizes that round alike share one name, and a size read back from
// a name is the rounded one.
std::string BodyMeshName(const BodyKey& key) {
    std::string_view part;
    for (const auto& [value, name] : kPartNames) {
        if (value == key.part) {
            part = name;
        }
    }
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%.3fx%.3fx%.3fx%.3f",
                  static_cast<double>(key.size.length), static_cast<double>(key.size.width),
                  static_cast<double>(key.size.height), static_cast<double>(key.size.wheelbase));
    return "body-" + std::string(BodyStyleName(key.style)) + "-" + std::string(part) + "-" +
           DetailName(key.detail) + "-" + numbers;
}

// The reverse of BodyMeshName. It returns nothing unless every field is recognised and all four
// numbers are positive.
std::optional<BodyKey> ParseBodyMeshName(std::string_view name) {
    // Anything up to the last slash is dropped, so a name with a path in front of it parses too.
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    std::vector<std::string_view> fields;
    // Cuts at each dash. An empty field between two dashes still counts, but a single dash at the
    // very end adds none, because the loop stops once nothing is left. A minus sign in a number
    // would act as a separator.
    while (!name.empty()) {
        const std::size_t dash = name.find('-');
        fields.push_back(name.substr(0, dash));
        name = dash == std::string_view::npos ? std::string_view{} : name.substr(dash + 1);
    }
    if (fields.size() != 5 || fields[0] != "body") {
        return std::nullopt;
    }
    const std::optional<BodyStyle> style = BodyStyleFromName(fields[1]);
    if (!style) {
        return std::nullopt;
    }
    // Shell and Full are only starting values. They are also valid answers, so the two flags are
    // needed to tell a match from a field nobody recognised.
    BodyKey key{*style, BodyPart::Shell, BodyDetail::Full, {}};
    bool partKnown = false;
    for (const auto& [value, partName] : kPartNames) {
        if (partName == fields[2]) {
            key.part = value;
            partKnown = true;
        }
    }
    bool detailKnown = false;
    for (const BodyDetail detail : {BodyDetail::Full, BodyDetail::Lite, BodyDetail::Far}) {
        if (fields[3] == DetailName(detail)) {
            key.detail = detail;
            detailKnown = true;
        }
    }
    if (!partKnown || !detailKnown) {
        return std::nullopt;
    }
    // The order must stay that of the format string in BodyMeshName: length, width, height,
    // wheelbase.
    std::array<float*, 4> slots{&key.size.length, &key.size.width, &key.size.height,
                                &key.size.wheelbase};
    std::string_view numbers = fields[4];
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::size_t x = numbers.find('x');
        // An 'x' must follow each of the first three numbers and must not follow the fourth.
        // "8x3x2" fails on its third number, which has no 'x', and "8x3x2x5x1" on its fourth,
        // which has one.
        if ((x == std::string_view::npos) != (i + 1 == slots.size())) {
            return std::nullopt;
        }
        if (!ParseFloat(numbers.substr(0, x), *slots[i])) {
            return std::nullopt;
        }
        numbers = x == std::string_view::npos ? std::string_view{} : numbers.substr(x + 1);
    }
    // A wheelbase longer than the car leaves no room for the arches.
    if (key.size.wheelbase >= key.size.length) {
        return std::nullopt;
    }
    return key;
}

// The size is stored without checks. The length must not be zero, since At divides by it.
BodyShape::BodyShape(BodyStyle style, const BodySize& size) : style_(style), size_(size) {}

// Every height is measured from the ground, and z from the middle of the car with the nose
// positive. A z beyond either end is clamped, so callers get the end section and not an
// extrapolated one.
BodySection BodyShape::At(float z) const {
    const Template& t = TemplateOf(style_);
    const float half = 0.5f * size_.length;
    z = std::clamp(z, -half, half);
    const float share = z / size_.length;
    const float h = size_.height;

    BodySection s{};
    s.z = z;
    s.halfWidth = 0.5f * size_.width * Sample(t.plan, share);

    // Underside: the sill between the arches, rising to the bumpers' lower edge over the
    // overhangs, and lifted round each wheel.
    const float frontEnd = frontAxle() + kArchRadius;
    // The arch rims nearest the bumpers bound the overhangs: ahead of frontEnd or behind rearEnd
    // the underside slopes, and between them it starts from the sill.
    const float rearEnd = rearAxle() - kArchRadius;
    float bottom = kSill;
    if (z > frontEnd) {
        // Runs straight from the sill at the arch's rim to the template's height at the bumper.
        // With a height of 2.6 and noseBottom 0.24 the bumper's edge is at 0.624, so halfway along
        // the overhang the bottom is 0.462. The floor on the divisor covers an arch that reaches
        // the bumper.
        bottom += (t.noseBottom * h - kSill) * (z - frontEnd) / std::max(half - frontEnd, 1e-3f);
    } else if (z < rearEnd) {
        bottom += (t.tailBottom * h - kSill) * (rearEnd - z) / std::max(rearEnd + half, 1e-3f);
    }
    const float arch =
        std::max(ArchHeight(z - frontAxle(), kArchRadius), ArchHeight(z - rearAxle(), kArchRadius));
    // Outside both arches `arch` is 0 and the sill or slope stands; inside, the higher of the two
    // wins, so the opening never dips below the underside.
    s.bottom = std::max(bottom, arch);

    // Over an arch the panel keeps some thickness: a low nose bulges into fenders there.
    const float fender = std::max(ArchHeight(z - frontAxle(), kArchRadius + kFenderCrown),
                                  ArchHeight(z - rearAxle(), kArchRadius + kFenderCrown));
    // Right above the axle the minimum thickness of 0.12 exceeds the crown's 0.1 and decides. The
    // fender circle matters towards the arch's rim and just past it, where the bottom drops away
    // faster than the wider circle does.
    s.top = std::max({Sample(t.top, share) * h, fender, s.bottom + 0.12f});

    const float glassFrom = t.roof.front().z * size_.length;
    const float glassTo = t.roof.back().z * size_.length;
    // Outside the glasshouse the roof equals the top, so the section has no height above the belt
    // there. Inside, std::max keeps a low roof profile from cutting into the lower body.
    s.roof = s.top;
    if (z <= glassFrom && z >= glassTo) {
        s.roof = std::max(s.top, Sample(t.roof, share) * h);
    }
    s.roofHalfWidth = s.halfWidth * t.tumblehome;
    return s;
}

// Returns the z positions to cut sections at, rising from tail to nose. They combine an even
// spacing, points round both arches and the roof's four corners: for Full that is 45 + 26 + 4 = 75
// before near duplicates are dropped.
std::vector<float> BodyShape::Stations(BodyDetail detail) const {
    const int along = detail == BodyDetail::Full ? 44 : detail == BodyDetail::Lite ? 14 : 6;
    const int perArch = detail == BodyDetail::Full ? 12 : detail == BodyDetail::Lite ? 5 : 3;
    const float half = 0.5f * size_.length;
    std::vector<float> z;
    for (int i = 0; i <= along; ++i) {
        z.push_back(-half + size_.length * static_cast<float>(i) / static_cast<float>(along));
    }
    for (const float axle : {frontAxle(), rearAxle()}) {
        for (int i = 0; i <= perArch; ++i) {
            // The angle runs from 0 to pi, so the points go from the arch's rear rim to its front
            // rim and crowd towards both, where the curve is steepest.
            const float a = engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(perArch);
            // Spaced round the arch, so its curve is even.
            z.push_back(axle - kArchRadius * std::cos(a));
        }
    }
    // The glasshouse's corners are creases: a station on each.
    const Template& t = TemplateOf(style_);
    for (const Point& p : t.roof) {
        z.push_back(p.z * size_.length);
    }
    std::sort(z.begin(), z.end());
    std::vector<float> kept;
    for (const float v : z) {
        const float clamped = std::clamp(v, -half, half);
        // Expects the sorted order, as it compares only with the last kept value. Stations clamped
        // onto the same end, or the roadster's two roof corners at one z, collapse into one, which
        // avoids slices of no length.
        if (kept.empty() || clamped - kept.back() > 1e-3f) {
            kept.push_back(clamped);
        }
    }
    return kept;
}

// Leaves out the tailgate or boot lid, which Hinge treats as Door5.
int BodyShape::sideDoors() const {
    return TemplateOf(style_).doors;
}

bool BodyShape::tailgate() const {
    return TemplateOf(style_).tailgate;
}

bool BodyShape::openTop() const {
    return TemplateOf(style_).openTop;
}

bool BodyShape::loadBed() const {
    return TemplateOf(style_).bed;
}

// This and the next three read the roof's corners in template order, nose to tail, so their values
// never increase from one to the next.
float BodyShape::glassFront() const {
    return TemplateOf(style_).roof[0].z * size_.length;
}

float BodyShape::roofFront() const {
    return TemplateOf(style_).roof[1].z * size_.length;
}

float BodyShape::roofRear() const {
    return TemplateOf(style_).roof[2].z * size_.length;
}

float BodyShape::glassRear() const {
    return TemplateOf(style_).roof[3].z * size_.length;
}

// Boxes are a centre followed by full extents. Only the glasshouse has a box of its own; any other
// part, doors and bonnet included, gets that of the whole lower body.
BodyShape::Box BodyShape::BoxOf(BodyPart part) const {
    if (part == BodyPart::Glasshouse) {
        const float base = At(glassFront()).top;
        // Up to the overall height exactly: the chassis box is fitted round Body and Cabin.
        const float top = size_.height;
        const float front = glassFront();
        const float rear = glassRear();
        // The least depth of 0.1 keeps the box from going flat on a very short glasshouse.
        return {{0.0f, 0.5f * (base + top), 0.5f * (front + rear)},
                {size_.width, top - base, std::max(front - rear, 0.1f)}};
    }
    float top = 0.0f;
    // The highest top is searched for because it may lie anywhere along the car, even over a wheel
    // where the fender raises it. The coarse stations keep the search short.
    for (const float z : Stations(BodyDetail::Lite)) {
        top = std::max(top, At(z).top);
    }
    // The small margin over the highest top is capped at the car's overall height.
    top = std::min(top + 0.05f, size_.height);
    return {{0.0f, 0.5f * (kSill + top), 0.0f}, {size_.width, top - kSill, size_.length}};
}

std::vector<BodyLamp> BodyShape::Lamps() const {
    const float half = 0.5f * size_.length;
    // Sections are taken 0.05 in from each end, and lamp heights are shares of the panel found
    // there. With a nose from 0.6 to 1.2 the headlights sit at 0.6 + 0.68 * 0.6 = 1.008.
    const BodySection nose = At(half - 0.05f);
    const BodySection tail = At(-half + 0.05f);
    const float headY = nose.bottom + 0.68f * (nose.top - nose.bottom);
    const float tailY = tail.bottom + 0.74f * (tail.top - tail.bottom);
    struct Kind {
        const char* name;
        LampGroup left;
        LampGroup right;
        engine::Vector3 at;
        engine::Vector3 size;
    };
    // Positions are those of the right-hand lamp, at positive x; the loop below mirrors them for
    // the left. Only the indicators have a different group on each side, so that each side can be
    // addressed alone.
    const Kind kinds[] = {
        {"Headlight",
         LampGroup::Headlights,
         LampGroup::Headlights,
         {nose.halfWidth - 0.42f, headY, half - 0.04f},
         {0.42f, 0.14f, 0.1f}},
        {"Indicator_F",
         LampGroup::LeftIndicators,
         LampGroup::RightIndicators,
         {nose.halfWidth - 0.12f, headY, half - 0.06f},
         {0.12f, 0.1f, 0.08f}},
        {"TailLight",
         LampGroup::TailLights,
         LampGroup::TailLights,
         {tail.halfWidth - 0.34f, tailY, -half + 0.02f},
         {0.44f, 0.15f, 0.08f}},
        {"Reversing",
         LampGroup::Reversing,
         LampGroup::Reversing,
         {tail.halfWidth - 0.66f, tailY - 0.02f, -half + 0.02f},
         {0.18f, 0.1f, 0.06f}},
        {"Indicator_R",
         LampGroup::LeftIndicators,
         LampGroup::RightIndicators,
         {tail.halfWidth - 0.14f, tailY - 0.14f, -half + 0.03f},
         {0.14f, 0.08f, 0.06f}},
    };
    std::vector<BodyLamp> lamps;
    for (const Kind& kind : kinds) {
        // Each kind yields its left lamp and then its right, named with "_L" and "_R": ten lamps
        // in all.
        lamps.push_back({std::string(kind.name) + "_L",
                         kind.left,
                         {-kind.at.x, kind.at.y, kind.at.z},
                         kind.size});
        lamps.push_back({std::string(kind.name) + "_R", kind.right, kind.at, kind.size});
    }
    return lamps;
}

std::array<BodyShape::Box, 2> BodyShape::Mirrors() const {
    const float z = glassFront() - 0.3f;
    const BodySection s = At(z);
    const engine::Vector3 size{0.24f, 0.16f, 0.12f};
    // The box is 0.24 wide, so a centre 0.1 outside the body puts its inner edge 0.02 inside the
    // panel and leaves no gap. The left mirror comes first.
    const float x = s.halfWidth + 0.1f;
    return {{{{-x, s.top + 0.16f, z}, size}, {{x, s.top + 0.16f, z}, size}}};
}

engine::Vector3 BodyShape::DriverEye() const {
    // A car unit is a little over half a metre: the head's room is about 24 cm, the eyes at
    // least 20 cm over the belt and 75 cm behind the windscreen's base, and about 42 cm behind
    // its top.
    const float belt = At(glassFront()).top;
    const float roof = size_.height;
    // The lower of two limits is taken, headroom and 72 % of the way from belt to roof, and then
    // raised to the minimum over the belt. With belt 1.56 and roof 2.6 they are 2.16 and 2.31, so
    // the eye is at 2.16. The minimum takes over when roof and belt are less than 0.8 apart, and
    // headroom then shrinks.
    const float y = std::max(std::min(roof - 0.44f, belt + 0.72f * (roof - belt)), belt + 0.36f);
    // std::min picks the position further back, so both distances behind the windscreen are kept
    // at least.
    const float z = std::min(roofFront() - 0.76f, glassFront() - 1.36f);
    // Negative x is the left side, the same side as Door1.
    return {-0.42f * At(z).halfWidth, y, z};
}

// Gives a part's pivot, its closed rotation and the z range it covers, front edge first. Parts
// that do not open, or that this style lacks, give nothing.
std::optional<BodyHinge> BodyShape::Hinge(BodyPart part) const {
    // Front doors start behind the front arch; a two-door car's doors are long and end near the
    // roof's rear, a four-door car's split at the middle pillar and its rear doors end at the
    // rear arch.
    const float frontDoor = frontAxle() - kArchRadius - 0.08f;
    const float roofSpan = roofFront() - roofRear();
    // With the roof running from 0.4 to -1.36, a four-door car splits at 0.4 - 0.88 = -0.48, and a
    // two-door car's door would end at 0.4 - 1.496 = -1.096. For the latter, std::max stops the
    // door 0.15 short of the rear arch if that comes first.
    const float split = sideDoors() == 4 ? roofFront() - 0.5f * roofSpan
                                         : std::max(roofFront() - 0.85f * roofSpan,
                                                    rearAxle() + kArchRadius + 0.15f);
    // The further back of the two wins, so a rear door reaches to just before the arch, or past
    // that point if it would otherwise be too short.
    const float rearDoor = std::min(split - 0.5f, rearAxle() + kArchRadius + 0.06f);
    // Doors are hung so that the closed pose is the one the door controls return them to.
    const engine::Quaternion sideClosed = engine::Quaternion::Euler(-90.0f, 0.0f, -180.0f);
    // Side doors pivot at their front edge, on the outer skin and halfway up the panel; `sign`
    // chooses the side, -1 for the left.
    const auto side = [&](float from, float to, float sign) {
        const BodySection s = At(from);
        return BodyHinge{
            {sign * s.halfWidth, 0.5f * (s.bottom + s.top), from}, sideClosed, from, to};
    };
    switch (part) {
    case BodyPart::Door1:
        return side(frontDoor, split, -1.0f);
    case BodyPart::Door2:
        return side(frontDoor, split, 1.0f);
    case BodyPart::Door3:
    case BodyPart::Door4:
        if (sideDoors() < 4) {
            return std::nullopt;
        }
        // The 0.02 leaves a gap between the rear door's front edge and the front door's end.
        return side(split - 0.02f, rearDoor, part == BodyPart::Door3 ? -1.0f : 1.0f);
    // A tailgate hangs from the rear of the roof, so its height is the section's roof. A boot lid
    // starts just behind the rear window's base and uses the top of the lower body. A pickup has a
    // load bed there and gets no hinge.
    case BodyPart::Door5: {
        if (loadBed()) {
            return std::nullopt;
        }
        const engine::Quaternion closed = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
        const float tail = -0.5f * size_.length + 0.1f;
        if (tailgate()) {
            const float at = roofRear();
            return BodyHinge{{0.0f, At(at).roof, at}, closed, at, tail};
        }
        const float at = glassRear() - 0.02f;
        return BodyHinge{{0.0f, At(at).top, at}, closed, at, tail};
    }
    // The bonnet pivots at its rear edge by the windscreen, unlike the other parts, so here the
    // hinge's z equals the end of the range and not its start.
    case BodyPart::Bonnet: {
        const float at = glassFront() - 0.04f;
        return BodyHinge{
            {0.0f, At(at).top, at}, engine::Quaternion::Identity, 0.5f * size_.length - 0.14f, at};
    }
    // Listed one by one in place of a default, so a compiler that checks switches over enums can
    // point out a newly added part.
    case BodyPart::Shell:
    case BodyPart::Glasshouse:
    case BodyPart::Whole:
        break;
    }
    return std::nullopt;
}

} // namespace content::cars
