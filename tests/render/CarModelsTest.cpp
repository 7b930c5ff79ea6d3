// The car models: every name the car content uses builds a sound mesh in its box, and the
// models of one family (rims, tyres, the variants of a body part) differ from each other.

#include "render/CarModels.h"

#include "content/cars/BodyShape.h"
#include "engine/math/Vector3.h"
#include "render/Meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Vector3;
using render::MeshData;

// Tells two shapes apart: the vertex count and where the vertices lie on average (rounded to
// a millimetre of a 1 m part), per axis.
std::string Signature(const MeshData& mesh) {
    Vector3 spread;
    for (const render::MeshVertex& v : mesh.vertices) {
        spread +=
            Vector3{std::fabs(v.position.x), std::fabs(v.position.y), std::fabs(v.position.z)};
    }
    spread /= static_cast<float>(mesh.vertices.size());
    const auto r = [](float f) { return std::to_string(std::lround(f * 1000.0f)); };
    return std::to_string(mesh.vertices.size()) + " " + r(spread.x) + " " + r(spread.y) + " " +
           r(spread.z);
}

std::string_view Family(std::string_view name) {
    if (name.starts_with("rim-") || name.starts_with("tyre-")) {
        return name.substr(0, name.find('-'));
    }
    return name.substr(0, name.rfind('-'));
}

TEST(RenderCarModels, EveryModelIsASoundMeshInsideItsBox) {
    const std::vector<std::string_view> names = render::CarModelNames();
    // Rims, tyres (the five of the garage and the traffic's plain one), hub and brake, body
    // parts, and the cockpit's dial.
    EXPECT_EQ(names.size(), 14u + 6u + 2u + 53u + 1u);
    for (const std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const std::optional<MeshData> mesh = render::BuildCarModel(name);
        ASSERT_TRUE(mesh.has_value());
        const bool wheelPart = Family(name) == "rim" || Family(name) == "tyre" ||
                               name == "wheel-hub" || name == "brake-disc";
        // Wheel parts stay within a 1-unit wheel 0.35 wide; body parts within the unit cube.
        const Vector3 limit =
            wheelPart ? Vector3{0.176f, 0.505f, 0.505f} : Vector3{0.5f, 0.5f, 0.5f};
        for (const render::MeshVertex& v : mesh->vertices) {
            ASSERT_LE(std::fabs(v.position.x), limit.x + 1e-4f);
            ASSERT_LE(std::fabs(v.position.y), limit.y + 1e-4f);
            ASSERT_LE(std::fabs(v.position.z), limit.z + 1e-4f);
            ASSERT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
        }
        EXPECT_EQ(mesh->subMeshes.size(), Family(name) == "rim" || name == "dial-face" ? 2u : 1u);
        std::size_t covered = 0;
        for (const render::SubMesh& sub : mesh->subMeshes) {
            EXPECT_GT(sub.indexCount, 0u);
            covered += sub.indexCount;
        }
        EXPECT_EQ(covered, mesh->indices.size());
        for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const render::MeshVertex& a = mesh->vertices[mesh->indices[t]];
            const render::MeshVertex& b = mesh->vertices[mesh->indices[t + 1]];
            const render::MeshVertex& c = mesh->vertices[mesh->indices[t + 2]];
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0.0f) << t / 3;
        }
    }
}

TEST(RenderCarModels, ModelsOfOneFamilyLookDifferent) {
    std::map<std::string_view, std::map<std::string, std::string_view>> families;
    for (const std::string_view name : render::CarModelNames()) {
        const std::string signature = Signature(*render::BuildCarModel(name));
        const auto [it, added] = families[Family(name)].emplace(signature, name);
        EXPECT_TRUE(added) << name << " looks like " << it->second;
    }
    EXPECT_EQ(families["rim"].size(), 14u);
    EXPECT_EQ(families["tyre"].size(), 6u);
}

TEST(RenderCarModels, TheCarPrefixIsIgnoredAndUnknownNamesBuildNothing) {
    EXPECT_EQ(Signature(*render::BuildCarModel("Redstreak/spoiler-gtwing")),
              Signature(*render::BuildCarModel("spoiler-gtwing")));
    for (const char* name : {"", "rim-", "spoiler", "Redstreak/", "spoiler-gtwing/x", "box"}) {
        EXPECT_FALSE(render::BuildCarModel(name).has_value()) << name;
    }
}

} // namespace

