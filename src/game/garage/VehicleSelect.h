#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
struct Template;
} // namespace engine

namespace game {

class T_Money;

/// The lobby showroom: shows one car at a time at `point`, steps through the cars, buys them with
/// the wallet's coins, and leaves for a drive or the tuning garage with the car on show.
///
/// The car index is saved in "CarID"; a car is owned when "Car" + index holds 3. Every operation
/// but the creation step is bound to a lobby button. An index outside `vehiclesPaths` (showing a
/// car) or `Values` (its price, buying it) stops that one step with an error line; the rest of
/// the operation goes on, so the showroom stays usable.
class VehicleSelect final : public engine::Component {
public:
    /// The car given away: buying it costs no coins.
    static constexpr int kGiftCar = 21;

    /// Resource path of each car model, by car index.
    std::vector<std::string> vehiclesPaths;
    /// Where the showroom car stands (position and rotation).
    engine::Ref<engine::Transform> point;
    /// Price of each car in coins, by car index.
    std::vector<int> Values;
    /// The lock badge and the buy button, shown while the car on show is not owned.
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::GameObject> Buy;
    /// The window shown when the balance is too small for the car.
    engine::Ref<engine::GameObject> Shop;
    /// Index of the car on show (may hold a bad saved index; see the class comment).
    int ID = 0;
    /// Shows the price of the car on show.
    engine::Ref<engine::Text> vehiclePriceText;
    /// The overlay shown before a scene change.
    engine::Ref<engine::GameObject> Loading;
    /// The previous and next buttons, hidden while a step runs.
    engine::Ref<engine::GameObject> Bprev;
    engine::Ref<engine::GameObject> Bnext;
    /// The wallet, found in the scene by the creation step.
    engine::Ref<T_Money> tMoney;
    /// The template of the car on show; null when none could be loaded. Templates live as long
    /// as the engine's resources.
    const engine::Template* loadedObject = nullptr;
    /// The car standing at `point`.
    engine::Ref<engine::GameObject> loadedCar;
    /// Stepping allowed: false only while a step runs.
    bool posicia = true;
    /// Lobby panels switched by `OpenCustomizeMenu`.
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> customizeMenu;
    engine::Ref<engine::GameObject> selectButtons;

    /// First-run ownership, then shows the car saved in "CarID" with its price and lock.
    void Awake() override;

    /// Shows the next car (the last one stays) and saves its index in "CarID".
    void NextCar();
    /// Shows the previous car (car 0 stays) and saves its index in "CarID".
    void PrevCar();
    /// Buys the car on show; too few coins show `Shop` and change nothing.
    void BuyCar();
    /// If the car on show is owned: saves it in "CarID" and loads the free-ride scene.
    void SelectCar();
    /// Opens the tuning garage scene.
    void GoToTuning();
    /// If the car on show is owned: swaps the main panels for the customise panel.
    void OpenCustomizeMenu();
    /// If the car on show is owned: hides `target`.
    void GoToCustomize(engine::Ref<engine::GameObject> target);
    /// Shows `Loading` and loads the scene named "Shop".
    void buyFromShop();

private:
    enum class Step { Next, Prev };

    void StepTo(Step step);
    bool Owned() const;
    // Showing a car, steps 1 and 2: loads the template at ID and stands an instance at `point`.
    void LoadAndCreateCar();
    // Takes the car on show away at once (hidden now, destroyed at the end of the frame), so that
    // the next car is the only showroom car the scene can find.
    void RemoveCar();
    void ShowOwnership();
    void ShowPrice();
    // Shows or hides a scene object; a missing one is a scene error, reported and skipped.
    void SetShown(const engine::Ref<engine::GameObject>& object, const char* field, bool shown);
};

} // namespace game
