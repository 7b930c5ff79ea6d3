#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Material;
} // namespace engine

namespace game {

/// The lobby paint store: restores the lobby's per-car body and rim colours and the accent
/// colours when the lobby is created, opens and closes the paint panels, and saves every one of
/// those colours (all four channels) on request.
///
/// The colours are kept under "CVET_" keys indexed by material index, which is the car index
/// for the body and rim lists, not under "CarID"; the tuning garage's paint keys are separate
/// and neither path reads the other's. The first start in an installation writes opaque white
/// for the 22 body colours only, so rims and accents never saved come back as (0, 0, 0, 0).
///
/// A list shorter than the indices it is walked with stops that one list at the first missing
/// entry, with an error line; the other lists, and the rest of the operation, go on. An empty
/// entry is reported and skipped. Saved channels are used as they are, outside 0..1 or NaN too.
class ColorSelector final : public engine::Component {
public:
    /// Index of the car on show in the lobby showroom, held by the engine's `state::Session`, so
    /// it lives across scene loads. Written by `VehicleSelect` whenever it shows another car.
    static int& IdOfCar(engine::Engine& engine);

    /// Body and rim colours restored and saved: one per car.
    static constexpr int kCars = 22;
    /// Accent colours restored at start (0 to 11) and saved (0 to 12): the save keeps one more
    /// than the start gives back, so the thirteenth accent keeps whatever colour it has.
    static constexpr int kRestoredAccents = 12;
    static constexpr int kSavedAccents = 13;

    /// Body material of each car, by car index (shared assets).
    std::vector<std::shared_ptr<engine::Material>> mat;
    /// Rim material of each car, by car index.
    std::vector<std::shared_ptr<engine::Material>> matOfDisk;
    /// The accent materials.
    std::vector<std::shared_ptr<engine::Material>> matOfElements;
    /// The rim material whose colour is also written to "Disk_r" ... "Disk_a" (kept for saved
    /// data's sake; nothing reads those keys).
    std::shared_ptr<engine::Material> mat1disk;
    /// The button that opens the paint panels, and the paint panels.
    engine::Ref<engine::GameObject> button1;
    engine::Ref<engine::GameObject> tem1;
    engine::Ref<engine::GameObject> tem2;
    engine::Ref<engine::GameObject> tem3;
    engine::Ref<engine::GameObject> tem4;
    engine::Ref<engine::GameObject> tem5;
    engine::Ref<engine::GameObject> tem6;

    /// First-run body colours (when "canColor" is absent), then every list's saved colours.
    void Awake() override;
    /// Shows `tem1` and `tem5`, hides `button1`.
    void canvas_ON();
    /// Hides `tem1` ... `tem6`, shows `button1`.
    void canvas_OFF();
    /// Saves the colour of `mat1disk`, of every body and rim material and of the accents, then
    /// flushes the store.
    void ConcretniySave();

private:
    // Shows or hides a panel; one not set is skipped silently (a scene may use fewer panels).
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
};

} // namespace game
