#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioOutput;
class AudioSettings;
class CameraRegistry;
class Input;
class Log;
class MeshRegistry;
class PhysicsWorld;
class PrefStore;
class QualitySettings;
class Resources;
class RoutineScheduler;
class SceneManager;
class Services;
class Time;

/// The engine: owns every scene object and the services, and runs the frame.
///
/// One frame, in order (see docs/ARCHITECTURE.md):
///  1. a scene load asked for in the previous frame completes (the store flushes first);
///  2. start steps of enabled components that have not started;
///  3. physics: as many fixed steps as scaled time owes (none while the time scale is 0, at most
///     `maxPhysicsStepsPerFrame`); each step runs the physics-step handlers, the simulation,
///     contact and trigger callbacks, then routines waiting for the physics step;
///  4. queued input and UI events;
///  5. start steps of components created since step 2;
///  6. frame steps, in execution order then creation order;
///  7. routines waiting for the next frame and timed waits that are due;
///  8. after-frame steps;
///  9. deferred destruction, then routines waiting for the end of the frame.
///
/// Every hook runs inside a guard: an exception thrown by game code stops that hook with an
/// error line in the log, as a managed engine's exception would, and the frame goes on.
class Engine {
public:
    struct Settings {
        /// Length of one headless frame in seconds.
        float frameStep = 1.0f / 60.0f;
        /// Length of one physics step in seconds.
        float physicsStep = 0.02f;
        int maxPhysicsStepsPerFrame = 8;
        /// Echo log lines to standard error: the warnings and errors, or every line when
        /// `verboseLog`.
        bool echoLog = true;
        bool verboseLog = false;
    };

    Engine();
    explicit Engine(const Settings& settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Services ----
    Time& time() { return *time_; }
    Log& log() { return *log_; }
    PrefStore& prefs() { return *prefs_; }
    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }
    Input& input() { return *input_; }
    /// Made at the first call: a scene without colliders, bodies or queries (the lobby) never
    /// starts the physics library.
    PhysicsWorld& physics();
    QualitySettings& quality() { return *quality_; }
    AudioSettings& audio() { return *audio_; }
    /// Where the sources are heard, at the end of every frame; null (the default): nowhere.
    void SetAudioOutput(std::unique_ptr<AudioOutput> output);
    /// Whether an output is set, so that what the sources play is heard.
    bool audioHeard() const { return audioOutput_ != nullptr; }
    /// Geometry the active scene registered for its renderers and colliders.
    MeshRegistry& meshes() { return *meshes_; }
    /// The enabled cameras, for finding the main one.
    CameraRegistry& cameras() { return *cameras_; }
    RoutineScheduler& routines() { return *routines_; }
    /// Objects of the layers above that live as long as this engine, one of each type.
    Services& services() { return *services_; }

    // ---- Objects ----
    /// Creates an active, empty object under `parent` (null for the scene root).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object and its subtree at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys one component at the end of the frame; the rest of its object stays.
    void Destroy(Component* component);
    /// Keeps a root object (and its subtree) when scenes load; a child is moved to the root.
    void DontDestroyOnLoad(GameObject* object);

    /// First object with the tag, in creation order; active ones only unless asked.
    GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag,
                                                    bool includeInactive = false) const;
    /// An object by its path of names from a root ("Lobby/Canvas/Play"), hidden ones included.
    GameObject* FindByPath(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->destroyQueued_ || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto& object : objects_) {
            if (object->destroyQueued_ || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            for (T* found : object->GetComponents<T>()) {
                result.push_back(found);
            }
        }
        return result;
    }

    /// Root objects, scene and persistent ones, in sibling order.
    const std::vector<Transform*>& roots() const { return roots_; }
    /// Every live object in creation order.
    std::vector<GameObject*> AllObjects() const;

    // ---- Frames ----
    /// Runs one frame of the fixed headless step.
    void RunFrame();
    /// Runs one frame of `unscaledSeconds` of real time.
    void RunFrame(float unscaledSeconds);
    /// Runs frames until `seconds` of game time have passed (at least one frame).
    void RunFor(float seconds);
    const Settings& settings() const { return settings_; }

    /// Queues an input or UI event; queued events run at the input point of the next frame.
    void QueueInput(std::function<void()> event);

    /// While a scope is open, new objects and components wait for their creation steps; when
    /// the outermost scope closes, they all run in execution order, then creation order. Scene
    /// builders and template instantiation run inside one, so fields can be set first.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    /// Runs `hook` guarded: an exception ends it with an error line naming `what`.
    void Guard(const char* what, const std::function<void()>& hook);

    /// Grows with every change of a watched transform (`Transform::AddWatcher`) and every new
    /// layer of an object: while it holds, nothing a watcher looks at has changed.
    std::uint64_t watchedChanges() const { return watchedChanges_; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    // Objects and components.
    void Register(Component& component);
    void AwakeAndEnable(Component& component);
    void QueueStart(Component& component);
    void RunStarts();
    void PropagateActivity(GameObject& object, bool parentActive);
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void ReparentActivity(GameObject& object);
    void EndBuildScope();

    // Frame parts.
    void CompleteSceneLoad();
    void RunPhysics();
    void MergeNewComponents();
    template <class Hook>
    void RunHookList(std::vector<Component*>& list, std::uint8_t bit, Hook&& hook);
    void RunInput();
    void DestroyQueued();
    void DestroyNow(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void SwapScene(int index, const std::string& name, const std::function<void(Engine&)>& builder);

    Settings settings_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<QualitySettings> quality_;
    std::unique_ptr<AudioSettings> audio_;
    std::unique_ptr<MeshRegistry> meshes_;
    std::unique_ptr<CameraRegistry> cameras_;
    std::unique_ptr<AudioOutput> audioOutput_;
    // After the services above: its objects may use them while they go.
    std::unique_ptr<Services> services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;

    std::vector<Component*> newComponents_; // created since the lists were last merged
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> fixedUpdateList_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> awakeQueue_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::function<void()>> inputQueue_;

    std::uint64_t nextSequence_ = 1;
    std::uint64_t watchedChanges_ = 0;
    int buildDepth_ = 0;
    double physicsDebt_ = 0.0;
    bool pruneLists_ = false;

    // Declared last: it refers to the objects above while it shuts down. Null until first used.
    std::unique_ptr<PhysicsWorld> physics_;
};

} // namespace engine
