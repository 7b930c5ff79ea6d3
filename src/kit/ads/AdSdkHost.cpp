#include "kit/ads/AdSdkHost.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/ads/AdSdk.h"
#include "kit/ads/AdVideoOverlay.h"

namespace kit::ads {

void AdSdkHost::Awake() {
    AdSdk::Instance().SetLog(&log());
    if (gameObject().GetComponent<AdVideoOverlay>() == nullptr) {
        gameObject().AddComponent<AdVideoOverlay>();
    }
}

void AdSdkHost::Update() {
    AdSdk::Instance().Pump(engine().time().preciseUnscaledTime());
}

void AdSdkHost::OnDestroy() {
    // Leave the log alone if another engine has attached its own since.
    if (AdSdk::Instance().log() == &log()) {
        AdSdk::Instance().SetLog(nullptr);
    }
}

} // namespace kit::ads
