#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

/// Base of everything the engine owns and hands out handles to: scene objects and components.
///
/// The engine owns every Object; game code never frees one. Handles (`Ref`) share a small
/// liveness token with their target, so a handle reads as null once the target is destroyed
/// instead of dangling. The token is made with the object's first handle: most objects of a
/// scene never get one.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// False from the moment the engine destroys the object (end of the frame that asked for it).
    bool Alive() const { return !destroyed_; }

private:
    template <class T>
    friend class Ref;
    friend class Engine;

    struct Liveness {
        bool alive = true;
    };

    /// Called by the engine when the object is destroyed: every handle reads as null from now on.
    void MarkDestroyed() {
        destroyed_ = true;
        if (life_) {
            life_->alive = false;
        }
    }
    /// The token handles share, made with the first of them (a handle taken after the object
    /// was destroyed reads as null at once).
    const std::shared_ptr<Liveness>& Life() const {
        if (!life_) {
            life_ = std::make_shared<Liveness>(Liveness{!destroyed_});
        }
        return life_;
    }

    std::string name_;
    bool destroyed_ = false;
    mutable std::shared_ptr<Liveness> life_;
};

/// Thrown when game code reaches through a handle whose target is gone (or was never set). The
/// hook guard turns it into an error line and ends that hook, as a missing object would in a
/// managed engine, instead of a crash.
class MissingObjectError : public std::runtime_error {
public:
    MissingObjectError();
};

namespace detail {
[[noreturn]] void ThrowMissingObject();
} // namespace detail

/// A checked handle to an engine object: reads as null once the target is destroyed.
///
/// Hold a Ref, never a raw pointer, in anything that lives past the current call (component
/// fields, routines that resume after a wait, event listeners).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->Life() : nullptr) {}

    /// Up-casts (Ref<Derived> to Ref<Base>).
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.Get()), life_(other.Get() ? other.life_ : nullptr) {}

    /// The target, or null when none was set or it has been destroyed.
    T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
    /// The target; throws MissingObjectError when there is none.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (target == nullptr) {
            detail::ThrowMissingObject();
        }
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

private:
    template <class U>
    friend class Ref;

    T* target_ = nullptr;
    std::shared_ptr<Object::Liveness> life_;
};

/// A down-cast that checks the dynamic type; null when the target is of another type or gone.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

} // namespace engine
