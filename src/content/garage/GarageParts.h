#pragma once

#include "content/ui/UiBuilder.h"

#include <vector>

namespace engine {
class Button;
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace kit::camera {
class FreeLookCamera;
}

namespace game {
class LoaderSystem;
}

namespace content::garage {

/// What the sections of the tuning garage scene share while it is being built.
///
/// The scene builder makes the roots, the wallet, the car, the parts catalogue and the fitment
/// panel first, then calls the paint section and the presentation section, and adds the
/// language component last, once every translated text of the scene exists.
struct GarageParts {
    explicit GarageParts(engine::Engine& e) : engine(e) {}

    engine::Engine& engine;
    /// "Canvas": the root of the garage's interface (1920 x 1080 reference pixels).
    engine::Transform* canvas = nullptr;
    /// "Garage": the root of the garage's 3D world (the car stand, the cameras).
    engine::Transform* world = nullptr;
    /// Every text of the garage that exists once per language.
    ui::TextSets texts;
    /// "Canvas/Loading": the overlay shown while the lobby loads (starts hidden).
    engine::GameObject* loading = nullptr;

    /// "Garage/LoaderSystem": the parts catalogue, fitment and paint controller. The paint
    /// section fills its paint fields (`ColorkuzovSettings`, `ColorDiskiSettings`,
    /// `ColorPeekersKuzov`, `ColorPeekersDiski`, `PlashkaSave`) and binds its paint operations.
    game::LoaderSystem* loader = nullptr;
    /// "Canvas/Categories/Category<n>": the category buttons, by category number, each bound
    /// to `SelectTuning(n)`; the presentation section binds them to the camera swing as well.
    std::vector<engine::Button*> categoryButtons;
    /// "Garage/FreeLook": tagged "CM", the free-look orbit camera that the parts catalogue
    /// points at the car and the presentation section swings per category.
    kit::camera::FreeLookCamera* freeLook = nullptr;
    /// "Garage/FreeLook/GarageCamera": tagged "GGG", the camera the garage draws with (switched
    /// on by the parts catalogue when it starts); it rides on the orbit.
    engine::GameObject* garageCamera = nullptr;
    /// "Canvas/Panels": where the category panels (fitment, body paint, rim paint) live.
    engine::Transform* panels = nullptr;
};

/// The sections filled in their own files.
void BuildPaintPanels(GarageParts& parts);
void BuildGaragePresentation(GarageParts& parts);

/// Builds the whole tuning garage scene (build index 2).
void BuildGarageScene(engine::Engine& engine);

} // namespace content::garage