namespace render {
namespace {

// A door lofted about its hinge and posed closed there lies where the shell's opening is: on
// its own side of the car, between the arches.
TEST(CarBodies, EveryStyleLoftsItsPartsAndAClosedDoorSitsInItsOpening) {
    using namespace content::cars;
    const BodySize size{8.2f, 3.3f, 2.6f, 4.9f};
    for (int s = 0; s <= static_cast<int>(BodyStyle::Hypercar); ++s) {
        const auto style = static_cast<BodyStyle>(s);
        SCOPED_TRACE(std::string(BodyStyleName(style)));
        for (const BodyPart part : {BodyPart::Shell, BodyPart::Glasshouse}) {
            const std::optional<MeshData> mesh =
                BuildCarModel(BodyMeshName({style, part, BodyDetail::Full, size}));
            ASSERT_TRUE(mesh.has_value());
            ASSERT_EQ(mesh->subMeshes.size(), 2u);
            EXPECT_GT(mesh->subMeshes[0].indexCount, 0u);
            EXPECT_GT(mesh->subMeshes[1].indexCount, 0u) << "trim or glass";
        }
        const BodyShape shape(style, size);
        const std::optional<BodyHinge> hinge = shape.Hinge(BodyPart::Door1);
        ASSERT_TRUE(hinge.has_value());
        const std::optional<MeshData> door =
            BuildCarModel(BodyMeshName({style, BodyPart::Door1, BodyDetail::Full, size}));
        ASSERT_TRUE(door.has_value());
        ASSERT_FALSE(door->vertices.empty());
        // A quad belongs to the door when its middle does, so the edges reach a station over.
        const float kStation = size.length / 40.0f;
        for (const MeshVertex& v : door->vertices) {
            const engine::Vector3 placed = hinge->closed * v.position + hinge->position;
            ASSERT_LT(placed.x, 0.0f);
            ASSERT_GE(placed.z, std::min(hinge->zFrom, hinge->zTo) - kStation);
            ASSERT_LE(placed.z, std::max(hinge->zFrom, hinge->zTo) + kStation);
        }
        // Traffic's lighter build has fewer facets.
        const auto full =
            BuildCarModel(BodyMeshName({style, BodyPart::Shell, BodyDetail::Full, size}));
        const auto lite =
            BuildCarModel(BodyMeshName({style, BodyPart::Shell, BodyDetail::Lite, size}));
        EXPECT_LT(lite->indices.size() * 2, full->indices.size());
    }
}

// A traffic car's whole body in one mesh: every lofted part in place, and lenses where the
// lamps are, the lit ones on sub-meshes of their own so that they glow in their own material.
TEST(CarBodies, TheWholeBodyHoldsEveryPartAndItsLitLampsApart) {
    using namespace content::cars;
    const BodySize size{8.2f, 3.3f, 2.6f, 4.9f};
    for (const BodyStyle style : {BodyStyle::Saloon, BodyStyle::Van, BodyStyle::Roadster}) {
        SCOPED_TRACE(std::string(BodyStyleName(style)));
        const auto whole =
            BuildCarModel(BodyMeshName({style, BodyPart::Whole, BodyDetail::Lite, size}));
        ASSERT_TRUE(whole.has_value());
        ASSERT_EQ(whole->subMeshes.size(), 4u);
        // The far build, drawn in its place far off: the same slots, far fewer facets.
        const auto far =
            BuildCarModel(BodyMeshName({style, BodyPart::Whole, BodyDetail::Far, size}));
        ASSERT_TRUE(far.has_value());
        ASSERT_EQ(far->subMeshes.size(), 4u);
        EXPECT_LT(far->indices.size() * 2, whole->indices.size());
        std::cout << "[ figures  ] " << BodyStyleName(style) << ": " << whole->indices.size() / 3
                  << " triangles lite, " << far->indices.size() / 3 << " far\n";
        std::size_t parts = 0;
        for (const BodyPart part :
             {BodyPart::Shell, BodyPart::Glasshouse, BodyPart::Door1, BodyPart::Door2,
              BodyPart::Door3, BodyPart::Door4, BodyPart::Door5, BodyPart::Bonnet}) {
            if (const auto mesh =
                    BuildCarModel(BodyMeshName({style, part, BodyDetail::Lite, size}))) {
                parts += mesh->indices.size();
            }
        }
        EXPECT_GT(whole->subMeshes[0].indexCount + whole->subMeshes[1].indexCount, parts)
            << "the parts, the mirrors and the dark lenses";

        const BodyShape shape(style, size);
        const auto within = [&](const SubMesh& sub, LampGroup group) {
            for (std::uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i) {
                const engine::Vector3 p = whole->vertices[whole->indices[i]].position;
                bool inLamp = false;
                for (const BodyLamp& lamp : shape.Lamps()) {
                    const engine::Vector3 d = p - lamp.centre;
                    inLamp =
                        inLamp || (lamp.group == group && std::fabs(d.x) <= lamp.size.x &&
                                   std::fabs(d.y) <= lamp.size.y && std::fabs(d.z) <= lamp.size.z);
                }
                if (!inLamp) {
                    return false;
                }
            }
            return sub.indexCount > 0;
        };
        EXPECT_TRUE(within(whole->subMeshes[2], LampGroup::Headlights));
        EXPECT_TRUE(within(whole->subMeshes[3], LampGroup::TailLights));
    }
}

} // namespace
} // namespace render
