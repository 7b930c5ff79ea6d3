#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace game {

/// Applies a scene's frame-rate target and starts or stops its ambient sound from the stored
/// setting. The settings page plays and stops the same source when the player switches it.
class SettingsLoaderMY final : public engine::Component {
public:
    /// The scene's ambient sound.
    engine::Ref<engine::AudioSource> AmbiantSound;

    /// Targets 60 frames per second; then, if the ambient source is enabled, plays it when
    /// "AmbientSound" is 3 and stops it otherwise.
    void Start() override;
};

} // namespace game
