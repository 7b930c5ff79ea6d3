/*
 * Lays skid marks into a fixed ring of sections and keeps one mesh quad per joined section. A
 * wheel passes the index it got from its last `AddSkidMark` back into the next call, and that
 * index is what links sections into a strip. Each accepted section is written at `markIndex_`,
 * turned into a quad, and only then does the index move on. Quads gather during the frame and
 * `LateUpdate` publishes them together. `Awake` must have run first, since without the mesh
 * sections are stored but not drawn.
 */
#include "game/effects/Skidmarks.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"

#include <string>

namespace game {

namespace {

// Rubber on asphalt: near black, and the road shows through where the marks are faint.
std::shared_ptr<engine::Material> DefaultMaterial() {
    auto material = std::make_shared<engine::Material>("Skidmarks");
    material->SetColor({0.02f, 0.02f, 0.02f, 0.8f});
    return material;
}

bool InRing(int index) {
    return index >= 0 && index < Skidmarks::MAX_MARKS;
}

} // namespace

Skidmarks& Skidmarks::InScene(engine::Engine& engine) {
    const std::vector<Skidmarks*> rings = engine.FindObjectsOfType<Skidmarks>(true);
    if (!rings.empty()) {
        return *rings.back();
    }
    return *engine.CreateObject("Skidmarks")->AddComponent<Skidmarks>();
}

void Skidmarks::Awake() {
    engine::Transform& self = transform();
    if (self.position() != engine::Vector3::Zero ||
        self.rotation() != engine::Quaternion::Identity) {
        self.SetPositionAndRotation(engine::Vector3::Zero, engine::Quaternion::Identity);
    }
    engine::GameObject& object = gameObject();
    auto* mesh = object.GetComponent<engine::DynamicMesh>();
    if (mesh == nullptr) {
        mesh = object.AddComponent<engine::DynamicMesh>();
    }
    mesh->Allocate(MAX_MARKS);
    mesh->SetCastShadows(false);
    mesh->SetReceiveShadows(false);
    if (skidmarksMaterial == nullptr) {
        skidmarksMaterial = DefaultMaterial();
    }
    mesh->SetSharedMaterial(skidmarksMaterial);
    mesh_ = mesh;
    skidmarks_.fill(MarkSection{});
}

const MarkSection& Skidmarks::section(int index) const {
    if (!InRing(index)) {
        // Static because the caller receives a reference that must outlive this call.
        static const MarkSection kNone{};
        log().Error("Skidmarks: section " + std::to_string(index) + " is outside the ring");
        return kNone;
    }
    return skidmarks_[static_cast<std::size_t>(index)];
}

int Skidmarks::AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float opacity,
                           int lastIndex, float width) {
    if (opacity > MAX_OPACITY) {
        opacity = MAX_OPACITY;
    } else if (!(opacity >= 0.0f)) {
        // The negated test catches NaN as well as negative values, neither of which may reach the
        // cast to a byte below.
        return -1;
    }
    engine::Color32 colour = kBlack;
    // The cast drops the fraction: 0.5 becomes 127, and anything under 1/255 becomes 0, which the
    // other overload turns down with -1.
    colour.a = static_cast<std::uint8_t>(opacity * 255.0f);
    return AddSkidMark(pos, normal, colour, lastIndex, width);
}

