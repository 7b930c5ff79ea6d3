#include "app/Driver.h"

#include "app/Dump.h"
#include "app/Game.h"
#include "app/StopSignals.h"
#include "app/window/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "game/ads/ManagerForAds.h"
#include "game/cameras/CameraManager.h"
#include "game/hud/PhotoShutter.h"
#include "kit/traffic/Autopilot.h"
#include "kit/traffic/TrafficSystem.h"
#include "kit/vehicle/VehicleController.h"

#include <cmath>
#include <iostream>
#include <memory>

namespace app {

namespace {

/// Ends the run: the exit status and the message for the failing line.
struct Stop {
    int status;
    std::string message;
};

[[noreturn]] void ScriptError(std::string message) {
    throw Stop{kExitScriptError, std::move(message)};
}

[[noreturn]] void Expectation(std::string message) {
    throw Stop{kExitFailedExpect, std::move(message)};
}

/// A stop signal ends the run where it is, between two commands or two frames, so that the
/// orderly exit can flush the store; the rest of the script is not played.
void StopIfSignalled() {
    if (const int signal = CaughtStopSignal(); signal != 0) {
        throw Stop{kExitSignalBase + signal,
                   std::string("stopped by ") + StopSignalName(signal) + "; the script stops here"};
    }
}

/// A text in double quotes, escaped as the script language writes it, so a message stays on one
/// line and can be pasted back into a script.
std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string DescribeScene(int index, const std::string& name) {
    return "scene " + std::to_string(index) + " " + QuoteText(name);
}

std::string DescribeScene(const std::variant<std::int32_t, std::string>& scene) {
    if (const auto* index = std::get_if<std::int32_t>(&scene)) {
        return "scene " + std::to_string(*index);
    }
    return "scene " + QuoteText(std::get<std::string>(scene));
}

/// What kind of widget an object is, for refusals ("a toggle", "a text label"); "" for none.
std::string WidgetKind(const engine::GameObject& object) {
    if (object.GetComponent<engine::Button>() != nullptr) {
        return "a button";
    }
    if (object.GetComponent<engine::Toggle>() != nullptr) {
        return "a toggle";
    }
    if (object.GetComponent<engine::Slider>() != nullptr) {
        return "a slider";
    }
    if (object.GetComponent<engine::Scrollbar>() != nullptr) {
        return "a scrollbar";
    }
    if (object.GetComponent<engine::Text>() != nullptr) {
        return "a text label";
    }
    return "";
}

[[noreturn]] void WrongKind(std::string_view verb, const std::string& path,
                            const engine::GameObject& object, std::string_view wanted) {
    const std::string kind = WidgetKind(object);
    ScriptError("cannot " + std::string(verb) + " " + path + ": '" + object.name() + "' is " +
                (kind.empty() ? "not a widget" : kind + ", not " + std::string(wanted)));
}

engine::ContactPhase ToEngine(command::Contact::Phase phase) {
    switch (phase) {
    case command::Contact::Phase::Begin:
        return engine::ContactPhase::Enter;
    case command::Contact::Phase::Stay:
        return engine::ContactPhase::Stay;
    case command::Contact::Phase::End:
        break;
    }
    return engine::ContactPhase::Exit;
}

engine::TriggerPhase ToEngine(command::Trigger::Phase phase) {
    switch (phase) {
    case command::Trigger::Phase::Enter:
        return engine::TriggerPhase::Enter;
    case command::Trigger::Phase::Stay:
        return engine::TriggerPhase::Stay;
    case command::Trigger::Phase::Exit:
        break;
    }
    return engine::TriggerPhase::Exit;
}

std::string DescribePoint(const engine::Vector3& point) {
    return "(" + FormatFloat(point.x) + ", " + FormatFloat(point.y) + ", " + FormatFloat(point.z) +
           ")";
}

// One key is looked up, not found among every key sorted. The store does not tell a key's
// type, but an int key read as an int gives its own value whatever the default, where a float
// key gives the default: two reads with different defaults tell them apart.
std::optional<PrefValue> ReadPref(const engine::PrefStore& prefs, std::string_view key) {
    const std::optional<engine::PrefStore::Entry> entry = prefs.Find(key);
    if (!entry) {
        return std::nullopt;
    }
    return entry->isFloat ? PrefValue::Float(entry->floatValue) : PrefValue::Int(entry->intValue);
}

/// Runs the commands of one script against one game.
class Runner {
public:
    Runner(Game& game, std::ostream& out, Presenter* window)
        : engine_(game.engine()), out_(out), window_(window), pointer_(game.engine()) {}

