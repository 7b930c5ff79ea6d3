#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// A scene load running in the background; it completes on a later frame.
struct AsyncOperation {
    bool isDone = false;
    /// 0 while waiting, 0.9 once loaded and about to swap, 1 when done.
    float progress = 0.0f;
};

/// The build table and the scene loads.
///
/// A load asked for by index or by name takes effect at the start of the next frame: the store
/// flushes, the old scene's objects are disabled and destroyed (persistent ones stay), the new
/// scene's builder creates its objects, and their creation steps run before any start step.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    struct Entry {
        int index;
        std::string name;
        Builder builder;
    };

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    /// Adds a scene to the build table; an index or name already taken is refused.
    void Register(int index, std::string name, Builder builder);
    const std::vector<Entry>& buildTable() const { return table_; }

    /// Asks for a plain load; an unknown index or name logs an error and changes nothing.
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    /// A background load; the returned operation reports when the new scene is in place.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    /// The scene in place, -1 and "" before the first load.
    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    bool LoadPending() const { return pending_.has_value() || async_ != nullptr; }

    const Entry* FindEntry(int index) const;
    const Entry* FindEntry(std::string_view name) const;

private:
    friend class Engine;

    // Called by the engine at the start of each frame.
    void CompletePending();

    // Loads name their scene by build index: the table may still grow while one is pending.
    struct AsyncLoad {
        int index;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft;
    };

    Engine& engine_;
    std::vector<Entry> table_;
    std::optional<int> pending_;
    std::unique_ptr<AsyncLoad> async_;
    int activeIndex_ = -1;
    std::string activeName_;
};

} // namespace engine
