#pragma once

#include <string>

namespace engine {

/// The separators number texts use. Only what the game's texts need: no currency, no digit
/// substitution, and the sign, "NaN" and "Infinity" stay the same in every culture.
struct Culture {
    std::string groupSeparator;   ///< Between groups of three integer digits (UTF-8).
    std::string decimalSeparator; ///< Between the integer and the fraction digits (UTF-8).
    std::string name;             ///< A tag for logs, such as "en-US".

    /// "," to group, "." for decimals.
    static Culture English();
    /// U+00A0 (no-break space) to group, "," for decimals.
    static Culture Russian();
    /// The culture the process locale asks for: the first non-empty of LC_ALL, LC_NUMERIC and
    /// LANG decides; a value starting with "ru" gives Russian, anything else (also "C", "POSIX"
    /// or nothing set) gives English.
    static Culture FromEnvironment();
};

/// The process-wide culture number texts use by default. Taken from the environment on first
/// use. The reference stays valid for the life of the process; its contents change with
/// `SetCurrentCulture`, which is not synchronised (set it on the main thread, before texts are
/// formatted elsewhere).
const Culture& CurrentCulture();
void SetCurrentCulture(Culture culture);

} // namespace engine
