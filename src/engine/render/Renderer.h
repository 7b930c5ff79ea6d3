#pragma once

#include "engine/object/Component.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// What draws an object: its material slots and shadow flags. Concrete renderers (such as
/// `MeshRenderer`) add what they draw; a disabled renderer draws nothing.
///
/// The slots hold shared materials. `material()` gives this renderer a copy of its own, the way
/// per-object tints (a parking bay turning green) are made without touching the shared asset.
class Renderer : public Component {
public:
    /// The material in the first slot (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts `material` in the first slot (making the slot when there are none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's own instance of the first material: the first call copies the shared
    /// material (named "<name> (Instance)") into the first slot, later calls return that copy
    /// until the slot is set again. Null when the renderer has no material in the first slot.
    std::shared_ptr<Material> material();
    /// `material()` for every slot (empty slots stay null).
    std::vector<std::shared_ptr<Material>> materials();
    /// Whether slot `index` holds an instance this renderer made (false for invalid indices).
    bool OwnsInstance(std::size_t index) const;

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }
    /// The lowest quality level (`QualitySettings::level`) that draws this renderer: scenery
    /// that only adds density (a second row of trees) is left out of the cheaper levels. 0, the
    /// default, draws at every level.
    int detailLevel() const { return detailLevel_; }
    void SetDetailLevel(int level) { detailLevel_ = level; }

protected:
    Renderer() = default;

private:
    std::shared_ptr<Material> InstanceAt(std::size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_; // parallel to materials_
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    int detailLevel_ = 0;
};

} // namespace engine
