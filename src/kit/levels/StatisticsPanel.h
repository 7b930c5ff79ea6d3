#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
} // namespace engine

namespace kit::levels {

/// The player's level statistics on a panel: each row shows one saved whole-number counter,
/// read afresh whenever the panel is shown. Counters only ever grow from 0, so a saved value
/// below 0 shows as 0; large ones are grouped in threes ("2,147,483,647") to read at a glance.
class StatisticsPanel final : public engine::Component {
public:
    struct Row {
        /// The saved key; an absent one counts 0.
        std::string key;
        engine::Ref<engine::Text> value;
    };

    std::vector<Row> rows;

    /// The text a counter shows.
    static std::string Shown(std::int32_t stored);

    /// Reads every row's key and writes its label.
    void Refresh();

    void OnEnable() override;
};

} // namespace kit::levels
