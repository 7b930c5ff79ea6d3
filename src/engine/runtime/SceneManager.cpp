/*
 * Keeps the table of scenes and turns load requests into a scene swap on a later frame. LoadScene
 * and LoadSceneAsync record a request by build index; CompletePending, called at the start of a
 * frame, picks one, looks its index up again and has the engine swap the scene in. A plain and a
 * background request can wait at the same time.
 */
#include "engine/runtime/SceneManager.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

#include <string>
#include <utility>

namespace engine {

namespace {
// A background load swaps in on the second frame after it was asked for, so callers see at
// least one frame with the operation not yet done.
constexpr int kAsyncFrames = 2;
} // namespace

void SceneManager::Register(int index, std::string name, Builder builder) {
    // Either clash refuses the scene, so the first one registered under an index or a name stays.
    if (FindEntry(index) != nullptr || FindEntry(name) != nullptr) {
        engine_.log().Error("Scene " + std::to_string(index) + " '" + name +
                            "' is already in the build table");
        return;
    }
    table_.push_back({index, std::move(name), std::move(builder)});
}

// The pointer leads into table_, so it must not be kept across a Register call, which may move the
// entries.
const SceneManager::Entry* SceneManager::FindEntry(int index) const {
    for (const Entry& entry : table_) {
        if (entry.index == index) {
            return &entry;
        }
    }
    return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const Entry& entry : table_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void SceneManager::LoadScene(int index) {
    const Entry* entry = FindEntry(index);
    if (entry == nullptr) {
        engine_.log().Error("Scene with build index " + std::to_string(index) +
                            " couldn't be loaded because it is not in the build table");
        return;
    }
    // Replaces an earlier plain request that is still pending; a refused request leaves that one
    // in place.
    pending_ = entry->index;
}

void SceneManager::LoadScene(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr) {
        engine_.log().Error("Scene '" + std::string(name) +
                            "' couldn't be loaded because it is not in the build table");
        return;
    }
    pending_ = entry->index;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto operation = std::make_shared<AsyncOperation>();
    const Entry* entry = FindEntry(index);
    if (entry == nullptr) {
        engine_.log().Error("Scene with build index " + std::to_string(index) +
                            " couldn't be loaded because it is not in the build table");
        // The caller gets an operation to poll even now, but it stays at its initial state.
        return operation;
    }
    // Takes the place of a background load still in flight, whose operation then stays unfinished.
    async_ = std::make_unique<AsyncLoad>(AsyncLoad{index, operation, kAsyncFrames});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr) {
        engine_.log().Error("Scene '" + std::string(name) +
                            "' couldn't be loaded because it is not in the build table");
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(entry->index);
}

void SceneManager::CompletePending() {
    std::optional<int> index;
    std::shared_ptr<AsyncOperation> operation;
    // Requests are cleared before the swap, so a load asked for by the new scene's builder stays
    // queued for the next call.
    if (pending_) {
        // A plain load wins over a background one still in flight, which never completes.
        index = std::exchange(pending_, std::nullopt);
        async_.reset();
    } else if (async_) {
        // Starting from 2, the first call leaves 1 and reports 0.9; the second reaches 0 and goes
        // on to swap.
        if (--async_->framesLeft > 0) {
            async_->operation->progress = 0.9f;
            return;
        }
        index = async_->index;
        operation = async_->operation;
        async_.reset();
    }
    const Entry* entry = index ? FindEntry(*index) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // A copy: the builder may register scenes and so move the table's entries.
    const Entry scene = *entry;
    engine_.SwapScene(scene.index, scene.name, scene.builder); // sets the active scene
    // Marked after the swap, so a caller that sees isDone finds the swap already carried out.
    if (operation) {
        operation->isDone = true;
        operation->progress = 1.0f;
    }
}

} // namespace engine
