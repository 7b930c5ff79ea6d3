#include "game/effects/WheelSkid.h"

namespace game {

// Full effects until a quality level says otherwise.
float WheelSkid::s_density = 1.0f;
bool WheelSkid::s_skidmarks = true;

} // namespace game
