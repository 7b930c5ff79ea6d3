#include "content/ambient/Cat.h"
#include "content/driving/Conifers.h"
#include "content/driving/DrivingParts.h"
#include "content/driving/Shapes.h"
#include "content/driving/TownDetail.h"
#include "content/driving/TownPlan.h"
#include "content/driving/TownRoads.h"
#include "content/driving/TrafficCars.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "kit/traffic/TrafficSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The free-ride site: a square grid of blocks inside a ring road, walled in. Each surface is
// drawn as a few large slabs, so that the whole site stays near three hundred drawn parts; the
// ground the wheels feel is one triangle mesh (streets at y = 0, pavements a kerb higher).

namespace content::driving {

namespace {

using engine::Vector3;
using MaterialRef = std::shared_ptr<engine::Material>;

/// Drawn surfaces stack a centimetre apart above the ground the wheels feel, so that none
/// flickers through another.
constexpr float kGrassTop = -0.03f;
constexpr float kRingTop = 0.0f;
constexpr float kVergeTop = 0.01f;
constexpr float kGridTop = 0.02f;
constexpr float kLotTop = 0.03f;
constexpr float kMarkingTop = 0.04f;
constexpr float kSlabThickness = 0.3f;

constexpr float kMarkingWidth = 0.15f;
constexpr float kMarkingDepth = 1.0f;
/// Longest piece of a painted line (see `Marking`).
constexpr float kMarkingPiece = 360.0f;
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 4.0f;
/// Each wall is held up by colliders this long: contacts against very long boxes grow inexact.
constexpr float kWallPieceLength = 111.0f;
constexpr float kGroundCell = 40.0f;
/// Traffic appears down the streets beyond this, well inside the camera's far plane.
constexpr float kTrafficViewDistance = 250.0f;
constexpr std::uint64_t kBuildingSeed = 0x70E11u;
/// The woods are merged into one mesh per square this many metres across.
constexpr float kWoodCell = 200.0f;
/// A conifer's trunk collides as an upright square post this tall and twice this wide.
constexpr float kTrunkHeight = 3.0f;
constexpr float kTrunkHalf = 0.3f;
/// A car park's buildings keep this far in from its quarters' edges, well clear of the bays.
constexpr float kLotBuildingMargin = 15.0f;

struct Materials {
    MaterialRef grass = MakeMaterial("Grass", {0.27f, 0.44f, 0.21f, 1.0f});
    MaterialRef asphalt = MakeMaterial("Asphalt", {0.22f, 0.23f, 0.24f, 1.0f});
    MaterialRef lot = MakeMaterial("LotAsphalt", {0.31f, 0.32f, 0.33f, 1.0f});
    MaterialRef pavement = MakeMaterial("Pavement", {0.56f, 0.55f, 0.52f, 1.0f});
    MaterialRef white = MakeMaterial("WhiteLine", {0.9f, 0.9f, 0.88f, 1.0f});
    MaterialRef yellow = MakeMaterial("YellowLine", {0.95f, 0.76f, 0.15f, 1.0f});
    MaterialRef wall = MakeMaterial("Concrete", {0.6f, 0.6f, 0.57f, 1.0f});
    MaterialRef trunk = MakeMaterial("Bark", {0.35f, 0.24f, 0.15f, 1.0f});
    MaterialRef crown = MakeMaterial("Leaves", {0.18f, 0.38f, 0.16f, 1.0f});
    MaterialRef glass = MakeMaterial("ParkedGlass", {0.1f, 0.14f, 0.18f, 1.0f});
    std::vector<MaterialRef> facades{
        MakeMaterial("FacadeSand", {0.76f, 0.68f, 0.52f, 1.0f}),
        MakeMaterial("FacadeBrick", {0.56f, 0.3f, 0.24f, 1.0f}),
        MakeMaterial("FacadeGrey", {0.5f, 0.53f, 0.56f, 1.0f}),
        MakeMaterial("FacadeCream", {0.86f, 0.83f, 0.74f, 1.0f}),
        MakeMaterial("FacadeBlue", {0.36f, 0.45f, 0.55f, 1.0f}),
        MakeMaterial("FacadeOchre", {0.72f, 0.52f, 0.26f, 1.0f}),
    };
    std::vector<MaterialRef> parkedPaints{
        MakeMaterial("ParkedRed", {0.62f, 0.12f, 0.1f, 1.0f}),
        MakeMaterial("ParkedSilver", {0.66f, 0.67f, 0.7f, 1.0f}),
        MakeMaterial("ParkedBlack", {0.08f, 0.08f, 0.09f, 1.0f}),
    };
};

struct Site {
    engine::Engine& engine;
    Materials look;
    /// Every building stood so far, for the windows of the town's detail.
    std::vector<BuildingBox> buildings;
};

engine::Transform& Group(engine::Engine& engine, engine::Transform& parent, std::string name) {
    return engine.CreateObject(std::move(name), &parent)->transform();
}

// A slab whose top face is at `top`, over `area`.
engine::GameObject* Slab(Site& site, engine::Transform& parent, std::string name,
                         const town::Area& area, float top, MaterialRef material) {
    return Drawn(site.engine, parent, std::move(name), "box", std::move(material),
                 {area.CentreX(), top - 0.5f * kSlabThickness, area.CentreZ()},
                 {area.maxX - area.minX, kSlabThickness, area.maxZ - area.minZ});
}

// Half the size of the square that a square of half size `half` with corners rounded to
// `radius` covers whole (its corners touch the rounded ones), less a margin.
float SquareWithin(float half, float radius) {
    return half - radius * (1.0f - 1.0f / std::sqrt(2.0f)) - 0.5f;
}

// A square of half size `half` with corners rounded to `radius`, less the square of half size
// `hole` in its middle that the next surface up covers: a strip along each side and a standing
// disc in each corner. The layers of ground lie one over another; a surface drawn only where it
// shows spares a multisampling software rasteriser, which shades every layer, the ones below.
void RoundedFrame(Site& site, engine::Transform& parent, std::string name, float half, float radius,
                  float hole, float top, const MaterialRef& material) {
    engine::Transform& group = Group(site.engine, parent, std::move(name));
    const float inner = half - radius;
    Slab(site, group, "West", {-half, -inner, -hole, inner}, top, material);
    Slab(site, group, "East", {hole, -inner, half, inner}, top, material);
    Slab(site, group, "South", {-inner, -half, inner, -hole}, top, material);
    Slab(site, group, "North", {-inner, hole, inner, half}, top, material);
    int corner = 0;
    for (const float x : {-inner, inner}) {
        for (const float z : {-inner, inner}) {
            engine::GameObject* disc =
                Drawn(site.engine, group, "Corner" + std::to_string(corner++), "cylinder", material,
                      {x, top - 0.5f * kSlabThickness, z},
                      {kSlabThickness, 2.0f * radius, 2.0f * radius});
            disc->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        }
    }
}

// A painted line from `from` to `to` on the ground. The drawn box reaches deep below the
// surface, where its sides stay hidden: the renderer skips a part whose box is far thinner than
// it is long, so long lines are also laid in pieces.
void Marking(Site& site, engine::Transform& parent, const std::string& name, const Vector3& from,
             const Vector3& to, float top, const MaterialRef& material) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kMarkingPiece)));
    const float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
    for (int p = 0; p < pieces; ++p) {
        const float middle = (static_cast<float>(p) + 0.5f) / static_cast<float>(pieces);
        const Vector3 at = Vector3::Lerp(from, to, middle);
        engine::GameObject* line =
            Drawn(site.engine, parent, pieces > 1 ? name + "." + std::to_string(p) : name, "box",
                  material, {at.x, top - 0.5f * kMarkingDepth, at.z},
                  {kMarkingWidth, kMarkingDepth, length / static_cast<float>(pieces)});
        line->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    }
}

