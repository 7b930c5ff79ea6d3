#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Color.h"
#include "game/state/SavedKeys.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class PrefStore;
class Slider;
class Text;
} // namespace engine

namespace game {

class T_Money;

/// The tuning garage's controller: the category panels, stepping through a category's items
/// while the car shows each one, buying items with coins, the wheel fitment sliders and the
/// paint panels of the car in "CarID".
///
/// The working data (category lists, wheel models, paint materials, icons) is taken from the
/// car's tuning profile (`T_Rings` on the object tagged "Player") when the component starts; the
/// car's own start step runs first (its execution order is lower). Chosen items are saved under
/// slot + "Tuned" + car, bought ones under slot + "Kupleno" + item + car, the fitment under the
/// per-car fitment keys. An index that would leave one of the lists stops that one step with an
/// error line; the rest of the operation goes on.
///
/// The operations are implemented in three files: LoaderSystem.cpp (set-up, categories,
/// stepping, buying, leaving), LoaderSystemFitment.cpp (the ten sliders and the copy buttons),
/// LoaderSystemPaint.cpp (the paint pickers and the save button).
class LoaderSystem final : public engine::Component {
public:
    /// After the car's tuning profile (-100), whose lists this component reads when it starts.
    static constexpr int kExecutionOrder = 0;
    /// Coins per item index: item k costs k times this.
    static constexpr int kPricePerItem = 2000;

    /// Category numbers with a fixed meaning; 5 and up are the car's own single parts.
    static constexpr int kRims = 0;
    static constexpr int kTyres = 1;
    static constexpr int kWheelMounts = 2;
    static constexpr int kBodyPaint = 3;
    static constexpr int kRimPaint = 4;
    static constexpr int kFirstPart = 5;
    /// Rims and tyres are laid out in four blocks, one per wheel.
    static constexpr int kWheels = 4;

    // ---- Parts catalogue --------------------------------------------------------------------

    /// The open category.
    int FlagForTuning = 0;
    /// The item shown in the open category (may be an unbought item being previewed).
    int FlagForCurrent = 0;
    /// Per category, one entry per object of its list: the entry of the item shown is 1, every
    /// other 0 (the paint categories 3 and 4 have no 1).
    std::vector<std::vector<int>> FlagsForCurrentTuning;
    /// The car's category lists, taken from its tuning profile when the component starts. An
    /// entry may be empty (the paint categories, or a list the car does not fill).
    std::vector<std::vector<engine::Ref<engine::GameObject>>> ArrayForTuning;
    /// The car's four wheel models: 0 and 1 front, 2 and 3 rear (0 and 2 turned 180 degrees).
    std::vector<engine::Ref<engine::GameObject>> razval;
    /// The car's one or two body paint materials and one or two rim paint materials (shared).
    std::vector<std::shared_ptr<engine::Material>> kuzov;
    std::vector<std::shared_ptr<engine::Material>> diski;
    /// Sprite names of the icons of categories 5 and up, in order.
    std::vector<std::string> SpritesForIcons;
    /// The garage's own size tables for rescaling the rims with the tyre shown: the rim scale
    /// factor per tyre item, and the base scale per rim model.
    std::vector<float> SizeOfTires{0.784525f, 0.851236f, 1.0f, 0.784525f, 0.9046f};
    std::vector<float> SizeOfTiresDefault{239.0257f, 214.1974f, 200.8752f, 115.6499f, 76.80656f,
                                          96.12858f, 132.6671f, 76.38303f, 148.505f,  163.0552f,
                                          163.0552f, 160.0752f, 171.2736f, 132.089f};

