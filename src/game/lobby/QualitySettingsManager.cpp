#include "game/lobby/QualitySettingsManager.h"

#include "engine/log/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/effects/WheelSkid.h"
#include "game/state/SavedKeys.h"

#include <string>

namespace game {

namespace {

struct SkidEffects {
    float density;
    bool skidmarks;
};

// Smoke and skid marks cost fill rate and draw calls, so the low levels thin them out. Levels
// above the table (and negative values, which only bad stored data gives) get full effects.
SkidEffects SkidEffectsFor(int index) {
    switch (index) {
    case 0:
        return {0.0f, false};
    case 1:
        return {0.3f, true};
    case 2:
        return {0.7f, true};
    default:
        return {1.0f, true};
    }
}

int SamplesFor(int index) {
    switch (index) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 8;
    }
}

} // namespace

void QualitySettingsManager::ChangeQuality(engine::Engine& engine, int index) {
    engine::QualitySettings& quality = engine.quality();
    quality.SetLevel(index);
    if (quality.level() != index) {
        engine.log().Warning("Quality level " + std::to_string(index) +
                             " is not one of the engine's levels 0-" +
                             std::to_string(engine::QualitySettings::kLevelCount - 1) + "; level " +
                             std::to_string(quality.level()) + " kept");
    }

    const SkidEffects effects = SkidEffectsFor(index);
    WheelSkid::s_density(engine) = effects.density;
    WheelSkid::s_skidmarks(engine) = effects.skidmarks;

    state::Write(engine.prefs(), state::QualityMY, index);
    engine.prefs().Save();
}

void QualitySettingsManager::ChangeAntiAliasing(engine::Engine& engine, int index) {
    engine::QualitySettings& pipeline = engine.quality();
    // Both counts: a driver may draw with fewer samples than asked for.
    const int inUse = pipeline.antiAliasingInUse();
    engine.log().Info("Render pipeline: quality level " + std::to_string(pipeline.level()) +
                      ", MSAA " + std::to_string(pipeline.antiAliasing()) + "x asked, " +
                      (inUse > 0 ? std::to_string(inUse) + "x in use" : "nothing drawn yet"));

    pipeline.SetAntiAliasing(SamplesFor(index));

    state::Write(engine.prefs(), state::MsaaMY, index);
    engine.prefs().Save();
}

} // namespace game
