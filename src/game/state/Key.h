#pragma once

#include "engine/store/PrefStore.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace game::state {

/// A saved key: its text, and the value every reader gets while it is absent.
///
/// `T` is the stored type (`int32_t` or `float`); the store remembers the type a key was written
/// with, so a key is always read and written through one descriptor type. `Text` is
/// `std::string_view` for the fixed keys of the catalogue and `std::string` for built keys, which
/// own their joined text.
template <typename T, typename Text>
requires std::same_as<T, int32_t> || std::same_as<T, float>
struct Key {
    Text name;
    T absent;
};

using IntKey = Key<int32_t, std::string_view>;
using FloatKey = Key<float, std::string_view>;
using BuiltIntKey = Key<int32_t, std::string>;
using BuiltFloatKey = Key<float, std::string>;

/// A key whose value nobody reads: only whether it exists matters. Writing it stores `kYes`.
struct MarkerKey {
    std::string_view name;
};

/// Plain flags store 1 for yes; 0 or absence mean no.
inline constexpr int32_t kYes = 1;
/// "FirstRun", "AmbientSound" and the car ownership keys store 3 for yes.
inline constexpr int32_t kYesThree = 3;

/// Whether a value of a yes-is-three key means yes: exactly 3, nothing else (1 is no).
constexpr bool IsThree(int32_t value) {
    return value == kYesThree;
}

/// The stored value, or the key's catalogue default when it is absent.
template <typename Text>
int32_t Read(const engine::PrefStore& prefs, const Key<int32_t, Text>& key) {
    return prefs.GetInt(key.name, key.absent);
}

template <typename Text>
float Read(const engine::PrefStore& prefs, const Key<float, Text>& key) {
    return prefs.GetFloat(key.name, key.absent);
}

/// Creates or replaces the value. The value must already have the key's type: a float reaching an
/// integer key (or the reverse) is a conversion the caller spells out.
template <typename T, typename Text, typename V>
requires std::same_as<V, T>
void Write(engine::PrefStore& prefs, const Key<T, Text>& key, V value) {
    if constexpr (std::same_as<T, int32_t>) {
        prefs.SetInt(key.name, value);
    } else {
        prefs.SetFloat(key.name, value);
    }
}

/// Whether the key is present, whatever its value.
template <typename T, typename Text>
bool Exists(const engine::PrefStore& prefs, const Key<T, Text>& key) {
    return prefs.HasKey(key.name);
}

inline bool Exists(const engine::PrefStore& prefs, MarkerKey key) {
    return prefs.HasKey(key.name);
}

/// Makes a marker key exist (stores `kYes`).
inline void Mark(engine::PrefStore& prefs, MarkerKey key) {
    prefs.SetInt(key.name, kYes);
}

} // namespace game::state
