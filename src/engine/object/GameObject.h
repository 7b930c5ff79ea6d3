#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Transform;

/// A scene object: name, tag, layer, activity, a transform and a list of components.
///
/// Created with `Engine::CreateObject`; owned by the engine and destroyed with
/// `Engine::Destroy`, which takes effect at the end of the frame.
class GameObject final : public Object {
public:
    static constexpr std::string_view kUntagged = "Untagged";

    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    Transform& transform() const { return *transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// Layer 0-31; values outside that range are refused with an error line.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own visibility flag.
    bool activeSelf() const { return activeSelf_; }
    /// Visible and every parent visible: only then does the engine run its components.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its subtree for the engine; children keep their own flags.
    void SetActive(bool active);

    /// Adds a component; on an active object its creation and enable steps run before this
    /// returns (unless a scene or template is being built, see `Engine::BuildScope`).
    template <ComponentType T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), ExecutionOrderOf<T>(), Component::HooksOf<T>());
        return raw;
    }

    /// First component of type T on this object (including disabled ones), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get());
                found && !component->destroyQueued_) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get());
                found && !component->destroyQueued_) {
                result.push_back(found);
            }
        }
        return result;
    }

    /// This object first, then its children depth-first; hidden children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitSubtree(includeInactive, [&](const GameObject& object) {
            for (T* component : object.GetComponents<T>()) {
                result.push_back(component);
            }
            return false;
        });
        return result;
    }

    /// This object first, then its parents up to the root; hidden ones only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* object = this; object != nullptr; object = object->Parent()) {
            if (includeInactive || object->activeInHierarchy_) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    /// Every component, in the order they were added (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Grows whenever a component joins this object or leaves it, so that a component that
    /// looked up one of its neighbours knows whether the answer may have changed.
    std::uint64_t componentChangeCount() const { return componentChanges_; }

    /// Kept when a scene loads (a root object; a child is first moved to the root).
    bool persistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Transform;

    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component, int executionOrder, std::uint8_t hooks);
    GameObject* Parent() const;
    // Calls visit(object) on this object and its descendants, depth-first, until it returns true.
    template <class Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const;

    Engine* engine_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t componentChanges_ = 0;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    std::uint64_t sequence_ = 0;
};

} // namespace engine

#include "engine/object/Transform.h"

namespace engine {

template <class Visit>
bool GameObject::VisitSubtree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) {
        return false;
    }
    if (visit(*this)) {
        return true;
    }
    for (const Transform* child : transform_->children()) {
        if (child->gameObject().VisitSubtree(includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

} // namespace engine
