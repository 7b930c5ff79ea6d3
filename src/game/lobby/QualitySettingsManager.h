#pragma once

namespace engine {
class Engine;
}

namespace game {

/// Applies and stores the graphics choices of the settings screen. It has no state: the
/// choices live in the saved keys and in the engine's process-wide quality settings, which stay
/// in force in later scenes.
class QualitySettingsManager {
public:
    QualitySettingsManager() = delete;

    /// Sets the engine's quality level to `index` (0-3; other values are refused by the engine
    /// and the current level is kept, with a warning line), sets the tyre-slip switches of
    /// `WheelSkid` for it, then stores "QualityMY" = `index` and flushes the store.
    static void ChangeQuality(engine::Engine& engine, int index);

    /// Writes the render settings to the debug log, sets the multisample count (`index` 0, 1, 2
    /// give 1, 2, 4 samples, anything else 8), then stores "MsaaMY" = `index` and flushes.
    static void ChangeAntiAliasing(engine::Engine& engine, int index);
};

} // namespace game
