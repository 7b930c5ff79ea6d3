/*
 * When the component starts, it dresses a car from the saved choices: paint colours, chosen parts,
 * winter tyres and wheel fitment. Start reads the current car number once and runs six guarded
 * steps in order, passing the number to those that look up saved keys. The category step fills
 * ArrayForTuning from Tuning, and the chosen-items step then walks ArrayForTuning, so those two
 * cannot change places. The winter tyre and fitment steps read Tuning directly and do not depend
 * on that copy. The saved store is only read here, and most problems are met by logging an error
 * and skipping the part concerned.
 */
#include "game/garage/T_Rings.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr const char* kWho = "T_Rings: ";

// Builds the shared shape of the error lines, prefix then object name then problem, so a line can
// be traced to one car.
std::string Describe(const std::string& carName, const std::string& what) {
    return kWho + carName + ": " + what;
}

// The sign is tested before the cast, because a negative saved index would turn into a huge
// unsigned number. An empty container rejects every index, 0 included.
bool InRange(int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

// Joins three separately saved channels into one colour with alpha fixed at 1. A channel that was
// never saved takes the default carried by its own key.
engine::Color T_Rings::GetColor(const engine::PrefStore& prefs, int32_t car,
                                state::PaintPart part) {
    return {state::Read(prefs, state::CarPaint(car, part, state::Rgb::R)),
            state::Read(prefs, state::CarPaint(car, part, state::Rgb::G)),
            state::Read(prefs, state::CarPaint(car, part, state::Rgb::B)), 1.0f};
}

void T_Rings::Start() {
    const int32_t car = state::Read(engine().prefs(), state::CarID);
    // Each step runs on its own: a content error or a bad saved value stops only the step it
    // meets (with an error line), so the car still shows with everything else applied.
    engine().Guard("T_Rings paint", [&] { ApplyPaint(car); });
    // Must run before the chosen items, which loop over the lists built here; with the lists still
    // empty, that loop would switch nothing on.
    engine().Guard("T_Rings categories", [&] { BuildCategoryLists(); });
    engine().Guard("T_Rings chosen items", [&] { ActivateChosenItems(car); });
    engine().Guard("T_Rings winter tyres", [&] { ApplyWinterTyres(); });
    // Fitment changes only scale and position, while the camber step after it changes only
    // rotation, so neither undoes the other.
    engine().Guard("T_Rings wheel fitment", [&] { ApplyFitment(car); });
    engine().Guard("T_Rings camber", [&] { ResetCamber(car); });
}

// ---- 1. Paint ----------------------------------------------------------------------------------

void T_Rings::ApplyPaint(int32_t car) {
    const engine::PrefStore& prefs = engine().prefs();
    struct Slot {
        const std::vector<MaterialRef>& materials;
        const char* field;
        state::PaintPart first;
        state::PaintPart second;
    };
    // Body and rims are separate lookups: a car missing its rim paint still gets its body colour.
    for (const Slot& slot :
         {Slot{kuzov, "kuzov", state::PaintPart::Color, state::PaintPart::Color1},
          Slot{diski, "diski", state::PaintPart::Diski, state::PaintPart::Diski1}}) {
        // The first material is a precondition for the whole slot: when it is missing, the
        // continue also skips the second material, even if that one exists.
        if (slot.materials.empty() || !slot.materials[0]) {
            log().Error(Describe(gameObject().name(), std::string("no first paint material in ") +
                                                          slot.field +
                                                          "; that paint is not applied"));
            continue;
        }
        slot.materials[0]->SetColor(GetColor(prefs, car, slot.first));
        // Only a car with exactly two materials has a second colour; a third is never painted.
        if (slot.materials.size() == 2) {
            if (!slot.materials[1]) {
                log().Error(Describe(gameObject().name(), std::string("second material of ") +
                                                              slot.field + " is missing"));
                continue;
            }
            slot.materials[1]->SetColor(GetColor(prefs, car, slot.second));
        }
    }
}

// ---- 2. Category lists -------------------------------------------------------------------------

void T_Rings::BuildCategoryLists() {
    // The clamp works on a local copy and leaves AmountTuning as it was. For example, -1 gives 0
    // categories, and kMaxCategories + 3 gives kMaxCategories.
    int count = AmountTuning;
    if (count < 0 || count > kMaxCategories) {
        count = count < 0 ? 0 : kMaxCategories;
        log().Error(Describe(gameObject().name(), "AmountTuning " + std::to_string(AmountTuning) +
                                                      " is outside 0.." +
                                                      std::to_string(kMaxCategories) + "; using " +
                                                      std::to_string(count) + " categories"));
    }
    // Replaces whatever the lists held with empty ones, so a repeated run does not add to old
    // contents. A category skipped in the loop below keeps its empty list, which keeps list index
    // and category number equal.
    ArrayForTuning.assign(static_cast<std::size_t>(count), {});
    for (int n = 0; n < count; ++n) {
        const ObjectList& list = Tuning[static_cast<std::size_t>(n)];
        // The paint categories are taken even when empty; any other empty list stays unset.
        if (n == kBodyPaint || n == kRimPaint || !list.empty()) {
            ArrayForTuning[static_cast<std::size_t>(n)] = list;
        }
    }
}

// ---- 3. Chosen items ---------------------------------------------------------------------------

void T_Rings::ActivateChosenItems(int32_t car) {
    const engine::PrefStore& prefs = engine().prefs();
    // Objects are only switched on in this loop; nothing here switches off the items that were not
    // chosen.
    for (std::size_t i = 0; i < ArrayForTuning.size(); ++i) {
        const int32_t slot = static_cast<int32_t>(i);
        const int32_t item = state::Read(prefs, state::TunedItem(slot, car));
        const ObjectList& list = ArrayForTuning[i];
        if (slot == kRims) {
            // The rims follow the saved tyre whatever is chosen; a bad tyre index stops only the
            // rescale, the chosen rims still show.
            engine().Guard("T_Rings rim sizes", [&] { ScaleRims(car); });
            ActivateWheelModel(list, item);
        } else if (slot == kTyres) {
            ActivateWheelModel(list, item);
        } else if (slot == kMounts) {
            // The mounts are moved by the fitment step, not chosen.
        } else if (InRange(item, list.size())) {
            // An item past the end of its category shows nothing.
            if (engine::GameObject* object = list[static_cast<std::size_t>(item)].Get()) {
                object->SetActive(true);
            } else {
                log().Error(
                    Describe(gameObject().name(), "item " + std::to_string(item) + " of category " +
                                                      std::to_string(slot) + " is missing"));
            }
        }
    }
}

void T_Rings::ScaleRims(int32_t car) {
    // The caller gets here only while its loop stands at category kRims, so this index exists. A
    // call from elsewhere would first need the category lists to be built that far.
    const ObjectList& rims = ArrayForTuning[kRims];
    const std::size_t length = rims.size();
    // Whole models only: the integer division drops leftover objects that do not fill a set of
    // kWheels.
    const std::size_t models = length / kWheels;
    const int32_t tyre = state::Read(engine().prefs(), state::TunedItem(kTyres, car));
    if (!InRange(tyre, SizeOfTires.size())) {
        log().Error(Describe(gameObject().name(), "saved tyre " + std::to_string(tyre) +
                                                      " is past the size table (" +
                                                      std::to_string(SizeOfTires.size()) +
                                                      " entries); the rims keep their scale"));
        return;
    }
    // Each model needs its own base size, so one model too many stops the rescale before any rim
    // is touched. Spare base sizes do no harm.
    if (models > SizeOfTiresDefault.size()) {
        log().Error(Describe(gameObject().name(), std::to_string(models) + " rim models but " +
                                                      std::to_string(SizeOfTiresDefault.size()) +
                                                      " base sizes; the rims keep their scale"));
        return;
    }
    const float factor = SizeOfTires[static_cast<std::size_t>(tyre)];
    for (std::size_t m = 0; m < models; ++m) {
        // The scale starts from the model's base size, not from the rim's current scale, so
        // running this again does not compound it. A base of 0.5 with a tyre factor of 1.2 gives
        // 0.6 on each axis.
        const float scale = SizeOfTiresDefault[m] * factor;
        for (std::size_t w = 0; w < kWheels; ++w) {
            // An empty entry is passed over without a message; if it belongs to the chosen model,
            // ActivateWheelModel reports it.
            if (engine::GameObject* rim = rims[WheelObjectIndex(m, w, length)].Get()) {
                rim->transform().SetLocalScale({scale, scale, scale});
            }
        }
    }
}

// Here the item is a model number, not an object index: one choice switches on kWheels objects,
// whose places in the list come from WheelObjectIndex. ScaleRims uses the same mapping, so both
// must keep agreeing on the layout.
void T_Rings::ActivateWheelModel(const ObjectList& list, int32_t item) {
    const std::size_t length = list.size();
    if (!InRange(item, length / kWheels)) {
        return; // a model past the end of the category shows nothing
    }
    for (std::size_t w = 0; w < kWheels; ++w) {
        const std::size_t index = WheelObjectIndex(static_cast<std::size_t>(item), w, length);
        if (engine::GameObject* object = list[index].Get()) {
            object->SetActive(true);
        } else {
            // The loop goes on after a missing object, so the model's other wheels still appear.
            log().Error(Describe(gameObject().name(),
                                 "wheel object " + std::to_string(index) + " is missing"));
        }
    }
}

// ---- 4. Winter tyres ---------------------------------------------------------------------------

void T_Rings::ApplyWinterTyres() {
    if (!wearsWinterTyres) {
        return;
    }
    if (!WinterTires) {
        log().Error(Describe(gameObject().name(), "no winter tyre material"));
        return;
    }
    // Goes through the full tyre category, not just the chosen model, so tyres that are not
    // showing get the material too.
    for (const engine::Ref<engine::GameObject>& tyre : Tuning[kTyres]) {
        // An empty entry and an object without a renderer both end as null and share the error
        // branch below.
        engine::Renderer* renderer = tyre ? tyre->GetComponent<engine::Renderer>() : nullptr;
        if (renderer == nullptr) {
            log().Error(Describe(gameObject().name(), "a tyre object without a renderer"));
            continue;
        }
        renderer->SetSharedMaterial(WinterTires);
    }
}

// ---- 5. Wheel fitment --------------------------------------------------------------------------

namespace {

// What one fitment key moves, and how.
enum class Effect { ScaleYZ, ScaleX, PositionX, PositionY };

// One row ties a saved setting of one axle to the transform component it drives. Camber has no row
// because ResetCamber handles it.
struct FitmentBlock {
    state::Fit setting;
    state::Axle axle;
    Effect effect;
};

// In the order the saved fitment is applied.
constexpr FitmentBlock kFitmentBlocks[] = {
    {state::Fit::Size, state::Axle::Front, Effect::ScaleYZ},
    {state::Fit::Size, state::Axle::Rear, Effect::ScaleYZ},
    {state::Fit::Width, state::Axle::Front, Effect::ScaleX},
    {state::Fit::Width, state::Axle::Rear, Effect::ScaleX},
    {state::Fit::Departure, state::Axle::Front, Effect::PositionX},
    {state::Fit::Departure, state::Axle::Rear, Effect::PositionX},
    {state::Fit::Height, state::Axle::Front, Effect::PositionY},
    {state::Fit::Height, state::Axle::Rear, Effect::PositionY},
};

} // namespace

void T_Rings::ApplyFitment(int32_t car) {
    const engine::PrefStore& prefs = engine().prefs();
    // Taken from Tuning, so a low AmountTuning that leaves the mounts out of ArrayForTuning does
    // not stop the fitment.
    const ObjectList& mounts = Tuning[kMounts];
    for (const FitmentBlock& block : kFitmentBlocks) {
        const state::BuiltFloatKey key = state::WheelFitment(block.setting, block.axle, car);
        if (!state::Exists(prefs, key)) {
            continue; // existence, not value, decides: a saved 0.0 is applied
        }
        const float value = state::Read(prefs, key);
        // The value goes straight into transforms here, with no slider in between to refuse NaN or
        // clamp it, so it has to be tested first.
        if (!std::isfinite(value)) {
            log().Error(Describe(gameObject().name(), key.name + " holds no finite number; "
                                                                 "that setting is not applied"));
            continue;
        }
        const bool front = block.axle == state::Axle::Front;
        // The objects moved by this key with the sign of their x offset: the mounts of each pair
        // stand mirrored, the first one at +value.
        struct Target {
            engine::Transform* transform;
            float sign;
        };
        std::vector<Target> targets;
        const auto addMount = [&](std::size_t index, float sign) {
            // A list that is too short and an empty entry both become a null target, which is
            // still recorded so that the completeness check sees it.
            engine::GameObject* mount = index < mounts.size() ? mounts[index].Get() : nullptr;
            targets.push_back({mount != nullptr ? &mount->transform() : nullptr, sign});
        };
        // Front starts at 0 and rear at 2. Front size or width therefore moves wheel models 0 and
        // 1 with mounts 4 and 5, while front height or offset moves mounts 0, 1, 4 and 5. For the
        // rear, add 2 to each index.
        const std::size_t pair = front ? 0 : 2;
        if (block.effect == Effect::ScaleYZ || block.effect == Effect::ScaleX) {
            for (std::size_t w = pair; w < pair + 2; ++w) {
                engine::GameObject* wheel = razval[w].Get();
                targets.push_back({wheel != nullptr ? &wheel->transform() : nullptr, 1.0f});
            }
        } else {
            addMount(pair, 1.0f);
            addMount(pair + 1, -1.0f);
        }
        addMount(pair + 4, 1.0f);
        addMount(pair + 5, -1.0f);
        // Every target is checked before the first one is moved, so a setting is applied to the
        // whole axle or not at all.
        bool complete = true;
        for (const Target& target : targets) {
            complete = complete && target.transform != nullptr;
        }
        if (!complete) {
            log().Error(
                Describe(gameObject().name(), "a wheel model or mount moved by " + key.name +
                                                  " is missing; that setting is not applied"));
            continue;
        }
        for (const Target& target : targets) {
            engine::Transform& t = *target.transform;
            // The current scale and position are read so that each effect can put back the
            // components it does not own; width, for instance, must keep the y and z set by size.
            engine::Vector3 scale = t.localScale();
            engine::Vector3 position = t.localPosition();
            switch (block.effect) {
            case Effect::ScaleYZ:
                t.SetLocalScale({scale.x, value, value});
                break;
            case Effect::ScaleX:
                t.SetLocalScale({value, scale.y, scale.z});
                break;
            case Effect::PositionX:
                // Only this effect uses the sign: a saved offset of 0.75 puts the first mount of a
                // pair at x = 0.75 and the second at x = -0.75.
                t.SetLocalPosition({target.sign * value, position.y, position.z});
                break;
            case Effect::PositionY:
                t.SetLocalPosition({position.x, value, position.z});
                break;
            }
        }
    }
}

// ---- 6. Camber reset ---------------------------------------------------------------------------

void T_Rings::ResetCamber(int32_t car) {
    const engine::PrefStore& prefs = engine().prefs();
    for (const state::Axle axle : {state::Axle::Front, state::Axle::Rear}) {
        const state::BuiltFloatKey key = state::WheelFitment(state::Fit::Collapse, axle, car);
        // Only the key's existence matters, as the saved tilt itself is never read. A car whose
        // camber was never saved keeps its wheel rotations untouched.
        if (!state::Exists(prefs, key)) {
            continue;
        }
        const std::size_t turned = axle == state::Axle::Front ? 0 : 2;
        engine::GameObject* first = razval[turned].Get();
        engine::GameObject* second = razval[turned + 1].Get();
        // Both wheels must be present before either is turned, so an axle is never left with just
        // one wheel reset.
        if (first == nullptr || second == nullptr) {
            log().Error(Describe(gameObject().name(), "a wheel model tilted by " + key.name +
                                                          " is missing; its camber is not reset"));
            continue;
        }
        // The x and y components of the current local rotation quaternion are taken as they are,
        // as degrees: for a wheel turned only about its vertical and tilt axes they are small, so
        // the wheel keeps its heading and loses its tilt. The garage's camber sliders use the same
        // rule with the tilt instead of 0.
        const engine::Quaternion q0 = first->transform().localRotation();
        const engine::Quaternion q1 = second->transform().localRotation();
        // The first wheel of the axle gets a fixed heading of 180 degrees, while the second keeps
        // its own y component. If both were tilted 5 degrees about z alone, their x and y
        // components would be 0, giving angles of (0, 180, 0) and (0, 0, 0).
        first->transform().SetLocalRotation(engine::Quaternion::Euler(q0.x, 180.0f, 0.0f));
        second->transform().SetLocalRotation(engine::Quaternion::Euler(q1.x, q1.y, 0.0f));
    }
}

} // namespace game
