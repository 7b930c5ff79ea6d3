#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Toggle.h"
#include "game/lobby/MarkerList.h"

namespace game {

/// The graphics page: quality level, antialiasing and ambient sound. Applying goes through
/// `QualitySettingsManager`; this component keeps the highlights in step with it.
class Settings final : public engine::Component {
public:
    /// Highlight markers of quality levels, by level (0-3).
    ObjectList block1ze2;
    /// Highlight markers of antialiasing choices, by choice (0-3).
    ObjectList block1ze3;
    /// Ambient sound on or off. It is not set from the stored value when the page opens; its
    /// value change must be bound to `AmbientSoundChanged`.
    engine::Ref<engine::Toggle> AmbientSound;

    /// Applies the stored quality level ("QualityMY", 3 when absent) and antialiasing choice
    /// ("MsaaMY", 2 when absent), then highlights both.
    void Start() override;

    /// Quality buttons: highlights and applies level `id`, then applies the stored
    /// antialiasing choice again. With highlights, `id` must be one of their indices: another
    /// one hides every highlight and then stops this operation with an error line.
    void UpdateGraphicsTextures(int id);
    /// Antialiasing buttons: highlights and applies choice `id`. With highlights, `id` must be
    /// one of their indices: another one hides every highlight and stops with an error line.
    void UpdateGraphicsAntialiasing(int id);

    /// The ambient-sound toggle's value change: at the end of this frame, stores the toggle's
    /// state in "AmbientSound" (3 on, 0 off) and plays or stops the ambient sound of the
    /// scene's `SettingsLoaderMY`, which the scene must have.
    void AmbientSoundChanged();

private:
    engine::Routine ApplyAmbientSound();
};

} // namespace game