bool IsLotBlock(int i, int j) {
    return std::any_of(
        town::kParkingLots.begin(), town::kParkingLots.end(),
        [i, j](const town::ParkingLot& lot) { return lot.blockI == i && lot.blockJ == j; });
}

// ---- Ground ------------------------------------------------------------------------------------

// Two triangles over `area` at height `y`, wound to face up in the engine's left-handed frame.
void AddQuad(std::vector<Vector3>& vertices, std::vector<int>& indices, const town::Area& area,
             float y) {
    const int first = static_cast<int>(vertices.size());
    vertices.push_back({area.minX, y, area.minZ});
    vertices.push_back({area.minX, y, area.maxZ});
    vertices.push_back({area.maxX, y, area.minZ});
    vertices.push_back({area.maxX, y, area.maxZ});
    for (const int corner : {0, 1, 2, 2, 1, 3}) {
        indices.push_back(first + corner);
    }
}

// What the wheels feel: the ground as a grid of quads at y = 0 (ray casts against triangles
// stay exact, against one huge box they do not), and every pavement's top a kerb higher.
void BuildGroundCollider(Site& site, engine::Transform& root) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const float half = town::kGroundHalfSize;
    const int cells = static_cast<int>(std::ceil(2.0f * half / kGroundCell));
    const float cell = 2.0f * half / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const float x = -half + cell * static_cast<float>(i);
            const float z = -half + cell * static_cast<float>(j);
            AddQuad(vertices, indices, {x, z, x + cell, z + cell}, 0.0f);
        }
    }
    for (int i = 0; i < town::kBlocks; ++i) {
        for (int j = 0; j < town::kBlocks; ++j) {
            if (!IsLotBlock(i, j)) {
                AddQuad(vertices, indices, town::BlockArea(i, j), town::kKerbHeight);
            }
        }
    }
    engine::GameObject* ground = site.engine.CreateObject("Ground", &root);
    ground->SetLayer(kRoadLayer);
    ground->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
    // The grass drawn in cells too: the haze is worked out at the vertices, and on one huge
    // face the far corners' haze would wash out the grass at the car's wheels.
    engine::MeshGeometry grass;
    engine::Random random(kBuildingSeed + 2u);
    const float under = SquareWithin(town::kRingHalfSize + town::kRingHalfWidth,
                                     town::kRingCornerRadius + town::kRingHalfWidth);
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            const float x = -half + cell * static_cast<float>(i);
            const float z = -half + cell * static_cast<float>(j);
            grass.positions.push_back({x, kGrassTop, z});
            grass.normals.push_back(Vector3::Up);
            // Patches of lusher and drier grass.
            const float patch = random.Range(0.0f, 1.0f);
            grass.colors.push_back(engine::Color::Lerp({0.88f, 1.02f, 0.86f, 1.0f},
                                                       {1.12f, 1.04f, 0.92f, 1.0f}, patch));
            // Inside the ring the ring's and the verge's surfaces cover the grass.
            const bool covered = std::max(std::max(std::fabs(x), std::fabs(x + cell)),
                                          std::max(std::fabs(z), std::fabs(z + cell))) <= under;
            if (i < cells && j < cells && !covered) {
                const auto a = static_cast<std::uint32_t>(i * (cells + 1) + j);
                const auto b = a + static_cast<std::uint32_t>(cells + 1);
                grass.indices.insert(grass.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
            }
        }
    }
    site.engine.meshes().Register("Town/Grass", grass);
    engine::GameObject* drawn = site.engine.CreateObject("Grass", &ground->transform());
    auto* renderer = drawn->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("Town/Grass");
    renderer->SetSharedMaterial(site.look.grass);
}

