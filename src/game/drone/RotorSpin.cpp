#include "game/drone/RotorSpin.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <cmath>

namespace game {

void RotorSpin::Update() {
    // At 2400 degrees per second, a 0.02 s frame turns it 48 degrees.
    const float turn = std::fmod(degreesPerSecond * engine().time().deltaTime(), 360.0f);
    // Each frame builds on the last rotation, so a single non-finite turn would persist.
    if (std::isfinite(turn) && turn != 0.0f) {
        engine::Transform& self = transform();
        self.SetLocalRotation(self.localRotation() *
                              engine::Quaternion::AngleAxis(turn, engine::Vector3::Up));
    }
}

} // namespace game
