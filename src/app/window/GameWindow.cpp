/*
 * Opens an SDL window with an OpenGL context and runs the game in it, frame by frame. `BeginFrame`
 * drains the SDL queue into the engine's input, the caller then runs the engine, and `EndFrame`
 * draws, swaps, sleeps until the next frame is due and measures the result. Drawing goes scene
 * first, then a requested photo, then the interface, all in the back buffer. `Open` does the steps
 * that can fail and records each one in the window object, so the destructor can undo a
 * half-finished start as well as a complete one.
 */
#include "app/window/GameWindow.h"

#include "app/Game.h"
#include "app/StopSignals.h"
#include "app/window/DisplayCheck.h"
#include "app/window/KeyNames.h"
#include "app/window/PhotoFile.h"
#include "app/window/ScreenshotFile.h"
#include "app/window/UiLayout.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "game/hud/PhotoShutter.h"
#include "game/state/SavedKeys.h"
#include "render/SceneRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace app::window {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;
/// Wheel notches of zoom per pinch across the touch surface (SDL gives the change of the two
/// fingers' distance as a fraction of it).
constexpr float kPinchNotches = 10.0f;
/// The longest real frame the game is run with: after a stall (a window drag, a debugger) the
/// game slows down for a frame instead of catching up in a burst of physics steps.
constexpr float kMaxFrameSeconds = 0.1f;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of all the process's threads together, so over one frame it can exceed the wall time:
// four threads busy for 10 ms add 40 ms.
double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// SDL returns an empty string when no error is set, which would leave empty brackets in the
// messages built from this.
std::string SdlError() {
    const char* error = SDL_GetError();
    return error != nullptr && *error != '\0' ? error : "no reason given";
}

} // namespace

GameWindow::Opened GameWindow::Open(engine::Engine& engine, const WindowOptions& options) {
    // Touches arrive as finger events only, the mouse as mouse events only: the pointer router
    // gets each press once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SIGINT and SIGTERM stop the game through its own handlers (`CatchStopSignals`), as
    // headless; SDL's would turn them into a window close instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (std::optional<std::string> reason = NoDisplayNamed()) {
        return {nullptr, Failure::NoDisplay, std::move(*reason)};
    }
    // A driver asked for by name (SDL_VIDEODRIVER) is taken as it is, even one that draws into
    // memory.
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    const std::string noDisplay = kNoDisplay;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // Read before `SDL_Quit`, so that shutting down cannot change the message.
        const std::string reason = SdlError();
        SDL_Quit();
        return {nullptr, Failure::NoDisplay, noDisplay + " (" + reason + ")"};
    }
    // The game plays without a controller as well: a failure here only costs the pad.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine.log().Warning("Window: no game controller support (" + SdlError() + ")");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    // Left to choose for itself, SDL can fall back to a driver that shows nothing. The game would
    // then run unseen, so this counts as having no display.
    if (!driverChosen && (driverName == "offscreen" || driverName == "dummy")) {
        SDL_Quit();
        return {nullptr, Failure::NoDisplay, noDisplay + " (no X or Wayland server answered)"};
    }
    // From here on a failing return destroys this object, and its destructor releases what was
    // made so far, `SDL_Quit` included. The returns above have no window yet and call `SDL_Quit`
    // themselves.
    std::unique_ptr<GameWindow> window(new GameWindow(engine, options));

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Multisampling happens in the renderer's own target, which it copies here; the depth
    // buffer lets it draw straight into the window when multisampling is off.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // A width or height of 0 or less becomes 1. With high DPI allowed, this size can differ from
    // the drawable's pixels: at a scale of 2, 1280x720 may be drawn as 2560x1440. Pointer
    // positions therefore use the window size and GL calls the drawable size.
    window->window_ =
        SDL_CreateWindow("Serpentine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1),
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window_ == nullptr) {
        // The message is built before `window` is destroyed, so the error text is still the one
        // from the failed call.
        return {nullptr, Failure::NoOpenGl, "cannot open an OpenGL window (" + SdlError() + ")"};
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        return {nullptr, Failure::NoOpenGl,
                "no OpenGL 3.3 core context on this display (" + SdlError() + ")"};
    }
    // The renderer, ImGui's OpenGL backend and `glGetString` below all need a current context.
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // The window paces frames itself, to the game's target frame rate.
    SDL_GL_SetSwapInterval(0);

    window->renderer_ = std::make_unique<render::SceneRenderer>();
    std::string error;
    if (!window->renderer_->Initialize(&error)) {
        return {nullptr, Failure::NoOpenGl, "the renderer cannot start: " + error};
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Set as soon as the context exists. Each of the three ImGui flags tells the destructor about
    // one step, so it shuts down only what was started.
    window->imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no layout file: the interface is the game's, not ImGui's
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Missing fonts cost a warning, not the window.
    if (!window->painter_.LoadFonts(error)) {
        engine.log().Warning("Window: " + error);
    }
    window->imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window->window_, window->context_);
    // The OpenGL backend is tried only after the SDL one has started, so testing `imguiGl_` alone
    // covers both.
    window->imguiGl_ = window->imguiSdl_ && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!window->imguiGl_) {
        return {nullptr, Failure::NoOpenGl, "the interface cannot start on this OpenGL context"};
    }
    // `glGetString` can return null, which must not reach a `std::string`.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    engine.log().Info(std::string("Window: OpenGL ") + (version ? version : "?") + " on " +
                      (device ? device : "?"));
    if (window->options_.photoDir.empty()) {
        window->options_.photoDir = DefaultPhotoDir();
    }
    // Set last, when no step can fail any more; the destructor resets the whole desk.
    game::PhotoShutter::Desk(engine).window = true;
    return {std::move(window), Failure::None, {}};
}

