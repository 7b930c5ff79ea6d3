#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"

#include <string>
#include <utility>

namespace engine {

/// A text label. A disabled label, or one on a hidden object, is not drawn.
class Text final : public Component {
public:
    Text() = default;

    /// UTF-8 text.
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// Font size in reference pixels, at least 1; smaller values are raised to 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }

private:
    std::string text_;
    Color color_ = Color::Black;
    int fontSize_ = 14;
};

} // namespace engine
