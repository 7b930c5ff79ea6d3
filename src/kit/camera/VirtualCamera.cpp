#include "kit/camera/VirtualCamera.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kit::camera {

namespace {

// The live virtual cameras of one engine, in the order they went live.
struct LiveCameras {
    std::vector<engine::Ref<VirtualCamera>> cameras;
};

float Finite(float value, float otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

// Degrees of pitch, yaw and roll per wave, and the waves' rates (Hz): slow sway with a little
// flutter, as a hovering drone's picture has.
struct Wave {
    float pitch, yaw, roll, hertz, phase;
};
constexpr std::array<Wave, 3> kWaves{{
    {0.9f, 0.7f, 0.4f, 0.23f, 0.0f},
    {0.4f, 0.5f, 0.3f, 0.61f, 1.7f},
    {0.15f, 0.12f, 0.1f, 2.3f, 4.1f},
}};

} // namespace

engine::Vector3 VirtualCamera::ShakeAt(float seconds) {
    engine::Vector3 shake;
    for (const Wave& wave : kWaves) {
        const float turn = 2.0f * std::numbers::pi_v<float> * wave.hertz * seconds + wave.phase;
        shake += engine::Vector3{wave.pitch * std::sin(turn), wave.yaw * std::sin(turn * 1.31f),
                                 wave.roll * std::sin(turn * 0.77f)};
    }
    return shake;
}

void VirtualCamera::OnEnable() {
    shownPosition_ = transform().position();
    shownRotation_ = transform().rotation();
    engine().services().Get<LiveCameras>().cameras.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(engine().services().Get<LiveCameras>().cameras,
                  [this](const engine::Ref<VirtualCamera>& c) { return !c || c.Get() == this; });
}

void VirtualCamera::LateUpdate() {
    if (const engine::Camera* settings = lensCamera.Get()) {
        lens.fieldOfView = settings->fieldOfView();
    }
    engine::Transform& self = transform();
    // Where things are drawn, not where the last physics step left them: a camera that rides on
    // a smoothed body, or looks at one, would otherwise shake against what it films.
    const engine::Vector3 from = self.drawnPosition();
    if (const engine::Transform* target = lookAt.Get()) {
        const engine::Vector3 to = target->drawnPosition() - from;
        if (to.SqrMagnitude() > 1e-8f) {
            self.SetRotation(engine::Quaternion::LookRotation(to));
        }
    }
    const engine::Quaternion aim = self.rotation();
    const engine::Vector3 offset{Finite(bodyOffset.x, 0.0f), Finite(bodyOffset.y, 0.0f),
                                 Finite(bodyOffset.z, 0.0f)};
    shownPosition_ = from + aim * offset;

    noiseTime_ += engine().time().deltaTime() * Finite(noise.frequencyGain, 0.0f);
    if (!std::isfinite(noiseTime_)) {
        noiseTime_ = 0.0f;
    }
    const engine::Vector3 shake = ShakeAt(noiseTime_) * Finite(noise.amplitudeGain, 0.0f);
    shownRotation_ = aim * engine::Quaternion::Euler(0.0f, 0.0f, -Finite(lens.dutch, 0.0f)) *
                     engine::Quaternion::Euler(shake);
}

void CameraBrain::LateUpdate() {
    VirtualCamera* best = nullptr;
    for (const engine::Ref<VirtualCamera>& camera :
         engine().services().Get<LiveCameras>().cameras) {
        VirtualCamera* live = camera.Get();
        if (live != nullptr && (best == nullptr || live->priority > best->priority)) {
            best = live;
        }
    }
    engine::Camera* main = engine::Camera::Main(engine());
    if (main == nullptr) {
        return;
    }
    if (best == nullptr) {
        if (showing_) {
            // Handing the view back: the main camera's own field of view returns with it.
            main->SetFieldOfView(ownFieldOfView_);
            showing_ = false;
        }
        live_ = nullptr;
        return;
    }
    if (!showing_) {
        ownFieldOfView_ = main->fieldOfView();
        showing_ = true;
    }
    live_ = best;
    main->transform().SetPositionAndRotation(best->shownPosition(), best->shownRotation());
    main->SetFieldOfView(std::clamp(Finite(best->lens.fieldOfView, 60.0f),
                                    engine::Camera::kMinFieldOfView,
                                    engine::Camera::kMaxFieldOfView));
}

} // namespace kit::camera
