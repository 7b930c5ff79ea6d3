/*
 * Owns the services and all game objects, and drives them frame by frame. Components enter through
 * Register, get Awake and OnEnable at once or when the outermost build scope closes, then Start
 * from a queue, and after that the per-frame hooks from three sorted lists. Hooks may create, hide
 * or destroy things at any moment, so work is collected in queues and handled at fixed points of
 * RunFrame. Destruction is the last stage: DestroyQueued runs the closing hooks, clears the raw
 * pointers from the lists and then frees the objects.
 */
#include "engine/runtime/Engine.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Construction

Engine::Engine() : Engine(Settings{}) {}

// Several services are built from *log_ and *time_. Members are initialised in the order the class
// declares them, not the order written here, so those two must stay declared ahead of their users.
Engine::Engine(const Settings& settings)
    : settings_(settings), log_(std::make_unique<Log>()), time_(std::make_unique<Time>()),
      prefs_(std::make_unique<PrefStore>(*log_)),
      routines_(std::make_unique<RoutineScheduler>(*time_, *log_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      resources_(std::make_unique<Resources>(*this)), input_(std::make_unique<Input>()),
      quality_(std::make_unique<QualitySettings>()), audio_(std::make_unique<AudioSettings>()),
      meshes_(std::make_unique<MeshRegistry>(*log_)), cameras_(std::make_unique<CameraRegistry>()),
      services_(std::make_unique<Services>()) {
    log_->SetEcho(settings.echoLog);
    log_->SetVerbose(settings.verboseLog);
    time_->SetFixedDeltaTime(settings.physicsStep);
}

// The world is made on first request. RunPhysics tests the pointer instead of calling this, so a
// game that never asks for physics gets no world.
PhysicsWorld& Engine::physics() {
    if (!physics_) {
        physics_ = std::make_unique<PhysicsWorld>(*this);
    }
    return *physics_;
}

Engine::~Engine() {
    // Tear the scene down through the normal path so every component sees its disable and
    // destroy hooks while the services still exist.
    for (Transform* root : std::vector<Transform*>(roots_)) {
        // Persistent objects are included here, unlike in SwapScene. This call just queues; the
        // hooks run in DestroyQueued below.
        Destroy(&root->gameObject());
    }
    DestroyQueued();
}

// ---------------------------------------------------------------------------------------------
// Guarded calls

void Engine::Guard(const char* what, const std::function<void()>& hook) {
    // A throwing callback is logged and goes no further, so the remaining input events, or the
    // rest of a scene swap, still run.
    try {
        hook();
    } catch (const std::exception& error) {
        log_->Error(std::string(what) + ": " + error.what());
    } catch (...) {
        log_->Error(std::string(what) + ": an exception of an unknown type");
    }
}

namespace {
// Runs one hook of one component under the engine's guard.
template <class Call>
void GuardHook(Engine& engine, Component& component, const char* hook, Call&& call) {
    // The log line names object and hook: a throw from Start on an object called Cube begins with
    // "Cube.Start: ".
    try {
        call(component);
    } catch (const std::exception& error) {
        engine.log().Error(component.gameObject().name() + "." + hook + ": " + error.what());
    } catch (...) {
        engine.log().Error(component.gameObject().name() + "." + hook +
                           ": an exception of an unknown type");
    }
}

// The enable and disable hooks, kept in pairs.
void Enable(Engine& engine, Component& component) {
    // Callers change live_ before calling Enable or Disable, so a hook that toggles its own
    // component again is judged by the new state and the pairs stay matched.
    GuardHook(engine, component, "OnEnable", [](Component& c) { c.OnEnable(); });
}
void Disable(Engine& engine, Component& component) {
    GuardHook(engine, component, "OnDisable", [](Component& c) { c.OnDisable(); });
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    // Objects and components draw from one counter, so a sequence number also tells creation
    // order, which breaks ties in the sorts below.
    raw->sequence_ = nextSequence_++;
    objects_.push_back(std::move(object));
    auto transform = std::make_unique<Transform>();
    // Set before Attach so that the flag is in place for whatever looks at the component:
    // transforms get no hooks and can't be destroyed alone.
    transform->isTransform_ = true;
    raw->transform_ = transform.get();
    raw->Attach(std::move(transform), 0, 0);
    // An object starts as a root, and a parent is applied afterwards through SetParent.
    roots_.push_back(raw->transform_);
    if (parent != nullptr) {
        raw->transform_->SetParent(parent, false);
    }
    return raw;
}

// Gives the component its place in the creation order and decides when its Awake runs: later if
// the object is hidden, at the end of the build scope if one is open, otherwise right now.
void Engine::Register(Component& component) {
    component.sequence_ = nextSequence_++;
    if (!component.isTransform_) {
        // It waits here instead of joining the update lists, because one of them may be in the
        // middle of a pass.
        newComponents_.push_back(&component);
    }
    if (!component.gameObject_->activeInHierarchy_) {
        return; // creation step waits until the object is first shown
    }
    if (buildDepth_ > 0) {
        awakeQueue_.push_back(&component);
    } else {
        AwakeAndEnable(component);
    }
}

void Engine::AwakeAndEnable(Component& component) {
    if (component.destroyQueued_ || component.isTransform_) {
        return;
    }
    if (!component.awake_) {
        // Set before the call, so an Awake that hides and shows its object does not run twice. A
        // disabled component gets its Awake too; its OnEnable and Start wait for SetEnabled.
        component.awake_ = true;
        GuardHook(*this, component, "Awake", [](Component& c) { c.Awake(); });
    }
    // The creation step may have hidden the object or disabled the component.
    if (component.enabled_ && component.gameObject_->activeInHierarchy_ &&
        !component.destroyQueued_ && !component.live_) {
        component.live_ = true;
        Enable(*this, component);
        QueueStart(component);
    }
}

void Engine::QueueStart(Component& component) {
    // started_ holds for the component's whole life, while startQueued_ only keeps it from
    // standing in the queue twice when it is toggled before its Start.
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        startQueue_.push_back(&component);
    }
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        // Start hooks may queue more components. Those go to the emptied queue, not into the batch
        // being walked, and the outer loop picks them up.
        batch.swap(startQueue_);
        // Lower execution order goes first, then the older component: order 0 with sequence 9 runs
        // before order 10 with sequence 3.
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->executionOrder_ != b->executionOrder_
                       ? a->executionOrder_ < b->executionOrder_
                       : a->sequence_ < b->sequence_;
        });
        for (Component* component : batch) {
            // Cleared even when the component is skipped below; otherwise QueueStart would refuse
            // it at its next enable.
            component->startQueued_ = false;
            if (component->started_ || component->destroyQueued_ || !component->enabled_ ||
                !component->gameObject_->activeInHierarchy_) {
                continue; // queued again when it is next enabled
            }
            // Set before the hook, so a Start that throws is not repeated and the component still
            // gets its per-frame hooks.
            component->started_ = true;
            GuardHook(*this, *component, "Start", [](Component& c) { c.Start(); });
        }
        // Components created by these start steps start in the next pass of this loop only
        // if they were queued; otherwise at the next start point of the frame.
    }
}

