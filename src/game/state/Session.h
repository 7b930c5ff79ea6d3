#pragma once

#include "engine/object/Object.h"
#include "kit/ads/AdView.h"
#include "kit/ads/MediationManager.h"

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
}

namespace game {
class PerevallWinOrLose;
}

namespace game::state {

/// What the game keeps across scene loads without saving it: one per engine, fresh when the
/// engine (the process) starts, kept by every scene load after that.
///
/// Each value is reached through the accessor of the component that owns it, under that
/// component's name (`ChangeTrafficRank::AmountTraffic(engine)`); this struct is where they all
/// live, so that the whole of the game's unsaved cross-scene state reads on one screen.
struct Session {
    /// `ChangeTrafficRank::AmountTraffic`: traffic vehicles of the next ranked run; 0 means no
    /// traffic. Nothing resets it.
    std::int32_t AmountTraffic = 0;
    /// `ColorSelector::IdOfCar`: the car on show in the lobby showroom, for the paint picker.
    int IdOfCar = 0;
    /// `WheelSkid::s_density`: tyre-smoke scale, 0.0 (none) to 1.0 (full).
    float s_density = 1.0f;
    /// `WheelSkid::s_skidmarks`: whether sliding wheels lay skid marks.
    bool s_skidmarks = true;
    /// `PerevallWinOrLose::instance`: the outcome of the ranked run on now; null once it is gone.
    engine::Ref<PerevallWinOrLose> instance;
    /// `ManagerForAds::_manager`: the one mediation manager; null until the surviving ad manager
    /// has started, or when the SDK gave none.
    std::shared_ptr<kit::ads::MediationManager> _manager;
    /// `ManagerForAds::_lastAdView`: the banner shown now, or null.
    std::shared_ptr<kit::ads::AdView> _lastAdView;

    /// The engine's session, made when first asked for.
    static Session& Of(engine::Engine& engine);
};

} // namespace game::state
