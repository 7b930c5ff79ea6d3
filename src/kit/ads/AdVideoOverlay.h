#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace engine {
class Text;
class UiRect;
} // namespace engine

namespace kit::ads {

/// What the SDK shows while a rewarded video plays: a screen over the whole interface with the
/// seconds left and a close button. It is made of UI widgets under its own object, so the
/// window draws it as it draws the rest of the interface and a headless script can read it:
///
///     <object>/AdVideo                      the screen; shown exactly while a video plays
///     <object>/AdVideo/Picture              the video
///     <object>/AdVideo/Picture/Progress     a bar that fills as the video plays
///     <object>/AdVideo/Countdown            whole seconds left, rounded up ("30" ... "1")
///     <object>/AdVideo/Close                "X": ends the video early, which pays nothing
///
/// `AdSdkHost` adds it next to itself; it runs after the host's pump, so it shows the video's
/// state of this frame.
class AdVideoOverlay : public engine::Component {
public:
    static constexpr int kExecutionOrder = -999;

    void Awake() override;
    void Update() override;

private:
    void Close();

    engine::Ref<engine::GameObject> screen_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::UiRect> progress_;
};

} // namespace kit::ads
