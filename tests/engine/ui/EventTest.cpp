/*
 * Checks how an event treats its listener list when that list changes or a call fails: an owner
 * dies, a listener edits the list during an invoke, or a listener throws. Each test records the
 * calls in a local variable and compares them, in order, with what the listeners should have left
 * behind. The engine matters only where frames do, for deferred destruction and for catching
 * exceptions from queued input.
 */
#include "engine/ui/Event.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

class Owner : public Component {};

TEST(EventTest, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
    Engine engine({.echoLog = false});
    auto* owner = engine.CreateObject("Owner")->AddComponent<Owner>();
    Event<int> event;
    std::vector<std::string> calls;
    event.AddListener(owner, [&](int v) { calls.push_back("owned " + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("free " + std::to_string(v)); });

    event.Invoke(1);
    engine.Destroy(&owner->gameObject());
    event.Invoke(2); // destruction is deferred to the end of the frame
    engine.RunFrame();
    EXPECT_EQ(event.ListenerCount(), 1);
    event.Invoke(3);

    EXPECT_EQ(calls,
              (std::vector<std::string>{"owned 1", "free 1", "owned 2", "free 2", "free 3"}));
    EXPECT_EQ(event.AddListener(Ref<Object>(), [](int) {}), 0u) << "a dead owner adds nothing";
}

TEST(EventTest, ListenersMayChangeTheListWhileItRuns) {
    Event<> event;
    std::vector<std::string> calls;
    // This listener removes itself while it runs and then still uses its captures, so the event
    // must keep a running callable alive. The one it adds waits for the next Invoke.
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveAllListeners();
        event.AddListener([&] { calls.push_back("added"); });
    });
    event.AddListener([&] { calls.push_back("second"); });

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(event.ListenerCount(), 1);
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    // Removing a later listener by id from an earlier one skips it; nested invokes see the list.
    Event<int> nested;
    std::vector<int> seen;
    // Declared before the first listener, which captures it by reference; the real id arrives only
    // once the second listener has been added.
    Event<int>::ListenerId later = 0;
    nested.AddListener([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            nested.RemoveListener(later);
            nested.Invoke(1);
        }
    });
    later = nested.AddListener([&](int depth) { seen.push_back(100 + depth); });
    // Depth 0 records 0, removes the later listener and invokes depth 1, which records 1 and stops
    // there. A removed listener that still ran would add 101 or 100.
    nested.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(EventTest, AThrowingListenerEndsTheInvokeAndTheEngineGuardLogsIt) {
    Engine engine({.echoLog = false});
    Event<> event;
    int after = 0;
    event.AddListener([] { throw std::runtime_error("listener failed"); });
    event.AddListener([&] { ++after; });
    // Queued input runs inside RunFrame, where the engine catches the exception and logs it; a
    // direct Invoke here would throw into the test.
    engine.QueueInput([&] { event.Invoke(); });
    engine.RunFrame();
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(engine.log().Contains("listener failed", LogLevel::Error));
    EXPECT_EQ(event.ListenerCount(), 2) << "the list is intact after the failure";
}

} // namespace
} // namespace engine
