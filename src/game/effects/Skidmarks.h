#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Color32.h"
#include "game/effects/MarkSection.h"

#include <array>
#include <memory>

namespace engine {
class DynamicMesh;
class Engine;
class Material;
} // namespace engine

namespace game {

/// Every skid mark of the scene: one ring of sections shared by all wheels, drawn as one dynamic
/// mesh of a quad per section. When the ring is full the oldest marks are overwritten. The ring
/// lives as long as the scene; nothing is saved.
///
/// The object sits at the world origin (section positions are world positions): created
/// elsewhere, it moves there.
class Skidmarks final : public engine::Component {
public:
    /// After every wheel has laid its marks for the frame, before anything that draws.
    static constexpr int kExecutionOrder = 9000;

    static constexpr int MAX_MARKS = 4096;
    static constexpr float MARK_WIDTH = 0.25f;
    static constexpr float GROUND_OFFSET = 0.02f;
    static constexpr float MIN_DISTANCE = 0.35f;
    static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;
    /// Farther than this (squared) from the previous section, a strip breaks.
    static constexpr float kMaxSqrDistance = MIN_SQR_DISTANCE * 10.0f;
    static constexpr float MAX_OPACITY = 1.0f;
    /// The marks' colour; the opacity of each mark replaces its alpha.
    static constexpr engine::Color32 kBlack{0, 0, 0, 255};

    /// Drawn on the marks (a dark, see-through material unless the scene sets one).
    std::shared_ptr<engine::Material> skidmarksMaterial;

    /// The scene's ring: the one created last, or a new one when the scene has none.
    static Skidmarks& InScene(engine::Engine& engine);

    /// Adds a black section of `opacity` (above 1 counts as 1) continuing the strip whose last
    /// section is `lastIndex` (-1 to start one). Returns the section's ring index; `lastIndex`
    /// when the point is too close to the last one to add anything; -1 for no opacity or a
    /// `lastIndex` outside the ring (with an error line).
    int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float opacity,
                    int lastIndex, float width);
    /// The same in an explicit colour; a colour with no alpha adds nothing and returns -1.
    int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal,
                    engine::Color32 colour, int lastIndex, float width);

    /// Ring index of the next section to write.
    int markIndex() const { return markIndex_; }
    /// A section of the ring; an index outside it gives an empty section and an error line.
    const MarkSection& section(int index) const;
    /// Ring slots that hold a drawn quad (at most `MAX_MARKS`).
    int quadCount() const { return quadCount_; }
    /// The mesh the marks are drawn with (null before the component wakes).
    const engine::DynamicMesh* mesh() const { return mesh_.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void UpdateSkidmarksMesh();

    std::array<MarkSection, MAX_MARKS> skidmarks_{};
    engine::Ref<engine::DynamicMesh> mesh_;
    int markIndex_ = 0;
    int quadCount_ = 0;
    bool meshUpdated_ = false;
};

} // namespace game
