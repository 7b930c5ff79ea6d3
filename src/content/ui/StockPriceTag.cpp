#include "content/ui/StockPriceTag.h"

#include <algorithm>
#include <cctype>

namespace content::ui {

void StockPriceTag::Update() {
    if (!price || !stock) {
        return;
    }
    const std::string& text = price->text();
    // Empty text has no digit either, so it counts as free.
    const bool free = std::none_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    price->SetEnabled(!free);
    stock->SetActive(free);
}

} // namespace content::ui