    void Execute(const command::Action& action) {
        std::visit([this](const auto& c) { Do(c); }, action);
    }

private:
    /// One frame of the fixed step; in a window, the window's events go in before it and the
    /// frame is shown after it.
    void Frame() {
        StopIfSignalled();
        if (window_ != nullptr && !window_->BeginFrame()) {
            throw Stop{kExitWindow, "the window was closed; the script stops here"};
        }
        engine_.RunFrame();
        pointer_.FrameDone();
        if (window_ != nullptr) {
            window_->EndFrame();
        }
        // The game asked to quit (a quit button): the rest of the script is not played, and the
        // run ends in order with status 0.
        if (engine::Application::quitRequested()) {
            throw Stop{kExitFinished, "the game quit; the script stops here"};
        }
    }

    // ---- Time and scenes ----

    void Do(const command::Frames& c) {
        for (std::int32_t i = 0; i < c.count; ++i) {
            Frame();
        }
    }

    // Runs one frame and answers the time it counts: its game time, or its frame step when it
    // had none (time scale 0), so that a wait while the game is paused ends rather than
    // running forever.
    double TimedFrame() {
        Frame();
        const float step = engine_.time().deltaTime();
        return static_cast<double>(step > 0.0f ? step : engine_.time().unscaledDeltaTime());
    }

    void Do(const command::Wait& c) {
        const double target = static_cast<double>(c.seconds);
        double passed = 0.0;
        while (passed < target) {
            passed += TimedFrame();
        }
    }

    void Do(const command::Load& c) {
        engine::SceneManager& scenes = engine_.scenes();
        if (const auto* index = std::get_if<std::int32_t>(&c.scene)) {
            if (scenes.FindEntry(*index) == nullptr) {
                ScriptError("no " + DescribeScene(c.scene) + " in the build table");
            }
            scenes.LoadScene(*index);
        } else {
            const std::string& name = std::get<std::string>(c.scene);
            if (scenes.FindEntry(name) == nullptr) {
                ScriptError("no " + DescribeScene(c.scene) + " in the build table");
            }
            scenes.LoadScene(name);
        }
        Frame();
    }

    // ---- Input ----
    // Device input is set before the frame, so every step of the frame (physics included) sees
    // it; widget input goes through the frame's input point, as a player's would.

    void Do(const command::Hold& c) {
        engine_.input().SetPrimaryPointer(c.on);
        Frame();
    }

    void Do(const command::Key& c) {
        engine_.input().TapKey(c.name);
        Frame();
    }

    void Do(const command::Axis& c) {
        engine_.input().SetAxis(c.name, c.value);
        Frame();
    }

    void Do(const command::Press& c) {
        engine::GameObject& object = Find(c.path);
        if (object.GetComponent<engine::Button>() == nullptr &&
            object.GetComponent<engine::PointerEvents>() == nullptr) {
            WrongKind("press", c.path, object, "a button");
        }
        Operate("press", c.path, object, [](engine::GameObject& target, std::string* whyNot) {
            return engine::UiInput::Click(target, whyNot);
        });
    }

    void Do(const command::Slide& c) {
        engine::GameObject& object = Find(c.path);
        if (object.GetComponent<engine::Slider>() == nullptr &&
            object.GetComponent<engine::Scrollbar>() == nullptr) {
            WrongKind("slide", c.path, object, "a slider or scrollbar");
        }
        Operate("slide", c.path, object,
                [value = c.value](engine::GameObject& target, std::string* whyNot) {
                    return engine::UiInput::SlideTo(target, value, whyNot);
                });
    }

