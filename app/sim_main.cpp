// cellblock-sim: the game without a window, on the virtual clock, as fast as
// the processor allows. Drives the avatar from a script and prints states as
// JSON lines.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "cli_checks.h"
#include "guarded_main.h"
#include "host/game_host.h"
#include "sim/autoplay.h"
#include "sim/script.h"

// Runs one headless session from command line to exit status. It parses the options, loads any
// script, starts the host and lets it catch up on the time away, and then goes one of three ways:
// the automatic player, idle play for --seconds, or the script. All three act on the same host,
// and afterwards the save is flushed and checked. Status 2 means the run never began (bad option,
// script or start-up failure); status 1 means that it ran but a script line, a report file or the
// save failed.
static int Run(int argc, char** argv) {
    CLI::App app{"cellblock-sim: runs Cellblock headless on a virtual clock"};
    HostOptions options;
    std::string scriptPath;
    double seconds = 60.0;
    int fps = 60;
    bool autoplay = false;
    std::string reportPath, plotPath;
    double stateEvery = 0.0;
    bool noSecurity = false;
    bool noTransfer = false;
    bool casual = false;
    app.add_option("--scene", options.scenePath,
                   "the first prison's scene file (default: the default prison); the second prison is "
                   "second/prison.json beside it");
    app.add_option("--data-dir", options.dataDir,
                   "where the saved game lives (default: $XDG_DATA_HOME/cellblock)");
    app.add_option("--seed", options.seed, "random seed")->check(SeedValidator());
    app.add_option("--script", scriptPath, "script of commands: wait, walk, goto, until, click, state")
        ->check(CLI::ExistingFile);
    app.add_option("--seconds", seconds, "simulated seconds of idle play without --script")
        ->check(SecondsValidator());
    app.add_option("--now", options.wallClockStart,
                   "calendar time the run starts at, in Unix seconds (default: the system's); saves carry it")
        ->check(CalendarValidator());
    app.add_option("--fps", fps, "simulated frames per second")->check(CLI::Range(1, 1000));
    auto* autoFlag = app.add_flag("--autoplay", autoplay, "play --seconds of the game as a player would");
    app.add_option("--report", reportPath, "with --autoplay: write the balance report (JSON) here")
        ->needs(autoFlag);
    app.add_option("--plot", plotPath, "with --autoplay: write the balance plot (SVG) here")->needs(autoFlag);
    // The check applies only to a value given on the command line, so the default 0.0 survives and
    // means that no periodic state lines are printed.
    app.add_option("--state-every", stateEvery,
                   "with --autoplay: print the state line every S simulated seconds")
        ->needs(autoFlag)
        ->check(CLI::PositiveNumber);
    app.add_flag("--no-security", noSecurity,
                 "with --autoplay: never buy security, to see what raids do when it falls behind")
        ->needs(autoFlag);
    app.add_flag("--no-transfer", noTransfer,
                 "with --autoplay: never move to the second prison, to play on in the full first one")
        ->needs(autoFlag);
    app.add_flag("--casual", casual,
                 "with --autoplay: play as a person would: slower to react, now and then idle, "
                 "knowing only what the screen shows")
        ->needs(autoFlag);
    // The autoplay branch below is tested before the script, so a script given with it would be
    // loaded and then never run.
    autoFlag->excludes("--script");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 uses exit code 0 for --help; every real parse error becomes 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    std::vector<ScriptCommand> commands;
    if (std::string error; !scriptPath.empty() && !LoadScript(scriptPath, commands, error)) {
        std::cerr << error << "\n";
        return 2;
    }

    // Set before the host is built, since the host gets its options there. Messages go to standard
    // error, which keeps standard output for the state lines.
    options.logSink = [](std::string_view message, engine::LogType type) {
        if (type != engine::LogType::Log) std::cerr << "log: " << message << "\n";
    };
    GameHost host(options);
    std::string errors;
    if (!host.Start(errors)) {
        std::cerr << errors;
        return 2;
    }
    host.CatchUp();
    ScriptRunner runner(host, std::cout, std::cerr, fps);
    int errorLines = 0;
    if (autoplay) {
        AutoPlayer player(host, fps);
        player.BuySecurity(!noSecurity);
        player.MoveOnWhenDone(!noTransfer);
        if (casual) player.Casual(options.seed);
        // The callback holds the runner by reference; the runner is declared before the player and
        // so outlives it.
        if (stateEvery > 0) player.Every(stateEvery, [&runner] { runner.PrintState(); });
        player.Play(seconds);
        auto write = [](const std::string& path, const std::string& text) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
            // Closing first pushes out buffered text, so a full disk shows in the stream's state
            // tested next.
            out.close();
            if (!out) std::cerr << path << ": cannot write the file\n";
            return static_cast<bool>(out);
        };
        // A failed report does not stop the plot from being tried: if both fail, errorLines is 2
        // and the status is 1.
        if (!reportPath.empty() && !write(reportPath, player.log().ToJson().dump(2) + "\n")) ++errorLines;
        if (!plotPath.empty() && !write(plotPath, player.log().ToSvg())) ++errorLines;
        runner.PrintState();
    } else if (scriptPath.empty()) {
        runner.Idle(seconds);
    } else {
        errorLines = runner.Run(commands);
    }
    // The flush comes before the question below, so that the answer covers the last write too.
    host.Flush();
    if (const std::string problem = host.SaveProblem(); !problem.empty()) {
        std::cerr << "cellblock-sim: the game could not be saved in " << host.options().dataDir << ": "
                  << problem << "\n";
        // A failed save decides the status whatever errorLines holds.
        return 1;
    }
    return errorLines > 0 ? 1 : 0;
}

int main(int argc, char** argv) {
    return GuardedMain("cellblock-sim", [&] { return Run(argc, argv); });
}
