#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;
class Transform;

/// A template (a prefab): a builder that creates an object tree and returns its root.
struct Template {
    std::string path;
    std::function<GameObject*(Engine&)> build;
};

/// Templates registered under resource paths, loaded by path and instantiated.
class Resources {
public:
    explicit Resources(Engine& engine) : engine_(engine) {}

    /// Registers a template; a path already taken is refused with an error line.
    void Register(std::string path, std::function<GameObject*(Engine&)> build);
    /// The template at `path`, or null (with a warning line) when there is none.
    const Template* Load(std::string_view path);
    /// Creates the template's tree at a world position and rotation, under `parent` if given.
    /// Its creation steps run before this returns. Null when the builder made nothing.
    GameObject* Instantiate(const Template& source, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    /// The same at the pose the template gives its root.
    GameObject* Instantiate(const Template& source);

    /// Releases templates loaded but no longer needed; templates are code, so this only forgets
    /// which ones were loaded (and reports how many).
    int UnloadUnusedAssets();
    int LoadedCount() const { return static_cast<int>(loaded_.size()); }

private:
    Engine& engine_;
    std::map<std::string, Template, std::less<>> templates_;
    std::map<std::string, bool, std::less<>> loaded_;
};

} // namespace engine
