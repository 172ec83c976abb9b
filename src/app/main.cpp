#include "app/Program.h"
#include "kit/PinnedLibraries.h"
#include "platform/system/Application.h"
#include "platform/system/QuitSignals.h"

#include <iostream>

namespace {

/// The requests to stop are the program's own before any other code of its runs, `main` and the statics it sets up
/// among it: one that comes while the program sets itself up ends it in order, as one that comes while the lab plays.
/// The handler sets a flag and nothing else, so it needs none of what the statics make.
[[gnu::constructor(101)]] void CatchRequestsToStop() {
    Kelvo::QuitSignals::Catch();
}

} // namespace

int main(int argc, char** argv) {
    Kit::PinLibrariesThatTheWindowLoads();
    Kelvo::Application::SetVersion(Zemra::Zarar::Program::Version);
    const auto parsed = Zemra::Zarar::Program::ParseOptions(argc, argv);
    if (parsed.ExitCode) {
        (*parsed.ExitCode == 0 ? std::cout : std::cerr) << parsed.Message;
        return *parsed.ExitCode;
    }
    return Zemra::Zarar::Program::Run(parsed.Options);
}
