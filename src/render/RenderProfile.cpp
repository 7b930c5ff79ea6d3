/*
 * Maps a quality level to a row of settings given by position, so adding or reordering a field of
 * the struct means changing every row here.
 */
#include "render/RenderProfile.h"

namespace render {

RenderProfile RenderProfile::ForLevel(int level) {
    switch (level <= 0 ? 0 : level) {
    case 0:
        return {0, 0, 0.0f, false, false, false, 0.6f, false, 25.0f, true};
    case 1:
        return {1024, 1, 40.0f, false, false, false, 0.75f, true, 35.0f, false};
    case 2:
        return {2048, 1, 60.0f, true, true, false, 0.9f, true, 50.0f, false};
    default:
        return {2048, 2, 80.0f, true, true, true, 1.0f, true, 60.0f, false};
    }
}

} // namespace render