    // Sets the state the player's click would reach; a toggle already in that state stays as it
    // is and raises nothing.
    void Do(const command::Toggle& c) {
        engine::GameObject& object = Find(c.path);
        if (object.GetComponent<engine::Toggle>() == nullptr) {
            WrongKind("toggle", c.path, object, "a toggle");
        }
        Operate("toggle", c.path, object,
                [on = c.on](engine::GameObject& target, std::string* whyNot) {
                    if (!engine::UiInput::CanReceiveInput(target, whyNot)) {
                        return false;
                    }
                    engine::Toggle* toggle = target.GetComponent<engine::Toggle>();
                    if (toggle == nullptr) {
                        *whyNot = "'" + target.name() + "' has no toggle";
                        return false;
                    }
                    toggle->SetIsOn(on);
                    return true;
                });
    }

    void Do(const command::Pointer& c) {
        Operate(c.down ? "pointer down on" : "pointer up on", c.path, Find(c.path),
                [down = c.down](engine::GameObject& target, std::string* whyNot) {
                    return down ? engine::UiInput::PointerDown(target, whyNot)
                                : engine::UiInput::PointerUp(target, whyNot);
                });
    }

    void Do(const command::Drag& c) {
        Operate(
            "drag", c.path, Find(c.path),
            [delta = engine::Vector2(c.dx, c.dy)](engine::GameObject& target, std::string* whyNot) {
                return engine::UiInput::Drag(target, delta, whyNot);
            });
    }

    // ---- Cameras ----

    void Do(const command::CameraNext&) {
        game::CameraManager* manager = engine_.FindObjectOfType<game::CameraManager>();
        if (manager == nullptr) {
            ScriptError("cannot switch the camera: no camera switch in " +
                        DescribeScene(engine_.scenes().activeSceneIndex(),
                                      engine_.scenes().activeSceneName()));
        }
        engine_.QueueInput([handle = engine::Ref<game::CameraManager>(manager)] {
            if (game::CameraManager* live = handle.Get()) {
                live->NextCam();
            }
        });
        Frame();
    }

    void Do(const command::ExpectCamera& c) {
        const engine::Camera* shown = engine::Camera::Main(engine_);
        const std::string found = shown != nullptr ? QuoteText(shown->gameObject().name()) : "none";
        if (shown == nullptr || shown->gameObject().name() != c.name) {
            Expectation("expected the camera " + QuoteText(c.name) + ", found " + found);
        }
    }

    // ---- Physics ----
    // Synthetic contacts and overlaps are delivered at the input point of one frame, guarded
    // like any input event; objects a collision could not reach (hidden ones) are refused.

    void Do(const command::Contact& c) {
        const engine::ContactPhase phase = ToEngine(c.phase);
        Deliver("contact", c.a, c.b, false,
                [phase](engine::PhysicsWorld& world, engine::GameObject& a, engine::GameObject& b) {
                    world.InjectContact(a, b, phase);
                    return true;
                });
    }

    void Do(const command::Trigger& c) {
        const engine::TriggerPhase phase = ToEngine(c.phase);
        Deliver("trigger", c.trigger, c.other, true,
                [phase](engine::PhysicsWorld& world, engine::GameObject& trigger,
                        engine::GameObject& other) {
                    return world.InjectTrigger(trigger, other, phase);
                });
    }

