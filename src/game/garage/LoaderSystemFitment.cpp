// The wheel fitment panel of the tuning garage: ten sliders that scale, move and tilt the car's
// wheel models and mounts, their labels, and the buttons that copy one axle to the other.

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/LoaderSystem.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace game {

namespace {

using state::Axle;
using state::Fit;

// Wheel mounts of category 2 moved with each axle: the first pair, then the second pair.
constexpr std::size_t kFrontMounts[] = {0, 1, 4, 5};
constexpr std::size_t kRearMounts[] = {2, 3, 6, 7};
// Mounts whose offset is mirrored: the left one of each pair stands at -offset.
constexpr std::size_t kFrontOffsetMounts[] = {0, 1, 4, 5};
constexpr std::size_t kRearOffsetMounts[] = {2, 3, 6, 7};

// Rounds to `decimals` places, halves to the even neighbour, as the labels have always shown
// (2.5 gives 2, 0.125 gives 0.12). Values too large to have a fraction are left as they are.
double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) {
        return value;
    }
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    double rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        rounded = whole + 1.0;
    }
    return rounded / scale;
}

std::string LabelText(double value) {
    // A rounded -0.004 is -0; the label never shows a minus on nothing.
    return engine::FormatDouble(value == 0.0 ? 0.0 : value);
}

} // namespace

std::string LoaderSystem::OffsetLabel(float value, float minimum) {
    return LabelText(RoundHalfEven(double{value - minimum}, 2));
}

std::string LoaderSystem::HeightLabel(float value, float minimum) {
    return LabelText(RoundHalfEven(double{minimum - value + 1.0f}, 2));
}

std::string LoaderSystem::CollapseLabel(float value) {
    return LabelText(RoundHalfEven(double{value}, 0));
}

// ---- Helpers shared by the ten settings ----------------------------------------------------

namespace {

// One fitment setting of one axle: its slider, its label and what the label shows.
enum class LabelKind { Offset, Height, Collapse };

LabelKind KindOf(Fit setting) {
    switch (setting) {
    case Fit::Height:
        return LabelKind::Height;
    case Fit::Collapse:
        return LabelKind::Collapse;
    case Fit::Size:
    case Fit::Width:
    case Fit::Departure:
        break;
    }
    return LabelKind::Offset;
}

std::string LabelFor(Fit setting, float value, float minimum) {
    switch (KindOf(setting)) {
    case LabelKind::Height:
        return LoaderSystem::HeightLabel(value, minimum);
    case LabelKind::Collapse:
        return LoaderSystem::CollapseLabel(value);
    case LabelKind::Offset:
        break;
    }
    return LoaderSystem::OffsetLabel(value, minimum);
}

const char* SettingName(Fit setting, Axle axle) {
    const bool front = axle == Axle::Front;
    switch (setting) {
    case Fit::Size:
        return front ? "front size" : "rear size";
    case Fit::Width:
        return front ? "front width" : "rear width";
    case Fit::Height:
        return front ? "front height" : "rear height";
    case Fit::Departure:
        return front ? "front offset" : "rear offset";
    case Fit::Collapse:
        break;
    }
    return front ? "front camber" : "rear camber";
}

// The slider and label of a setting, by axle.
struct FitmentWidgets {
    engine::Ref<engine::Slider>& slider;
    engine::Ref<engine::Text>& label;
};

FitmentWidgets WidgetsOf(LoaderSystem& self, Fit setting, Axle axle) {
    const bool front = axle == Axle::Front;
    switch (setting) {
    case Fit::Size:
        return front ? FitmentWidgets{self.SliderForSizeOfWheel, self.SliderTextSizeFront}
                     : FitmentWidgets{self.SliderForSizeOfWheelREAR, self.SliderTextSizeREAR};
    case Fit::Width:
        return front ? FitmentWidgets{self.SliderForWidthOfWheel, self.SliderTextWidthFront}
                     : FitmentWidgets{self.SliderForWidthOfWheelREAR, self.SliderTextWidthREAR};
    case Fit::Height:
        return front ? FitmentWidgets{self.SliderForHeightOfWheel, self.SliderTextHeightFront}
                     : FitmentWidgets{self.SliderForHeightOfWheelREAR, self.SliderTextHeightREAR};
    case Fit::Departure:
        return front ? FitmentWidgets{self.SliderForDepartureOfWheel, self.SliderTextDepartureFront}
                     : FitmentWidgets{self.SliderForDepartureOfWheelREAR,
                                      self.SliderTextDepartureREAR};
    case Fit::Collapse:
        break;
    }
    return front ? FitmentWidgets{self.SliderForCollapseOfWheel, self.SliderTextCollapseFront}
                 : FitmentWidgets{self.SliderForCollapseOfWheelREAR, self.SliderTextCollapseREAR};
}

// The fitment work of one setting, done through the component's public lists so the geometry
// rules read in one place.
class Fitment {
public:
    explicit Fitment(LoaderSystem& self) : self_(self) {}

