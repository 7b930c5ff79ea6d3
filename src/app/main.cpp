#include "app/AudioRecording.h"
#include "app/Driver.h"
#include "app/Game.h"
#include "app/ScriptFile.h"
#include "app/StopSignals.h"
#include "app/window/DisplayCheck.h"
#include "app/window/ScreenshotFile.h"

#ifdef SERPENTINE_HAS_WINDOW
#include "app/window/GameWindow.h"
#endif

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

/// The game while it runs, for the exit hook below.
app::Game* liveGame = nullptr;

/// A library may end the process with exit() (Xlib does when the display goes away under the
/// window): the store is flushed then too. Later, orderly exits find it done already.
void FlushOnExit() {
    if (liveGame != nullptr) {
        try {
            liveGame->Shutdown();
        } catch (...) {
            // Nothing more can be done on the way out.
        }
    }
}

/// A number of the command line: plain decimal digits within T's range, no sign, no hex, no
/// blanks, the same for every option.
template <class T>
bool ParseDecimal(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    const auto result = std::from_chars(text.data(), end, value);
    return digits && result.ec == std::errc() && result.ptr == end;
}

/// The arguments for the parser, last first as it takes them. "--name=" is the option with an
/// empty value, as written: the parser alone would take the next argument for its value, and an
/// unset variable in `--data-dir="$DIR" --headless` would make a folder of "--headless".
std::vector<std::string> ReversedArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = argc - 1; i > 0; --i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--") && argument.size() > 3 &&
            argument.find('=') == argument.size() - 1) {
            arguments.emplace_back();
            arguments.emplace_back(argument.substr(0, argument.size() - 1));
        } else {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

struct Run {
    bool headless = false;
    bool stats = false;
    bool interactive = false; // neither a script nor a frame count: play until the window closes
    std::string screenshot;   // empty: none
    std::string photoDir;     // empty: the player's pictures folder
};

#ifdef SERPENTINE_WINDOW_PROGRAM
/// Hands the run over to the window program in this program's own folder, which alone links
/// SDL, OpenGL and what they bring in (X11, Wayland, the sound servers), so that a headless run
/// never loads them. It reads the same arguments. Returns only when it could not start, with
/// the reason.
std::string StartWindowProgram(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "cannot find the window program: " + error.message();
    }
    const std::filesystem::path program = self.parent_path() / SERPENTINE_WINDOW_PROGRAM;
    ::execv(program.c_str(), argv);
    return "cannot start the window program " + program.string() + ": " + std::strerror(errno);
}

/// Where the window program cannot take the run: says why, and returns the exit status when
/// the run cannot go on headless (a screenshot was asked for), else nullopt.
std::optional<int> NoWindow(const std::string& why, const Run& run) {
    if (!run.screenshot.empty()) {
        std::cerr << "serpentine: " << why << "; no screenshot can be taken; the game exits\n";
        return app::kExitWindow;
    }
    std::cerr << "serpentine: " << why << "; running headless\n";
    return std::nullopt;
}
#endif