// Stores its arguments and builds the members, no more: the SDL and GL work stays in `Open`, which
// can report a failure. The options are copied, so `Open` can fill in the photo folder without
// touching the caller's.
GameWindow::GameWindow(engine::Engine& engine, const WindowOptions& options)
    : engine_(engine), options_(options), pointer_(engine), gamepads_(engine.input()) {}

// Undoes `Open` from the inside out: the ImGui backends before their context, everything that owns
// GL objects before the GL context, the context before its window, and controllers before
// `SDL_Quit`. The checks matter because this also runs after a start that failed halfway.
GameWindow::~GameWindow() {
    game::PhotoShutter::Desk(engine_) = {};
    if (imguiGl_) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (imguiSdl_) {
        ImGui_ImplSDL2_Shutdown();
    }
    if (imgui_) {
        ImGui::DestroyContext();
    }
    if (renderer_ != nullptr) {
        renderer_->Shutdown();
    }
    ReleaseAllKeys();
    gamepads_.CloseAll();
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

int GameWindow::Play(Game& game) {
    game.Boot();
    // Shows the booted scene before the first engine frame. `last` is taken afterwards, so the
    // time spent booting and drawing does not count as game time.
    EndFrame();
    Clock::time_point last = Clock::now();
    // `BeginFrame` stands last, so no events are polled once a quit or a signal has ended the
    // game. When it reports a closed window, the engine does not run another frame.
    while (!engine::Application::quitRequested() && CaughtStopSignal() == 0 && BeginFrame()) {
        const Clock::time_point now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        // The time is measured from one frame's start to the next, so pacing is included. A stall
        // of 0.25 s is run as 0.1 s.
        engine_.RunFrame(std::clamp(seconds, 0.0f, kMaxFrameSeconds));
        EndFrame();
    }
    game.Shutdown();
    // Asked again after `Shutdown`, so a signal that arrives during the orderly exit also decides
    // the status.
    const int signal = CaughtStopSignal();
    return signal != 0 ? kExitSignalBase + signal : kExitFinished;
}

// Built anew on each call from the current window size, so a resize takes effect with the very
// next event. It works in window units, as SDL's mouse events do, not in drawable pixels.
ScreenMapping GameWindow::Mapping() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

bool GameWindow::BeginFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    // Taken after the events, so handling input is not counted as the engine's logic time.
    frameBegun_ = Clock::now();
    return !closed_;
}

