/*
 * Copies three arrays of camera presets from the player's car, then swings the free-look camera to
 * one entry of them on request. Start has to fill the arrays before SelectAngle can find a preset.
 * A swing is three independent tweens, which reach their camera value through a small accessor
 * function and keep running after SelectAngle returns.
 */
#include "game/garage/CameraTuning.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/garage/T_Rings.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"
#include "kit/tween/Ease.h"
#include "kit/tween/TweenRunner.h"
#include "kit/tween/Tweens.h"

#include <cstddef>
#include <functional>
#include <string>

namespace game {

namespace {

using kit::camera::FreeLookCamera;

// The one value of the camera a tween drives.
using Member = float& (*)(FreeLookCamera&);

float& XAxis(FreeLookCamera& camera) {
    return camera.m_XAxis.value;
}
float& YAxis(FreeLookCamera& camera) {
    return camera.m_YAxis.value;
}
float& MiddleRadius(FreeLookCamera& camera) {
    return camera.m_Orbits[FreeLookCamera::kMiddleOrbit].radius;
}

} // namespace

void CameraTuning::Start() {
    engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer);
    // Covers both failures with one null: no tagged car, or a car without the profile. Arrays that
    // were never filled are empty, so SelectAngle then refuses every id at its first channel.
    const T_Rings* profile = car ? car->GetComponent<T_Rings>() : nullptr;
    if (profile == nullptr) {
        log().Error("CameraTuning: no car tagged \"Player\" with a tuning profile; the camera "
                    "presets stay unset");
        return;
    }
    X_ForCamera = profile->X_ForCamera;
    Y_ForCamera = profile->Y_ForCamera;
    R_ForCamera = profile->R_ForCamera;
}

void CameraTuning::SelectAngle(int id) {
    FreeLookCamera* camera = mainCamera.Get();
    if (camera == nullptr) {
        log().Error("CameraTuning: no free-look camera set; no swing to preset " +
                    std::to_string(id));
        return;
    }
    kit::tween::Tweens& tweens = kit::tween::TweenRunner::For(engine());
    // The tweens outlive this call, so they hold a Ref they can test on every use rather than the
    // raw pointer.
    const engine::Ref<FreeLookCamera> target(camera);
    struct Channel {
        const char* name;
        const std::vector<float>& presets;
        Member member;
    };
    // Table order is start order. If the arrays held 5, 5 and 4 entries, id 4 would start the x
    // and y tweens and then stop with an error at the radius.
    const Channel channels[] = {
        {"X_ForCamera", X_ForCamera, &XAxis},
        {"Y_ForCamera", Y_ForCamera, &YAxis},
        {"R_ForCamera", R_ForCamera, &MiddleRadius},
    };
    for (const Channel& channel : channels) {
        // The sign is tested before the cast, because a negative id would turn into a huge
        // unsigned number.
        if (id < 0 || static_cast<std::size_t>(id) >= channel.presets.size()) {
            log().Error("CameraTuning: " + std::string(channel.name) + " has no entry " +
                        std::to_string(id) + " (it has " + std::to_string(channel.presets.size()) +
                        ")");
            return;
        }
        // Copied out of the table so the lambdas can capture it by value; the table is local and
        // gone by the time they run.
        const Member member = channel.member;
        // The owner stops the tween once the camera is gone; the checks cover the frame between.
        tweens
            .To(
                [target, member] {
                    FreeLookCamera* live = target.Get();
                    return live ? member(*live) : 0.0f;
                },
                [target, member](float value) {
                    if (FreeLookCamera* live = target.Get()) {
                        member(*live) = value;
                    }
                },
                channel.presets[static_cast<std::size_t>(id)], kSwingSeconds)
            .SetEase(kit::tween::Ease::OutQuart)
            .SetOwner(engine::Ref<engine::Object>(camera));
    }
}

} // namespace game
