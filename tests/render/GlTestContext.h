#pragma once

// A GL 3.3 core context on a hidden SDL window for the tests and benchmarks that draw for real
// (Mesa's software rasteriser under Xvfb in CI), one per test suite or benchmark run.

#include <SDL.h>

#include <string>

namespace render::test {

class GlTestContext {
public:
    /// Opens the context and makes it current; false with the reason to skip otherwise.
    bool Open(std::string& skipReason) {
#if defined(__SANITIZE_ADDRESS__)
        // The software GL driver keeps allocations of its own to the end of the process, in code
        // the leak checker cannot unwind; its reports would not be about the renderer.
        skipReason = "the GL driver is not checked under the address sanitizer";
        return false;
#endif
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            skipReason = std::string("no display: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ =
            SDL_CreateWindow("render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
        if (context_ == nullptr) {
            skipReason = std::string("no GL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    void Close() {
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        context_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }

    bool open() const {
        return context_ != nullptr;
    }
    void MakeCurrent() {
        SDL_GL_MakeCurrent(window_, context_);
    }
    /// Leaves no context current.
    void Release() {
        SDL_GL_MakeCurrent(window_, nullptr);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace render::test
