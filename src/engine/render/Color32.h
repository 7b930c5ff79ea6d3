#pragma once

#include <cstdint>

namespace engine {

/// A colour of four 8-bit channels (0 to 255), the form per-vertex colours are kept and uploaded
/// in.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Color32&) const = default;
};

} // namespace engine
