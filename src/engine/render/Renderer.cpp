/*
 * Keeps a list of material slots and, parallel to it, a flag telling whether the slot holds this
 * renderer's own copy. Setting a slot clears its flag, and asking for an own material goes through
 * InstanceAt, which copies at most once per setting.
 */
#include "engine/render/Renderer.h"

#include <utility>

namespace engine {

// Once material() has run, this returns the renderer's own copy, because both read the same slot.
std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        instanced_.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    return InstanceAt(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        InstanceAt(i);
    }
    return materials_;
}

bool Renderer::OwnsInstance(std::size_t index) const {
    return index < instanced_.size() && instanced_[index];
}

std::shared_ptr<Material> Renderer::InstanceAt(std::size_t index) {
    if (index >= materials_.size() || materials_[index] == nullptr) {
        return nullptr;
    }
    if (!instanced_[index]) {
        // Copied from the shared material, which other holders keep unchanged; just this slot is
        // pointed at the copy.
        auto instance = std::make_shared<Material>(*materials_[index]);
        instance->SetName(materials_[index]->name() + " (Instance)");
        materials_[index] = std::move(instance);
        instanced_[index] = true;
    }
    return materials_[index];
}

} // namespace engine
