#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// Objects that the layers above the engine keep for as long as one engine lives, one of each
/// type: what would otherwise be a process-wide static, so that two engines in one process never
/// share it and a reader finds where a value lives by following the type.
///
/// Scene loads leave them alone. The engine destroys them after its scene objects (whose destroy
/// hooks may still reach them) and before its own services, the newest first.
class Services {
public:
    Services() = default;
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// This engine's `T`, value-initialised on first use; the reference lasts as long as the
    /// engine.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) {
            return *found;
        }
        auto made = std::make_shared<T>();
        T& object = *made;
        entries_.push_back({std::type_index(typeid(T)), std::move(made)});
        return object;
    }

    /// This engine's `T`, or null while nothing has asked for one.
    template <class T>
    T* Find() const {
        for (const Entry& entry : entries_) {
            if (entry.type == std::type_index(typeid(T))) {
                return static_cast<T*>(entry.object.get());
            }
        }
        return nullptr;
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object; // knows how to destroy its T
    };
    std::vector<Entry> entries_; // in creation order
};

} // namespace engine
