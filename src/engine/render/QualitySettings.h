#pragma once

namespace engine {

/// Graphics quality state that the renderer honours.
class QualitySettings {
public:
    static constexpr int kLevelCount = 4;

    /// Quality level 0 (lowest) to 3; values outside are refused (kept as they are).
    int level() const { return level_; }
    void SetLevel(int level) {
        if (level >= 0 && level < kLevelCount) {
            level_ = level;
        }
    }
    /// Multisample count: 1, 2, 4 or 8; other values are refused.
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples) {
        if (samples == 1 || samples == 2 || samples == 4 || samples == 8) {
            antiAliasing_ = samples;
        }
    }
    /// Samples per pixel the scene was last drawn with: the multisample count as far as the
    /// graphics driver offers it (a driver may offer fewer than asked). 0 while nothing has been
    /// drawn, as headless. Set by whoever draws.
    int antiAliasingInUse() const { return antiAliasingInUse_; }
    void SetAntiAliasingInUse(int samples) { antiAliasingInUse_ = samples; }
    /// Frames per second the window paces to; -1 for the platform default.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Extra effects the player switches on the settings screen. The quality level decides
    /// whether the post effects run at all (level 0 has none, whatever these say).
    struct Effects {
        /// A glow around lights and bright highlights.
        bool bloom = true;
        /// A filmic grade of contrast, warmth and a vignette.
        bool colorGrading = true;
        /// Rays of sunlight through the scene when the sun is in view.
        bool lightShafts = true;
        /// A frame counter in a corner of the window.
        bool frameCounter = false;
        /// Swaps wait for the display's refresh.
        bool verticalSync = false;

        constexpr bool operator==(const Effects&) const = default;
    };
    const Effects& effects() const { return effects_; }
    void SetEffects(const Effects& effects) { effects_ = effects; }

private:
    int level_ = 3;
    int antiAliasing_ = 4;
    int antiAliasingInUse_ = 0;
    int targetFrameRate_ = -1;
    Effects effects_;
};

} // namespace engine