// Turns one SDL event into engine input. Whatever the window has no case for goes to the gamepad
// reader, which ignores the types it does not know.
void GameWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            closed_ = true;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseAllKeys(); // their releases would go to another window
            gamepads_.Release();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED &&
                   gamepads_.connected() > 0) {
            // Picks up sticks and buttons as they stand now, since `Release` zeroed the axes when
            // focus was lost. With no controller connected, a refresh would overwrite axes that a
            // playtest script has set.
            gamepads_.Refresh();
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // Without a position `Draw` finds nothing under the mouse, so no element stays
            // highlighted after it has left.
            mouse_.reset();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        const engine::Vector2 at{static_cast<float>(event.button.x),
                                 static_cast<float>(event.button.y)};
        // A click can arrive with no motion before it, as those from `PostClick` do, so the hover
        // position is updated here too.
        mouse_ = at;
        const engine::Vector2 point = Mapping().ToReference(at);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            pointer_.Press(point);
        } else {
            pointer_.Release(point);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        mouse_ =
            engine::Vector2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        pointer_.Move(Mapping().DeltaToReference(
            {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)}));
        break;
    case SDL_MOUSEWHEEL:
        // Scrolling away from the player zooms in, whichever way the system turns its wheel.
        engine_.input().AddZoom(static_cast<float>(event.wheel.y) *
                                (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        break;
    case SDL_MULTIGESTURE:
        // Two fingers spreading or closing: a pinch the width of the screen is about ten notches
        // of the wheel.
        if (event.mgesture.numFingers == 2) {
            // `dDist` is signed, so closing the fingers zooms out. A spread of 0.05 gives half a
            // notch.
            engine_.input().AddZoom(event.mgesture.dDist * kPinchNotches);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window; the first finger down is the pointer.
        const SDL_TouchFingerEvent& touch = event.tfinger;
        const long long id = static_cast<long long>(touch.fingerId);
        // The first finger to land claims the pointer, and others are ignored until it lifts. A
        // finger that is already down then does not take over, because only a new touch can claim
        // it.
        if (event.type == SDL_FINGERDOWN && !finger_) {
            finger_ = id;
        }
        if (!finger_ || *finger_ != id) {
            break;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const ScreenMapping mapping(width, height);
        // Fractions become window units first: 0.5 across a window 1280 wide is 640.
        const engine::Vector2 point = mapping.ToReference({touch.x * w, touch.y * h});
        if (event.type == SDL_FINGERDOWN) {
            pointer_.Press(point);
        } else if (event.type == SDL_FINGERMOTION) {
            pointer_.Move(mapping.DeltaToReference({touch.dx * w, touch.dy * h}));
        } else {
            pointer_.Release(point);
            finger_.reset();
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const char* name = KeyName(event.key.keysym.sym);
        // Keys without a name here are skipped, and so are the system's auto-repeats, which would
        // look like new presses.
        if (name == nullptr || event.key.repeat != 0) {
            break;
        }
        engine::Input& input = engine_.input();
        if (event.type == SDL_KEYDOWN) {
            input.PressKey(name);
            heldKeys_.insert(name);
            // Both sets are needed: `heldKeys_` lasts until the key is released, `keysSinceFrame_`
            // until `EndFrame`. A release counts only if its press is in `heldKeys_`, so a late
            // one for a key already let go at focus loss does nothing.
            keysSinceFrame_.insert(name);
        } else if (heldKeys_.erase(name) > 0) {
            // Pressed and released before a frame saw it: down for the next frame, then up.
            if (keysSinceFrame_.contains(name)) {
                input.TapKey(name);
            } else {
                input.ReleaseKey(name);
            }
        }
        break;
    }
    default:
        gamepads_.Handle(event);
        break;
    }
}

// Lets the engine go of each key still held, when focus is lost and when the window is destroyed.
// A second call finds the set empty and does nothing.
void GameWindow::ReleaseAllKeys() {
    for (const std::string& key : heldKeys_) {
        engine_.input().ReleaseKey(key);
    }
    heldKeys_.clear();
}

// Finishes a frame the engine has just run. It also works with no `BeginFrame` before it, as when
// `Play` shows the booted scene.
void GameWindow::EndFrame() {
    const Clock::time_point logicEnd = Clock::now();
    pointer_.FrameDone();
    // The engine has now had its frame with these keys down, so a release from here on is a plain
    // one and no longer a tap.
    keysSinceFrame_.clear();

    FrameTimes::Frame frame;
    // Still unset on a first call without `BeginFrame`; the logic time then stays 0 instead of
    // counting from the clock's origin.
    if (frameBegun_ != Clock::time_point{}) {
        frame.logic = Milliseconds(logicEnd - frameBegun_);
    }
    const Clock::time_point uiStart = Clock::now();
    Draw();
    const render::SceneRenderer::FrameStats& scene = renderer_->frameStats();
    frame.sceneWalk = scene.sceneWalkMs;
    frame.submit = scene.submitMs;
    frame.marks = scene.dynamicMeshGpuMs;
    // `Draw` covers scene and interface together, so the renderer's own share is taken off: 5.0 ms
    // in all, less 1.5 walking and 2.0 submitting, leaves 1.5. Saving a photo falls into this part
    // as well.
    frame.ui = Milliseconds(Clock::now() - uiStart) - frame.sceneWalk - frame.submit;
    const bool verticalSync = engine_.quality().effects().verticalSync;
    // SDL is asked only when the setting changes, and before the swap, so the new interval already
    // holds for this frame.
    if (verticalSync != verticalSync_) {
        // A driver without a swap interval keeps pacing by the target frame rate alone.
        SDL_GL_SetSwapInterval(verticalSync ? 1 : 0);
        verticalSync_ = verticalSync;
    }
    const Clock::time_point swapStart = Clock::now();
    SDL_GL_SwapWindow(window_);
    const Clock::time_point swapEnd = Clock::now();
    frame.swap = Milliseconds(swapEnd - swapStart);

    // Sleeps after the swap is timed but before the frame's end is taken, so the wait counts in
    // `wall` and not in `swap`.
    PaceFrame();

    // The frame's wall and CPU time run from one frame's end to the next one's.
    const double cpu = ProcessCpuMilliseconds();
    const Clock::time_point end = Clock::now();
    // The first frame has no earlier end to measure from, so its wall and CPU figures mean
    // nothing. It is kept out of the counter and the stats and just sets the starting point for
    // the next one.
    const bool first = lastFrameEnd_ == Clock::time_point{};
    frame.cpu = cpu - lastFrameCpu_;
    frame.wall = Milliseconds(end - lastFrameEnd_);
    if (!first) {
        frameCounter_.Add(frame.wall / 1000.0);
    }
    lastFrameCpu_ = cpu;
    lastFrameEnd_ = end;
    if (options_.stats && !first) {
        // Empty for most frames; the line is printed when a full interval has been gathered.
        const std::string report = times_.Add(frame);
        if (!report.empty()) {
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(window_, &width, &height);
            std::cerr << "serpentine: stats, scene \"" << engine_.scenes().activeSceneName()
                      << "\" at " << width << "x" << height << ", " << scene.samples << "x MSAA, "
                      << scene.drawCalls << " draws: " << report << '\n'
                      << std::flush;
        }
    }
}

// Leaves the finished picture in the back buffer without swapping, so both `EndFrame` and
// `Screenshot` can use it.
void GameWindow::Draw() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // The renderer clears and fills the whole window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    renderer_->Render(engine_, width, height);
    // Passes on the sample count the renderer really used.
    engine_.quality().SetAntiAliasingInUse(renderer_->frameStats().samples);
    if (game::PhotoDesk& desk = game::PhotoShutter::Desk(engine_); desk.asked) {
        // Cleared before the attempt, so one request gives one try even when saving fails.
        desk.asked = false;
        // Has to come before the interface is drawn, because the photo is read from the back
        // buffer as it is at this moment.
        TakePhoto(width, height);
    }

    // Both backends prepare their part before `ImGui::NewFrame`; the SDL one sets the display size
    // and the time step it reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (!(io.DeltaTime > 0.0f)) {
        io.DeltaTime = 1e-4f; // a screenshot drawn right after a frame
    }
    ImGui::NewFrame();
    const ScreenMapping mapping = Mapping();
    const std::vector<UiElement> elements = CollectUi(engine_);
    // Nothing is highlighted while the pointer is held down or the mouse is outside the window.
    const engine::GameObject* hovered =
        mouse_ && !pointer_.held() ? HitTest(elements, mapping.ToReference(*mouse_)).receiver
                                   : nullptr;
    // The background list is drawn beneath the foreground list, so the notices and the frame
    // counter below end up over the interface.
    painter_.Paint(elements, mapping, *ImGui::GetBackgroundDrawList(), hovered);
    // Seconds since the window opened. `TakePhoto` uses the same origin, so a photo's notice fades
    // on the timeline it was started on.
    const double now = std::chrono::duration<double>(Clock::now() - opened_).count();
    saveNotice_.Update(engine_.prefs().saveProblem(), now);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const int language = game::state::Read(engine_.prefs(), game::state::Language);
    painter_.PaintNotice(saveNotice_.Text(language, now), saveNotice_.Opacity(now), windowWidth,
                         windowHeight, *ImGui::GetForegroundDrawList());
    painter_.PaintNotice(photoNotice_.Text(language, now), photoNotice_.Opacity(now), windowWidth,
                         windowHeight, *ImGui::GetForegroundDrawList(), UiPainter::kLowerNotice);
    if (engine_.quality().effects().frameCounter && !frameCounter_.text().empty()) {
        // Top left, over everything, in the interface's own font.
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        const char* text = frameCounter_.text().c_str();
        const ImVec2 size = ImGui::CalcTextSize(text);
        // Leaves a margin of 6 at the sides and 4 above and below the text: for text 50 wide, the
        // box runs from 8 to 70 and the text from 14 to 64.
        list.AddRectFilled({8.0f, 8.0f}, {size.x + 20.0f, size.y + 16.0f}, IM_COL32(0, 0, 0, 150),
                           4.0f);
        list.AddText({14.0f, 12.0f}, IM_COL32(255, 255, 255, 255), text);
    }
    ImGui::Render();
    // ImGui draws into whichever framebuffer is bound, and the renderer has run since the bind at
    // the top.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Sleeps until the next frame is due. Each deadline is counted from the one before, not from the
// moment of waking, so small oversleeps do not add up. At 60 fps the period is about 16.7 ms.
void GameWindow::PaceFrame() {
    int fps = engine_.quality().targetFrameRate();
    if (fps <= 0) {
        fps = kDefaultFrameRate;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / static_cast<double>(fps)));
    const Clock::time_point now = Clock::now();
    if (nextFrame_ == Clock::time_point{}) {
        nextFrame_ = now;
    }
    nextFrame_ += period;
    // With a deadline of 100 ms reached at 130 ms, the schedule restarts at 130 and the next frame
    // is due one period later.
    if (nextFrame_ < now) {
        nextFrame_ = now; // late: go on at once, without a burst of frames to catch up
    } else {
        std::this_thread::sleep_until(nextFrame_);
    }
}

