#include "engine/render/Animator.h"

namespace engine {

std::int32_t Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Modular conversion (defined since C++20): ids are plain ints for game code.
    return static_cast<std::int32_t>(hash);
}

bool Animator::GetBool(std::int32_t id) const {
    const auto found = bools_.find(id);
    return found != bools_.end() && found->second;
}

} // namespace engine
