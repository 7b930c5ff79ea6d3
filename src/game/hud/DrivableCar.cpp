#include "game/hud/DrivableCar.h"

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/cameras/CarFPSCamera.h"
#include "game/cameras/CockpitMount.h"
#include "game/effects/CarSound.h"
#include "game/effects/WheelSkids.h"
#include "game/garage/T_Rings.h"
#include "game/hud/ChassisBox.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"
#include "kit/vehicle/WheelFitment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace game {

namespace {

// The wheel models stand this far from their mount's centre, in car units: the model's rim is 1
// unit across, so its rolling radius is half a unit.
constexpr float kWheelRadiusUnits = 0.5f;

// The fitment of one axle from the saved keys; a setting never saved keeps the car as built,
// and one that holds no finite number is left out. The tuning profile has already reported a
// bad size, height or offset as the car started; the camber it never reads, so a bad camber is
// reported here.
kit::vehicle::WheelFitment ReadFitment(engine::Engine& engine, const std::string& carName,
                                       state::Axle axle, int32_t car) {
    const engine::PrefStore& prefs = engine.prefs();
    kit::vehicle::WheelFitment fitment;
    const auto read = [&](state::Fit setting, auto apply) {
        const state::BuiltFloatKey key = state::WheelFitment(setting, axle, car);
        if (!state::Exists(prefs, key)) {
            return;
        }
        const float value = state::Read(prefs, key);
        if (std::isfinite(value)) {
            apply(value);
        } else if (setting == state::Fit::Collapse) {
            engine.log().Error("DrivableCar: " + carName + ": " + key.name +
                               " holds no finite number; the wheels drive without camber");
        }
    };
    read(state::Fit::Height, [&](float v) { fitment.rideHeight = v; });
    // The garage stores the rear offset from the left wheel, hence negative; the controller
    // takes the distance from the centre line.
    read(state::Fit::Departure, [&](float v) { fitment.offset = std::fabs(v); });
    read(state::Fit::Size, [&](float v) { fitment.size = v > 0.0f ? v : 1.0f; });
    // The profile leaves the wheel models untilted; on the road the controller tilts the wheels
    // by the camber, the other way round from the garage's value. With the tuning garage open
    // the garage tilts the models itself.
    if (state::Read(prefs, state::Tuning) != 1) {
        read(state::Fit::Collapse, [&](float v) { fitment.camber = -v; });
    }
    return fitment;
}

// The car's declared chassis box; otherwise the box around its body parts, in the car's local
// units (the "Body" slab when that is all there is), or a default car-sized box when there are
// none.
void FitChassis(engine::GameObject& car, engine::BoxCollider& box) {
    if (const auto* chassis = car.GetComponent<ChassisBox>()) {
        box.SetCenter(chassis->center);
        box.SetSize(chassis->size);
        return;
    }
    engine::Vector3 low{1e9f, 1e9f, 1e9f};
    engine::Vector3 high{-1e9f, -1e9f, -1e9f};
    bool any = false;
    for (const char* part : {"Body", "Cabin"}) {
        engine::Transform* t = car.transform().Find(part);
        if (t == nullptr) {
            continue;
        }
        const engine::Vector3 c = t->localPosition();
        const engine::Vector3 h = t->localScale() * 0.5f;
        low = {std::min(low.x, c.x - h.x), std::min(low.y, c.y - h.y), std::min(low.z, c.z - h.z)};
        high = {std::max(high.x, c.x + h.x), std::max(high.y, c.y + h.y),
                std::max(high.z, c.z + h.z)};
        any = true;
    }
    if (!any) {
        box.SetCenter({0.0f, 1.0f, 0.0f});
        box.SetSize({3.2f, 1.4f, 7.5f});
        return;
    }
    box.SetCenter((low + high) * 0.5f);
    box.SetSize(high - low);
}

} // namespace

