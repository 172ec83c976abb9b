#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Program {

/// What the command line asks for. It only fills inputs that other builds take from the page, the start scene or
/// the settings.
struct ProgramOptions {
    /// The folder of the simulation's Settings.xml; empty starts the launcher.
    std::string SimulationFolder;
    bool IsResume = false;
    /// A play history to replay as an automated test.
    std::string ReplayFile;
    bool IsAccessibility = false;
    bool IsBuilder = false;
    bool IsHeadless = false;
    std::string DataDirectory;
};

/// Either the options, or the exit code and the text for the user when the program is to end at once: 0 for
/// "--help" and "--version", 2 for a usage error.
struct ParsedOptions {
    ProgramOptions Options;
    std::optional<int> ExitCode;
    std::string Message;
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

} // namespace Zemra::Zarar::Program
