#include "game/effects/EngineVoices.h"

namespace game {

kit::sound::EngineLayout EngineVoice(kit::vehicle::EngineLayout layout) {
    using kit::vehicle::EngineLayout;
    // cylinders (firings a cycle), unevenness, rasp, chorus
    switch (layout) {
    case EngineLayout::Inline3:
        // Firing every 240°: the half orders of the crank thrum through.
        return {3, 0.35f, 0.4f, 0.0f};
    case EngineLayout::Inline4:
        return {4, 0.0f, 0.3f, 0.0f};
    case EngineLayout::Inline6:
        // Perfectly balanced: round, the upper harmonics fall away fast.
        return {6, 0.0f, 0.2f, 0.0f};
    case EngineLayout::V6:
        return {6, 0.2f, 0.45f, 0.4f};
    case EngineLayout::V8:
        // A cross-plane crank fires each bank unevenly: the deep burble.
        return {8, 0.85f, 0.5f, 0.5f};
    case EngineLayout::V10:
        return {10, 0.15f, 0.8f, 0.4f};
    case EngineLayout::V12:
        return {12, 0.0f, 0.7f, 0.35f};
    case EngineLayout::Flat4:
        // Exhaust runs of unequal length: a lumpy beat at half the firing rate.
        return {4, 0.55f, 0.35f, 0.2f};
    case EngineLayout::Flat6:
        return {6, 0.1f, 0.65f, 0.3f};
    case EngineLayout::Rotary2:
        // Two rotors, each firing once a shaft turn: as often as a four, but a buzzing rasp.
        return {4, 0.05f, 0.95f, 0.0f};
    }
    return {};
}

} // namespace game
