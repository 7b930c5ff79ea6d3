#include "render/RenderProfile.h"

namespace render {

RenderProfile RenderProfile::ForLevel(int level) {
    switch (level <= 0 ? 0 : level) {
    case 0:
        return {0, 0, 0.0f, false, false, 0.6f};
    case 1:
        return {1024, 1, 40.0f, false, false, 0.75f};
    case 2:
        return {2048, 4, 60.0f, true, true, 0.9f};
    default:
        return {2048, 9, 80.0f, true, true, 1.0f};
    }
}

} // namespace render