    /// Price of the item shown: "12,000 $"; the stock item shows only " $".
    engine::Ref<engine::Text> priceCoin;
    /// The scene's wallet.
    engine::Ref<T_Money> tMoney;
    /// The buy button, shown while the item shown is not bought.
    engine::Ref<engine::GameObject> buyButton;
    /// The category buttons, by category number (their images show the icons from 5 up).
    std::vector<engine::Ref<engine::GameObject>> PlashkiTuning;
    /// The previous / next / buy group of the item categories.
    engine::Ref<engine::GameObject> SelectButtons;
    /// The fitment panel (category 2).
    engine::Ref<engine::GameObject> WheelSettings;
    /// The body and rim paint panels (categories 3 and 4).
    engine::Ref<engine::GameObject> ColorkuzovSettings;
    engine::Ref<engine::GameObject> ColorDiskiSettings;
    /// One colour picker object per body or rim material, by material index.
    std::vector<engine::Ref<engine::GameObject>> ColorPeekersKuzov;
    std::vector<engine::Ref<engine::GameObject>> ColorPeekersDiski;
    /// The panel with the paint save button.
    engine::Ref<engine::GameObject> PlashkaSave;
    /// The overlay shown while the lobby loads.
    engine::Ref<engine::GameObject> Loading;
    /// A transition object shown by `PerehodVGarage`.
    engine::Ref<engine::GameObject> perehodInGarage;

    // ---- Wheel fitment: sliders (ranges are scene settings) and their labels ----------------

    engine::Ref<engine::Slider> SliderForSizeOfWheel;
    engine::Ref<engine::Slider> SliderForSizeOfWheelREAR;
    engine::Ref<engine::Slider> SliderForWidthOfWheel;
    engine::Ref<engine::Slider> SliderForWidthOfWheelREAR;
    engine::Ref<engine::Slider> SliderForHeightOfWheel;
    engine::Ref<engine::Slider> SliderForHeightOfWheelREAR;
    engine::Ref<engine::Slider> SliderForDepartureOfWheel;
    engine::Ref<engine::Slider> SliderForDepartureOfWheelREAR;
    engine::Ref<engine::Slider> SliderForCollapseOfWheel;
    engine::Ref<engine::Slider> SliderForCollapseOfWheelREAR;

    engine::Ref<engine::Text> SliderTextSizeFront;
    engine::Ref<engine::Text> SliderTextSizeREAR;
    engine::Ref<engine::Text> SliderTextWidthFront;
    engine::Ref<engine::Text> SliderTextWidthREAR;
    engine::Ref<engine::Text> SliderTextHeightFront;
    engine::Ref<engine::Text> SliderTextHeightREAR;
    engine::Ref<engine::Text> SliderTextDepartureFront;
    engine::Ref<engine::Text> SliderTextDepartureREAR;
    engine::Ref<engine::Text> SliderTextCollapseFront;
    engine::Ref<engine::Text> SliderTextCollapseREAR;

    // ---- Parts catalogue operations (LoaderSystem.cpp) --------------------------------------

    /// Set-up: "Tuning" = 1, the car's lists, the category buttons and icons, the cameras, the
    /// saved camber on the wheel models.
    void Start() override;
    /// Opens category `flagForTun` (bound to the category buttons with their own index).
    void SelectTuning(int flagForTun);
    /// Shows the next or previous item of the open category; the last / first item stays.
    void NextButton();
    void PrevButton();
    /// Buys the item shown with coins (item index times 2000); too few coins do nothing.
    void BuyButton();
    /// Index of the 1 in the open category's row, 0 when there is none.
    int CurrentTuning();
    /// Moves the 1 of the open category's row by `sign` (+1 or -1); nothing without a 1.
    void ChangeCurrentTuning(int sign);
    /// Leaves for the lobby: "Tuning" = 0, shows `Loading`, loads scene 0 in the background.
    void returnGarage();
    /// Shows `perehodInGarage`.
    void PerehodVGarage();

    // ---- Wheel fitment operations (LoaderSystemFitment.cpp) ---------------------------------

