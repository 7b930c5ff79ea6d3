/*
 * Keeps builder functions in a map by path and runs them on demand to make object trees. Load
 * hands out a pointer to a stored entry, and Instantiate runs that entry's builder inside a build
 * scope.
 */
#include "engine/runtime/Resources.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Resources::Register(std::string path, std::function<GameObject*(Engine&)> build) {
    if (templates_.contains(path)) {
        engine_.log().Error("Resource '" + path + "' is already registered");
        return;
    }
    // Copies `path`, because the next line moves it into the map key.
    Template entry{path, std::move(build)};
    templates_.emplace(std::move(path), std::move(entry));
}

const Template* Resources::Load(std::string_view path) {
    auto found = templates_.find(path);
    if (found == templates_.end()) {
        engine_.log().Warning("Resource not found: " + std::string(path));
        return nullptr;
    }
    // Loading one path twice still counts once.
    loaded_[found->first] = true;
    return &found->second;
}

GameObject* Resources::Instantiate(const Template& source, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent) {
    GameObject* root = nullptr;
    {
        // Closes before the return; if outermost, creation steps then see the final parent and
        // pose.
        Engine::BuildScope scope(engine_);
        root = source.build ? source.build(engine_) : nullptr;
        if (root != nullptr) {
            if (parent != nullptr) {
                root->transform().SetParent(parent, false);
            }
            // Set after parenting, so the world pose holds under `parent`.
            root->transform().SetPositionAndRotation(position, rotation);
        }
    }
    return root;
}

GameObject* Resources::Instantiate(const Template& source) {
    Engine::BuildScope scope(engine_);
    return source.build ? source.build(engine_) : nullptr;
}

int Resources::UnloadUnusedAssets() {
    const int count = static_cast<int>(loaded_.size());
    // `templates_` is untouched, so pointers from Load stay valid.
    loaded_.clear();
    return count;
}

} // namespace engine
