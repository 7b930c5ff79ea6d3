/*
 * Builds one object that holds both a non-spatial audio source and the component that plays
 * through it, then hands that component its source and two synthesised clips.
 */
#include "content/ui/InterfaceSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/lobby/UiSounds.h"
#include "kit/sound/Clips.h"
#include "kit/sound/SoundRecipes.h"

namespace content::ui {

void BuildInterfaceSounds(engine::Engine& engine) {
    engine::GameObject* holder = engine.CreateObject("UiSounds");
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(0.0f);
    // Keeps these sounds audible while the listener is paused, so buttons pressed during a pause
    // still click.
    source->SetIgnoreListenerPause(true);
    auto* sounds = holder->AddComponent<game::UiSounds>();
    sounds->source = source;
    sounds->clickClip = kit::sound::SynthClip("Sounds/Click", 0.05f, kit::sound::recipe::Click);
    sounds->coinClip = kit::sound::SynthClip("Sounds/Coin", 0.5f, kit::sound::recipe::Coin);
}

} // namespace content::ui
