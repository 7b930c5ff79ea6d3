#pragma once

#include <cstdint>

/// Two's-complement wrap-around for 32-bit integers. Signed overflow is undefined behaviour in
/// C++, so the arithmetic is done in uint32_t, where it wraps by definition, and converted back
/// (a conversion that C++20 defines as modulo 2^32).
namespace engine::IntMath {

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace engine::IntMath
