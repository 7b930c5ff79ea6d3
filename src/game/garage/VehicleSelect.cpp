/*
 * Runs the showroom around one index, ID, which picks the model path, the price and the ownership
 * key together. Awake and StepTo settle ID first, then load and place the car, then refresh price
 * and lock from it. Purchases go through the wallet's total and are written to the preference
 * store at once. The store also carries the choice into the next scene, through CarID and the
 * Tuning flag.
 */
#include "game/garage/VehicleSelect.h"

#include "engine/log/Log.h"
#include "engine/math/IntMath.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/garage/ColorSelector.h"
#include "game/garage/T_Money.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

// Build indices and names of the scenes the showroom leaves for.
constexpr int kFreeRideScene = 1;
constexpr int kTuningScene = 2;
constexpr std::string_view kShopScene = "Shop";

// Shared by the path list and the price list, which are checked separately because their lengths
// may differ. An empty list rejects every index.
template <class List>
bool InRange(const List& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

} // namespace

void VehicleSelect::Awake() {
    engine::PrefStore& prefs = engine().prefs();
    // GoToTuning sets this flag to kYes; entering the showroom clears it again.
    state::Write(prefs, state::Tuning, 0);
    tMoney = engine().FindObjectOfType<T_Money>();
    // Car 0 is granted before ShowOwnership reads its key below, so a first run shows it unlocked.
    // The FirstRun marker then keeps later visits from repeating the grant.
    if (state::Read(prefs, state::FirstRun) != state::kYesThree) {
        state::Write(prefs, state::CarOwned(0), state::kYesThree);
        state::Write(prefs, state::FirstRun, state::kYesThree);
    }
    ID = state::Read(prefs, state::CarID);
    LoadAndCreateCar();
    if (tMoney) {
        tMoney->UpdateDisplay();
    } else {
        log().Error("VehicleSelect: no wallet in the scene");
    }
    ShowPrice();
    ShowOwnership();
    ColorSelector::IdOfCar(engine()) = ID;
}

void VehicleSelect::NextCar() {
    StepTo(Step::Next);
}

void VehicleSelect::PrevCar() {
    StepTo(Step::Prev);
}

// Moves ID by at most one, but saves, rebuilds and refreshes even when ID stays put at an end of
// the list. posicia is cleared on entry and set again as the last act, so a call arriving in
// between returns at once.
void VehicleSelect::StepTo(Step step) {
    if (!posicia) {
        return;
    }
    posicia = false;
    SetShown(Bprev, "Bprev", false);
    SetShown(Bnext, "Bnext", false);

    const int count = static_cast<int>(vehiclesPaths.size());
    // With 22 cars, Next moves 20 to 21 and then stops. An empty list makes the limit -1, so Next
    // leaves ID 0 alone. A saved index beyond the end can still be walked back with Prev.
    if (step == Step::Next && ID < count - 1) {
        ID += 1;
        ColorSelector::IdOfCar(engine()) = ID;
    } else if (step == Step::Prev && ID > 0) { // ID - 1 >= 0, without the overflow below INT_MIN
        ID -= 1;
        ColorSelector::IdOfCar(engine()) = ID;
    }
    // Saved whether or not the car is owned. VehicleLoader reads this key to choose the car it
    // creates.
    state::Write(engine().prefs(), state::CarID, ID);

    // The old instance must go before LoadAndCreateCar overwrites loadedCar, the reference used to
    // destroy it.
    RemoveCar();
    LoadAndCreateCar();
    // Comes after the swap, when this class no longer refers to the instance it replaced.
    engine().resources().UnloadUnusedAssets();

    ShowOwnership();
    ShowPrice();

    if (step == Step::Next) {
        SetShown(Bprev, "Bprev", true);
        SetShown(Bnext, "Bnext", true);
    } else {
        SetShown(Bnext, "Bnext", true);
        SetShown(Bprev, "Bprev", true);
    }
    posicia = true;
}

