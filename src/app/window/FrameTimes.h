#pragma once

#include <string>

namespace app::window {

/// The window's frame-time split, averaged over a few seconds of frames, for `--stats`.
class FrameTimes {
public:
    /// One frame's costs in milliseconds. The parts are the main thread's wall time; `cpu` is
    /// the process's CPU time over the whole frame, every thread included (a software
    /// rasteriser's worker threads too).
    struct Frame {
        double logic = 0.0;     ///< the engine's frame (`Engine::RunFrame`)
        double sceneWalk = 0.0; ///< collecting the scene (the renderer's walk)
        double submit = 0.0;    ///< issuing the scene's GL calls
        double ui = 0.0;        ///< collecting, drawing and submitting the interface
        double swap = 0.0;      ///< showing the frame (waits for the GL work to finish)
        double cpu = 0.0;
        double wall = 0.0;  ///< from this frame's start to the next one's, pacing included
        double marks = 0.0; ///< the GPU's time drawing the skid marks, as last reported
    };

    /// `intervalSeconds`: how much wall time a report covers (at least one frame).
    explicit FrameTimes(double intervalSeconds = 5.0) : interval_(intervalSeconds) {}

    /// Adds a frame. Returns the report once the frames gathered since the last one cover the
    /// interval, then starts over; otherwise an empty string.
    std::string Add(const Frame& frame);

private:
    double interval_;
    Frame sum_;
    int frames_ = 0;
};

} // namespace app::window
