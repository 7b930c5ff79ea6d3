#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/ui/Slider.h"
#include "game/lobby/MarkerList.h"

namespace game {

/// The language and volume page: chooses and stores the text language (0 Russian, 1 English)
/// and the master volume.
class ControllSelection final : public engine::Component {
public:
    /// The Russian and the English text objects of the page.
    ObjectList RUS;
    ObjectList EN;
    /// Markers of the chosen language: Russian, English.
    engine::Ref<engine::GameObject> languagel0;
    engine::Ref<engine::GameObject> languagel1;
    /// Master volume, 0..1. Its value change must be bound to `AudioChange`: that binding is
    /// what carries the stored volume to the audio output when the page starts.
    engine::Ref<engine::Slider> AudioSlider;

    /// Sets the slider to the stored volume, creates "language" (0) when absent and shows the
    /// stored language's marker; for English it also switches the texts to English.
    void Start() override;

    /// Language buttons (0 Russian, 1 English): stores "language" = `id`, runs the start steps
    /// again, then shows only the chosen text set. Any other `id` leaves both sets hidden.
    void SelectLanguage(int id);
    /// The volume slider's value change: sets the master volume and stores "AudioSlider".
    void AudioChange(float MyValue);
    /// Hides `target` (close buttons).
    void SetFalse(engine::Ref<engine::GameObject> target);

private:
    // The start steps, run again by `SelectLanguage`.
    void ApplyStored();
};

} // namespace game