int Skidmarks::AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal,
                           engine::Color32 colour, int lastIndex, float width) {
    if (colour.a == 0) {
        return -1;
    }
    if (lastIndex != -1 && !InRing(lastIndex)) {
        log().Error("Skidmarks: a mark continues section " + std::to_string(lastIndex) +
                    ", which is outside the ring; it is not laid");
        return -1;
    }
    const engine::Vector3 newPos = pos + normal * GROUND_OFFSET;
    MarkSection* last = nullptr;
    engine::Vector3 d;
    if (lastIndex != -1) {
        last = &skidmarks_[static_cast<std::size_t>(lastIndex)];
        d = newPos - last->Pos;
        const float sqr = d.SqrMagnitude();
        // Closer than 0.35 m, the wheel keeps its old index and the distance goes on growing from
        // the same section until a new one is due.
        if (sqr < MIN_SQR_DISTANCE) {
            return lastIndex;
        }
        // The factor of ten applies to the square, so a strip breaks beyond about 1.11 m (the root
        // of 1.225), not 3.5 m. The point is still laid, as the first section of a new strip.
        if (sqr > kMaxSqrDistance) {
            lastIndex = -1;
            last = nullptr;
        }
    }

    MarkSection& cur = skidmarks_[static_cast<std::size_t>(markIndex_)];
    cur.Pos = newPos;
    cur.Normal = normal;
    cur.Colour = colour;
    // A section that opens a strip gets no edges yet; its slot may hold those of an earlier lap
    // until the second section fills them in.
    cur.LastIndex = lastIndex;
    if (last != nullptr) {
        // The cross product of travel and ground normal points sideways. For travel along +z on
        // flat ground it is -x, so a width of 0.25 puts the left edge 0.125 towards -x and the
        // right edge as far towards +x.
        engine::Vector3 x = engine::Vector3::Cross(d, normal);
        const float length = x.Magnitude();
        // Travel straight along the normal has no sideways direction; both edges then fall on the
        // centre instead of dividing by almost zero.
        x = length > 0.00001f ? x / length : engine::Vector3::Zero;
        cur.Tangent = {x.x, x.y, x.z, 1.0f};
        cur.Posl = cur.Pos + x * width * 0.5f;
        cur.Posr = cur.Pos - x * width * 0.5f;
        // The strip's first section had no direction yet: it takes this one's edges, so the
        // strip's first quad has no area instead of a crooked end.
        if (last->LastIndex == -1) {
            last->Tangent = cur.Tangent;
            last->Posl = cur.Posl;
            last->Posr = cur.Posr;
        }
    }
    // Must come before `markIndex_` advances, because it draws the section at that index.
    UpdateSkidmarksMesh();
    const int laid = markIndex_;
    // After slot 4095 comes slot 0, where the oldest section is overwritten.
    markIndex_ = (markIndex_ + 1) % MAX_MARKS;
    return laid;
}

void Skidmarks::UpdateSkidmarksMesh() {
    const MarkSection& cur = skidmarks_[static_cast<std::size_t>(markIndex_)];
    // A strip's first section draws nothing; its slot keeps the quad of an earlier lap.
    if (cur.LastIndex == -1) {
        return;
    }
    engine::DynamicMesh* mesh = mesh_.Get();
    if (mesh == nullptr) {
        return;
    }
    const MarkSection& last = skidmarks_[static_cast<std::size_t>(cur.LastIndex)];
    const int m = markIndex_;
    // The previous section drew a quad ending at its edges unless it opened the strip.
    const int follows = last.LastIndex == -1 ? -1 : cur.LastIndex;
    // Asked before `SetQuad` fills the slot, so a slot reused on a later lap is not counted twice.
    if (!mesh->HasQuad(m)) {
        ++quadCount_;
    }
    mesh->SetQuad(m, {.firstLeft = last.Posl,
                      .firstRight = last.Posr,
                      .lastLeft = cur.Posl,
                      .lastRight = cur.Posr,
                      .firstColour = last.Colour,
                      .lastColour = cur.Colour,
                      .follows = follows});
    meshUpdated_ = true;
}

void Skidmarks::LateUpdate() {
    if (!meshUpdated_) {
        return;
    }
    // However many marks the wheels laid in the frame, the mesh is published once, and not at all
    // in a frame that drew none.
    meshUpdated_ = false;
    if (engine::DynamicMesh* mesh = mesh_.Get()) {
        mesh->Publish();
    }
}

} // namespace game
