/*
 * Stores quads in flat vertex and index arrays and tracks which of them changed, so readers can
 * fetch just the differences. SetQuad writes the arrays at once and notes the quad in pending_;
 * Publish moves those notes into a ring of recent revisions, which QuadsChangedSince merges for a
 * reader. Allocate must come first, because SetQuad ignores indexes beyond the current size.
 */
#include "engine/render/DynamicMesh.h"

#include <algorithm>

namespace engine {

void DynamicMesh::Changes::Add(Range range) {
    if (range.empty()) {
        return;
    }
    // The spans and the new range in order of their first quad.
    std::array<Range, 3> all{};
    std::size_t count = 0;
    for (const Range& add : {spans[0], spans[1], range}) {
        if (add.empty()) {
            continue;
        }
        std::size_t at = count++;
        // Insertion sort by first quad; the merging below compares neighbours only and depends on
        // this order.
        for (; at > 0 && all[at - 1].first > add.first; --at) {
            all[at] = all[at - 1];
        }
        all[at] = add;
    }
    auto gap = [&](std::size_t i) { return all[i + 1].first - all[i].end(); };
    auto join = [&](std::size_t i) {
        // Taking the larger end matters when one range lies inside the other.
        all[i].count = std::max(all[i].end(), all[i + 1].end()) - all[i].first;
        for (std::size_t j = i + 1; j + 1 < count; ++j) {
            all[j] = all[j + 1];
        }
        --count;
    };
    for (std::size_t i = 0; i + 1 < count;) {
        if (gap(i) <= 0) {
            // The index stays put after a join, because the grown span may now reach the next one
            // as well.
            join(i);
        } else {
            ++i;
        }
    }
    if (count == 3) {
        // Three separate spans must become two, so the closer pair is joined along with the
        // untouched quads between. Adding [5, 6) to [0, 2) and [10, 13) compares gaps of 3 and 4
        // and yields [0, 6) and [10, 13).
        join(gap(0) <= gap(1) ? 0 : 1);
    }
    spans = {all[0], count > 1 ? all[1] : Range{}};
}

void DynamicMesh::Allocate(int quadCount) {
    const auto quads = static_cast<std::size_t>(std::max(0, quadCount));
    positions_.assign(quads * kVerticesPerQuad, Vector3::Zero);
    colors_.assign(quads * kVerticesPerQuad, Color32{});
    uvs_.assign(quads * kVerticesPerQuad, Vector2::Zero);
    indices_.assign(quads * kIndicesPerQuad, 0u);
    follows_.assign(quads, -1);
    pending_ = {};
    pending_.Add({0, static_cast<int>(quads)});
    Publish();
    // Recorded after Publish so that it names the revision carrying the full range; readers behind
    // it must not use older ranges, which refer to the former size.
    allocatedAt_ = revision_;
}

bool DynamicMesh::HasQuad(int index) const {
    if (index < 0 || index >= quadCount()) {
        return false;
    }
    const auto t = static_cast<std::size_t>(index) * kIndicesPerQuad;
    // Zeroed indices are equal, while SetQuad stores base and base + 1 in these two places, so
    // even quad 0 differs once written.
    return indices_[t] != indices_[t + 2];
}

void DynamicMesh::SetQuad(int index, const Quad& quad) {
    if (index < 0 || index >= quadCount()) {
        return;
    }
    const auto v = static_cast<std::size_t>(index) * kVerticesPerQuad;
    const auto t = static_cast<std::size_t>(index) * kIndicesPerQuad;
    positions_[v] = quad.firstLeft;
    positions_[v + 1] = quad.firstRight;
    positions_[v + 2] = quad.lastLeft;
    positions_[v + 3] = quad.lastRight;
    colors_[v] = quad.firstColour;
    colors_[v + 1] = quad.firstColour;
    colors_[v + 2] = quad.lastColour;
    colors_[v + 3] = quad.lastColour;
    uvs_[v] = {0.0f, 0.0f};
    uvs_[v + 1] = {1.0f, 0.0f};
    uvs_[v + 2] = {0.0f, 1.0f};
    uvs_[v + 3] = {1.0f, 1.0f};
    const auto base = static_cast<std::uint32_t>(v);
    // Both triangles share the edge between base + 1 and base + 2 and wind the same way; quad 1
    // gets 4, 6, 5 and 6, 7, 5.
    indices_[t] = base;
    indices_[t + 1] = base + 2;
    indices_[t + 2] = base + 1;
    indices_[t + 3] = base + 2;
    indices_[t + 4] = base + 3;
    indices_[t + 5] = base + 1;
    follows_[static_cast<std::size_t>(index)] = quad.follows;
    pending_.Add({index, 1});
}

void DynamicMesh::Publish() {
    if (pending_.empty()) {
        return;
    }
    ++revision_;
    history_[revision_ % kHistory] = pending_;
    pending_ = {};
}

DynamicMesh::Changes DynamicMesh::QuadsChangedSince(std::uint64_t since) const {
    Changes changed;
    if (since >= revision_) {
        return changed;
    }
    // A reader from before the arrays were sized, or further behind than the history reaches,
    // takes everything.
    if (since < allocatedAt_ || revision_ - since > kHistory) {
        changed.Add({0, quadCount()});
        return changed;
    }
    for (std::uint64_t r = since + 1; r <= revision_; ++r) {
        for (const Range& span : history_[r % kHistory].spans) {
            changed.Add(span);
        }
    }
    return changed;
}

} // namespace engine