    /// Bound to the value-changed notification of their slider: move or scale the wheel
    /// objects, write the label and save the raw value under the per-car key.
    void ChangeSizeOfWheelsFront();
    void ChangeSizeOfWheelsFrontREAR();
    void ChangeWidthOfWheelsFront();
    void ChangeWidthOfWheelsFrontREAR();
    void ChangeHeighOfWheelsFront();
    void ChangeHeighOfWheelsFrontREAR();
    void ChangeDepartureOfWheelsFront();
    void ChangeDepartureOfWheelsFrontREAR();
    void ChangeCollapseOfWheelsFront();
    void ChangeCollapseOfWheelsFrontREAR();

    /// Bound to buttons: `...Front` copies the front value to the rear slider, `...Rear` the
    /// rear value to the front slider (clamped to the target's range). The target label is
    /// computed from the front slider; the target key gets the target slider's value.
    void RepeatSizeWheelFront();
    void RepeatSizeWheelRear();
    void RepeatWidthWheelFront();
    void RepeatWidthWheelRear();
    void RepeatHeightWheelFront();
    void RepeatHeightWheelRear();
    void RepeatDepartureWheelFront();
    void RepeatDepartureWheelRear();
    void RepeatCollapseWheelFront();
    void RepeatCollapseWheelRear();

    /// Opening the fitment panel: sets the ten sliders from their keys (defaults for a car never
    /// tuned), which applies and saves each changed one, then writes all ten labels.
    void RestoreWheelSettings();

    /// Label texts: size, width and offset show value - minimum, ride height minimum - value + 1,
    /// each rounded to 2 decimals; camber the value rounded to a whole number (halves to even,
    /// the culture's number format). NaN shows "NaN".
    static std::string OffsetLabel(float value, float minimum);
    static std::string HeightLabel(float value, float minimum);
    static std::string CollapseLabel(float value);

    // ---- Paint operations (LoaderSystemPaint.cpp) -------------------------------------------

    /// Bound to the colour-changed notification of the first / second body and rim pickers:
    /// the main colour of `kuzov[0]`, `kuzov[1]`, `diski[0]`, `diski[1]` becomes `clr`.
    void ChangeColorKuzov1(engine::Color clr);
    void ChangeColorKuzov2(engine::Color clr);
    void ChangeColorDiski1(engine::Color clr);
    void ChangeColorDiski2(engine::Color clr);
    /// Bound to the save button of `PlashkaSave`: stores the car's body and rim colours (no
    /// alpha) and flushes the store.
    void SaveColorButton();
    /// Writes the red, green and blue of `color` under the paint keys of `part` of `car`, then
    /// flushes the store.
    static void SaveColor(engine::PrefStore& prefs, engine::Color color, int car,
                          state::PaintPart part);
    /// The colour saved for `part` of `car` with alpha 1; absent channels read 0.0 here.
    static engine::Color GetColor(const engine::PrefStore& prefs, int car, state::PaintPart part);

private:
    // The value of "CarID", read afresh for every key.
    int Car() const;
    // The open category's list and row; null (with an error line) when the category is not one
    // of the car's.
    std::vector<engine::Ref<engine::GameObject>>* OpenList();
    std::vector<int>* OpenRow();
    // "Price display": `FlagForCurrent` times the price per item, grouped, then " $".
    void ShowPrice();
    // Buy-button rule of the categories 5 and up (and of opening a category): an unbought item
    // other than the stock one shows the buy button, anything else becomes the chosen item.
    void BuyRuleA();
    bool Bought(int slot, int item) const;
    void SaveChosen(int slot, int item);
    // Shows or hides a scene object; a missing one is a scene error, reported and skipped.
    void SetShown(const engine::Ref<engine::GameObject>& object, const char* field, bool shown);
    // Rims and tyres: hides model `from` and shows model `to` on each of the four wheels.
    void SwapWheelModel(int slot, int from, int to);
    // Gives every rim model the base scale of the rim times the factor of tyre `tyre`.
    void RescaleRims(int tyre);
    // Stepping in rims and tyres after the models were swapped: the buy button, the price and
    // the chosen item as the previous and next buttons leave them.
    void FinishWheelStep(int slot);
    // The camber sliders set from the saved camber, then both camber operations (set-up step 8).
    void ApplySavedCamber();
};

} // namespace game
