#pragma once

#include "content/LobbyPlayFixture.h"
#include "content/cars/CarCatalogue.h"
#include "content/cars/CarTuning.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "game/garage/T_Rings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace content::test {

/// The tuning garage played through the driver, from a fresh install of the game.
///
/// Paths of the car's tuning objects are built from the car content (names of the car, its
/// part kinds and variants, its rim styles), so the tests follow the content, not a copy of it.
class GaragePlay : public LobbyPlay {
protected:
    void SetUp() override {
        LobbyPlay::SetUp();
        Launch();
    }

    static std::string CarName(int car) {
        return std::string(cars::Cars().at(static_cast<std::size_t>(car)).name);
    }

    /// The object of variant `item` of the car's part category `category` (5 and up).
    static std::string PartPath(int car, int category, int item) {
        const cars::CarTuning& tuning = cars::CarTunings().at(static_cast<std::size_t>(car));
        const cars::PartKind kind =
            tuning.parts.at(static_cast<std::size_t>(category - game::T_Rings::kFirstPart)).kind;
        return CarName(car) + "/Parts/" + std::string(cars::PartKindName(kind)) + "/" +
               std::string(cars::PartVariantName(kind, item));
    }

    /// The car in the scene (tagged "Player") and its tuning profile.
    game::T_Rings& Profile() {
        engine::GameObject* car = engine().FindWithTag("Player");
        if (car == nullptr || car->GetComponent<game::T_Rings>() == nullptr) {
            throw std::runtime_error("no car with a tuning profile in the scene");
        }
        return *car->GetComponent<game::T_Rings>();
    }

    /// Whether model `m` of the rims (0) or tyres (1) is shown on all four wheels, and on none
    /// when `shown` is false.
    bool WheelModelShown(int slot, int m) {
        const auto& list = Profile().Tuning[static_cast<std::size_t>(slot)];
        int shown = 0;
        for (std::size_t w = 0; w < 4; ++w) {
            const std::size_t index =
                game::T_Rings::WheelObjectIndex(static_cast<std::size_t>(m), w, list.size());
            shown += list.at(index)->activeSelf() ? 1 : 0;
        }
        EXPECT_TRUE(shown == 0 || shown == 4)
            << "model " << m << " shown on " << shown << " wheels";
        return shown == 4;
    }

    /// Every rim model of the car has the uniform scale base[m] × `tyreFactor`.
    void ExpectRimScale(float tyreFactor) {
        const game::T_Rings& rings = Profile();
        const auto& rims = rings.Tuning[game::T_Rings::kRims];
        const std::size_t models = rims.size() / 4;
        for (std::size_t m = 0; m < models; ++m) {
            const float scale = rings.SizeOfTiresDefault.at(m) * tyreFactor;
            for (std::size_t w = 0; w < 4; ++w) {
                const engine::Vector3 s = rims[game::T_Rings::WheelObjectIndex(m, w, rims.size())]
                                              ->transform()
                                              .localScale();
                EXPECT_EQ(s, engine::Vector3(scale, scale, scale)) << "rim " << m << " wheel " << w;
            }
        }
    }

    static constexpr std::string_view kPrice = "Canvas/SelectButtons/Price";
    static constexpr std::string_view kBuy = "Canvas/SelectButtons/Buy";
    static constexpr std::string_view kNext = "Canvas/SelectButtons/Next";
    static constexpr std::string_view kPrev = "Canvas/SelectButtons/Prev";
};

} // namespace content::test
