/*
 * Sets up a scene object, takes ownership of its components and tells the engine about changes to
 * its layer, activity and component list.
 */
#include "engine/object/GameObject.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

#include <string>

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine) {
    SetName(std::move(name));
    // Room for the transform and two more components in the allocator's smallest block: most
    // objects never grow their list past that.
    components_.reserve(3);
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        engine_->log().Error("Layer " + std::to_string(layer) + " of '" + name() +
                             "' is outside 0-31");
        return;
    }
    // Counted only when the value differs: setting layer 5 on an object already on layer 5 leaves
    // the counter alone.
    if (layer != layer_) {
        ++engine_->watchedChanges_;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    engine_->SetActive(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component, int executionOrder,
                        std::uint8_t hooks) {
    // Taken before the move below, which leaves `component` null; the reference stays valid when
    // the vector grows, since only the pointers move.
    Component& added = *component;
    added.gameObject_ = this;
    added.executionOrder_ = executionOrder;
    added.hooks_ = hooks;
    components_.push_back(std::move(component));
    ++componentChanges_;
    // Comes last, so the engine receives a component that is already in the list with its owner,
    // order and hooks set.
    engine_->Register(added);
}

GameObject* GameObject::Parent() const {
    Transform* parent = transform_->parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

} // namespace engine
