#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace content::test {

/// Text widths in the font the window draws labels with, read from the font file itself
/// (no window, no GL): what a label needs in order to fit its box.
class FontMetrics {
public:
    /// Reads the font at `file`; `loaded()` is false when it cannot.
    explicit FontMetrics(const std::filesystem::path& file);
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    bool loaded() const { return font_ != nullptr; }
    /// Width in pixels of UTF-8 `text` on one line at a font size of `pixels`.
    float Width(std::string_view text, float pixels) const;

private:
    struct Font;
    std::vector<unsigned char> data_;
    std::unique_ptr<Font> font_;
};

/// What a player would find wrong with the interface the scene shows now, one line per fault,
/// each naming the objects by path:
/// - two widgets a player can press overlap, and neither holds the other;
/// - a widget covers another one's centre, so that one cannot be pressed there;
/// - a label's text does not fit its box at its size (wrapped at spaces as the window wraps it,
///   a sum of money with its coin), or is smaller than the body size;
/// - something drawn or pressable lies partly off the 1920 x 1080 reference screen.
/// Only what is shown counts: hidden objects, and what a clear opacity group hides, are left out.
std::vector<std::string> LayoutFaults(const engine::Engine& engine, const FontMetrics& font);

} // namespace content::test
