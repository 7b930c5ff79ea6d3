#include "kit/tween/TweenRunner.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <string>

namespace kit::tween {

Tweens& TweenRunner::For(engine::Engine& engine) {
    for (TweenRunner* runner : engine.FindObjectsOfType<TweenRunner>()) {
        if (runner->isActiveAndEnabled()) {
            return runner->tweens_;
        }
    }
    engine::GameObject* host = engine.CreateObject(std::string(kObjectName));
    engine.DontDestroyOnLoad(host);
    TweenRunner* runner = host->AddComponent<TweenRunner>();
    // Inside a build scope the creation step waits; tweens started before it may already warn.
    runner->tweens_.SetLog(&engine.log());
    return runner->tweens_;
}

void TweenRunner::Awake() {
    tweens_.SetLog(&log());
}

void TweenRunner::Update() {
    const engine::Time& time = engine().time();
    tweens_.Update(time.deltaTime(), time.unscaledDeltaTime());
}

} // namespace kit::tween