// ---- Roads -------------------------------------------------------------------------------------

void BuildRoads(Site& site, engine::Transform& root) {
    engine::Engine& engine = site.engine;
    engine::Transform& roads = Group(engine, root, "Roads");
    const Materials& look = site.look;

    // The ring road, the grass between it and the grid, the grid's streets, each round the
    // one inside it.
    const float ringOuter = town::kRingHalfSize + town::kRingHalfWidth;
    const float ringInner = town::kRingHalfSize - town::kRingHalfWidth;
    const float vergeRadius = town::kRingCornerRadius - town::kRingHalfWidth;
    const float grid = town::kGridHalfSize;
    RoundedFrame(site, roads, "Ring", ringOuter, town::kRingCornerRadius + town::kRingHalfWidth,
                 SquareWithin(ringInner, vergeRadius), kRingTop, look.asphalt);
    RoundedFrame(site, roads, "Verge", ringInner, vergeRadius, grid, kVergeTop, look.grass);
    // The streets of the grid, each way; the blocks' pavements lie between them.
    engine::Transform& streets = Group(engine, roads, "Grid");
    for (int k = 0; k <= town::kBlocks; ++k) {
        const float c = town::StreetLine(k);
        const float w = town::kStreetHalfWidth;
        Slab(site, streets, "EastWest" + std::to_string(k), {-grid, c - w, grid, c + w}, kGridTop,
             look.asphalt);
        Slab(site, streets, "NorthSouth" + std::to_string(k), {c - w, -grid, c + w, grid}, kGridTop,
             look.asphalt);
    }

    // The two middle streets each way run on across the verge to the ring.
    engine::Transform& links = Group(engine, roads, "Links");
    const float w = town::kStreetHalfWidth;
    int link = 0;
    for (const int k : {2, 3}) {
        const float c = town::StreetLine(k);
        for (const float side : {-1.0f, 1.0f}) {
            const float from = side * grid, to = side * ringInner;
            const town::Area alongZ{c - w, std::min(from, to), c + w, std::max(from, to)};
            const town::Area alongX{alongZ.minZ, c - w, alongZ.maxZ, c + w};
            Slab(site, links, "Link" + std::to_string(link++), alongZ, kGridTop, look.asphalt);
            Slab(site, links, "Link" + std::to_string(link++), alongX, kGridTop, look.asphalt);
        }
    }

    // The grid's centre lines are part of the blocks' merged detail (TownDetail).
    // The ring: a yellow centre line all round, white lane lines along the straights.
    engine::Transform& ring = Group(engine, roads, "RingMarkings");
    // The corners in chords of thirty degrees, the straights from corner to corner.
    const std::vector<Vector3> centre = town::RoundedLoop(
        {-town::kRingHalfSize, -town::kRingHalfSize, town::kRingHalfSize, town::kRingHalfSize},
        town::kRingCornerRadius, true, 30.0f, engine::Mathf::Infinity);
    int line = 0;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        Marking(site, ring, "Centre" + std::to_string(line++), centre[i],
                centre[(i + 1) % centre.size()], kMarkingTop, site.look.yellow);
    }
    engine::GameObject* lanes = engine.CreateObject("Lanes", &ring);
    engine.meshes().Register("Town/RingLanes", RingDividers());
    auto* renderer = lanes->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("Town/RingLanes");
    renderer->SetSharedMaterial(look.white);
}

