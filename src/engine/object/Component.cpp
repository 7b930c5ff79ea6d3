/*
 * Forwards a component's requests to the object it is attached to and, through that object, to the
 * engine, its log and its routine scheduler. The methods depend on gameObject_, which stays null
 * until GameObject::Attach sets it after construction, so a component's constructor can't call
 * them.
 */
#include "engine/object/Component.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

Engine& Component::engine() const {
    return gameObject_->engine();
}

Log& Component::log() const {
    return gameObject_->engine().log();
}

void Component::SetEnabled(bool enabled) {
    gameObject_->engine().SetEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's activity and this component's own queued destruction count here, not
    // enabled_: a disabled component on an active object can still start a routine.
    if (!gameObject_->activeInHierarchy() || destroyQueued_) {
        log().Error("Coroutine couldn't be started because the game object '" +
                    gameObject_->name() + "' is inactive");
        return {};
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    engine().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    engine().routines().StopAll(*this);
}

void Component::Destroy(GameObject* object) const {
    engine().Destroy(object);
}

void Component::Destroy(Component* component) const {
    engine().Destroy(component);
}

} // namespace engine
