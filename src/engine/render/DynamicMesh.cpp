#include "engine/render/DynamicMesh.h"

#include <algorithm>

namespace engine {

void DynamicMesh::Allocate(int vertexCount, int indexCount) {
    const auto vertices = static_cast<std::size_t>(std::max(0, vertexCount));
    const auto indices = static_cast<std::size_t>(std::max(0, indexCount));
    positions_.assign(vertices, Vector3::Zero);
    colors_.assign(vertices, Color32{});
    uvs_.assign(vertices, Vector2::Zero);
    indices_.assign(indices, 0u);
    pending_ = {{0, static_cast<int>(vertices)}, {0, static_cast<int>(indices)}};
    Publish();
    allocatedAt_ = revision_;
}

DynamicMesh::Range DynamicMesh::Union(Range a, Range b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int first = std::min(a.first, b.first);
    const int end = std::max(a.first + a.count, b.first + b.count);
    return {first, end - first};
}

DynamicMesh::Range DynamicMesh::Clip(Range range, std::size_t size) {
    const int limit = static_cast<int>(size);
    const int first = std::clamp(range.first, 0, limit);
    const int end = std::clamp(range.first + std::max(0, range.count), first, limit);
    return {first, end - first};
}

void DynamicMesh::MarkChanged(Range vertices, Range indices) {
    pending_.vertices = Union(pending_.vertices, Clip(vertices, positions_.size()));
    pending_.indices = Union(pending_.indices, Clip(indices, indices_.size()));
}

void DynamicMesh::Publish() {
    if (pending_.vertices.empty() && pending_.indices.empty()) {
        return;
    }
    ++revision_;
    history_[revision_ % kHistory] = pending_;
    pending_ = {};
}

DynamicMesh::Range DynamicMesh::ChangedSince(std::uint64_t since, bool vertices) const {
    const std::size_t size = vertices ? positions_.size() : indices_.size();
    if (since >= revision_) {
        return {};
    }
    // A reader from before the arrays were sized, or further behind than the history reaches,
    // takes everything.
    if (since < allocatedAt_ || revision_ - since > kHistory) {
        return {0, static_cast<int>(size)};
    }
    Range changed;
    for (std::uint64_t r = since + 1; r <= revision_; ++r) {
        const Change& change = history_[r % kHistory];
        changed = Union(changed, vertices ? change.vertices : change.indices);
    }
    return changed;
}

DynamicMesh::Range DynamicMesh::VerticesChangedSince(std::uint64_t since) const {
    return ChangedSince(since, true);
}

DynamicMesh::Range DynamicMesh::IndicesChangedSince(std::uint64_t since) const {
    return ChangedSince(since, false);
}

} // namespace engine