// ---- Blocks ------------------------------------------------------------------------------------

// A building standing on the ground within `plot`: a box of the plot's footprint less a
// random setback, of random height and facade, that the car cannot drive through.
void Building(Site& site, engine::Transform& parent, std::string name, const town::Area& plot,
              engine::Random& random, float maxHeight) {
    const float width = (plot.maxX - plot.minX) * random.Range(0.55f, 0.85f);
    const float depth = (plot.maxZ - plot.minZ) * random.Range(0.55f, 0.85f);
    const float height = random.Range(8.0f, maxHeight);
    const auto facade = static_cast<std::size_t>(
        random.Range(0, static_cast<std::int32_t>(site.look.facades.size())));
    engine::GameObject* building =
        Drawn(site.engine, parent, std::move(name), "box", site.look.facades[facade],
              {plot.CentreX(), 0.5f * height, plot.CentreZ()}, {width, height, depth});
    building->AddComponent<engine::BoxCollider>();
    site.buildings.push_back(
        {{plot.CentreX(), 0.5f * height, plot.CentreZ()}, {width, height, depth}});
}

// The four quarters of `area`, each shrunk by `margin` on every side.
std::array<town::Area, 4> Quarters(const town::Area& area, float margin) {
    const float midX = area.CentreX(), midZ = area.CentreZ();
    return {{{area.minX + margin, area.minZ + margin, midX - margin, midZ - margin},
             {midX + margin, area.minZ + margin, area.maxX - margin, midZ - margin},
             {area.minX + margin, midZ + margin, midX - margin, area.maxZ - margin},
             {midX + margin, midZ + margin, area.maxX - margin, area.maxZ - margin}}};
}