void Engine::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) {
        return;
    }
    object.activeSelf_ = active;
    // Components shown for the first time get their creation steps in execution order, as in
    // a scene load; the scope closes (and runs them) before this returns.
    BuildScope scope(*this);
    Transform* parent = object.transform_->parent();
    // A root counts as having an active parent, so its own flag alone decides.
    PropagateActivity(object, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

// Opens no build scope of its own: outside one, components shown by a new parent wake at once, in
// the order they sit on their objects.
void Engine::ReparentActivity(GameObject& object) {
    Transform* parent = object.transform_->parent();
    PropagateActivity(object, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

void Engine::PropagateActivity(GameObject& object, bool parentActive) {
    // An object is active when it and all its ancestors are: one with its own flag set under a
    // hidden parent stays hidden, and appears when the parent does.
    const bool active = parentActive && object.activeSelf_;
    if (active == object.activeInHierarchy_) {
        return; // the subtree below keeps its state too
    }
    object.activeInHierarchy_ = active;
    if (active) {
        // Walked by index with the size read again each time, because a hook may add a component
        // and move the vector's storage.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            // Components that have yet to wake are held back for sorting; those already awake are
            // enabled again straight away.
            if (buildDepth_ > 0 && !component.awake_) {
                awakeQueue_.push_back(&component);
            } else {
                AwakeAndEnable(component);
            }
            if (!object.activeInHierarchy_) {
                return; // a hook hid the object again
            }
        }
    } else {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& component = *object.components_[i];
            // Hiding an object stops its components' routines. SetEnabled makes no such call, so
            // disabling a component leaves its routines alone.
            routines_->StopAll(component);
            if (component.live_) {
                component.live_ = false;
                Disable(*this, component);
            }
        }
    }
    // A copy, since hooks run below may reparent or add children during the walk.
    const std::vector<Transform*> children = object.transform_->children();
    for (Transform* child : children) {
        PropagateActivity(child->gameObject(), object.activeInHierarchy_);
    }
}

void Engine::SetEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled || component.isTransform_) {
        return;
    }
    component.enabled_ = enabled;
    // Here the flag alone is recorded. AwakeAndEnable reads it when the object is shown or the
    // build scope closes.
    if (!component.awake_ || !component.gameObject_->activeInHierarchy_ ||
        component.destroyQueued_) {
        return;
    }
    if (enabled && !component.live_) {
        component.live_ = true;
        Enable(*this, component);
        QueueStart(component);
    } else if (!enabled && component.live_) {
        component.live_ = false;
        Disable(*this, component);
    }
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    // Scopes nest and only the outermost one runs the queue. A SetActive inside a scene builder
    // takes the depth from 1 to 2 and back to 1, so nothing wakes before the whole scene is built.
    if (--engine_.buildDepth_ == 0) {
        engine_.EndBuildScope();
    }
}

