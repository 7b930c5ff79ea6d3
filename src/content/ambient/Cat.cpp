/*
 * Assembles one cat from two sibling objects: a guide that a spline animation moves along the
 * home's path, and the cat itself, whose logic gets the guide as its target. The guide comes first
 * because the cat starts from its pose. The model, animator, logic and two sound sources then go
 * onto the cat and are wired to one another before it is returned.
 */
#include "content/ambient/Cat.h"

#include "content/ambient/CatMotions.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Spline.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SplineAnimate.h"
#include "engine/runtime/Engine.h"
#include "game/ambient/CatLogic.h"
#include "game/ambient/CatVoice.h"
#include "kit/sound/Clips.h"
#include "kit/sound/SoundRecipes.h"

#include <algorithm>
#include <memory>

namespace content::ambient {

namespace {

// The walk runs the path at this share of the speed it is authored at.
constexpr float kWalkPace = 0.3f;

} // namespace

engine::GameObject* BuildCat(engine::Engine& engine, engine::Transform* parent,
                             const CatHome& home) {
    engine::GameObject* guide = engine.CreateObject("CatGuide", parent);
    auto* walk = guide->AddComponent<engine::SplineAnimate>();
    // For the duration below, a 4 m path at 0.4 m/s gives 4 * 0.3 / 0.4 = 3 s; run at 0.3 of that
    // speed it takes 10 s, which is 0.4 m/s. The floors of 0.05 m/s and 0.1 s cover a zero speed
    // and a path without length.
    walk->path = std::make_shared<engine::Spline>(home.path, home.closed);
    // Authored so that a walk at the cat's pace covers `walkSpeed` metres a second.
    walk->duration =
        std::max(walk->path->length() * kWalkPace / std::max(home.walkSpeed, 0.05f), 0.1f);
    walk->loop = engine::SplineAnimate::Loop::Once;
    // The guide must stand at the path's start before its pose is copied to the cat below.
    if (!walk->path->empty()) {
        walk->SetElapsedTime(0.0f);
    }

    engine::GameObject* cat = engine.CreateObject("Cat", parent);
    // Local values can be copied as they are because both objects share one parent.
    cat->transform().SetLocalPosition(guide->transform().localPosition());
    cat->transform().SetLocalRotation(guide->transform().localRotation());
    BuildCatModel(engine, cat->transform(), home.look);

    // The controller and the logic must agree on this count.
    constexpr int kStates = 10;
    auto* animator = cat->AddComponent<engine::Animator>();
    animator->controller = CatController(kStates);

    auto* logic = cat->AddComponent<game::CatLogic>();
    logic->_animator = animator;
    logic->_splineAnimate = walk;
    logic->_target = &guide->transform();
    logic->_maxStates = kStates;
    walk->onCompleted.AddListener(engine::Ref<engine::Object>(logic),
                                  [ref = engine::Ref<game::CatLogic>(logic)] { ref->StopWalk(); });

    // Heard where it is: full within a few metres, fading with distance.
    auto* purr = cat->AddComponent<engine::AudioSource>();
    purr->SetPlayOnAwake(false);
    purr->SetLoop(true);
    purr->SetSpatialBlend(1.0f);
    purr->SetVolume(0.0f);
    purr->SetClip(kit::sound::SynthClip("Sounds/CatPurr", 0.0f, kit::sound::recipe::Purr));
    auto* call = cat->AddComponent<engine::AudioSource>();
    call->SetPlayOnAwake(false);
    call->SetSpatialBlend(1.0f);
    auto* voice = cat->AddComponent<game::CatVoice>();
    voice->animator = animator;
    voice->purr = purr;
    voice->voice = call;
    voice->meowClip = kit::sound::SynthClip("Sounds/CatMeow", 0.85f, kit::sound::recipe::Meow);
    voice->sleepState = kCatSleepState;
    voice->meowState = kCatMeowState;
    return cat;
}

} // namespace content::ambient