#ifdef SERPENTINE_HAS_WINDOW
/// Plays in the window. Returns the exit status, or nullopt when there is no display and the
/// run goes on headless.
std::optional<int> RunInWindow(app::Game& game, const app::Script& script, const Run& run) {
    app::window::WindowOptions options;
    options.stats = run.stats;
    options.photoDir = run.photoDir;
    app::window::GameWindow::Opened opened = app::window::GameWindow::Open(game.engine(), options);
    if (opened.window == nullptr) {
        if (opened.failure == app::window::GameWindow::Failure::NoDisplay &&
            run.screenshot.empty()) {
            std::cerr << "serpentine: " << opened.message << "; running headless\n";
            return std::nullopt;
        }
        std::cerr << "serpentine: " << opened.message
                  << (run.screenshot.empty() ? "" : "; no screenshot can be taken")
                  << "; the game exits\n";
        game.Shutdown();
        return app::kExitWindow;
    }
    app::window::GameWindow& window = *opened.window;
    if (run.interactive) {
        return window.Play(game);
    }
    int status = app::RunScript(game, script, std::cout, std::cerr, &window);
    if (!run.screenshot.empty() && status != app::kExitWindow) {
        std::string whyNot;
        if (!window.Screenshot(run.screenshot, whyNot)) {
            std::cerr << "serpentine: cannot take the screenshot " << run.screenshot << ": "
                      << whyNot << '\n';
            status = status == app::kExitFinished ? app::kExitWindow : status;
        }
    }
    return status;
}
#endif

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Serpentine, a car game. It opens a window where a display exists; without one "
                 "(or with --headless) it boots the lobby, plays a script or runs a number of "
                 "frames, and exits."};
    Run run;
    std::string scriptFile;
    std::string dataDir;
    std::string framesText;
    std::string seedText;
    bool quiet = false;
    bool verbose = false;
    cli.add_flag("--headless", run.headless, "Run without a window");
    auto* script = cli.add_option("--script", scriptFile,
                                  "Play a playtest script after boot ('-' reads standard input); "
                                  "see docs/playtest.md")
                       ->option_text("FILE");
    auto* dataDirOption =
        cli.add_option("--data-dir", dataDir,
                       "Folder of the saved preferences (default: SERPENTINE_DATA_DIR, else "
                       "$XDG_DATA_HOME/serpentine, else ~/.local/share/serpentine)")
            ->option_text("DIR");
    auto* frameCount = cli.add_option("--frames", framesText,
                                      "Run N frames after boot, without a script (0 to 2147483647)")
                           ->option_text("N")
                           ->excludes(script);
    auto* screenshot =
        cli.add_option("--screenshot", run.screenshot,
                       "Write what the window shows to a PNG file when the script ends (or "
                       "after --frames N)")
            ->option_text("FILE.png");
    std::string recordAudio;
    auto* recordAudioOption =
        cli.add_option("--record-audio", recordAudio,
                       "Write what the listener hears, mixed, to a 48 kHz WAV file (game time; "
                       "no sound device is used)")
            ->option_text("FILE.wav");
    auto* photoDirOption =
        cli.add_option("--photo-dir", run.photoDir,
                       "Folder the photo shutter saves pictures to (default: "
                       "$XDG_PICTURES_DIR/Serpentine, else ~/Pictures/Serpentine)")
            ->option_text("DIR");
    cli.add_flag("--stats", run.stats,
                 "Report the window's frame times on standard error every few seconds");
    auto* seedOption =
        cli.add_option("--seed", seedText,
                       "Seed of every random source, 0 to 18446744073709551615 (default 0): the "
                       "same script, data and seed play the same")
            ->option_text("N");
    auto* quietFlag =
        cli.add_flag("--quiet", quiet, "Do not echo the game's log to standard error");
    cli.add_flag("--verbose", verbose,
                 "Echo every line of the game's log to standard error, its debug lines too "
                 "(by default only warnings and errors)")
        ->excludes(quietFlag);
    screenshot->excludes(cli.get_option("--headless"));
    try {
        cli.name(argv[0]);
        cli.parse(ReversedArguments(argc, argv));
    } catch (const CLI::ParseError& error) {
        const int status = cli.exit(error);
        return status == 0 ? 0 : app::kExitScriptError;
    }
    if (screenshot->count() > 0) {
        std::string whyNot;
        if (!app::window::CheckScreenshotFile(run.screenshot, whyNot)) {
            std::cerr << "serpentine: --screenshot: " << whyNot << '\n';
            return app::kExitScriptError;
        }
    }
    if (recordAudioOption->count() > 0) {
        std::string whyNot;
        if (!app::CheckAudioRecording(recordAudio, whyNot)) {
            std::cerr << "serpentine: --record-audio: " << whyNot << '\n';
            return app::kExitScriptError;
        }
    }
    std::uint64_t seed = app::kDefaultSeed;
    if (seedOption->count() > 0 && !ParseDecimal(seedText, seed)) {
        std::cerr << "serpentine: --seed: '" << seedText
                  << "' is not a whole number from 0 to 18446744073709551615\n";
        return app::kExitScriptError;
    }
    std::int32_t frames = 0;
    if (frameCount->count() > 0 && !ParseDecimal(framesText, frames)) {
        std::cerr << "serpentine: --frames: '" << framesText
                  << "' is not a whole number from 0 to 2147483647\n";
        return app::kExitScriptError;
    }
    // An empty folder name is a mistake (an unset shell variable), not a wish for the default:
    // taken as one, the run would write into the player's own saved game.
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        std::cerr << "serpentine: --data-dir: the folder name is empty; name a folder, or leave "
                     "the option out for the default one\n";
        return app::kExitScriptError;
    }
    if (photoDirOption->count() > 0 && run.photoDir.empty()) {
        std::cerr << "serpentine: --photo-dir: the folder name is empty; name a folder, or leave "
                     "the option out for the default one\n";
        return app::kExitScriptError;
    }
    if (script->count() > 0 && scriptFile.empty()) {
        std::cerr << "serpentine: --script: the file name is empty; name a file, or '-' for "
                     "standard input\n";
        return app::kExitScriptError;
    }
    run.interactive = script->count() == 0 && frameCount->count() == 0;

#ifdef SERPENTINE_WINDOW_PROGRAM
    // Before anything is read or opened: the window program reads the script and opens the
    // store itself.
    if (!run.headless) {
        const std::optional<std::string> noDisplay = app::window::NoDisplayNamed();
        const std::string why = noDisplay ? *noDisplay : StartWindowProgram(argv);
        if (std::optional<int> status = NoWindow(why, run)) {
            return *status;
        }
        run.headless = true;
    }
#endif

    // The whole script is read and checked before the game starts, so a bad line changes nothing.
    app::Script toPlay;
    if (script->count() > 0) {
        std::optional<app::Script> loaded = app::LoadScript(scriptFile, STDIN_FILENO, std::cerr);
        if (!loaded) {
            return app::kExitScriptError;
        }
        toPlay = std::move(*loaded);
    } else {
        toPlay.file = "--frames";
        toPlay.commands.push_back({0, app::command::Frames{frames}});
    }

    // From here on a stop signal ends the run in order, in the window as headless. Not sooner:
    // until the script is read, a Ctrl+C must end a wait for a terminal or a pipe, and there is
    // nothing to save yet.
    app::CatchStopSignals();
    app::Game game({.dataDir = dataDir,
                    .echoLog = !quiet,
                    .verboseLog = verbose,
                    .seed = seed,
                    .playSound = !run.headless && recordAudio.empty(),
                    .recordAudio = recordAudio});
    liveGame = &game;
    std::atexit(FlushOnExit);
    struct Forget {
        ~Forget() { liveGame = nullptr; }
    } forget;
    if (!run.headless) {
#ifdef SERPENTINE_HAS_WINDOW
        if (std::optional<int> status = RunInWindow(game, toPlay, run)) {
            return *status;
        }
#else
        if (!run.screenshot.empty()) {
            std::cerr << "serpentine: this build has no window; no screenshot can be taken\n";
            return app::kExitWindow;
        }
        std::cerr << "serpentine: this build has no window; running headless\n";
#endif
    }
    const int status = app::RunScript(game, toPlay, std::cout, std::cerr);
    // Played and saved: the process ends here, without taking the scene apart object by object
    // (a sixth of a short run's time); the system takes back its memory whole. Nothing that
    // lasts is done by the engine's teardown: the store is written and the log is written as
    // it goes.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}
