#pragma once

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/effects/WheelSkid.h"
#include "game/lobby/MarkerList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace game::test {

/// A headless engine for the settings components.
class LobbyTest : public ::testing::Test {
protected:
    LobbyTest() : engine({.echoLog = false}) {}

    ~LobbyTest() override {
        if (!storeDir_.empty()) {
            std::filesystem::remove_all(storeDir_);
        }
    }

    /// Binds the store to a fresh file of this test, so that flushes can be observed.
    void OpenStore() {
        storeDir_ = std::filesystem::temp_directory_path() /
                    ("serpentine-lobby-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(storeDir_);
        engine.prefs().Open(storeDir_ / "prefs.db");
    }

    /// `count` objects named prefix0, prefix1, ..., hidden, as the scene builds highlights.
    ObjectList Markers(std::string_view prefix, int count) {
        ObjectList list;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* marker =
                engine.CreateObject(std::string(prefix) + std::to_string(i));
            marker->SetActive(false);
            list.emplace_back(marker);
        }
        return list;
    }

    /// Which entries of `list` are shown.
    static std::vector<bool> Shown(const ObjectList& list) {
        std::vector<bool> shown;
        for (const engine::Ref<engine::GameObject>& entry : list) {
            shown.push_back(entry->activeSelf());
        }
        return shown;
    }

    bool LoggedError(std::string_view fragment) {
        return engine.log().Contains(fragment, engine::LogLevel::Error);
    }

    int Int(std::string_view key) { return engine.prefs().GetInt(key, -12345); }

    engine::Engine engine;

private:
    std::filesystem::path storeDir_;
};

} // namespace game::test
