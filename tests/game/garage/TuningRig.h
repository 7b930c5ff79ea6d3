/*
 * Builds an engine, a tunable car and a hand-wired garage in memory, so that tests can drive the
 * garage code without a scene. Open builds everything and runs one frame; Build stops before that
 * frame, so a test can still change wiring or saved values. BuildCar and BuildGarage leave plain
 * pointers in the protected fields, and the small helpers read the car's parts and the preferences
 * through them. Close removes the objects but keeps the engine, so a second Open works on the
 * preferences left by the first.
 */
#pragma once

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Culture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/LoaderSystem.h"
#include "game/garage/T_Money.h"
#include "game/garage/T_Rings.h"
#include "kit/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

/// A small tuning garage around a car with a tuning profile, wired as the garage scene wires
/// it, without the scene's layout: the parts catalogue, its wallet, panels and the ten fitment
/// sliders (bound to their change operations).
///
/// The car: 3 rim models and 3 tyre models (four blocks each), 8 wheel mounts, empty paint
/// categories, category 5 with 4 parts and category 6 with 3 parts (7 categories), 4 wheel
/// models, one body and one rim material, two icons. English number formatting while a test
/// runs.
class TuningRig : public ::testing::Test {
protected:
    // Length of one wheel's block of rims. Item and ModelShown count in steps of 3, so this and
    // kTyreModels have to stay 3 unless that stride is changed with them.
    static constexpr int kRimModels = 3;
    static constexpr int kTyreModels = 3;
    // Goes into AmountTuning. BuildCar fills slots 0, 1, 2, 5 and 6 of Tuning and leaves 3 and 4
    // empty.
    static constexpr int kCategories = 7;
    // Number of button objects put into PlashkiTuning. It is larger than kCategories, so the two
    // counts are not interchangeable.
    static constexpr int kButtons = 9;

    // The old culture is copied in the initialiser list, before the body replaces it, so the
    // destructor can put it back for whatever test runs next.
    TuningRig() : culture_(engine::CurrentCulture()) {
        engine::SetCurrentCulture(engine::Culture::English());
    }
    ~TuningRig() override { engine::SetCurrentCulture(culture_); }

    /// Builds the car and the garage; their start steps run with the first frame.
    void Build(bool withCar = true) {
        // BuildGarage assigns references after AddComponent, so car and garage are built in one
        // scope that ends only when the wiring is complete.
        engine::Engine::BuildScope scope(engine);
        // Without a car, car and rings are not assigned, and Item, ModelShown, Mount and Wheel
        // must not be called because they go through rings.
        if (withCar) {
            BuildCar();
        }
        BuildGarage();
    }

    /// Takes the whole garage and car away (at the end of a frame), for a test that opens it
    /// again on other saved data.
    void Close() {
        for (engine::GameObject* object : engine.AllObjects()) {
            // Roots are enough, because children go with their parent: destroying the canvas also
            // takes the wallet, the panels and the sliders.
            if (object->transform().parent() == nullptr) {
                engine.Destroy(object);
            }
        }
        // Destruction is carried out at the end of a frame, so one has to run before the objects
        // are gone. The fixture's pointers still hold the old addresses afterwards and must not be
        // used until a Build has assigned them again.
        engine.RunFrame();
    }

    /// Builds and runs the first frame.
    void Open(bool withCar = true) {
        Build(withCar);
        // Preferences that a start step reads have to be stored before this frame.
        engine.RunFrame();
    }

    // The odd default lets a missing key be told from a stored 0.
    int Int(const std::string& key, int absent = -12345) {
        return engine.prefs().GetInt(key, absent);
    }
    float Float(const std::string& key, float absent = -12345.0f) {
        return engine.prefs().GetFloat(key, absent);
    }
    bool Has(const std::string& key) { return engine.prefs().HasKey(key); }

