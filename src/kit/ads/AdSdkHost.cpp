/*
 * On waking, lends the engine's log to the SDK and ensures a video overlay exists beside it;
 * afterwards it feeds the SDK unscaled time until destroyed, when the log is detached.
 */
#include "kit/ads/AdSdkHost.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/ads/AdSdk.h"
#include "kit/ads/AdVideoOverlay.h"

namespace kit::ads {

void AdSdkHost::Awake() {
    AdSdk::Instance(engine()).SetLog(&log());
    if (gameObject().GetComponent<AdVideoOverlay>() == nullptr) {
        gameObject().AddComponent<AdVideoOverlay>();
    }
}

void AdSdkHost::Update() {
    AdSdk::Instance(engine()).Pump(engine().time().preciseUnscaledTime());
}

void AdSdkHost::OnDestroy() {
    AdSdk::Instance(engine()).SetLog(nullptr);
}

} // namespace kit::ads
