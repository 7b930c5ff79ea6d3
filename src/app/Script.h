#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

/// A preference value as the store keeps it: an int32 or a float, never both.
struct PrefValue {
    bool isFloat = false;
    std::int32_t intValue = 0; ///< meaningful when !isFloat
    float floatValue = 0.0f;   ///< meaningful when isFloat

    static PrefValue Int(std::int32_t value) { return {false, value, 0.0f}; }
    static PrefValue Float(float value) { return {true, 0, value}; }

    /// Same type and same value, exactly: every NaN equals every NaN, and -0 differs from 0.
    friend bool operator==(const PrefValue& a, const PrefValue& b);
};

/// "int 5", "float 0.5", "float nan": the type and the shortest text that reads back the same.
std::string Describe(const PrefValue& value);

/// The shortest text that reads back as the same float ("0.1", "5", "-inf", "nan").
std::string FormatFloat(float value);

/// The commands of a playtest script, one struct each. Paths are object paths ("Lobby/Canvas/Play")
/// or "#Tag"; see docs/playtest.md for what each one does.
namespace command {

struct Frames {
    std::int32_t count; ///< >= 0
    bool operator==(const Frames&) const = default;
};
struct Wait {
    float seconds; ///< finite, >= 0
    bool operator==(const Wait&) const = default;
};
/// A scene by build index (a bare integer) or by name.
struct Load {
    std::variant<std::int32_t, std::string> scene;
    bool operator==(const Load&) const = default;
};
struct Press {
    std::string path;
    bool operator==(const Press&) const = default;
};
struct Slide {
    std::string path;
    float value; ///< finite
    bool operator==(const Slide&) const = default;
};
struct Toggle {
    std::string path;
    bool on;
    bool operator==(const Toggle&) const = default;
};
struct Pointer {
    std::string path;
    bool down; ///< false: up
    bool operator==(const Pointer&) const = default;
};
struct Drag {
    std::string path;
    float dx; ///< finite
    float dy; ///< finite
    bool operator==(const Drag&) const = default;
};
struct Hold {
    bool on;
    bool operator==(const Hold&) const = default;
};
struct Key {
    std::string name;
    bool operator==(const Key&) const = default;
};
struct Axis {
    std::string name;
    float value; ///< finite
    bool operator==(const Axis&) const = default;
};
struct Contact {
    enum class Phase { Begin, Stay, End };
    std::string a;
    std::string b;
    Phase phase;
    bool operator==(const Contact&) const = default;
};
struct Trigger {
    enum class Phase { Enter, Stay, Exit };
    std::string trigger;
    std::string other;
    Phase phase;
    bool operator==(const Trigger&) const = default;
};
struct SetPref {
    std::string key;
    PrefValue value;
    bool operator==(const SetPref&) const = default;
};
struct PrintPrefs {
    bool operator==(const PrintPrefs&) const = default;
};
struct PrintScene {
    std::string path; ///< empty: every root of the scene
    bool operator==(const PrintScene&) const = default;
};
struct PrintLog {
    bool operator==(const PrintLog&) const = default;
};
struct ExpectPref {
    std::string key;
    std::optional<PrefValue> value; ///< nullopt: the key must be absent
    bool operator==(const ExpectPref&) const = default;
};
struct ExpectText {
    std::string path;
    std::string text;
    bool operator==(const ExpectText&) const = default;
};
struct ExpectActive {
    std::string path;
    bool active;
    bool operator==(const ExpectActive&) const = default;
};
struct ExpectScene {
    std::variant<std::int32_t, std::string> scene;
    bool operator==(const ExpectScene&) const = default;
};
struct ExpectLog {
    std::string fragment;
    bool operator==(const ExpectLog&) const = default;
};

/// Ends the rewarded video that is playing: watched to the end, or closed early.
struct Ad {
    bool complete; ///< false: closed early
    bool operator==(const Ad&) const = default;
};

/// A press and release of the pointer at a point of the reference screen (1920 x 1080, origin
/// bottom-left as the scene's rects), hit-tested like a player's click.
struct Click {
    float x; ///< finite
    float y; ///< finite
    bool operator==(const Click&) const = default;
};
/// Switches the autopilot of the player's car on or off.
struct Autopilot {
    bool on;
    bool operator==(const Autopilot&) const = default;
};
/// Puts an object at a world position, turned to `yaw` degrees about the vertical when given.
struct Place {
    std::string path;
    float x; ///< finite, like y, z and yaw
    float y;
    float z;
    std::optional<float> yaw; ///< nullopt: the rotation stays as it is
    bool operator==(const Place&) const = default;
};
struct ExpectNear {
    std::string path;
    float x; ///< finite, like y and z
    float y;
    float z;
    float radius; ///< finite, >= 0
    bool operator==(const ExpectNear&) const = default;
};

/// Steps the driving scene to its next camera, as the switch button does.
struct CameraNext {
    bool operator==(const CameraNext&) const = default;
};
/// The camera that shows the scene is on the object named `name`.
struct ExpectCamera {
    std::string name;
    bool operator==(const ExpectCamera&) const = default;
};

/// An expectation that may take a while to come true: frames run until it holds, for at most
/// `seconds` of game time.
struct Within {
    float seconds; ///< finite, >= 0
    std::variant<ExpectPref, ExpectText, ExpectActive, ExpectScene, ExpectLog, ExpectNear> expect;
    bool operator==(const Within&) const = default;
};

/// Writes what the window shows to a PNG file (a path of the author's choosing).
struct Screenshot {
    std::string file; ///< not empty
    bool operator==(const Screenshot&) const = default;
};

/// Presses the photo shutter of the scene (its `game::PhotoShutter`).
struct Photo {
    bool operator==(const Photo&) const = default;
};

using Action =
    std::variant<Frames, Wait, Load, Press, Slide, Toggle, Pointer, Drag, Hold, Key, Axis, Contact,
                 Trigger, SetPref, PrintPrefs, PrintScene, PrintLog, ExpectPref, ExpectText,
                 ExpectActive, ExpectScene, ExpectLog, ExpectNear, Within, Ad, Click, Screenshot,
                 Photo, Autopilot, Place, CameraNext, ExpectCamera>;

} // namespace command

/// One command and the line it came from (1-based).
struct Command {
    int line = 0;
    command::Action action;
    bool operator==(const Command&) const = default;
};

/// A parsed playtest script.
struct Script {
    std::string file; ///< the name used in messages ("tours/first-visit.tour", "<stdin>")
    std::vector<Command> commands;
};

/// The first bad line of a script.
struct ScriptError {
    int line = 0; ///< 1-based
    std::string message;
};

struct ParseResult {
    Script script; ///< complete only when there is no error
    std::optional<ScriptError> error;
};

/// Parses a whole script; stops at the first bad line. `file` names the script in messages.
ParseResult ParseScript(std::string_view text, std::string file);

/// "FILE:LINE: message", the form every script message takes.
std::string FormatLocation(std::string_view file, int line, std::string_view message);

} // namespace app
