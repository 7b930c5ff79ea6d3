#pragma once

#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::test {

/// What the probes and routines of one test did, in the order they did it.
using Journal = std::vector<std::string>;

/// A component that writes every hook it receives into a journal as "<label>.<Hook>" and then
/// runs the action a test attached to that hook, if any.
class Probe : public Component {
public:
    using Action = std::function<void(Probe&)>;

    std::string label;
    Journal* journal = nullptr;
    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable, onDestroy;
    int updates = 0;

    void Note(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(label + "." + what);
        }
    }

    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override {
        ++updates;
        Run("Update", onUpdate);
    }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

private:
    void Run(const char* hook, const Action& action) {
        Note(hook);
        if (action) {
            action(*this);
        }
    }
};

/// A probe of its own type with an execution order.
template <int Order>
class OrderedProbe : public Probe {
public:
    static constexpr int kExecutionOrder = Order;
};

/// A headless engine (no echo to standard error), a journal and helpers to run frames.
class EngineTest : public ::testing::Test {
protected:
    static Engine::Settings Quiet() {
        Engine::Settings settings;
        settings.echoLog = false;
        return settings;
    }

    EngineTest() : EngineTest(Quiet()) {}
    explicit EngineTest(const Engine::Settings& settings) : engine(settings) {}

    /// Runs `count` frames, each preceded by a "frame N" line in the journal (N counts from 1).
    void RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            journal.push_back("frame " + std::to_string(engine.time().frameCount() + 1));
            engine.RunFrame();
        }
    }

    GameObject* Make(std::string name, Transform* parent = nullptr) {
        return engine.CreateObject(std::move(name), parent);
    }

    /// Adds a probe labelled `label` that writes into the journal. `setup` runs before the
    /// creation step, so it can attach actions to any hook, Awake included.
    template <class T = Probe>
    T* Add(GameObject* object, std::string label,
           const std::type_identity_t<std::function<void(T&)>>& setup = {}) {
        Engine::BuildScope scope(engine);
        T* probe = object->AddComponent<T>();
        probe->label = std::move(label);
        probe->journal = &journal;
        if (setup) {
            setup(*probe);
        }
        return probe;
    }

    /// The journal lines that contain `needle` (frame lines always pass, to show when).
    Journal Only(std::string_view needle) const {
        Journal picked;
        for (const std::string& line : journal) {
            if (line.find(needle) != std::string::npos || line.starts_with("frame ")) {
                picked.push_back(line);
            }
        }
        // Trailing frame lines say nothing.
        while (!picked.empty() && picked.back().starts_with("frame ")) {
            picked.pop_back();
        }
        return picked;
    }

    /// The journal lines that contain `needle`, without frame lines.
    Journal Lines(std::string_view needle) const {
        Journal picked;
        for (const std::string& line : journal) {
            if (line.find(needle) != std::string::npos && !line.starts_with("frame ")) {
                picked.push_back(line);
            }
        }
        return picked;
    }

    bool LoggedError(std::string_view fragment) {
        return engine.log().Contains(fragment, LogLevel::Error);
    }

    // Declared first: the engine's teardown still runs disable and destroy hooks into it.
    Journal journal;
    Engine engine;
};

} // namespace engine::test
