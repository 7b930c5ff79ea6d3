/*
 * Builds the text of the keys that depend on a car, level, slot or paint channel, and pairs each
 * with its absent value. The enum helpers turn a setting into its word, and Join strings words and
 * numbers together in argument order. The spelling and order of the pieces are the saved format:
 * changing either makes existing values read as absent. Nothing here touches the store.
 */
#include "game/state/SavedKeys.h"

#include <array>
#include <charconv>
#include <string>

namespace game::state {

namespace {

void Append(std::string& text, std::string_view word) {
    text += word;
}

// Plain decimal digits, a minus sign for negatives, no padding or grouping.
void Append(std::string& text, int32_t number) {
    std::array<char, 12> digits{}; // "-2147483648" has 11 characters
    // The buffer fits every int32_t, so the conversion cannot run out of room. No terminator is
    // written, which is why the append stops at result.ptr.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    text.append(digits.data(), result.ptr);
}

// Joins words and numbers with nothing in between.
template <typename... Pieces>
std::string Join(const Pieces&... pieces) {
    // The fold runs left to right, and overloading picks the word or number form for each piece:
    // 2, "Tuned", 14 becomes "2Tuned14".
    std::string text;
    (Append(text, pieces), ...);
    return text;
}

std::string_view FitWord(Fit setting) {
    switch (setting) {
    case Fit::Size:
        return "Size";
    case Fit::Width:
        return "Width";
    case Fit::Height:
        return "Height";
    case Fit::Departure:
        return "Departure";
    case Fit::Collapse:
        return "Collapse";
    }
    // Reached only by a value outside the enumerators; the key then simply lacks this word.
    return "";
}

// Only the offset depends on the axle; the other settings start equal at front and rear.
float FitAbsent(Fit setting, Axle axle) {
    switch (setting) {
    case Fit::Size:
    case Fit::Width:
        return 1.0f;
    case Fit::Height:
        return 0.5f;
    case Fit::Departure:
        // The rear offset slider works in negative values.
        return axle == Axle::Front ? 1.4f : -1.4f;
    case Fit::Collapse:
        return 0.0f;
    }
    return 0.0f;
}

std::string_view PaintWord(PaintPart part) {
    switch (part) {
    case PaintPart::Color:
        return "Color";
    case PaintPart::Color1:
        return "Color1";
    case PaintPart::Diski:
        return "Diski";
    case PaintPart::Diski1:
        return "Diski1";
    }
    return "";
}

std::string_view RgbWord(Rgb channel) {
    switch (channel) {
    case Rgb::R:
        return "R";
    case Rgb::G:
        return "G";
    case Rgb::B:
        return "B";
    }
    return "";
}

std::string_view LobbyPaintWord(LobbyPaintPart part) {
    switch (part) {
    case LobbyPaintPart::Body:
        return "CVET_";
    case LobbyPaintPart::Rim:
        return "CVET_diski_";
    case LobbyPaintPart::Accent:
        return "CVET_EL_";
    }
    return "";
}

// Lower case and followed by an underscore, unlike the garage paint channels.
std::string_view RgbaWord(Rgba channel) {
    switch (channel) {
    case Rgba::R:
        return "r_";
    case Rgba::G:
        return "g_";
    case Rgba::B:
        return "b_";
    case Rgba::A:
        return "a_";
    }
    return "";
}

} // namespace

// The returned key owns its joined text, so it may outlive this call.
BuiltIntKey CarOwned(int32_t car) {
    return {Join("Car", car), 0};
}

BuiltIntKey LevelStars(int32_t level) {
    return {Join("Star", level), 0};
}
BuiltFloatKey BestMinutes(int32_t level) {
    return {Join("Minutes", level), 0.0f};
}
BuiltFloatKey BestSeconds(int32_t level) {
    return {Join("Seconds", level), 0.0f};
}

BuiltIntKey TunedItem(int32_t slot, int32_t car) {
    return {Join(slot, "Tuned", car), 0};
}

BuiltIntKey BoughtItem(int32_t slot, int32_t item, int32_t car) {
    return {Join(slot, "Kupleno", item, car), 0};
}

// The axle words differ in case, giving "WidthFront7" but "WidthREAR7" for car 7; saved keys
// depend on that spelling.
BuiltFloatKey WheelFitment(Fit setting, Axle axle, int32_t car) {
    const std::string_view axleWord = axle == Axle::Front ? "Front" : "REAR";
    return {Join(FitWord(setting), axleWord, car), FitAbsent(setting, axle)};
}

BuiltFloatKey CarPaint(int32_t car, PaintPart part, Rgb channel) {
    return {Join(car, PaintWord(part), RgbWord(channel)), 1.0f};
}

// Here the number comes last, whereas CarPaint puts the car first.
BuiltFloatKey LobbyPaint(LobbyPaintPart part, Rgba channel, int32_t n) {
    return {Join(LobbyPaintWord(part), RgbaWord(channel), n), 0.0f};
}

BuiltIntKey CarColor(int32_t car) {
    return {Join("CarColor", car), 0};
}
// The text is not parsed: "7" gives the same key as CarColor(7), but "07" gives "CarColor07", a
// different one.
BuiltIntKey CarColorByText(std::string_view carText) {
    return {Join("CarColor", carText), 0};
}

BuiltFloatKey CameraHeight(int32_t car) {
    return {Join(car, "visotaCAMERA"), 0.0f};
}
BuiltFloatKey CameraSideways(int32_t car) {
    return {Join(car, "shirinaCAMERA"), 0.0f};
}
BuiltFloatKey CameraLengthwise(int32_t car) {
    return {Join(car, "viletCAMERA"), 0.0f};
}
// Unlike the three offsets, an absent value here is 60 rather than 0.
BuiltFloatKey CameraFov(int32_t car) {
    return {Join(car, "fovCAMERA"), 60.0f};
}

} // namespace game::state
