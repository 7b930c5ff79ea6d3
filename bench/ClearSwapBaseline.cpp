// The yardstick for the window's frame, run side by side with `serpentine --stats`: a program
// that opens the same SDL2 window and OpenGL 3.3 core context as the game (1280 x 720, double
// buffered, 24-bit depth, no swap interval) and does nothing in a frame but clear and swap. With
// `--samples N` above 1 it clears a multisampled target of that count and resolves it into the
// window, as the renderer does when multisampling is on.
//
//     clear_swap_baseline [--frames N] [--samples N] [--width W] [--height H]
//
// Prints one line: the frames, the frames per second and the milliseconds a frame.

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Parse fills the options from the command line, main opens the window and context from them, and
// a Target is made only when more than one sample is asked for. Its framebuffer id steers each
// frame: 0 draws straight into the window, anything else is drawn first and then resolved into it.
// The GL calls need the context current, so the target comes after it, and the clock starts after
// all setup so that start-up stays out of the figures.
struct Options {
    int frames = 600;
    int samples = 1;
    int width = 1280;
    int height = 720;
};

// Options not named keep their defaults, and a repeated one takes its last value. On false,
// earlier options may already be written; main then prints the usage and exits.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        int* value = nullptr;
        if (std::strcmp(argv[i], "--frames") == 0) {
            value = &options.frames;
        } else if (std::strcmp(argv[i], "--samples") == 0) {
            value = &options.samples;
        } else if (std::strcmp(argv[i], "--width") == 0) {
            value = &options.width;
        } else if (std::strcmp(argv[i], "--height") == 0) {
            value = &options.height;
        }
        // An unknown name leaves the pointer null; a known name in last place has no value after
        // it.
        if (value == nullptr || i + 1 >= argc) {
            return false;
        }
        char* end = nullptr;
        const long number = std::strtol(argv[++i], &end, 10);
        // Rejects text without digits, trailing characters ("12x") and values out of range. An
        // overflowing number saturates in strtol and fails the upper bound, so the cast to int is
        // exact and the frame count is never zero.
        if (end == argv[i] || *end != '\0' || number < 1 || number > 100000) {
            return false;
        }
        *value = static_cast<int>(number);
    }
    return true;
}

// A multisampled colour and depth target the size of the window.
struct Target {
    // Stays 0 until Make runs, which is also GL's name for the window's own framebuffer.
    GLuint framebuffer = 0;
    // Colour first, then depth.
    GLuint buffers[2] = {};

    bool Make(int width, int height, int samples) {
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        // Same sample count as the colour buffer, since attachments with differing counts make the
        // framebuffer incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers[0]);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers[1]);
        const bool complete =
            glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        return complete;
    }
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: clear_swap_baseline [--frames N] [--samples N] [--width W] "
                             "[--height H]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "clear_swap_baseline: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The window itself stays single-sampled whatever the sample option says; multisampling
    // happens in Target.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_Window* window = SDL_CreateWindow(
        "clear and swap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window gives a null context too, so one check covers both failures.
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "clear_swap_baseline: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    // With a swap interval the loop would wait for the display and measure its refresh rate.
    SDL_GL_SetSwapInterval(0);
    int width = 0;
    int height = 0;
    // Pixels, not window units: on a display scaled by 2, a 1280 x 720 window can give 2560 x
    // 1440.
    SDL_GL_GetDrawableSize(window, &width, &height);
    Target target;
    if (options.samples > 1 && !target.Make(width, height, options.samples)) {
        std::fprintf(stderr, "clear_swap_baseline: no target with %d samples\n", options.samples);
        SDL_Quit();
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < options.frames; ++frame) {
        SDL_Event event;
        // Events are drained and dropped, so only the frame count ends the run.
        while (SDL_PollEvent(&event) != 0) {
        }
        // Bound anew each frame, because the resolve below leaves the window as the draw target.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (target.framebuffer != 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // A multisample resolve needs source and destination rectangles of equal size. Only
            // colour is copied, as depth is not shown.
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        SDL_GL_SwapWindow(window);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // For example, 600 frames in 1.5 s print as 400.0 fps and 2.500 ms per frame.
    std::printf("clear and swap at %dx%d, %dx MSAA: %d frames, %.1f fps, %.3f ms per frame\n",
                width, height, options.samples, options.frames, options.frames / seconds,
                1000.0 * seconds / options.frames);
    if (target.framebuffer != 0) {
        // GL objects are deleted while their context still exists.
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteRenderbuffers(2, target.buffers);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
