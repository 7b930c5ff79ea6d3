#include "content/lobby/LobbyParts.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/ads/ManagerForAds.h"
#include "kit/TagsAndLayers.h"

namespace content::lobby {

void BuildAdManager(LobbyParts& parts) {
    // A root object: it survives every later scene change (a copy made by a later lobby load
    // hands these labels to it and goes).
    engine::GameObject* object = parts.engine.CreateObject("AdManager");
    object->SetTag(std::string(kit::tag::kAds));
    auto* ads = object->AddComponent<game::ManagerForAds>();
    // Either label may be missing from a lobby built without its section; the reward is paid
    // without showing it then.
    if (parts.adsLeftLabel != nullptr) {
        ads->canShowADS = parts.adsLeftLabel;
    }
    if (parts.coinsLabel != nullptr) {
        ads->moneyy = parts.coinsLabel;
    }
}

} // namespace content::lobby