// The depth is already 0 here, so a component that one of these Awake hooks adds to an active
// object wakes immediately and does not join the batch.
void Engine::EndBuildScope() {
    std::vector<Component*> batch;
    batch.swap(awakeQueue_);
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                        : a->sequence_ < b->sequence_;
    });
    for (Component* component : batch) {
        // An object hidden and shown again during the build has its components queued twice; the
        // awake_ test drops the second entry. Components on objects that are still hidden are
        // passed over and queued again when shown.
        if (!component->awake_ && component->gameObject_->activeInHierarchy_) {
            AwakeAndEnable(*component);
        }
    }
}

void Engine::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyQueued_) {
        return;
    }
    // The object stays whole and can still be found until DestroyQueued runs. The destroyQueued_
    // flag is set there, so two requests in one frame both land in this list and the second is
    // dropped later.
    destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroyQueued_) {
        return;
    }
    if (component->isTransform_) {
        log_->Error("A transform can't be destroyed on its own; destroy its object instead");
        return;
    }
    destroyComponents_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    // SwapScene looks at the persistent flag of roots alone. Left under a parent, the object would
    // go away with that parent's subtree.
    if (object->transform_->parent() != nullptr) {
        object->transform_->SetParent(nullptr, true);
    }
    object->persistent_ = true;
}