    /// Object k of category `slot` (rims and tyres: model m on wheel w is m + 3 w).
    engine::GameObject& Item(int slot, int k) {
        // Neither index is checked, so slot and k must name a part that BuildCar created. Item(0,
        // 7), for example, is rim model 1 on wheel 2, since 1 + 3 * 2 = 7.
        return *rings->Tuning[static_cast<std::size_t>(slot)][static_cast<std::size_t>(k)];
    }
    /// Model `m` of rims or tyres is shown on all four wheels.
    bool ModelShown(int slot, int m) {
        // For m = 2 this looks at items 2, 5, 8 and 11 and stops looking at the first hidden one.
        // It says nothing about the other models, so a test for a clean switch has to check that
        // those are hidden too.
        bool all = true;
        for (int w = 0; w < 4; ++w) {
            all = all && Item(slot, m + 3 * w).activeSelf();
        }
        return all;
    }
    // BuildCar puts the eight mounts into Tuning[2], so kWheelMounts has to be 2 for this to reach
    // them. The index runs from 0 to 7.
    engine::Transform& Mount(int i) { return Item(LoaderSystem::kWheelMounts, i).transform(); }
    engine::Transform& Wheel(int i) {
        return rings->razval[static_cast<std::size_t>(i)]->transform();
    }
    bool Shown(const engine::Ref<engine::GameObject>& object) { return object->activeSelf(); }

    engine::Engine engine{{.echoLog = false}};
    // These pointers own nothing: the engine holds the objects, and the two builders fill the
    // fields in.
    engine::GameObject* car = nullptr;
    T_Rings* rings = nullptr;
    LoaderSystem* loader = nullptr;
    T_Money* wallet = nullptr;
    engine::Text* coinsLabel = nullptr;
    engine::Camera* garageCamera = nullptr;
    kit::camera::FreeLookCamera* orbit = nullptr;

private:
    // The parent must not be null, because its transform is taken at once. Hanging parts under a
    // parent is also what lets Close deal with roots alone.
    engine::GameObject* Child(engine::GameObject* parent, std::string name, bool active = true) {
        engine::GameObject* object = engine.CreateObject(std::move(name), &parent->transform());
        object->SetActive(active);
        return object;
    }

