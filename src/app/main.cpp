#include "app/Program.h"
#include "kit/PinnedLibraries.h"
#include "platform/system/Application.h"

#include <iostream>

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
