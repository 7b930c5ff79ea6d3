/*
 * Runs the item side of the tuning garage: a step swaps the model on the car at once, while the
 * saved choice follows only when the item is bought or, in some paths, is the stock one. Start
 * copies the car's lists and builds a row of the same shape for each; every other operation relies
 * on that having happened. SelectTuning then sets the open category and item, which the step and
 * buy buttons, the price label and the buy-button rules all read. The row of each category
 * remembers its previewed item, so reopening a category returns to what the car shows. Purchases
 * and choices go straight to the preference store under keys that include the current car.
 */
#include "game/garage/LoaderSystem.h"

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/T_Money.h"
#include "game/garage/T_Rings.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace game {

namespace {

constexpr int kLobbyScene = 0;

// Takes the index as signed 64-bit, so a caller can widen first and then test a neighbour such as
// item + 1 without int overflow. A negative index is refused, and an empty list refuses every
// index, 0 included.
template <class List>
bool InRange(const List& list, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < list.size();
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

int LoaderSystem::Car() const {
    return state::Read(engine().prefs(), state::CarID);
}

// The bought and chosen keys join slot, item and car with nothing in between, so two different
// triples can name the same key (slot 1, item 12, car 3 and slot 1, item 1, car 23 both give
// "1Kupleno123"). Players' saved purchases were written that way; building the keys any other
// way would lose them, so the collision stays.
bool LoaderSystem::Bought(int slot, int item) const {
    // Any stored value other than kYes counts as not bought.
    return state::Read(engine().prefs(), state::BoughtItem(slot, item, Car())) == state::kYes;
}

// Writes the item as given, with no check of range or purchase; the callers decide first whether
// it may become the saved choice.
void LoaderSystem::SaveChosen(int slot, int item) {
    state::Write(engine().prefs(), state::TunedItem(slot, Car()), item);
}

void LoaderSystem::SetShown(const engine::Ref<engine::GameObject>& object, const char* field,
                            bool shown) {
    // The field name serves only the error line. Returning here instead of failing lets the caller
    // go on with its remaining panels or wheels.
    if (!object) {
        log().Error(std::string("LoaderSystem: no '") + field + "' object in the scene");
        return;
    }
    object->SetActive(shown);
}

void LoaderSystem::ShowPrice() {
    // 64-bit: a saved item index can be anything, and the price must not overflow.
    const std::int64_t price = std::int64_t{FlagForCurrent} * kPricePerItem;
    if (!priceCoin) {
        log().Error("LoaderSystem: no price label in the scene");
        return;
    }
    priceCoin->SetText(engine::FormatGroupPattern(price) + " $");
}

void LoaderSystem::BuyRuleA() {
    // An unbought item with a price is only previewed: the button appears and the saved choice
    // stays what it was. Item 0 needs no purchase here and is saved at once. As SelectTuning calls
    // this too, merely opening a category can write its chosen key.
    if (!Bought(FlagForTuning, FlagForCurrent) && FlagForCurrent != 0) {
        SetShown(buyButton, "buyButton", true);
    } else {
        SetShown(buyButton, "buyButton", false);
        SaveChosen(FlagForTuning, FlagForCurrent);
    }
}

std::vector<engine::Ref<engine::GameObject>>* LoaderSystem::OpenList() {
    // The returned pointer leads into ArrayForTuning itself, so it must not be kept across a
    // reassignment of that vector. A null result has already been logged, and callers just return.
    if (!InRange(ArrayForTuning, FlagForTuning)) {
        log().Error("LoaderSystem: category " + Number(FlagForTuning) +
                    " is not one of the car's " +
                    Number(static_cast<std::int64_t>(ArrayForTuning.size())));
        return nullptr;
    }
    return &ArrayForTuning[static_cast<std::size_t>(FlagForTuning)];
}

std::vector<int>* LoaderSystem::OpenRow() {
    if (!InRange(FlagsForCurrentTuning, FlagForTuning)) {
        log().Error("LoaderSystem: category " + Number(FlagForTuning) + " has no item row");
        return nullptr;
    }
    return &FlagsForCurrentTuning[static_cast<std::size_t>(FlagForTuning)];
}

// ---- Set-up --------------------------------------------------------------------------------

void LoaderSystem::Start() {
    engine::PrefStore& prefs = engine().prefs();
    const int car = Car();

    // 1, 2: the garage is open; category 0 shows the saved rims (nothing is chosen here).
    state::Write(prefs, state::Tuning, state::kYes);
    FlagForTuning = kRims;
    // The saved index is taken unchecked, because the car's lists are not loaded yet at this
    // point. It may lie outside the rim list, which is why stepping and buying test it again.
    FlagForCurrent = state::Read(prefs, state::TunedItem(kRims, car));
    ShowPrice();
    SetShown(buyButton, "buyButton", !Bought(kRims, FlagForCurrent) && FlagForCurrent != 0);

    // 3: the car's working data.
    engine::GameObject* player = engine().FindWithTag(kit::tag::kPlayer);
    T_Rings* profile = player != nullptr ? player->GetComponent<T_Rings>() : nullptr;
    if (profile == nullptr) {
        log().Error("LoaderSystem: no car tagged \"Player\" with a tuning profile");
    } else {
        // The vectors are copied, but their entries still refer to the car's own objects and
        // shared materials, so showing a part or changing a colour here acts on the car. Without a
        // profile the lists keep their earlier content; if that is empty, the steps below build no
        // rows and hide every category button.
        ArrayForTuning = profile->ArrayForTuning;
        razval.assign(profile->razval.begin(), profile->razval.end());
        kuzov = profile->kuzov;
        diski = profile->diski;
        SpritesForIcons = profile->SpritesForIcons;
    }

    // 4: the item shown per category starts as the saved chosen one.
    FlagsForCurrentTuning.assign(ArrayForTuning.size(), {});
    for (std::size_t a = 0; a < ArrayForTuning.size(); ++a) {
        // A row has one entry per object, not per model: 14 rim models on four wheels make 56
        // objects and so 56 entries. Stepping works in model numbers and uses only the first
        // quarter, 0 to 13.
        FlagsForCurrentTuning[a].assign(ArrayForTuning[a].size(), 0);
    }
    for (std::size_t a = 0; a < FlagsForCurrentTuning.size(); ++a) {
        // Paint has no items to choose, so these rows stay all zero and CurrentTuning reports item
        // 0 for them.
        if (a == kBodyPaint || a == kRimPaint) {
            continue;
        }
        const int slot = static_cast<int>(a);
        const int chosen = state::Read(prefs, state::TunedItem(slot, car));
        std::vector<int>& row = FlagsForCurrentTuning[a];
        // A refused index leaves the row without a 1. The category then opens on item 0, and
        // ChangeCurrentTuning has nothing to move. An empty category ends up here even for item 0.
        if (!InRange(row, chosen)) {
            log().Error("LoaderSystem: saved item " + Number(chosen) + " of category " +
                        Number(slot) + " is past its " + Number(std::int64_t(row.size())) +
                        " objects");
            continue;
        }
        row[static_cast<std::size_t>(chosen)] = 1;
    }

    // 5: only the car's own categories have a button.
    for (std::size_t i = ArrayForTuning.size(); i < PlashkiTuning.size(); ++i) {
        SetShown(PlashkiTuning[i], "PlashkiTuning", false);
    }

    // 6: the icons of the car's own parts, on the buttons from 5 up.
    for (std::size_t i = 0; i < SpritesForIcons.size(); ++i) {
        // Icon 0 belongs to button 5, icon 2 to button 7. A button that is absent or empty ends
        // the loop, whereas a button without an image costs only its own icon.
        const std::size_t button = kFirstPart + i;
        if (button >= PlashkiTuning.size() || !PlashkiTuning[button]) {
            log().Error("LoaderSystem: no category button " + Number(std::int64_t(button)) +
                        " for icon " + Number(std::int64_t(i)));
            break;
        }
        auto* image = PlashkiTuning[button]->GetComponent<engine::Image>();
        if (image == nullptr) {
            log().Error("LoaderSystem: category button " + Number(std::int64_t(button)) +
                        " has no image for its icon");
            continue;
        }
        image->SetSprite(SpritesForIcons[i]);
    }

    // 7: the garage camera looks at the car.
    state::Write(prefs, state::Tuning, state::kYes);
    if (state::Read(prefs, state::Tuning) == state::kYes) {
        engine::GameObject* garageCamera = engine().FindWithTag(kit::tag::kGarageCamera);
        auto* camera =
            garageCamera != nullptr ? garageCamera->GetComponent<engine::Camera>() : nullptr;
        if (camera == nullptr) {
            log().Error("LoaderSystem: no garage camera tagged \"GGG\"");
        } else {
            camera->SetEnabled(true);
        }
        engine::GameObject* rig = engine().FindWithTag(kit::tag::kFreeLookCamera);
        auto* orbit = rig != nullptr ? rig->GetComponent<kit::camera::FreeLookCamera>() : nullptr;
        if (orbit == nullptr) {
            log().Error("LoaderSystem: no free-look camera tagged \"CM\"");
        } else if (player == nullptr) {
            log().Error("LoaderSystem: no car tagged \"Player\" for the camera to follow");
        } else {
            orbit->follow = &player->transform();
            orbit->lookAt = &player->transform();
        }
    }

    // 8: the saved camber on the wheel models.
    ApplySavedCamber();
}

// ---- Categories ----------------------------------------------------------------------------

int LoaderSystem::CurrentTuning() {
    // Works on the category in FlagForTuning, so that must be set before the call. The result 0 is
    // ambiguous: it means item 0 is marked, no entry is marked, or the category has no row.
    const std::vector<int>* row = OpenRow();
    if (row == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < row->size(); ++i) {
        log().Info("nachali");
        if ((*row)[i] == 1) {
            log().Info(Number(std::int64_t(i)));
            return static_cast<int>(i);
        }
    }
    return 0;
}

void LoaderSystem::ChangeCurrentTuning(int sign) {
    // Keeps the row in step with the model on the car. It finds the marked entry by itself rather
    // than using FlagForCurrent, so it makes no difference whether the caller has already changed
    // that.
    std::vector<int>* row = OpenRow();
    if (row == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < row->size(); ++i) {
        if ((*row)[i] != 1) {
            continue;
        }
        const std::int64_t target = std::int64_t(i) + sign;
        // Tested before either entry is written, so a refused move leaves the old mark in place.
        if (!InRange(*row, target)) {
            log().Error("LoaderSystem: item " + Number(target) + " of category " +
                        Number(FlagForTuning) + " is past its row");
            return;
        }
        (*row)[i] = 0;
        (*row)[static_cast<std::size_t>(target)] = 1;
        // Leaving after the first move is essential: with sign +1 the loop would otherwise meet
        // the mark again at the next index and push it on to the end of the row.
        return;
    }
}

void LoaderSystem::SelectTuning(int flagForTun) {
    // Both lists are tested before any state changes, so a refused category leaves the open one,
    // its item and its panels as they were.
    if (!InRange(ArrayForTuning, flagForTun) || !InRange(FlagsForCurrentTuning, flagForTun)) {
        log().Error("LoaderSystem: category " + Number(flagForTun) + " is not one of the car's " +
                    Number(std::int64_t(ArrayForTuning.size())));
        return;
    }
    // The order matters: CurrentTuning looks up the row of FlagForTuning, and BuyRuleA and
    // ShowPrice then use both values.
    FlagForTuning = flagForTun;
    FlagForCurrent = CurrentTuning();
    log().Info(Number(FlagForTuning) + "FlagForTuning");
    log().Info(Number(FlagForCurrent) + "FlagForCurrent");

    // Default state for an item category. The paint and fitment branches below hide this group
    // again, together with a buy button that BuyRuleA may have shown.
    SetShown(SelectButtons, "SelectButtons", true);
    BuyRuleA();
    ShowPrice();

    // Each branch sets all four settings panels and the step group, not just its own, so whatever
    // the previous category had open is closed without remembering which one it was.
    if (FlagForTuning == kRimPaint) {
        SetShown(buyButton, "buyButton", false);
        SetShown(WheelSettings, "WheelSettings", false);
        SetShown(SelectButtons, "SelectButtons", false);
        SetShown(ColorkuzovSettings, "ColorkuzovSettings", false);
        SetShown(ColorDiskiSettings, "ColorDiskiSettings", true);
        SetShown(PlashkaSave, "PlashkaSave", true);
        // One picker per material of this car: with a single rim material only picker 0 is shown.
        // Pickers beyond that number are not touched here.
        for (std::size_t i = 0; i < diski.size(); ++i) {
            if (i >= ColorPeekersDiski.size()) {
                log().Error("LoaderSystem: no colour picker for rim material " +
                            Number(std::int64_t(i)));
                break;
            }
            SetShown(ColorPeekersDiski[i], "ColorPeekersDiski", true);
        }
    } else if (FlagForTuning == kBodyPaint) {
        SetShown(buyButton, "buyButton", false);
        SetShown(ColorDiskiSettings, "ColorDiskiSettings", false);
        SetShown(WheelSettings, "WheelSettings", false);
        SetShown(SelectButtons, "SelectButtons", false);
        SetShown(ColorkuzovSettings, "ColorkuzovSettings", true);
        SetShown(PlashkaSave, "PlashkaSave", true);
        for (std::size_t i = 0; i < kuzov.size(); ++i) {
            if (i >= ColorPeekersKuzov.size()) {
                log().Error("LoaderSystem: no colour picker for body material " +
                            Number(std::int64_t(i)));
                break;
            }
            SetShown(ColorPeekersKuzov[i], "ColorPeekersKuzov", true);
        }
    } else if (FlagForTuning == kWheelMounts) {
        SetShown(buyButton, "buyButton", false);
        // The sliders and labels are brought to the car's saved values before the panel appears.
        RestoreWheelSettings();
        SetShown(ColorDiskiSettings, "ColorDiskiSettings", false);
        SetShown(ColorkuzovSettings, "ColorkuzovSettings", false);
        SetShown(SelectButtons, "SelectButtons", false);
        SetShown(PlashkaSave, "PlashkaSave", false);
        SetShown(WheelSettings, "WheelSettings", true);
    } else {
        // Reached by rims, tyres and the car's own parts. The buy button is not touched, so the
        // result of BuyRuleA stands.
        SetShown(PlashkaSave, "PlashkaSave", false);
        SetShown(ColorDiskiSettings, "ColorDiskiSettings", false);
        SetShown(ColorkuzovSettings, "ColorkuzovSettings", false);
        SetShown(WheelSettings, "WheelSettings", false);
        SetShown(SelectButtons, "SelectButtons", true);
    }
}

// ---- Stepping ------------------------------------------------------------------------------

void LoaderSystem::SwapWheelModel(int slot, int from, int to) {
    // Returns without an error line because both step buttons have already passed OpenList, which
    // reports a bad category.
    if (!InRange(ArrayForTuning, slot)) {
        return;
    }
    const auto& list = ArrayForTuning[static_cast<std::size_t>(slot)];
    // Models per wheel. With 56 objects this is 14, so going from model 2 to 3 hides objects 2,
    // 16, 30 and 44 and shows 3, 17, 31 and 45.
    const std::size_t block = list.size() / kWheels;
    for (std::size_t wheel = 0; wheel < kWheels; ++wheel) {
        // Multiplying before dividing spreads a length that is not a multiple of four: 10 objects
        // give wheel offsets 0, 2, 5 and 7, where wheel times block would give 0, 2, 4 and 6.
        const std::int64_t hide = from + std::int64_t(wheel * list.size() / kWheels);
        const std::int64_t show = to + std::int64_t(wheel * list.size() / kWheels);
        // Comparing with the block size matters as much as the list range: model 14 of 56 objects
        // is a valid index but is the next wheel's model 0. The model numbers are the same for all
        // wheels, so a bad one is caught on the first wheel, before anything is hidden.
        if (from < 0 || to < 0 || std::size_t(from) >= block || std::size_t(to) >= block ||
            !InRange(list, hide) || !InRange(list, show)) {
            log().Error("LoaderSystem: model " + Number(to) + " of category " + Number(slot) +
                        " is not one of its " + Number(std::int64_t(block)) + " models");
            return;
        }
        SetShown(list[static_cast<std::size_t>(hide)], "ArrayForTuning", false);
        SetShown(list[static_cast<std::size_t>(show)], "ArrayForTuning", true);
    }
}

void LoaderSystem::RescaleRims(int tyre) {
    // With the built-in table of five factors, tyre 5 and up change nothing, and the rims stay at
    // the size of the last tyre that had a factor.
    if (!InRange(SizeOfTires, tyre)) {
        log().Error("LoaderSystem: tyre " + Number(tyre) + " is past the size table of " +
                    Number(std::int64_t(SizeOfTires.size())) + "; the rims keep their scale");
        return;
    }
    // The rims are category 0, so a list that is not empty is enough to make the lookup below
    // valid.
    if (ArrayForTuning.empty()) {
        return;
    }
    const float factor = SizeOfTires[static_cast<std::size_t>(tyre)];
    const auto& rims = ArrayForTuning[kRims];
    const std::size_t models = rims.size() / kWheels;
    // Hidden models are scaled as well, so stepping through the rims later shows each one at the
    // right size without another rescale.
    for (std::size_t m = 0; m < models; ++m) {
        if (m >= SizeOfTiresDefault.size()) {
            log().Error("LoaderSystem: rim model " + Number(std::int64_t(m)) +
                        " has no base scale in the size table");
            return;
        }
        // Computed from the base scale, not from the present one, so repeated tyre steps do not
        // accumulate. Rim model 0 with tyre 1 gets 239.0257 * 0.851236, about 203.47; tyre 2 has
        // factor 1 and gives the plain base scale.
        const float scale = SizeOfTiresDefault[m] * factor;
        for (std::size_t wheel = 0; wheel < kWheels; ++wheel) {
            const auto& rim = rims[T_Rings::WheelObjectIndex(m, wheel, rims.size())];
            if (!rim) {
                log().Error("LoaderSystem: rim model " + Number(std::int64_t(m)) +
                            " is missing on wheel " + Number(std::int64_t(wheel)));
                continue;
            }
            rim->transform().SetLocalScale({scale, scale, scale});
        }
    }
}

void LoaderSystem::FinishWheelStep(int slot) {
    ShowPrice();
    // Unlike BuyRuleA this makes no exception for item 0: a stock rim or tyre not yet bought shows
    // the button and is not saved by the step. FlagForCurrent must already hold the new item.
    if (Bought(slot, FlagForCurrent)) {
        SetShown(buyButton, "buyButton", false);
        SaveChosen(slot, FlagForCurrent);
    } else {
        SetShown(buyButton, "buyButton", true);
    }
}

void LoaderSystem::NextButton() {
    const auto* list = OpenList();
    if (list == nullptr) {
        return;
    }
    const std::int64_t length = std::int64_t(list->size());
    if (FlagForTuning >= kFirstPart) {
        // Being on the last item is the normal end of the list and stays silent; only an index
        // that does not fit the list is an error.
        if (FlagForCurrent == length - 1) {
            return;
        }
        if (!InRange(*list, FlagForCurrent) || !InRange(*list, std::int64_t{FlagForCurrent} + 1)) {
            log().Error("LoaderSystem: item " + Number(FlagForCurrent) + " of category " +
                        Number(FlagForTuning) + " is past its " + Number(length) + " objects");
            return;
        }
        const auto index = static_cast<std::size_t>(FlagForCurrent);
        SetShown((*list)[index], "ArrayForTuning", false);
        SetShown((*list)[index + 1], "ArrayForTuning", true);
        // Moved on before the calls below, since BuyRuleA and ShowPrice judge the item now shown,
        // not the one left.
        FlagForCurrent += 1;
        ChangeCurrentTuning(+1);
        BuyRuleA();
        ShowPrice();
        return;
    }
    // Fitment and paint have no items to step through.
    if (FlagForTuning != kRims && FlagForTuning != kTyres) {
        return;
    }
    const std::int64_t models = length / kWheels;
    if (FlagForCurrent == models - 1) {
        return;
    }
    // The last model was handled above, so what remains here is a negative index, one beyond the
    // models, or a list with fewer than four objects, which has no model at all.
    if (FlagForCurrent < 0 || FlagForCurrent >= models - 1) {
        log().Error("LoaderSystem: item " + Number(FlagForCurrent) + " of category " +
                    Number(FlagForTuning) + " is past its " + Number(models) + " models");
        return;
    }
    // Needs the old index to know what to hide, so it runs before FlagForCurrent changes.
    SwapWheelModel(FlagForTuning, FlagForCurrent, FlagForCurrent + 1);
    FlagForCurrent += 1;
    ChangeCurrentTuning(+1);
    if (FlagForTuning == kTyres) {
        // The rims follow the tyre shown, bought or not.
        RescaleRims(FlagForCurrent);
    }
    FinishWheelStep(FlagForTuning);
}

void LoaderSystem::PrevButton() {
    const auto* list = OpenList();
    if (list == nullptr) {
        return;
    }
    if (FlagForTuning >= kFirstPart) {
        if (FlagForCurrent == 0) {
            return;
        }
        // The current item is tested as well as its neighbour: with 5 objects, item 5 has a valid
        // predecessor 4 but is itself not in the list.
        if (!InRange(*list, FlagForCurrent) || !InRange(*list, std::int64_t{FlagForCurrent} - 1)) {
            log().Error("LoaderSystem: item " + Number(FlagForCurrent) + " of category " +
                        Number(FlagForTuning) + " is past its " +
                        Number(std::int64_t(list->size())) + " objects");
            return;
        }
        const auto index = static_cast<std::size_t>(FlagForCurrent);
        SetShown((*list)[index], "ArrayForTuning", false);
        SetShown((*list)[index - 1], "ArrayForTuning", true);
        FlagForCurrent -= 1;
        ChangeCurrentTuning(-1);
        BuyRuleA();
        ShowPrice();
        return;
    }
    if (FlagForCurrent == 0) {
        return;
    }
    if (FlagForCurrent < 0) {
        log().Error("LoaderSystem: item " + Number(FlagForCurrent) + " of category " +
                    Number(FlagForTuning) + " is before its first one");
        return;
    }
    // The stock rims and tyres are reached like any other item: unbought, they show the buy
    // button at a price of nothing.
    SetShown(buyButton, "buyButton", !Bought(FlagForTuning, FlagForCurrent - 1));
    if (FlagForTuning != kRims && FlagForTuning != kTyres) {
        return;
    }
    const std::int64_t models = std::int64_t(list->size()) / kWheels;
    // Going back is allowed from the last model, so the limit is the model count itself, where
    // NextButton stops one earlier.
    if (FlagForCurrent >= models) {
        log().Error("LoaderSystem: item " + Number(FlagForCurrent) + " of category " +
                    Number(FlagForTuning) + " is past its " + Number(models) + " models");
        return;
    }
    SwapWheelModel(FlagForTuning, FlagForCurrent, FlagForCurrent - 1);
    FlagForCurrent -= 1;
    ChangeCurrentTuning(-1);
    if (FlagForTuning == kTyres) {
        // FlagForCurrent is already the tyre now shown, so the rims take the factor of that tyre
        // rather than the one just hidden.
        RescaleRims(FlagForCurrent);
    }
    FinishWheelStep(FlagForTuning);
}

// ---- Buying and leaving --------------------------------------------------------------------

void LoaderSystem::BuyButton() {
    if (!tMoney) {
        log().Error("LoaderSystem: no wallet in the scene; nothing is bought");
        return;
    }
    // Only an item of the open category can be bought: a bad saved index shown at start (a
    // negative one would even pay the player) is refused.
    const auto* list = OpenList();
    if (list == nullptr) {
        return;
    }
    // Rims and tyres hold four objects per item, so 56 objects are 14 items; in the other
    // categories each object counts as one.
    const std::int64_t items = FlagForTuning == kRims || FlagForTuning == kTyres
                                   ? std::int64_t(list->size()) / kWheels
                                   : std::int64_t(list->size());
    if (FlagForCurrent < 0 || FlagForCurrent >= items) {
        log().Error("LoaderSystem: item " + Number(FlagForCurrent) + " is not one of the " +
                    Number(items) + " items of category " + Number(FlagForTuning) +
                    "; nothing is bought");
        return;
    }
    const std::int64_t price = std::int64_t{FlagForCurrent} * kPricePerItem;
    // Too few coins end the purchase silently, with nothing written. The upper limit protects the
    // cast to int below: item 1073741 costs 2,147,482,000 and fits, item 1073742 costs
    // 2,147,484,000 and does not.
    if (tMoney->totalMoney < price || price > INT32_MAX) {
        return;
    }
    state::Write(engine().prefs(), state::BoughtItem(FlagForTuning, FlagForCurrent, Car()),
                 state::kYes);
    // The wallet is given a change, not a new balance: item 3 passes -6000, the stock item 0.
    tMoney->SetMoney(-static_cast<int>(price));
    // The button has to go at once, because this method charges for the item shown without asking
    // Bought first.
    SetShown(buyButton, "buyButton", false);
    SaveChosen(FlagForTuning, FlagForCurrent);
}

// A priced item that was only previewed is not saved on leaving, so the chosen key still names the
// earlier choice. The overlay goes up before the background load is requested, so it covers the
// wait.
void LoaderSystem::returnGarage() {
    state::Write(engine().prefs(), state::Tuning, 0);
    SetShown(Loading, "Loading", true);
    engine().scenes().LoadSceneAsync(kLobbyScene);
}

// Starts no scene load and leaves the "Tuning" flag as it is.
void LoaderSystem::PerehodVGarage() {
    SetShown(perehodInGarage, "perehodInGarage", true);
}

} // namespace game
