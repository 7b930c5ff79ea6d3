/*
 * Copies the shown car's catalogue name into the label on every Update, so a changed showroom
 * index needs no notification.
 */
#include "content/lobby/CarNameLabel.h"

#include "content/cars/CarCatalogue.h"

#include <string>

namespace content::lobby {

void CarNameLabel::Update() {
    // With either reference missing, the label keeps its last text.
    if (!label || !showroom) {
        return;
    }
    const auto& cars = cars::Cars();
    const int id = showroom->ID;
    label->SetText(id >= 0 && static_cast<std::size_t>(id) < cars.size()
                       ? std::string(cars[static_cast<std::size_t>(id)].name)
                       : std::string());
}

} // namespace content::lobby