// Returns the earliest created match: CreateObject appends to the list and removal keeps its
// order.
GameObject* Engine::FindWithTag(std::string_view tag, bool includeInactive) const {
    for (const auto& object : objects_) {
        if (!object->destroyQueued_ && object->tag_ == tag &&
            (includeInactive || object->activeInHierarchy_)) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag,
                                                        bool includeInactive) const {
    std::vector<GameObject*> result;
    for (const auto& object : objects_) {
        if (!object->destroyQueued_ && object->tag_ == tag &&
            (includeInactive || object->activeInHierarchy_)) {
            result.push_back(object.get());
        }
    }
    return result;
}

GameObject* Engine::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // "Level/Car/Wheel" splits into the root "Level" and the rest "Car/Wheel", which the root's
    // transform looks up. Without a slash the whole path is the root name.
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* root : roots_) {
        if (root->gameObject().destroyQueued_ || root->gameObject().name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &root->gameObject();
        }
        // Several roots may share a name, so a miss under one goes on to the next.
        if (Transform* found = root->Find(path.substr(slash + 1))) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

// Hidden objects are included; those being destroyed are left out.
std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> result;
    result.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (!object->destroyQueued_) {
            result.push_back(object.get());
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFrame() {
    RunFrame(settings_.frameStep);
}

void Engine::RunFor(float seconds) {
    const double end = time_->preciseTime() + static_cast<double>(seconds);
    do {
        // At least one frame runs, even for 0 seconds. The loop also ends when the time scale is
        // 0, as game time would then never reach the end.
        RunFrame();
    } while (time_->preciseTime() + 1e-6 < end && time_->timeScale() > 0.0f);
}

void Engine::RunFrame(float unscaledSeconds) {
    // A step that is negative or not finite becomes a frame of zero length, which still runs its
    // hooks.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) {
        unscaledSeconds = 0.0f;
    }
    Time& time = *time_;
    // Game time is read as of the start of the frame.
    if (time.frameCount_ > 0) {
        // The previous frame's step is added now, so at steps of 0.02 the first frame reads time 0
        // and the second 0.02.
        time.unscaledTime_ += static_cast<double>(time.unscaledDeltaTime_);
        time.time_ += static_cast<double>(time.deltaTime_);
    }
    time.unscaledDeltaTime_ = unscaledSeconds;
    // At time scale 0.5 a step of 0.02 gives a game step of 0.01, while the unscaled step stays
    // 0.02.
    time.deltaTime_ = unscaledSeconds * time.timeScale_;
    ++time.frameCount_;

    // A pending scene comes first, so that its components are started and updated within this same
    // frame.
    CompleteSceneLoad(); // 1
    MergeNewComponents();
    RunStarts();  // 2
    RunPhysics(); // 3
    RunInput();   // 4
    // Physics and input hooks may have created components. Starting and merging them here lets
    // them take part in this frame's Update.
    RunStarts();  // 5
    MergeNewComponents();
    RunHookList(updateList_, Component::kHookUpdate, // 6
                [](Component& c) { c.Update(); });
    routines_->ResumeFrameWaits(); // 7
    // Components created during Update join the lists now, but RunHookList skips them until their
    // Start has run, in the next frame.
    MergeNewComponents();
    RunHookList(lateUpdateList_, Component::kHookLateUpdate, // 8
                [](Component& c) { c.LateUpdate(); });
    DestroyQueued(); // 9
    routines_->ResumeEndOfFrame();
    // End-of-frame routines may have asked for more destruction, which would otherwise wait until
    // the next frame.
    DestroyQueued();
    if (audioOutput_) {
        // Given the unscaled step, so the output still sees time pass while the game is paused.
        audioOutput_->EndFrame(*this, unscaledSeconds);
    }
    input_->EndFrame();
}

void Engine::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
    // The previous output is released before the new one is attached; null leaves the engine
    // without one.
    audioOutput_ = std::move(output);
    if (audioOutput_) {
        audioOutput_->Attach(*this);
    }
}

void Engine::CompleteSceneLoad() {
    scenes_->CompletePending();
}

void Engine::SwapScene(int index, const std::string& name,
                       const std::function<void(Engine&)>& builder) {
    for (Transform* root : std::vector<Transform*>(roots_)) {
        if (!root->gameObject().persistent_) {
            Destroy(&root->gameObject());
        }
    }
    // Run now and not at the end of the frame, so the old scene's closing hooks are over before
    // the new scene is built.
    DestroyQueued();
    // Flushed once the old scene is gone, so whatever its disable and destroy steps wrote is
    // on disk too.
    prefs_->Save();
    // Registered geometry belongs to the scene that registered it.
    meshes_->Clear();
    // The old scene is gone while it is still the active one; the new scene's creation steps
    // see themselves in place.
    scenes_->activeIndex_ = index;
    scenes_->activeName_ = name;
    // Declared outside the guarded call, so Awake hooks wait for the builder to return. If it
    // throws, the components it had made on active objects still wake when the scope closes.
    BuildScope scope(*this);
    Guard("Scene builder", [&] { builder(*this); });
}