    template <class Inject>
    void Deliver(std::string_view verb, const std::string& pathA, const std::string& pathB,
                 bool needColliders, Inject inject) {
        engine::GameObject& a = Find(pathA);
        engine::GameObject& b = Find(pathB);
        const std::string what = std::string(verb) + " between " + pathA + " and " + pathB;
        const auto check = [&](const std::string& path, const engine::GameObject& object) {
            if (!object.activeInHierarchy()) {
                ScriptError("cannot deliver " + what + ": " + path + " is " +
                            (object.activeSelf() ? "under a hidden parent" : "hidden"));
            }
            if (needColliders && object.GetComponentInChildren<engine::Collider>(true) == nullptr) {
                ScriptError("cannot deliver " + what + ": " + path + " has no collider");
            }
        };
        check(pathA, a);
        check(pathB, b);
        auto delivered = std::make_shared<bool>(false);
        engine_.QueueInput([this, inject, delivered, refA = engine::Ref<engine::GameObject>(&a),
                            refB = engine::Ref<engine::GameObject>(&b)] {
            if (refA && refB) {
                *delivered = inject(engine_.physics(), *refA, *refB);
            }
        });
        Frame();
        if (!*delivered) {
            ScriptError("cannot deliver " + what +
                        ": an object was gone at the frame's input point, or lacked a collider");
        }
    }

    // A click at a point of the screen goes the way a player's does: in a window, as window
    // events through its input path; headless, through the same hit test and pointer routing.
    void Do(const command::Click& c) {
        const engine::Vector2 point(c.x, c.y);
        if (window_ != nullptr) {
            window_->PostClick(point);
        } else {
            pointer_.Press(point);
            pointer_.Release(point);
        }
        Frame();
    }

    void Do(const command::Screenshot& c) {
        if (window_ == nullptr) {
            ScriptError("screenshot needs the window (this run is headless)");
        }
        std::string whyNot;
        if (!window_->Screenshot(c.file, whyNot)) {
            ScriptError("cannot take the screenshot " + c.file + ": " + whyNot);
        }
    }

    // The shutter as the photo panel's button presses it; the window takes the picture at the
    // end of the frame this runs, and headless the shutter says that it cannot.
    void Do(const command::Photo&) {
        auto* shutter = engine_.FindObjectOfType<game::PhotoShutter>();
        if (shutter == nullptr) {
            ScriptError("cannot take a photo: this scene has no photo shutter");
        }
        shutter->TakePhoto();
        Frame();
    }

    // ---- Ads ----
    // The rewarded video plays over the game until the SDK ends it; these end it at once, as a
    // player watching to the end or closing it would. A completion reaches the game in the frame
    // this runs.

    void Do(const command::Ad& c) {
        const auto& manager = game::ManagerForAds::_manager(engine_);
        if (manager == nullptr || !manager->IsPlaying()) {
            ScriptError(std::string("cannot ") + (c.complete ? "complete" : "close") +
                        " the rewarded video: none is playing");
        }
        if (c.complete) {
            manager->CompleteAd();
        } else {
            manager->CloseAd();
        }
        Frame();
    }

    // ---- Driving ----

    // Switches the autopilot of the active player car; it takes the wheel from the next
    // physics step on.
    void Do(const command::Autopilot& c) {
        const std::string refusal =
            std::string("cannot switch the autopilot ") + (c.on ? "on" : "off") + ": ";
        kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine_);
        if (car == nullptr) {
            ScriptError(refusal + "no player car");
        }
        auto* pilot = car->gameObject().GetComponent<kit::traffic::Autopilot>();
        if (!c.on) {
            if (pilot != nullptr) {
                pilot->SetEnabled(false);
            }
            return;
        }
        kit::traffic::TrafficSystem* traffic = kit::traffic::Autopilot::FindTraffic(engine_);
        if (traffic == nullptr) {
            const engine::SceneManager& scenes = engine_.scenes();
            ScriptError(refusal + "no road network in " +
                        DescribeScene(scenes.activeSceneIndex(), scenes.activeSceneName()));
        }
        if (pilot == nullptr) {
            pilot = car->gameObject().AddComponent<kit::traffic::Autopilot>();
        }
        pilot->traffic = traffic;
        pilot->vehicle = car;
        pilot->SetEnabled(true);
    }