// Every block but the car parks: a pavement a kerb above the street, a building on each
// quarter, the middle of the site the tallest.
void BuildBlocks(Site& site, engine::Transform& root) {
    engine::Transform& blocks = Group(site.engine, root, "Blocks");
    engine::Random random(kBuildingSeed);
    for (int i = 0; i < town::kBlocks; ++i) {
        for (int j = 0; j < town::kBlocks; ++j) {
            if (IsLotBlock(i, j)) {
                continue;
            }
            const town::Area area = town::BlockArea(i, j);
            engine::Transform& block =
                Group(site.engine, blocks, "Block" + std::to_string(i) + "_" + std::to_string(j));
            Slab(site, block, "Pavement", area, town::kKerbHeight, site.look.pavement);
            const int fromMiddle =
                std::max(std::abs(i - town::kBlocks / 2), std::abs(j - town::kBlocks / 2));
            const float maxHeight = 60.0f - 15.0f * static_cast<float>(fromMiddle);
            int number = 0;
            for (const town::Area& plot : Quarters(area, 3.0f)) {
                Building(site, block, "Building" + std::to_string(number++), plot, random,
                         maxHeight);
            }
        }
    }
}

// ---- Car parks ---------------------------------------------------------------------------------

// A parked car nosing into its bay: a static obstacle of a car's size.
void ParkedCar(Site& site, engine::Transform& parent, std::string name, const Vector3& at,
               bool nosesNorth, const MaterialRef& paint) {
    engine::GameObject* car = site.engine.CreateObject(std::move(name), &parent);
    car->transform().SetLocalPosition(at);
    car->transform().SetLocalEulerAngles({0.0f, nosesNorth ? 0.0f : 180.0f, 0.0f});
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->SetSize({1.8f, 1.45f, 4.4f});
    box->SetCenter({0.0f, 0.75f, 0.0f});
    // Plain boxes: a rounded one draws twice (top and sides).
    Drawn(site.engine, car->transform(), "Body", "box", paint, {0.0f, 0.6f, 0.0f},
          {1.8f, 0.75f, 4.4f});
    Drawn(site.engine, car->transform(), "Cabin", "box", site.look.glass, {0.0f, 1.2f, -0.2f},
          {1.6f, 0.5f, 2.3f});
}

// A car park's block: open asphalt at street level, the painted bays in its middle with a few
// cars parked, and a building on two far corners.
void BuildLot(Site& site, engine::Transform& lots, int number, const town::ParkingLot& lot,
              engine::Random& random) {
    using Lot = town::ParkingLot;
    const town::Area area = town::BlockArea(lot.blockI, lot.blockJ);
    engine::Transform& root = Group(site.engine, lots, "Lot" + std::to_string(number));
    const Vector3 centre = lot.Centre();
    root.SetLocalPosition(centre);
    const town::Area local{area.minX - centre.x, area.minZ - centre.z, area.maxX - centre.x,
                           area.maxZ - centre.z};
    Slab(site, root, "Surface", local, kLotTop, site.look.lot);

    // The bay lines: one between every two bays of a row and at its ends, one along its back.
    engine::Transform& lines = Group(site.engine, root, "Bays");
    const float halfRow = 0.5f * Lot::kBaysPerRow * Lot::kBayWidth;
    const float front = 0.5f * Lot::kAisleWidth, back = front + Lot::kBayDepth;
    int line = 0;
    for (const float side : {-1.0f, 1.0f}) {
        for (int b = 0; b <= Lot::kBaysPerRow; ++b) {
            const float x = -halfRow + Lot::kBayWidth * static_cast<float>(b);
            Marking(site, lines, "Line" + std::to_string(line++), {x, 0.0f, side * front},
                    {x, 0.0f, side * back}, kLotTop + 0.01f, site.look.white);
        }
        Marking(site, lines, "Line" + std::to_string(line++), {-halfRow, 0.0f, side * back},
                {halfRow, 0.0f, side * back}, kLotTop + 0.01f, site.look.white);
    }

    int parked = 0;
    for (const town::TakenBay& taken : town::kTakenBays) {
        const Vector3 bay = lot.Bay(taken.row, taken.bay) - centre;
        const MaterialRef& paint =
            site.look
                .parkedPaints[static_cast<std::size_t>(parked) % site.look.parkedPaints.size()];
        ParkedCar(site, root, "Parked" + std::to_string(parked), bay, taken.row == 1, paint);
        ++parked;
    }

    // Buildings on the two quarters diagonal to each other, clear of the bays.
    const std::array<town::Area, 4> quarters = Quarters(local, kLotBuildingMargin);
    Building(site, root, "Building0", quarters[0], random, 30.0f);
    Building(site, root, "Building1", quarters[3], random, 30.0f);
}