void DrivableCar::Awake() {
    engine::GameObject& car = gameObject();
    auto* rings = car.GetComponent<T_Rings>();
    const T_Rings::ObjectList* mounts =
        rings != nullptr ? &rings->Tuning[T_Rings::kMounts] : nullptr;
    if (mounts == nullptr || mounts->size() < static_cast<std::size_t>(T_Rings::kWheels)) {
        log().Error(car.name() +
                    ": no four wheel mounts in its tuning profile; it is not drivable");
        return;
    }
    if (car.GetComponent<kit::vehicle::VehicleController>() != nullptr) {
        return;
    }

    auto* body = car.GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        body = car.AddComponent<engine::Rigidbody>();
    }
    body->SetMass(mass);
    if (car.GetComponent<engine::BoxCollider>() == nullptr) {
        FitChassis(car, *car.AddComponent<engine::BoxCollider>());
    }

    const engine::PrefStore& prefs = engine().prefs();
    const int32_t carId = state::Read(prefs, state::CarID);
    const float unit = car.transform().lossyScale().y;

    // The centre of mass sits low, level with the wheel centres: a heavy engine and floor, not
    // the middle of the cabin, keep the car on its wheels.
    const engine::Transform& self = car.transform();
    const engine::Vector3 firstMount =
        (*mounts)[0]
            ? self.rotation().Inverse() * ((*mounts)[0]->transform().position() - self.position())
            : engine::Vector3{};
    body->SetCenterOfMass({0.0f, firstMount.y, 0.0f});

    auto* controller = car.AddComponent<kit::vehicle::VehicleController>();
    controller->setup.wheel.radius = kWheelRadiusUnits * unit;
    // Mounts 0/1 are the front pair, 2/3 the rear pair; razval 0/1 sit on the front mounts,
    // 2 on mount 3 and 3 on mount 2.
    constexpr std::size_t kVisualOfMount[T_Rings::kWheels] = {0, 1, 3, 2};
    for (std::size_t i = 0; i < static_cast<std::size_t>(T_Rings::kWheels); ++i) {
        engine::GameObject* mount = (*mounts)[i].Get();
        if (mount == nullptr) {
            log().Error(car.name() + ": wheel mount " + std::to_string(i) +
                        " is missing; that wheel is left out");
            continue;
        }
        kit::vehicle::WheelSetup wheel;
        wheel.mount = &mount->transform();
        // The wheel model's local rotation is the tuning profile's (its camber reset, the garage's
        // tilt) and its scale the fitment's: the mount, the model's parent, shows the road's
        // steering, camber and spin instead.
        wheel.turnMount = true;
        engine::GameObject* visual = rings->razval[kVisualOfMount[i]].Get();
        if (visual != nullptr) {
            wheel.visual = &visual->transform();
        }
        const bool front = i < 2;
        wheel.steer = front;
        wheel.drive = !front;
        wheel.handbrake = !front;
        controller->wheels.push_back(wheel);
    }
    // The car's opening doors and lids, door 1 to door 5, as its body names them.
    for (std::size_t i = 0; i < controller->doors.size(); ++i) {
        engine::Transform* door = car.transform().Find("Door" + std::to_string(i + 1));
        controller->doors[i] = door != nullptr ? &door->gameObject() : nullptr;
        controller->hasDoors = controller->hasDoors || door != nullptr;
    }
    EquipWheelSkids(car, *controller);
    EquipCarSound(car, *controller);
    // The steered wheels take the front fitment and the handbrake wheels the rear one (a wheel
    // doing both counts as rear).
    controller->SetFitment(ReadFitment(engine(), car.name(), state::Axle::Front, carId),
                           ReadFitment(engine(), car.name(), state::Axle::Rear, carId));
    const int32_t preset = state::Read(prefs, state::FType);
    if (!controller->SetPresetId(preset)) {
        log().Error("FType " + std::to_string(preset) + " is no physics preset; assisted is used");
    }

    auto* controls = car.AddComponent<kit::vehicle::OnScreenControls>();
    controls->controlType = state::Read(prefs, state::ControllType);
    controls->vehicle = controller;
    controls->keyboard = true;

    // The cockpit camera's mount, at the driver's eye of a car that has one.
    if (engine::Transform* eye = car.transform().Find(kDriverEye)) {
        EquipCockpitMount(eye->gameObject());
    }
}

void DrivableCarSpawn::Start() {
    TryEquip();
}

void DrivableCarSpawn::Update() {
    TryEquip();
}

void DrivableCarSpawn::TryEquip() {
    if (equipped_) {
        return;
    }
    engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer);
    if (car == nullptr) {
        return;
    }
    equipped_ = true;
    if (car->GetComponent<DrivableCar>() == nullptr) {
        car->AddComponent<DrivableCar>();
    }
    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    if (controller != nullptr) {
        controller->SetRoadGrip(roadGrip);
    }
    // The scene's cockpit camera rides in the car it equips.
    if (auto* cockpit = engine().FindObjectOfType<CarFPSCamera>(true)) {
        cockpit->SetTarget(controller);
    }
    if (auto* controls = car->GetComponent<kit::vehicle::OnScreenControls>()) {
        controls->schemeControls = schemeControls;
    }
}

} // namespace game