    // Moves the object, and its rigid body with it, at rest: physics must not pull it back
    // nor carry on its old motion.
    void Do(const command::Place& c) {
        engine::GameObject& object = Find(c.path);
        engine::Transform& transform = object.transform();
        const engine::Vector3 position(c.x, c.y, c.z);
        const engine::Quaternion rotation =
            c.yaw ? engine::Quaternion::Euler(0.0f, *c.yaw, 0.0f) : transform.rotation();
        if (auto* body = object.GetComponent<engine::Rigidbody>()) {
            body->SetPosition(position);
            body->SetRotation(rotation);
            body->SetVelocity(engine::Vector3::Zero);
            body->SetAngularVelocity(engine::Vector3::Zero);
        }
        transform.SetPositionAndRotation(position, rotation);
        if (auto* car = object.GetComponent<kit::vehicle::VehicleController>()) {
            car->ResetMotion();
        }
    }

    // ---- Store and prints ----

    void Do(const command::SetPref& c) {
        if (c.value.isFloat) {
            engine_.prefs().SetFloat(c.key, c.value.floatValue);
        } else {
            engine_.prefs().SetInt(c.key, c.value.intValue);
        }
    }

    void Do(const command::PrintPrefs&) { out_ << DumpPrefs(engine_.prefs()) << std::flush; }

    void Do(const command::PrintScene& c) {
        out_ << (c.path.empty() ? DumpScene(engine_) : DumpObject(Find(c.path))) << std::flush;
    }

    void Do(const command::PrintLog&) { out_ << DumpLog(engine_.log()) << std::flush; }

    // ---- Expectations ----

    void Do(const command::ExpectPref& c) {
        const std::optional<PrefValue> found = ReadPref(engine_.prefs(), c.key);
        const std::string subject = "pref " + QuoteText(c.key);
        if (!c.value) {
            if (found) {
                Expectation("expected " + subject + " absent, found " + Describe(*found));
            }
            return;
        }
        if (!found) {
            Expectation("expected " + subject + " = " + Describe(*c.value) + ", found it absent");
        }
        if (!(*found == *c.value)) {
            std::string message =
                "expected " + subject + " = " + Describe(*c.value) + ", found " + Describe(*found);
            if (found->isFloat != c.value->isFloat) {
                message += c.value->isFloat ? " (a float expectation does not match an int key)"
                                            : " (an int expectation does not match a float key)";
            }
            Expectation(message);
        }
    }

    void Do(const command::ExpectText& c) {
        const engine::Text* label = Find(c.path).GetComponent<engine::Text>();
        if (label == nullptr) {
            ScriptError(c.path + " has no Text");
        }
        if (label->text() != c.text) {
            Expectation("expected text " + QuoteText(c.text) + " at " + c.path + ", found " +
                        QuoteText(label->text()));
        }
    }

    void Do(const command::ExpectActive& c) {
        const bool active = Find(c.path).activeInHierarchy();
        if (active != c.active) {
            Expectation("expected " + c.path + " active " + (c.active ? "true" : "false") +
                        ", found " + (active ? "true" : "false"));
        }
    }

    void Do(const command::ExpectScene& c) {
        const engine::SceneManager& scenes = engine_.scenes();
        const int index = scenes.activeSceneIndex();
        const std::string& name = scenes.activeSceneName();
        const bool matches = std::holds_alternative<std::int32_t>(c.scene)
                                 ? std::get<std::int32_t>(c.scene) == index
                                 : std::get<std::string>(c.scene) == name;
        if (!matches) {
            Expectation("expected " + DescribeScene(c.scene) + ", found " +
                        DescribeScene(index, name));
        }
    }

    void Do(const command::ExpectNear& c) {
        const engine::Vector3 position = Find(c.path).transform().position();
        const engine::Vector3 point(c.x, c.y, c.z);
        const double dx = static_cast<double>(position.x) - static_cast<double>(point.x);
        const double dy = static_cast<double>(position.y) - static_cast<double>(point.y);
        const double dz = static_cast<double>(position.z) - static_cast<double>(point.z);
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(distance <= static_cast<double>(c.radius))) {
            Expectation("expected " + c.path + " within " + FormatFloat(c.radius) + " m of " +
                        DescribePoint(point) + ", found it at " + DescribePoint(position) + ", " +
                        FormatFloat(static_cast<float>(distance)) + " m away");
        }
    }

