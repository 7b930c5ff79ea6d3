#pragma once

#include "engine/object/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

class Collider;
class Engine;
class GameObject;
class Log;
class Transform;
struct Collision;
struct PointerEvent;
class Routine;
class RoutineHandle;

/// A behaviour attached to a scene object. The engine calls its hooks; see `Engine.h` for the
/// order in which it does so.
///
/// Components are created with `GameObject::AddComponent<T>()` and owned by their object.
/// A component type may set `static constexpr int kExecutionOrder` (lower runs first, default
/// 0) to order its creation, start and frame steps before or after other types.
class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to; it outlives the component.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    /// Enabling an awake component of an active object runs its enable hook (and queues its
    /// start step if it has not started); disabling runs its disable hook.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    int executionOrder() const { return executionOrder_; }
    /// Engine-wide creation order: a component created later has a larger number.
    std::uint64_t creationOrder() const { return sequence_; }

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    /// Refused (null handle, an error line in the log) when the object is hidden.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    /// Destroys an object or a component at the end of the frame.
    void Destroy(GameObject* object) const;
    void Destroy(Component* component) const;

    // ---- Hooks called by the engine (override what the component needs) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { hooks_ &= ~kHookUpdate; }
    virtual void LateUpdate() { hooks_ &= ~kHookLateUpdate; }
    virtual void FixedUpdate() { hooks_ &= ~kHookFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}

protected:
    Component() = default;

private:
    friend class Engine;
    friend class GameObject;

    // A component pays only for the per-frame hooks it overrides. Those its type visibly
    // leaves alone never join the engine's hook lists (`HooksOf`); any other base hook clears
    // its bit the first time it runs, and the engine then drops the component from that list.
    static constexpr std::uint8_t kHookUpdate = 1;
    static constexpr std::uint8_t kHookLateUpdate = 2;
    static constexpr std::uint8_t kHookFixedUpdate = 4;

    template <class T>
    static constexpr std::uint8_t HooksOf();

    GameObject* gameObject_ = nullptr;
    std::uint64_t sequence_ = 0; // creation order, engine-wide
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Its enable hook has run and its disable hook has not run since: the two always pair up,
    // so a component that switches itself off in its creation step is never "disabled".
    bool live_ = false;
    bool destroyQueued_ = false;
    bool isTransform_ = false;
    std::uint8_t hooks_ = kHookUpdate | kHookLateUpdate | kHookFixedUpdate;
};

/// Whether T is a component type the engine can create.
template <class T>
concept ComponentType = std::is_base_of_v<Component, T>;

namespace detail {
// Whether T's hook, named through T, is still the base class's own. A name that cannot be
// taken from outside (a private override, an overload set) reads as overridden.
template <class T>
concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept InheritsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
} // namespace detail

template <class T>
constexpr std::uint8_t Component::HooksOf() {
    return static_cast<std::uint8_t>((detail::InheritsUpdate<T> ? 0 : kHookUpdate) |
                                     (detail::InheritsLateUpdate<T> ? 0 : kHookLateUpdate) |
                                     (detail::InheritsFixedUpdate<T> ? 0 : kHookFixedUpdate));
}

template <ComponentType T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; }) {
        return T::kExecutionOrder;
    } else {
        return 0;
    }
}

} // namespace engine
