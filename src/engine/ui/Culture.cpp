#include "engine/ui/Culture.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace engine {

namespace {

Culture& CurrentCultureStorage() {
    static Culture culture = Culture::FromEnvironment();
    return culture;
}

} // namespace

Culture Culture::English() {
    return Culture{",", ".", "en-US"};
}

Culture Culture::Russian() {
    return Culture{"\xC2\xA0", ",", "ru-RU"};
}

Culture Culture::FromEnvironment() {
    // The same precedence the C library uses for LC_NUMERIC: LC_ALL overrides the category,
    // which overrides LANG. An empty value counts as unset.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        return std::string_view(value).starts_with("ru") ? Russian() : English();
    }
    return English();
}

const Culture& CurrentCulture() {
    return CurrentCultureStorage();
}

void SetCurrentCulture(Culture culture) {
    CurrentCultureStorage() = std::move(culture);
}

} // namespace engine
