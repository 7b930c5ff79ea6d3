#include "app/Driver.h"
#include "app/Game.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    CLI::App cli{"Serpentine, a car game. Without a window it runs headless: it boots the lobby, "
                 "then plays a script or runs a number of frames, and exits."};
    bool headless = false;
    std::string scriptFile;
    std::string dataDir;
    std::int32_t frames = 0;
    bool quiet = false;
    cli.add_flag("--headless", headless, "Run without a window");
    auto* script = cli.add_option("--script", scriptFile,
                                  "Play a playtest script after boot ('-' reads standard input); "
                                  "see docs/playtest.md")
                       ->option_text("FILE");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the saved preferences (default: SERPENTINE_DATA_DIR, else "
                   "$XDG_DATA_HOME/serpentine, else ~/.local/share/serpentine)")
        ->option_text("DIR");
    cli.add_option("--frames", frames, "Run N frames after boot, without a script")
        ->option_text("N")
        ->check(CLI::Range(0, std::numeric_limits<std::int32_t>::max()))
        ->excludes(script);
    cli.add_flag("--quiet", quiet, "Do not echo the game's log to standard error");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = cli.exit(error);
        return status == 0 ? 0 : app::kExitScriptError;
    }

    if (!headless) {
        std::cerr << "serpentine: no window is available yet; running headless\n";
    }

    // The whole script is read and checked before the game starts, so a bad line changes nothing.
    app::Script toPlay;
    if (script->count() > 0) {
        std::optional<app::Script> loaded = app::LoadScript(scriptFile, std::cin, std::cerr);
        if (!loaded) {
            return app::kExitScriptError;
        }
        toPlay = std::move(*loaded);
    } else {
        toPlay.file = "--frames";
        toPlay.commands.push_back({0, app::command::Frames{frames}});
    }

    app::Game game({.dataDir = dataDir, .echoLog = !quiet});
    return app::RunScript(game, toPlay, std::cout, std::cerr);
}
