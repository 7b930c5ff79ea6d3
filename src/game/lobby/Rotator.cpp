/*
 * Start caches the transform that Update turns; with dir (0, 1, 0) and speed 100, a 0.02 s frame
 * turns it 2 degrees.
 */
#include "game/lobby/Rotator.h"

#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace game {

void Rotator::Start() {
    target_ = &transform();
}

void Rotator::Update() {
    target_->Rotate(dir * speed * engine().time().deltaTime(), engine::Space::Self);
}

} // namespace game
