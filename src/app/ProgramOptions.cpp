/*
 * Turns the command line into a ParsedOptions by binding each flag and option to a field of the
 * options, so that parsing fills them in place. When parsing stops early, the exit code and the
 * text for the user are set as well, and a caller must look at the exit code before it uses the
 * options.
 */
#include "app/ProgramOptions.h"

#include "platform/system/Application.h"

#include <CLI/CLI.hpp>

namespace Zemra::Zarar::Program {

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    ProgramOptions& options = parsed.Options;
    CLI::App app("Plays a simulation of the virtual laboratory.", "quintor");
    app.add_option("FOLDER", options.SimulationFolder, "the folder whose Settings.xml describes the simulation");
    app.add_flag("--resume", options.IsResume, "continue from the autosave in the simulation's folder");
    app.add_option("--replay", options.ReplayFile, "play a history as an automated test; exit 0 if it passes, 1 if not")
        ->check(CLI::ExistingFile);
    app.add_flag("--accessibility", options.IsAccessibility, "play with the screen reader and keyboard navigation");
    app.add_flag("--builder", options.IsBuilder, "start in builder mode, for the authoring tool");
    app.add_flag("--headless", options.IsHeadless,
                 "run without a window or a sound device; exit 1 on a fatal error or a failed save. Without --replay "
                 "nothing plays the lab, so the run lasts until the lab is left or the program is stopped");
    app.add_option(
        "--data-dir", options.DataDirectory,
        "where downloads, caches and the launcher's settings go; a simulation keeps its autosave in its own folder");
    app.set_version_flag("--version", Kelvo::Application::GetVersion());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        // CLI11 throws for "--help" and "--version" too, and its exit gives 0 for them. Its
        // various error codes all become 2: a "--replay" file that does not exist, for instance,
        // fails the ExistingFile check and ends here.
        parsed.ExitCode = app.exit(error, out, err) == 0 ? 0 : 2;
        parsed.Message = out.str() + err.str();
    }
    return parsed;
}

} // namespace Zemra::Zarar::Program