// ---- Edges -------------------------------------------------------------------------------------

void BuildTrees(Site& site, engine::Transform& root) {
    engine::Transform& trees = Group(site.engine, root, "Trees");
    // On the verge between the grid and the ring, clear of the links across it.
    const float verge = 0.5f * (town::kGridHalfSize + town::kRingHalfSize - town::kRingHalfWidth);
    int number = 0;
    for (const float along : {-220.0f, 0.0f, 220.0f}) {
        for (const float side : {-verge, verge}) {
            for (const bool alongX : {false, true}) {
                engine::GameObject* tree =
                    site.engine.CreateObject("Tree" + std::to_string(number++), &trees);
                tree->transform().SetLocalPosition(alongX ? Vector3{along, 0.0f, side}
                                                          : Vector3{side, 0.0f, along});
                auto* trunk = tree->AddComponent<engine::BoxCollider>();
                trunk->SetSize({0.5f, 3.0f, 0.5f});
                trunk->SetCenter({0.0f, 1.5f, 0.0f});
                Drawn(site.engine, tree->transform(), "Trunk", "box", site.look.trunk,
                      {0.0f, 1.5f, 0.0f}, {0.45f, 3.0f, 0.45f});
                Drawn(site.engine, tree->transform(), "Crown", "sphere", site.look.crown,
                      {0.0f, 4.5f, 0.0f}, {4.5f, 4.0f, 4.5f});
            }
        }
    }
    // Woods of conifers round them, drawn merged; their trunks collide as one mesh.
    const std::vector<Tree> woods = TownWoods();
    engine::Transform& conifers = Group(site.engine, trees, "Woods");
    BuildConifers(site.engine, conifers, "Town/Trees/", woods, false, kWoodCell);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (const Tree& tree : woods) {
        const auto first = static_cast<int>(vertices.size());
        for (const float y : {0.0f, kTrunkHeight}) {
            for (const auto& [dx, dz] : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f},
                                         std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}}) {
                vertices.push_back(tree.base + Vector3{dx * kTrunkHalf, y, dz * kTrunkHalf});
            }
        }
        // The four sides, each two triangles facing out.
        for (int k = 0; k < 4; ++k) {
            const int a = first + k;
            const int b = first + (k + 1) % 4;
            for (const int corner : {a, b + 4, b, a, a + 4, b + 4}) {
                indices.push_back(corner);
            }
        }
    }
    engine::GameObject* trunks = site.engine.CreateObject("Trunks", &conifers);
    trunks->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
}