    // The expectation is checked before each frame; it fails as it would alone once the time
    // is up. Any other stop (a missing object) ends the run at once.
    void Do(const command::Within& c) {
        const double limit = static_cast<double>(c.seconds);
        double passed = 0.0;
        for (;;) {
            try {
                std::visit([this](const auto& expect) { Do(expect); }, c.expect);
                return;
            } catch (const Stop& stop) {
                if (stop.status != kExitFailedExpect || passed >= limit) {
                    throw Stop{stop.status,
                               stop.message + (stop.status == kExitFailedExpect
                                                   ? " within " + FormatFloat(c.seconds) + " s"
                                                   : "")};
                }
            }
            passed += TimedFrame();
        }
    }

    void Do(const command::ExpectLog& c) {
        const engine::Log& log = engine_.log();
        if (!log.Contains(c.fragment)) {
            const std::size_t kept = log.Entries().size();
            Expectation("expected a log line containing " + QuoteText(c.fragment) +
                        ", found none in " + std::to_string(kept) +
                        (kept == 1 ? " log line" : " log lines"));
        }
    }

    // ---- Objects ----

    /// Checks that the player could use `object` now, queues `use` for the input point of the
    /// next frame and runs that frame. A refusal at either moment (the frame's scene load may
    /// have changed things) stops the script with the reason.
    template <class Use>
    void Operate(std::string_view verb, const std::string& path, engine::GameObject& object,
                 Use use) {
        std::string whyNot;
        if (!engine::UiInput::CanReceiveInput(object, &whyNot)) {
            ScriptError("cannot " + std::string(verb) + " " + path + ": " + whyNot);
        }
        struct Outcome {
            bool delivered = false;
            std::string whyNot = "the object was destroyed before the frame's input point";
        };
        auto outcome = std::make_shared<Outcome>();
        engine_.QueueInput([target = engine::Ref<engine::GameObject>(&object), outcome, use] {
            if (engine::GameObject* live = target.Get()) {
                outcome->delivered = use(*live, &outcome->whyNot);
            }
        });
        Frame();
        if (!outcome->delivered) {
            ScriptError("cannot " + std::string(verb) + " " + path + ": " + outcome->whyNot);
        }
    }

    /// The object a PATH names: "#Tag" is the first object with that tag, hidden ones included;
    /// anything else a path of names from a root.
    engine::GameObject& Find(const std::string& path) const {
        if (path.starts_with('#')) {
            engine::GameObject* tagged = engine_.FindWithTag(path.substr(1), true);
            if (tagged == nullptr) {
                ScriptError("no object tagged " + QuoteText(path.substr(1)));
            }
            return *tagged;
        }
        engine::GameObject* found = engine_.FindByPath(path);
        if (found == nullptr) {
            ScriptError("no object at " + path);
        }
        return *found;
    }

    engine::Engine& engine_;
    std::ostream& out_;
    Presenter* window_;
    window::PointerRouter pointer_; // headless clicks; a window routes its own
};

} // namespace

int RunScript(Game& game, const Script& script, std::ostream& out, std::ostream& err,
              Presenter* window) {
    game.Boot();
    if (window != nullptr) {
        window->EndFrame(); // shows the boot frame
    }
    Runner runner(game, out, window);
    int status = kExitFinished;
    for (const Command& command : script.commands) {
        try {
            StopIfSignalled();
            runner.Execute(command.action);
        } catch (const Stop& stop) {
            err << FormatLocation(script.file, command.line, stop.message) << '\n' << std::flush;
            status = stop.status;
            break;
        }
    }
    game.Shutdown();
    return status;
}

} // namespace app
