#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Color.h"
#include "game/state/SavedKeys.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class PrefStore;
} // namespace engine

namespace game {

/// The tuning profile of a car model: which objects make up each tuning category, which wheel
/// objects the fitment settings move, which materials take the paint, the garage camera presets
/// and the size tables. When the car starts, in any scene, it applies everything saved for the
/// car in "CarID": paint, chosen items, rim sizes for the saved tyre, winter tyres in the winter
/// scene, wheel fitment and the camber reset.
///
/// Category lists (`Tuning[n]`, and `ArrayForTuning` once started):
///  - 0 rims, 1 tyres: four blocks of N models, one block per wheel; model m on wheel w is
///    object `WheelObjectIndex(m, w, length)` = m + (w × length) / 4;
///  - 2 wheel mounts: exactly 8 objects, 0/1 front pair, 2/3 rear pair, 4/5 second front pair,
///    6/7 second rear pair;
///  - 3 body paint, 4 rim paint: may be empty;
///  - 5 and up: single parts, item k is object k.
/// Item 0 of every category is the car's stock item. Objects of categories 0, 1 and 5 and up are
/// inactive in the model; the start step activates the chosen ones and leaves the others alone.
///
/// The garage components read the fields through the car tagged "Player" after this start step
/// has run: its execution order puts it before them. Bad data (a saved index past a table, a
/// list shorter than the layout) never indexes out of range: an item past the end of its
/// category activates nothing, and a lookup that would go out of range stops that one step with
/// an error line while the rest of the start step still runs.
class T_Rings final : public engine::Component {
public:
    /// Starts before the garage components (order 0) in the same frame.
    static constexpr int kExecutionOrder = -100;

    /// Most categories a car can have (the number of `Tuning` lists).
    static constexpr int kMaxCategories = 40;
    /// Category numbers with a fixed meaning; 5 and up are the car's own parts.
    static constexpr int kRims = 0;
    static constexpr int kTyres = 1;
    static constexpr int kMounts = 2;
    static constexpr int kBodyPaint = 3;
    static constexpr int kRimPaint = 4;
    static constexpr int kFirstPart = 5;
    /// Wheels per car: the number of blocks in the rim and tyre lists, and of `razval` entries.
    static constexpr int kWheels = 4;
    /// Objects in the wheel-mount category.
    static constexpr int kMountCount = 8;

    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
    using MaterialRef = std::shared_ptr<engine::Material>;

    /// Tyre material used where the scene asks for winter tyres.
    MaterialRef WinterTires;
    /// Set by the scene (through the car's loader): whether the tyres take `WinterTires` (the
    /// winter ranked run only).
    bool wearsWinterTyres = false;
    /// Number of tuning categories of this car, 0 to `kMaxCategories`.
    int AmountTuning = 0;
    /// Icons (sprite names) of categories 5 and up, in category order.
    std::vector<std::string> SpritesForIcons;
    /// The four wheel models scaled by size and width and tilted by camber: 0 and 1 front,
    /// 2 and 3 rear; 0 and 2 are the ones turned 180° about the vertical axis.
    std::array<engine::Ref<engine::GameObject>, kWheels> razval;
    /// Body paint materials, 1 or 2 (shared assets: a colour set on one shows on every instance).
    std::vector<MaterialRef> kuzov;
    /// Rim paint materials, 1 or 2.
    std::vector<MaterialRef> diski;
    /// Garage camera preset per category: free-look horizontal axis value, vertical axis value
    /// (0 bottom orbit … 1 top orbit) and middle-orbit radius.
    std::vector<float> X_ForCamera;
    std::vector<float> Y_ForCamera;
    std::vector<float> R_ForCamera;
    /// The category lists as set on the car model (`Tuning[n]` is category n).
    std::array<ObjectList, kMaxCategories> Tuning;
    /// The category lists, built by the start step: `AmountTuning` entries (at most
    /// `kMaxCategories`); an entry other than 3 and 4 whose list on the model is empty stays
    /// empty (unset).
    std::vector<ObjectList> ArrayForTuning;
    /// Rim scale factor per tyre item; its length bounds the tyre indices.
    std::vector<float> SizeOfTires{0.784525f, 0.851236f, 1.0f, 0.784525f, 0.9046f};
    /// Base scale per rim model; its length bounds the rim model count.
    std::vector<float> SizeOfTiresDefault{239.0257f, 214.1974f, 200.8752f, 115.6499f, 76.80656f,
                                          96.12858f, 132.6671f, 76.38303f, 148.505f,  163.0552f,
                                          163.0552f, 160.0752f, 171.2736f, 132.089f};

    /// The start step (applies the saved tuning; see the class comment).
    void Start() override;

    /// The colour saved for `part` of car `car` (channels "R", "G", "B", each 1.0 when absent,
    /// used unchecked) with alpha 1.0: a colour never saved is white.
    static engine::Color GetColor(const engine::PrefStore& prefs, int32_t car,
                                  state::PaintPart part);

    /// Index of model `model` on wheel `wheel` in a four-block list of `length` objects.
    static constexpr std::size_t WheelObjectIndex(std::size_t model, std::size_t wheel,
                                                  std::size_t length) {
        return model + wheel * length / kWheels;
    }

private:
    void ApplyPaint(int32_t car);
    void BuildCategoryLists();
    void ActivateChosenItems(int32_t car);
    void ScaleRims(int32_t car);
    void ActivateWheelModel(const ObjectList& list, int32_t item);
    void ApplyWinterTyres();
    void ApplyFitment(int32_t car);
    void ResetCamber(int32_t car);
};

} // namespace game