    // Step 1 of a change: the slider's value; null when the scene lacks the slider.
    engine::Slider* Slider(Fit setting, Axle axle) {
        engine::Slider* slider = WidgetsOf(self_, setting, axle).slider.Get();
        if (slider == nullptr) {
            self_.log().Error(std::string("LoaderSystem: no slider for the ") +
                              SettingName(setting, axle));
        }
        return slider;
    }

    void WriteLabel(Fit setting, Axle axle, const std::string& text) {
        engine::Text* label = WidgetsOf(self_, setting, axle).label.Get();
        if (label == nullptr) {
            self_.log().Error(std::string("LoaderSystem: no label for the ") +
                              SettingName(setting, axle));
            return;
        }
        label->SetText(text);
    }

    void SaveValue(Fit setting, Axle axle, float value) {
        const int car = state::Read(self_.engine().prefs(), state::CarID);
        state::Write(self_.engine().prefs(), state::WheelFitment(setting, axle, car), value);
    }

    // Wheel model `index` (0 and 1 front, 2 and 3 rear); null with an error line when absent.
    engine::Transform* WheelModel(std::size_t index) {
        if (index >= self_.razval.size() || !self_.razval[index]) {
            self_.log().Error("LoaderSystem: wheel model " + std::to_string(index) +
                              " is missing; the fitment step stops");
            return nullptr;
        }
        return &self_.razval[index]->transform();
    }

    // Wheel mount `index` of category 2; null with an error line when absent.
    engine::Transform* Mount(std::size_t index) {
        const auto& lists = self_.ArrayForTuning;
        if (lists.size() <= LoaderSystem::kWheelMounts ||
            index >= lists[LoaderSystem::kWheelMounts].size() ||
            !lists[LoaderSystem::kWheelMounts][index]) {
            self_.log().Error("LoaderSystem: wheel mount " + std::to_string(index) +
                              " is missing; the fitment step stops");
            return nullptr;
        }
        return &lists[LoaderSystem::kWheelMounts][index]->transform();
    }

    // Size (y and z) or width (x) scale of an axle's two wheel models and its second mount pair.
    void Scale(Axle axle, bool width, float v) {
        const std::size_t wheel = axle == Axle::Front ? 0 : 2;
        const std::size_t pair = axle == Axle::Front ? 4 : 6;
        engine::Transform* targets[] = {WheelModel(wheel), WheelModel(wheel + 1), Mount(pair),
                                        Mount(pair + 1)};
        for (engine::Transform* target : targets) {
            if (target == nullptr) {
                return;
            }
            const engine::Vector3 own = target->localScale();
            target->SetLocalScale(width ? engine::Vector3{v, own.y, own.z}
                                        : engine::Vector3{own.x, v, v});
        }
    }

    // Ride height: local y of the axle's four mounts.
    void Height(Axle axle, float v) {
        for (std::size_t index : axle == Axle::Front ? kFrontMounts : kRearMounts) {
            engine::Transform* mount = Mount(index);
            if (mount == nullptr) {
                return;
            }
            const engine::Vector3 own = mount->localPosition();
            mount->SetLocalPosition({own.x, v, own.z});
        }
    }

