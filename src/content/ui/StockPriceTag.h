#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace content::ui {

/// Stands in for a price label while it shows a sum of no digits (" $", the stock item's
/// price): the label is left as the game writes it but not drawn, and `stock` (a label saying
/// the item is stock and free) is shown in its place.
class StockPriceTag final : public engine::Component {
public:
    engine::Ref<engine::Text> price;
    engine::Ref<engine::GameObject> stock;

    void Update() override;
};

} // namespace content::ui
