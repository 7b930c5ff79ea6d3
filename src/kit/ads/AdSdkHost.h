#pragma once

#include "engine/object/Component.h"

namespace kit::ads {

/// Drives the engine's SDK (`AdSdk::Instance`): pumps it every frame with the unscaled time
/// (so videos run on while the game is paused), attaches the engine's log to it while alive and
/// adds the `AdVideoOverlay` that shows a playing video.
///
/// Contract: exactly one enabled host should exist while the SDK is in use, on an object that
/// survives scene loads (the game's ad manager object adds it next to itself). It runs its frame
/// step before the game's, so a completion is paid out before other components look at the
/// result that frame. A second host only pumps again at the same time, which delivers nothing
/// new.
class AdSdkHost : public engine::Component {
public:
    static constexpr int kExecutionOrder = -1000;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace kit::ads