    // Offset: local x of the axle's four mounts, the second of each pair mirrored.
    void Departure(Axle axle, float v) {
        const auto& mounts = axle == Axle::Front ? kFrontOffsetMounts : kRearOffsetMounts;
        for (std::size_t i = 0; i < 4; ++i) {
            engine::Transform* mount = Mount(mounts[i]);
            if (mount == nullptr) {
                return;
            }
            const engine::Vector3 own = mount->localPosition();
            mount->SetLocalPosition({i % 2 == 0 ? v : -v, own.y, own.z});
        }
    }

    // Camber: the tilt v about z. The heading is rebuilt from the raw quaternion x and y taken
    // as degrees, which keeps the wheel's heading (they are near zero for a wheel only turned and
    // tilted); the outer wheel of each axle always faces 180 degrees.
    void Collapse(Axle axle, float v) {
        const std::size_t outer = axle == Axle::Front ? 0 : 2;
        for (std::size_t index : {outer, outer + 1}) {
            engine::Transform* wheel = WheelModel(index);
            if (wheel == nullptr) {
                return;
            }
            const engine::Quaternion q = wheel->localRotation();
            const float yaw = index == outer ? 180.0f : q.y;
            wheel->SetLocalRotation(engine::Quaternion::Euler(q.x, yaw, v));
        }
    }

    // A change operation: read the slider, apply, label, save.
    void Change(Fit setting, Axle axle) {
        engine::Slider* slider = Slider(setting, axle);
        if (slider == nullptr) {
            return;
        }
        const float v = slider->value();
        switch (setting) {
        case Fit::Size:
            Scale(axle, false, v);
            break;
        case Fit::Width:
            Scale(axle, true, v);
            break;
        case Fit::Height:
            Height(axle, v);
            break;
        case Fit::Departure:
            Departure(axle, v);
            break;
        case Fit::Collapse:
            Collapse(axle, v);
            break;
        }
        WriteLabel(setting, axle, LabelFor(setting, v, slider->minValue()));
        SaveValue(setting, axle, v);
    }

    // A copy operation: the target slider takes the source's value (its own range clamps it,
    // and its change operation runs), then the target label shows the value computed from the
    // front slider and the target key keeps the target slider's value.
    void Copy(Fit setting, Axle from) {
        const Axle to = from == Axle::Front ? Axle::Rear : Axle::Front;
        engine::Slider* source = Slider(setting, from);
        engine::Slider* target = Slider(setting, to);
        if (source == nullptr || target == nullptr) {
            return;
        }
        target->SetValue(source->value());
        engine::Slider* front = from == Axle::Front ? source : target;
        WriteLabel(setting, to, LabelFor(setting, front->value(), front->minValue()));
        SaveValue(setting, to, target->value());
    }

private:
    LoaderSystem& self_;
};

} // namespace

// ---- Change operations ---------------------------------------------------------------------

void LoaderSystem::ChangeSizeOfWheelsFront() {
    Fitment(*this).Change(Fit::Size, Axle::Front);
}
void LoaderSystem::ChangeSizeOfWheelsFrontREAR() {
    Fitment(*this).Change(Fit::Size, Axle::Rear);
}
void LoaderSystem::ChangeWidthOfWheelsFront() {
    Fitment(*this).Change(Fit::Width, Axle::Front);
}
void LoaderSystem::ChangeWidthOfWheelsFrontREAR() {
    Fitment(*this).Change(Fit::Width, Axle::Rear);
}
void LoaderSystem::ChangeHeighOfWheelsFront() {
    Fitment(*this).Change(Fit::Height, Axle::Front);
}
void LoaderSystem::ChangeHeighOfWheelsFrontREAR() {
    Fitment(*this).Change(Fit::Height, Axle::Rear);
}
void LoaderSystem::ChangeDepartureOfWheelsFront() {
    Fitment(*this).Change(Fit::Departure, Axle::Front);
}
void LoaderSystem::ChangeDepartureOfWheelsFrontREAR() {
    Fitment(*this).Change(Fit::Departure, Axle::Rear);
}
void LoaderSystem::ChangeCollapseOfWheelsFront() {
    Fitment(*this).Change(Fit::Collapse, Axle::Front);
}
void LoaderSystem::ChangeCollapseOfWheelsFrontREAR() {
    Fitment(*this).Change(Fit::Collapse, Axle::Rear);
}