void Engine::RunPhysics() {
    Time& time = *time_;
    if (time.timeScale_ == 0.0f) {
        return;
    }
    // Frame time is saved up and spent in whole physics steps. With a step of 0.02, a frame of
    // 0.05 runs two steps and carries 0.01 over to the next.
    physicsDebt_ += static_cast<double>(time.deltaTime_);
    const double step = static_cast<double>(time.fixedDeltaTime_);
    int steps = 0;
    // A small tolerance so that a frame step that is a whole multiple of the physics step
    // does not lose a step to rounding.
    while (physicsDebt_ + 1e-9 >= step && steps < settings_.maxPhysicsStepsPerFrame) {
        physicsDebt_ -= step;
        ++steps;
        time.inPhysicsStep_ = true;
        // Repeated for each step, so hooks that changed the set of components in one step are
        // taken into account in the next.
        MergeNewComponents();
        RunHookList(fixedUpdateList_, Component::kHookFixedUpdate,
                    [](Component& c) { c.FixedUpdate(); });
        if (physics_) {
            physics_->Simulate(time.fixedDeltaTime_);
        }
        routines_->ResumePhysicsStep();
        time.inPhysicsStep_ = false;
    }
    if (steps == settings_.maxPhysicsStepsPerFrame) {
        // With a limit of 5 steps of 0.02, a frame of 1 s would leave 0.9 s owed; it is cut to
        // 0.02 and the rest of the time is dropped.
        physicsDebt_ = std::min(physicsDebt_, step); // a long frame must not spiral
    }
    if (physics_) {
        // The share of a step still owed, such as 0.01 / 0.02 = 0.5, tells how far between steps
        // the drawn frame lies.
        physics_->PublishDrawnPoses(static_cast<float>(physicsDebt_ / step));
    }
}

void Engine::QueueInput(std::function<void()> event) {
    inputQueue_.push_back(std::move(event));
}

void Engine::RunInput() {
    std::vector<std::function<void()>> events;
    // Events queued by these events go to the emptied queue and wait for the next frame, so input
    // can't loop within one.
    events.swap(inputQueue_);
    for (const auto& event : events) {
        Guard("Input event", event);
    }
}

void Engine::MergeNewComponents() {
    // RunHookList only notes that a hook bit is gone; the removal happens here, between passes, so
    // a list never shrinks while it is walked.
    if (pruneLists_) {
        pruneLists_ = false;
        std::erase_if(updateList_,
                      [](Component* c) { return !(c->hooks_ & Component::kHookUpdate); });
        std::erase_if(lateUpdateList_,
                      [](Component* c) { return !(c->hooks_ & Component::kHookLateUpdate); });
        std::erase_if(fixedUpdateList_,
                      [](Component* c) { return !(c->hooks_ & Component::kHookFixedUpdate); });
    }
    if (newComponents_.empty()) {
        return;
    }
    std::vector<Component*> added;
    added.swap(newComponents_);
    const auto before = [](const Component* a, const Component* b) {
        return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                        : a->sequence_ < b->sequence_;
    };
    std::stable_sort(added.begin(), added.end(), before);
    const std::pair<std::vector<Component*>*, std::uint8_t> lists[] = {
        {&updateList_, Component::kHookUpdate},
        {&lateUpdateList_, Component::kHookLateUpdate},
        {&fixedUpdateList_, Component::kHookFixedUpdate}};
    for (const auto& [list, bit] : lists) {
        const std::size_t middle = list->size();
        std::copy_if(added.begin(), added.end(), std::back_inserter(*list),
                     [bit](const Component* c) { return (c->hooks_ & bit) != 0; });
        // Both halves are already in order, so merging is enough: execution orders 0, 0, 10 joined
        // by 0, 5 become 0, 0, 0, 5, 10.
        std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(middle),
                           list->end(), before);
    }
}

