#pragma once

#include "app/Driver.h"
#include "app/window/FrameCounter.h"
#include "app/window/FrameTimes.h"
#include "app/window/GamepadReader.h"
#include "app/window/PhotoNotice.h"
#include "app/window/PointerRouter.h"
#include "app/window/SaveNotice.h"
#include "app/window/UiPainter.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {
class Engine;
}

namespace render {
class SceneRenderer;
}

namespace app {
class Game;
}

namespace app::window {

struct WindowOptions {
    /// The window's size in screen pixels when it opens; the player may resize it.
    int width = 1280;
    int height = 720;
    /// Writes the frame-time split to standard error every few seconds.
    bool stats = false;
    /// Where the photo shutter's pictures go; empty: `DefaultPhotoDir()`.
    std::filesystem::path photoDir;
    /// The wall clock the photos are named by (the game itself never reads it).
    std::function<std::chrono::system_clock::time_point()> wallClock = [] {
        return std::chrono::system_clock::now();
    };
};

/// The game's window: an SDL window with an OpenGL 3.3 core context, the scene drawn by the
/// renderer and the interface by `UiPainter` on top; mouse, touch, keyboard and game controllers
/// reach the engine (`PointerRouter`, `Input`, `GamepadReader`). Frames are paced to the quality
/// settings' target frame rate (60 when unset).
///
/// It plays the game with the real clock (`Play`) or shows the frames a playtest script runs
/// at the fixed step (as the driver's `Presenter`).
class GameWindow final : public Presenter {
public:
    enum class Failure {
        None,
        /// No display to open a window on (no X or Wayland server reachable).
        NoDisplay,
        /// A window opened, but no OpenGL 3.3 core context could be had.
        NoOpenGl,
    };

    struct Opened {
        std::unique_ptr<GameWindow> window; ///< null on failure
        Failure failure = Failure::None;
        std::string message; ///< one line, for the player, on failure
    };

    /// Opens the window for `engine` (which must outlive it).
    static Opened Open(engine::Engine& engine, const WindowOptions& options);

    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Boots `game` (whose engine this window shows) and plays it with the real clock until the
    /// player closes the window or a stop signal arrives; then the orderly exit
    /// (`Game::Shutdown`, the store flushed). Returns the exit status: 0, or the signal's.
    int Play(Game& game);

    bool BeginFrame() override;
    void EndFrame() override;
    void PostClick(const engine::Vector2& point) override;
    bool Screenshot(const std::string& file, std::string& whyNot) override;

private:
    GameWindow(engine::Engine& engine, const WindowOptions& options);

    void Handle(const SDL_Event& event);
    void ReleaseAllKeys();
    /// Draws the scene and the interface into the back buffer; a photo asked for is taken
    /// between the two.
    void Draw();
    /// Saves the scene as drawn in the back buffer as a photo and tells the player where.
    void TakePhoto(int width, int height);
    /// The back buffer's pixels, RGB, rows top to bottom.
    std::vector<unsigned char> ReadBackBuffer(int width, int height) const;
    ScreenMapping Mapping() const;
    void PaceFrame();

    engine::Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool imgui_ = false;      // the ImGui context exists
    bool imguiSdl_ = false;   // its SDL backend started
    bool imguiGl_ = false;    // its OpenGL backend started
    std::unique_ptr<render::SceneRenderer> renderer_;
    UiPainter painter_;
    PointerRouter pointer_;
    GamepadReader gamepads_;
    FrameTimes times_;
    FrameCounter frameCounter_;
    /// The swap interval last asked of SDL (vertical sync on or off).
    bool verticalSync_ = false;
    SaveNotice saveNotice_;
    PhotoNotice photoNotice_;

    bool closed_ = false;
    std::set<std::string> heldKeys_;
    std::set<std::string> keysSinceFrame_;
    std::optional<long long> finger_;      // the touch that drives the pointer
    std::optional<engine::Vector2> mouse_; // last mouse position, window pixels
    std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point nextFrame_{};
    std::chrono::steady_clock::time_point frameBegun_{};
    std::chrono::steady_clock::time_point lastFrameEnd_{};
    double lastFrameCpu_ = 0.0; // the process's CPU time then, in milliseconds
};

} // namespace app::window