// ---- Copy operations -----------------------------------------------------------------------

void LoaderSystem::RepeatSizeWheelFront() {
    Fitment(*this).Copy(Fit::Size, Axle::Front);
}
void LoaderSystem::RepeatSizeWheelRear() {
    Fitment(*this).Copy(Fit::Size, Axle::Rear);
}
void LoaderSystem::RepeatWidthWheelFront() {
    Fitment(*this).Copy(Fit::Width, Axle::Front);
}
void LoaderSystem::RepeatWidthWheelRear() {
    Fitment(*this).Copy(Fit::Width, Axle::Rear);
}
void LoaderSystem::RepeatHeightWheelFront() {
    Fitment(*this).Copy(Fit::Height, Axle::Front);
}
void LoaderSystem::RepeatHeightWheelRear() {
    Fitment(*this).Copy(Fit::Height, Axle::Rear);
}
void LoaderSystem::RepeatDepartureWheelFront() {
    Fitment(*this).Copy(Fit::Departure, Axle::Front);
}
void LoaderSystem::RepeatDepartureWheelRear() {
    Fitment(*this).Copy(Fit::Departure, Axle::Rear);
}
void LoaderSystem::RepeatCollapseWheelFront() {
    Fitment(*this).Copy(Fit::Collapse, Axle::Front);
}
void LoaderSystem::RepeatCollapseWheelRear() {
    Fitment(*this).Copy(Fit::Collapse, Axle::Rear);
}

// ---- Restoring the panel -------------------------------------------------------------------

void LoaderSystem::RestoreWheelSettings() {
    // Setting a slider raises its change (when the value moves), which applies and saves it; a
    // car never tuned thereby gets the defaults saved. NaN or huge saved values cannot reach the
    // wheels: the sliders refuse NaN and clamp to their ranges.
    Fitment fitment(*this);
    const engine::PrefStore& prefs = engine().prefs();
    const int car = Car();
    constexpr Fit kOrder[] = {Fit::Size, Fit::Width, Fit::Height, Fit::Departure, Fit::Collapse};
    for (Axle axle : {Axle::Front, Axle::Rear}) {
        for (Fit setting : kOrder) {
            if (engine::Slider* slider = fitment.Slider(setting, axle)) {
                slider->SetValue(state::Read(prefs, state::WheelFitment(setting, axle, car)));
            }
        }
    }
    if (SliderForCollapseOfWheelREAR) {
        log().Info(engine::FormatFloat(SliderForCollapseOfWheelREAR->value()) + "   hello");
    }
    for (Axle axle : {Axle::Front, Axle::Rear}) {
        for (Fit setting : kOrder) {
            if (engine::Slider* slider = fitment.Slider(setting, axle)) {
                fitment.WriteLabel(setting, axle,
                                   LabelFor(setting, slider->value(), slider->minValue()));
            }
        }
    }
}

void LoaderSystem::ApplySavedCamber() {
    const engine::PrefStore& prefs = engine().prefs();
    const int car = Car();
    if (SliderForCollapseOfWheel) {
        SliderForCollapseOfWheel->SetValue(
            state::Read(prefs, state::WheelFitment(Fit::Collapse, Axle::Front, car)));
    }
    if (SliderForCollapseOfWheelREAR) {
        SliderForCollapseOfWheelREAR->SetValue(
            state::Read(prefs, state::WheelFitment(Fit::Collapse, Axle::Rear, car)));
    }
    ChangeCollapseOfWheelsFront();
    ChangeCollapseOfWheelsFrontREAR();
}

} // namespace game
