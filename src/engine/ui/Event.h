#pragma once

#include "engine/object/Object.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

/// The listener list a widget raises (a click, a value change).
///
/// A listener added with an owner is skipped, and dropped, once the owner is destroyed, so a
/// listener never calls into a dead component; bind component methods that way.
///
/// `Invoke` calls the listeners present when it starts, in the order they were added. While it
/// runs, listeners may add listeners (they run from the next `Invoke` on), remove any (a removed
/// listener that has not run yet is skipped), invoke the event again, or destroy objects (that
/// takes effect at the end of the frame, so the widget holding the event stays valid).
///
/// A listener that throws ends the `Invoke`, and the exception reaches the caller: the listeners
/// after it do not run. Widgets raise their events from engine hooks and input events, which the
/// engine guards, so such a failure ends that hook or input event with an error line and the
/// frame goes on. Catching here instead would let a half-applied change carry on silently.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    /// Identifies a listener for `RemoveListener`; never 0.
    using ListenerId = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener; an empty function adds nothing (and returns 0).
    ListenerId AddListener(Listener listener) {
        return Add(Ref<Object>(), false, std::move(listener));
    }
    /// A listener that lives only as long as `owner`; an owner that is already gone adds nothing
    /// (and returns 0).
    ListenerId AddListener(Ref<Object> owner, Listener listener) {
        if (!owner) {
            return 0;
        }
        return Add(std::move(owner), true, std::move(listener));
    }

    /// Removes one listener; unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        for (Entry& entry : entries_) {
            if (entry.id == id) {
                entry.removed = true;
                dirty_ = true;
            }
        }
        Compact();
    }

    void RemoveAllListeners() {
        for (Entry& entry : entries_) {
            entry.removed = true;
        }
        dirty_ = true;
        Compact();
    }

    /// Listeners that would run now (owned ones whose owner is gone do not count).
    int ListenerCount() const {
        int count = 0;
        for (const Entry& entry : entries_) {
            if (Live(entry)) {
                ++count;
            }
        }
        return count;
    }

    void Invoke(Args... args) {
        const std::size_t count = entries_.size();
        ++depth_;
        struct Exit {
            Event& event;
            ~Exit() {
                --event.depth_;
                event.Compact();
            }
        } exit{*this};
        // Removal is deferred while invoking, so indices below `count` stay valid; a deque keeps
        // the running listener in place when another is added.
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = entries_[i];
            if (!Live(entry)) {
                entry.removed = true;
                dirty_ = true;
                continue;
            }
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        Ref<Object> owner;
        bool owned;
        bool removed;
    };

    static bool Live(const Entry& entry) { return !entry.removed && (!entry.owned || entry.owner); }

    ListenerId Add(Ref<Object> owner, bool owned, Listener listener) {
        if (!listener) {
            return 0;
        }
        const ListenerId id = nextId_++;
        entries_.push_back(Entry{id, std::move(listener), std::move(owner), owned, false});
        return id;
    }

    void Compact() {
        if (depth_ == 0 && dirty_) {
            dirty_ = false;
            std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
        }
    }

    std::deque<Entry> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace engine