template <class Hook>
void Engine::RunHookList(std::vector<Component*>& list, std::uint8_t bit, Hook&& hook) {
    // Index-based: hooks may create components (they wait in newComponents_) but the list
    // itself only changes between passes.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // Tested just before each call, because a hook earlier in this pass may have disabled,
        // hidden or destroyed this component.
        if (!component->started_ || !component->enabled_ || component->destroyQueued_ ||
            !component->gameObject_->activeInHierarchy_) {
            continue;
        }
        try {
            hook(*component);
        } catch (const std::exception& error) {
            log_->Error(component->gameObject_->name() + ": " + error.what());
        } catch (...) {
            log_->Error(component->gameObject_->name() + ": an exception of an unknown type");
        }
        // The bit may have been cleared during the call; such a component is dropped from its list
        // at the next merge.
        if (!(component->hooks_ & bit)) {
            pruneLists_ = true;
        }
    }
}

void Engine::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform_->children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

void Engine::DestroyQueued() {
    // Destroy hooks may ask for more destruction; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> components;
        // Requests made by the hooks below collect in the emptied lists and are handled by the
        // next round of the loop.
        components.swap(destroyComponents_);
        std::vector<GameObject*> objects;
        objects.swap(destroyObjects_);

        std::vector<Component*> dying;
        std::vector<Component*> lone; // components removed from objects that stay
        for (Component* component : components) {
            if (component->destroyQueued_) {
                continue; // asked twice, or already gone with its object
            }
            component->destroyQueued_ = true;
            dying.push_back(component);
            lone.push_back(component);
        }
        std::vector<GameObject*> dyingObjects;
        for (GameObject* object : objects) {
            if (object->destroyQueued_) {
                continue;
            }
            std::vector<GameObject*> subtree;
            CollectSubtree(*object, subtree);
            for (GameObject* member : subtree) {
                // When a child and its parent are both queued, child first, the child is already
                // marked here, and its hooks must not run a second time.
                if (member->destroyQueued_) {
                    continue;
                }
                member->destroyQueued_ = true;
                dyingObjects.push_back(member);
                for (const auto& component : member->components_) {
                    if (!component->destroyQueued_) {
                        component->destroyQueued_ = true;
                        dying.push_back(component.get());
                    }
                }
            }
        }
        // Disable hooks first, then destroy hooks, as the object goes away.
        for (Component* component : dying) {
            routines_->StopAll(*component);
            if (component->live_) {
                component->live_ = false;
                Disable(*this, *component);
            }
        }
        for (Component* component : dying) {
            // OnDestroy answers Awake: a component whose object was never shown gets neither.
            if (component->awake_ && !component->isTransform_) {
                GuardHook(*this, *component, "OnDestroy", [](Component& c) { c.OnDestroy(); });
            }
            // Stopped again because the disable and destroy hooks may have started new routines.
            routines_->StopAll(*component);
            component->MarkDestroyed();
        }
        for (GameObject* object : dyingObjects) {
            object->MarkDestroyed();
        }

        const auto dead = [](Component* c) { return c->destroyQueued_; };
        // These lists hold plain pointers, so the dead must leave all six before their memory is
        // freed below.
        for (auto* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_, &newComponents_,
                           &startQueue_, &awakeQueue_}) {
            std::erase_if(*list, dead);
        }
        // Free lone components, then whole objects (roots of destroyed subtrees detach first).
        for (Component* component : lone) {
            GameObject& owner = *component->gameObject_;
            // An owner that is dying too frees this component along with itself.
            if (owner.destroyQueued_) {
                continue;
            }
            std::erase_if(owner.components_, [component](const std::unique_ptr<Component>& c) {
                return c.get() == component;
            });
            ++owner.componentChanges_;
        }
        for (GameObject* object : dyingObjects) {
            Transform* parent = object->transform_->parent();
            // Only the top of a destroyed subtree is detached, as its parent or the root list
            // lives on. Links inside the subtree vanish with it.
            if (parent == nullptr || !parent->gameObject().destroyQueued_) {
                object->transform_->Detach();
            }
        }
        // The memory is freed last, once hooks, lists and parents are done with the objects; their
        // components go with them.
        std::erase_if(objects_,
                      [](const std::unique_ptr<GameObject>& o) { return o->destroyQueued_; });
    }
}

} // namespace engine