// The wall round the world: one drawn face a side, held up by a row of shorter colliders.
void BuildWall(Site& site, engine::Transform& root) {
    engine::Transform& wall = Group(site.engine, root, "Wall");
    const float middle = town::kWallHalfSize + 0.5f * kWallThickness;
    const float length = 2.0f * (town::kWallHalfSize + kWallThickness);
    const int pieces = static_cast<int>(std::ceil(length / kWallPieceLength));
    const float piece = length / static_cast<float>(pieces);
    struct Side {
        const char* name;
        float x;
        float z;
        bool alongX;
    };
    for (const Side& side :
         {Side{"North", 0.0f, middle, true}, Side{"South", 0.0f, -middle, true},
          Side{"East", middle, 0.0f, false}, Side{"West", -middle, 0.0f, false}}) {
        const bool alongX = side.alongX;
        engine::Transform& face = Group(site.engine, wall, side.name);
        face.SetLocalPosition({side.x, 0.0f, side.z});
        const Vector3 size = alongX ? Vector3{length, kWallHeight, kWallThickness}
                                    : Vector3{kWallThickness, kWallHeight, length};
        Drawn(site.engine, face, "Face", "box", site.look.wall, {0.0f, 0.5f * kWallHeight, 0.0f},
              size);
        for (int p = 0; p < pieces; ++p) {
            const float along = -0.5f * length + piece * (static_cast<float>(p) + 0.5f);
            engine::GameObject* holder =
                site.engine.CreateObject("Piece" + std::to_string(p), &face);
            holder->transform().SetLocalPosition(alongX ? Vector3{along, 0.0f, 0.0f}
                                                        : Vector3{0.0f, 0.0f, along});
            auto* box = holder->AddComponent<engine::BoxCollider>();
            box->SetSize(alongX ? Vector3{piece, kWallHeight, kWallThickness}
                                : Vector3{kWallThickness, kWallHeight, piece});
            box->SetCenter({0.0f, 0.5f * kWallHeight, 0.0f});
        }
    }
}

// ---- The cat -----------------------------------------------------------------------------------

// A grey cat lives on the pavement at the north-west corner of the block east of the start,
// ahead and to the right of a car leaving the spawn: a small loop between the kerbs and the
// building's setback, clear of the street lights (which start 12 m from a corner).
void BuildTownCat(engine::Engine& engine, engine::Transform& root) {
    const town::Area block = town::BlockArea(2, 0);
    ambient::CatHome home;
    const float y = town::kKerbHeight;
    for (const auto& [east, south] : std::initializer_list<std::pair<float, float>>{
             {2.0f, 1.6f}, {4.8f, 1.2f}, {5.6f, 3.4f}, {4.2f, 5.8f}, {1.6f, 5.4f}, {1.2f, 3.2f}}) {
        home.path.push_back({block.minX + east, y, block.maxZ - south});
    }
    home.walkSpeed = 0.35f;
    home.look.fur = {0.30f, 0.30f, 0.32f};
    home.look.pale = {0.92f, 0.92f, 0.90f};
    home.look.eyes = {0.80f, 0.68f, 0.12f};
    ambient::BuildCat(engine, &root, home);
}

} // namespace

void BuildTown(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    if (parts.world == nullptr) {
        engine.log().Error("Town: the scene has no world root to build on");
        return;
    }
    Site site{engine, {}, {}};
    engine::Transform& root = Group(engine, *parts.world, "Town");
    BuildGroundCollider(site, root);
    BuildRoads(site, root);
    BuildBlocks(site, root);
    engine::Transform& lots = Group(engine, root, "Lots");
    engine::Random random(kBuildingSeed + 1u);
    int number = 1;
    for (const town::ParkingLot& lot : town::kParkingLots) {
        BuildLot(site, lots, number++, lot, random);
    }
    BuildTrees(site, root);
    BuildWall(site, root);
    BuildTownDetail(engine, root, site.buildings);
    BuildTownCat(engine, root);

    auto* traffic =
        engine.CreateObject("Traffic", parts.world)->AddComponent<kit::traffic::TrafficSystem>();
    traffic->SetNetwork(town::TownRoadNetwork());
    UseTrafficCars(*traffic, {});
    traffic->settings.viewDistance = kTrafficViewDistance;
    parts.traffic = traffic;

    if (engine::Transform* spawn = parts.world->Find("CarSpawn")) {
        spawn->SetLocalPosition(town::kSpawnPosition);
        spawn->SetLocalEulerAngles({0.0f, town::kSpawnYaw, 0.0f});
    } else {
        engine.log().Error("Town: the scene has no CarSpawn; the car starts where it is made");
    }
}

} // namespace content::driving
