/*
 * This test follows objects that the engine keeps one of per type, from their first use to the
 * engine's end. Get creates the object on first use and returns the same one afterwards, while
 * Find only looks. Each object notes its destruction in a journal, which shows that scene loads
 * leave it alone and that it outlives the scene's objects.
 */
#include "engine/runtime/Services.h"

#include "engine/EngineFixture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

using test::Journal;
using test::Probe;

// Notes its own end in the journal it was pointed at.
struct Noted {
    Journal* journal = nullptr;
    std::string name;
    ~Noted() {
        // Without a journal the destructor stays silent.
        if (journal != nullptr) {
            journal->push_back(name + " gone");
        }
    }
};
struct First : Noted {};
struct Second : Noted {};

TEST(ServicesTest, OneObjectOfEachTypeLivesAcrossSceneLoadsUntilTheEngineEnds) {
    Journal journal;
    // Declared after the journal, so the engine is destroyed first even if the test ends early and
    // the destructors can still write.
    std::optional<Engine> engine(std::in_place, Engine::Settings{.echoLog = false});
    engine->scenes().Register(0, "A", [](Engine&) {});
    engine->scenes().Register(1, "B", [&journal](Engine& e) {
        auto* probe = e.CreateObject("Probe")->AddComponent<Probe>();
        // A destroy hook may still reach what the engine keeps.
        probe->onDestroy = [&journal](Probe& self) {
            journal.push_back(self.engine().services().Find<First>() != nullptr ? "first seen"
                                                                                : "first gone");
        };
    });

    EXPECT_EQ(engine->services().Find<First>(), nullptr);
    First& first = engine->services().Get<First>();
    first.journal = &journal;
    first.name = "first";
    Second& second = engine->services().Get<Second>();
    second.journal = &journal;
    second.name = "second";
    EXPECT_EQ(&engine->services().Get<First>(), &first);
    EXPECT_EQ(engine->services().Find<Second>(), &second);

    engine->scenes().LoadScene(1);
    engine->RunFrame();
    engine->scenes().LoadScene(0);
    engine->RunFrame();
    engine->scenes().LoadScene(1);
    engine->RunFrame();
    EXPECT_EQ(engine->services().Find<First>(), &first);
    // Only the change from scene 1 to scene 0 has destroyed a probe so far; the second probe is
    // still alive.
    EXPECT_EQ(journal, Journal({"first seen"}));

    // Ends the engine inside the test so that the order can be checked: the remaining probe goes
    // first and still finds its service, then the services go in reverse order of creation.
    engine.reset();
    EXPECT_EQ(journal, Journal({"first seen", "first seen", "second gone", "first gone"}));
}

} // namespace
} // namespace engine