void VehicleSelect::BuyCar() {
    engine::PrefStore& prefs = engine().prefs();
    // Handled before the price lookup, so the gift car can be taken without an entry in Values and
    // without touching the balance.
    if (ID == kGiftCar) {
        state::Write(prefs, state::CarOwned(kGiftCar), state::kYesThree);
        SetShown(Lock, "Lock", false);
        SetShown(Buy, "Buy", false);
        SetShown(Shop, "Shop", false);
        tMoney->UpdateDisplay();
        return;
    }
    if (!InRange(Values, ID)) {
        log().Error("VehicleSelect: car " + std::to_string(ID) + " has no price (" +
                    std::to_string(Values.size()) + " prices); nothing is bought");
        return;
    }
    T_Money& wallet = *tMoney;
    const int price = Values[static_cast<std::size_t>(ID)];
    // A balance equal to the price is enough: 500 coins buy a car priced 500 and leave 0.
    if (price > wallet.totalMoney) {
        SetShown(Shop, "Shop", true);
        return;
    }
    state::Write(prefs, state::CarOwned(ID), state::kYesThree);
    // The test above ensures price is at most totalMoney, so 1200 coins less a price of 500 leaves
    // 700. The new total is then saved under the key name the wallet itself carries.
    wallet.totalMoney = engine::IntMath::WrapSub(wallet.totalMoney, price);
    wallet.UpdateDisplay();
    state::Write(prefs, state::BuiltIntKey{wallet.totalMoneyKey, 0}, wallet.totalMoney);
    SetShown(Lock, "Lock", false);
    SetShown(Buy, "Buy", false);
    wallet.UpdateDisplay();
}

void VehicleSelect::SelectCar() {
    if (!Owned()) {
        return;
    }
    state::Write(engine().prefs(), state::CarID, ID);
    SetShown(Loading, "Loading", true);
    engine().scenes().LoadSceneAsync(kFreeRideScene);
}

// Writes only the Tuning flag, relying on CarID already matching ID from Awake or the last StepTo.
void VehicleSelect::GoToTuning() {
    SetShown(Loading, "Loading", true);
    state::Write(engine().prefs(), state::Tuning, state::kYes);
    engine().scenes().LoadSceneAsync(kTuningScene);
}

void VehicleSelect::OpenCustomizeMenu() {
    if (!Owned()) {
        return;
    }
    SetShown(mainMenu, "mainMenu", false);
    SetShown(customizeMenu, "customizeMenu", true);
    SetShown(selectButtons, "selectButtons", false);
}

void VehicleSelect::GoToCustomize(engine::Ref<engine::GameObject> target) {
    if (Owned()) {
        SetShown(target, "the customise target", false);
    }
}

void VehicleSelect::buyFromShop() {
    SetShown(Loading, "Loading", true);
    engine().scenes().LoadSceneAsync(kShopScene);
}

// Reads the store on each call instead of caching, so a purchase made by BuyCar counts for the
// very next check.
bool VehicleSelect::Owned() const {
    return state::IsThree(state::Read(engine().prefs(), state::CarOwned(ID)));
}

// Does not remove an earlier car; StepTo calls RemoveCar first. An index outside the list also
// clears loadedObject, so it does not keep pointing at the previous template.
void VehicleSelect::LoadAndCreateCar() {
    if (!InRange(vehiclesPaths, ID)) {
        loadedObject = nullptr;
        log().Error("VehicleSelect: car " + std::to_string(ID) + " is outside the car list (" +
                    std::to_string(vehiclesPaths.size()) + " cars); no car is shown");
        return;
    }
    loadedObject = engine().resources().Load(vehiclesPaths[static_cast<std::size_t>(ID)]);
    if (loadedObject == nullptr) {
        return; // the store warned; there is nothing to create
    }
    if (!point) {
        log().Error("VehicleSelect: no car stand (point) to show the car at");
        return;
    }
    loadedCar =
        engine().resources().Instantiate(*loadedObject, point->position(), point->rotation());
}

void VehicleSelect::RemoveCar() {
    if (engine::GameObject* car = loadedCar.Get()) {
        car->SetActive(false);
        Destroy(car);
    }
    loadedCar.Reset();
}

void VehicleSelect::ShowOwnership() {
    const bool owned = Owned();
    SetShown(Lock, "Lock", !owned);
    SetShown(Buy, "Buy", !owned);
}

void VehicleSelect::ShowPrice() {
    if (!InRange(Values, ID)) {
        log().Error("VehicleSelect: car " + std::to_string(ID) + " has no price (" +
                    std::to_string(Values.size()) + " prices)");
        return;
    }
    if (!vehiclePriceText) {
        log().Error("VehicleSelect: vehiclePriceText is not set");
        return;
    }
    vehiclePriceText->SetText(engine::FormatInt(Values[static_cast<std::size_t>(ID)]) + " $");
}

// The field name serves only the error line, since an empty reference cannot say which member it
// came from.
void VehicleSelect::SetShown(const engine::Ref<engine::GameObject>& object, const char* field,
                             bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    } else {
        log().Error(std::string("VehicleSelect: ") + field + " is not set");
    }
}

} // namespace game