// Queues a press and a release at a point in reference coordinates. They take the same path
// through `Handle` as the player's clicks, at the next `BeginFrame`.
void GameWindow::PostClick(const engine::Vector2& point) {
    const engine::Vector2 at = Mapping().ToWindow(point);
    SDL_Event event{};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = SDL_GetWindowID(window_);
    // Anything but SDL's touch id, which `Handle` would ignore.
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(std::lround(at.x));
    event.button.y = static_cast<Sint32>(std::lround(at.y));
    SDL_PushEvent(&event);
    // `SDL_PushEvent` copies the event, so the same one can be turned into the release.
    event.button.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

bool GameWindow::Screenshot(const std::string& file, std::string& whyNot) {
    // Checked first, so an unusable file name costs no drawing.
    if (!CheckScreenshotFile(file, whyNot)) {
        return false;
    }
    // Drawn again from the scene as it stands: exactly what the window shows, without running
    // a frame.
    Draw();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0) {
        whyNot = "the window has no area";
        return false;
    }
    const std::vector<unsigned char> image = ReadBackBuffer(width, height);
    // The PNG writer reports no more than success or failure. Clearing `errno` keeps an older
    // error from being given as the reason.
    errno = 0;
    if (stbi_write_png(file.c_str(), width, height, 3, image.data(), width * 3) == 0) {
        whyNot = std::string("cannot write it") +
                 (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
        return false;
    }
    return true;
}

std::vector<unsigned char> GameWindow::ReadBackBuffer(int width, int height) const {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const std::size_t rows = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(row * rows);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // GL pads rows to 4 bytes by default: a row of 1279 pixels has 3837 bytes and would take 3840,
    // running past the end of `pixels`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom.
    std::vector<unsigned char> image(pixels.size());
    // With 720 rows, row 0 of the image is copied from GL's row 719.
    for (std::size_t y = 0; y < rows; ++y) {
        std::memcpy(image.data() + y * row, pixels.data() + (rows - 1 - y) * row, row);
    }
    return image;
}

// Encodes the picture in memory and leaves the file to `SavePhoto`. Success or failure, the
// outcome is logged and shown to the player.
void GameWindow::TakePhoto(int width, int height) {
    PhotoOutcome outcome;
    // Gives the notice a path even when there is no picture and `SavePhoto` is not called.
    outcome.path = options_.photoDir;
    std::vector<unsigned char> png;
    if (width > 0 && height > 0) {
        const std::vector<unsigned char> image = ReadBackBuffer(width, height);
        // Captures nothing, so that it converts to the plain function pointer the writer expects;
        // `to` is the address of `png`.
        const auto append = [](void* to, void* data, int size) {
            auto* bytes = static_cast<unsigned char*>(data);
            static_cast<std::vector<unsigned char>*>(to)->insert(
                static_cast<std::vector<unsigned char>*>(to)->end(), bytes, bytes + size);
        };
        stbi_write_png_to_func(append, &png, width, height, 3, image.data(), width * 3);
    }
    // Empty both when the window has no area and when encoding failed.
    if (png.empty()) {
        outcome.whyNot = "the window has no picture to save";
    } else {
        // The name is the player's local date and time, taken here in the window, never by the
        // game, whose runs are repeatable.
        const std::time_t now = std::chrono::system_clock::to_time_t(options_.wallClock());
        std::tm local{};
        localtime_r(&now, &local);
        outcome = SavePhoto(options_.photoDir, local, png);
    }
    if (outcome.saved) {
        engine_.log().Info("Photo: saved " + outcome.path.string());
    } else {
        engine_.log().Error("Photo: not saved: " + outcome.whyNot);
    }
    photoNotice_.Show(outcome, std::chrono::duration<double>(Clock::now() - opened_).count());
}

} // namespace app::window