    void BuildCar() {
        car = engine.CreateObject("Car");
        // BuildGarage gives the loader no pointer to this car, so the garage code has to find it
        // in the scene, and the tag is there for that.
        car->SetTag("Player");
        rings = car->AddComponent<T_Rings>();
        rings->AmountTuning = kCategories;
        // Block by block: model m of wheel w lands at m + 3 w.
        for (int w = 0; w < 4; ++w) {
            for (int m = 0; m < kRimModels; ++m) {
                rings->Tuning[0].emplace_back(
                    Child(car, "Rim" + std::to_string(m) + "_" + std::to_string(w), false));
            }
        }
        for (int w = 0; w < 4; ++w) {
            // Same block layout as the rims, so one index formula serves both slots.
            for (int m = 0; m < kTyreModels; ++m) {
                rings->Tuning[1].emplace_back(
                    Child(car, "Tyre" + std::to_string(m) + "_" + std::to_string(w), false));
            }
        }
        // Mounts 0, 1, 4 and 5 stand at z 1.3, the others at z -1.3, which lies inside the front
        // and rear departure ranges used below. Mount 5, for example, is at (5.1, 0.25, 1.3), so a
        // value written to the wrong mount or axis stands out.
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* mount = Child(car, "Mount" + std::to_string(i));
            // Each mount at its own place, so "own x / y / z" is visible.
            mount->transform().SetLocalPosition({static_cast<float>(i) + 0.1f,
                                                 0.2f + 0.01f * static_cast<float>(i),
                                                 i < 2 || (i >= 4 && i < 6) ? 1.3f : -1.3f});
            mount->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            rings->Tuning[2].emplace_back(mount);
        }
        // Hidden at first, like the rims and tyres, so a part found active was switched on by the
        // code under test.
        for (int k = 0; k < 4; ++k) {
            rings->Tuning[5].emplace_back(Child(car, "Spoiler" + std::to_string(k), false));
        }
        for (int k = 0; k < 3; ++k) {
            rings->Tuning[6].emplace_back(Child(car, "Hood" + std::to_string(k), false));
        }
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* wheel = Child(car, "Wheel" + std::to_string(i));
            // A different scale on each axis shows which axis a size or width change has touched.
            wheel->transform().SetLocalScale({0.9f, 0.8f, 0.7f});
            rings->razval[static_cast<std::size_t>(i)] = wheel;
        }
        // New materials are made on each build, so a colour set before Close does not carry over
        // to the next car.
        rings->kuzov = {std::make_shared<engine::Material>("Body")};
        rings->diski = {std::make_shared<engine::Material>("Rims")};
        rings->SpritesForIcons = {"Icons/Spoiler", "Icons/Hood"};
    }

    // A slider resting at its minimum (the camber sliders at 0), as the garage scene builds it.
    engine::Slider* FitSlider(engine::GameObject* panel, const char* name, float min, float max) {
        auto* slider = Child(panel, name)->AddComponent<engine::Slider>();
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        // A range that spans zero rests at 0, so -10 to 10 gives 0, while 0.8 to 1.3 gives 0.8 and
        // -1.8 to -1.2 gives -1.8. The value is set after the limits, so it already lies within
        // them.
        slider->SetValueWithoutNotify(min < 0.0f && max > 0.0f ? 0.0f : min);
        return slider;
    }

    void BuildGarage() {
        engine::GameObject* canvas = engine.CreateObject("Canvas");
        engine::GameObject* walletObject = Child(canvas, "Wallet");
        coinsLabel = walletObject->AddComponent<engine::Text>();
        wallet = walletObject->AddComponent<T_Money>();
        // The wallet writes its balance to the text on its own object, which lets a test read the
        // shown amount through coinsLabel.
        wallet->totalMoneyText = coinsLabel;

        engine::GameObject* rig = engine.CreateObject("FreeLook");
        // The camera rig and its camera are not handed to the loader either; their tags are what
        // identifies them in the scene.
        rig->SetTag("CM");
        orbit = rig->AddComponent<kit::camera::FreeLookCamera>();
        engine::GameObject* view = Child(rig, "GarageCamera");
        view->SetTag("GGG");
        garageCamera = view->AddComponent<engine::Camera>();
        // Starts disabled, so a test can tell whether the garage switched it on.
        garageCamera->SetEnabled(false);

        loader = engine.CreateObject("LoaderSystem")->AddComponent<LoaderSystem>();
        loader->tMoney = wallet;
        loader->priceCoin = Child(canvas, "Price")->AddComponent<engine::Text>();
        engine::GameObject* select = Child(canvas, "SelectButtons");
        loader->SelectButtons = select;
        loader->buyButton = Child(select, "Buy");
        for (int i = 0; i < kButtons; ++i) {
            engine::GameObject* button = Child(canvas, "Category" + std::to_string(i));
            button->AddComponent<engine::Image>();
            loader->PlashkiTuning.emplace_back(button);
        }
        // The panels, pickers and overlays from here to perehodInGarage start hidden, so one found
        // active was opened by the code under test.
        loader->WheelSettings = Child(canvas, "WheelSettings", false);
        loader->ColorkuzovSettings = Child(canvas, "BodyPaint", false);
        loader->ColorDiskiSettings = Child(canvas, "RimPaint", false);
        loader->ColorPeekersKuzov = {Child(canvas, "BodyPicker0", false),
                                     Child(canvas, "BodyPicker1", false)};
        loader->ColorPeekersDiski = {Child(canvas, "RimPicker0", false),
                                     Child(canvas, "RimPicker1", false)};
        loader->PlashkaSave = Child(canvas, "PaintSave", false);
        loader->Loading = Child(canvas, "Loading", false);
        loader->perehodInGarage = Child(canvas, "Transition", false);

        engine::GameObject* panel = loader->WheelSettings.Get();
        // One row ties a slider to its label and its change operation through pointers to members,
        // so a single loop can wire all ten. The three pointers of a row have to belong together,
        // or moving one slider would run another's operation.
        struct Row {
            const char* name;
            float min;
            float max;
            engine::Ref<engine::Slider> LoaderSystem::*slider;
            engine::Ref<engine::Text> LoaderSystem::*label;
            void (LoaderSystem::*change)();
        };
        // The rear departure range is the front one negated, to match the rear mounts' negative z.
        // Resting at the minimum therefore puts the front at 1.2, its nearest to zero, and the
        // rear at -1.8, its farthest.
        const Row rows[] = {
            {"SizeFront", 0.8f, 1.3f, &LoaderSystem::SliderForSizeOfWheel,
             &LoaderSystem::SliderTextSizeFront, &LoaderSystem::ChangeSizeOfWheelsFront},
            {"SizeRear", 0.8f, 1.3f, &LoaderSystem::SliderForSizeOfWheelREAR,
             &LoaderSystem::SliderTextSizeREAR, &LoaderSystem::ChangeSizeOfWheelsFrontREAR},
            {"WidthFront", 0.8f, 1.6f, &LoaderSystem::SliderForWidthOfWheel,
             &LoaderSystem::SliderTextWidthFront, &LoaderSystem::ChangeWidthOfWheelsFront},
            {"WidthRear", 0.8f, 1.6f, &LoaderSystem::SliderForWidthOfWheelREAR,
             &LoaderSystem::SliderTextWidthREAR, &LoaderSystem::ChangeWidthOfWheelsFrontREAR},
            {"HeightFront", 0.3f, 0.7f, &LoaderSystem::SliderForHeightOfWheel,
             &LoaderSystem::SliderTextHeightFront, &LoaderSystem::ChangeHeighOfWheelsFront},
            {"HeightRear", 0.3f, 0.7f, &LoaderSystem::SliderForHeightOfWheelREAR,
             &LoaderSystem::SliderTextHeightREAR, &LoaderSystem::ChangeHeighOfWheelsFrontREAR},
            {"DepartureFront", 1.2f, 1.8f, &LoaderSystem::SliderForDepartureOfWheel,
             &LoaderSystem::SliderTextDepartureFront, &LoaderSystem::ChangeDepartureOfWheelsFront},
            {"DepartureRear", -1.8f, -1.2f, &LoaderSystem::SliderForDepartureOfWheelREAR,
             &LoaderSystem::SliderTextDepartureREAR,
             &LoaderSystem::ChangeDepartureOfWheelsFrontREAR},
            {"CollapseFront", -10.0f, 10.0f, &LoaderSystem::SliderForCollapseOfWheel,
             &LoaderSystem::SliderTextCollapseFront, &LoaderSystem::ChangeCollapseOfWheelsFront},
            {"CollapseRear", -10.0f, 10.0f, &LoaderSystem::SliderForCollapseOfWheelREAR,
             &LoaderSystem::SliderTextCollapseREAR, &LoaderSystem::ChangeCollapseOfWheelsFrontREAR},
        };
        for (const Row& row : rows) {
            // The resting value is set here, before the listener is attached below, so building
            // the garage does not run a change operation.
            engine::Slider* slider = FitSlider(panel, row.name, row.min, row.max);
            loader->*row.slider = slider;
            loader->*row.label =
                Child(panel, std::string(row.name) + "Label")->AddComponent<engine::Text>();
            // The member pointer is copied into the listener because rows is gone once this
            // function returns. The slider's new value is dropped: the change operations take no
            // argument and have to read the sliders themselves.
            slider->onValueChanged.AddListener(
                engine::Ref<engine::Object>(loader),
                [handle = engine::Ref<LoaderSystem>(loader), change = row.change](float) {
                    // The handle gives null once the loader has been destroyed, so a slider that
                    // outlives it does nothing.
                    if (LoaderSystem* live = handle.Get()) {
                        (live->*change)();
                    }
                });
        }
    }

    engine::Culture culture_;
};

} // namespace game::test
