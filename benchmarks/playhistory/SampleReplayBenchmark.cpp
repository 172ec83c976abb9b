#include "kit/io/File.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/Ratio.h"

#include <chrono>
#include <filesystem>
#include <iostream>

namespace {

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::string Sample = QUINTOR_BUILD_DIR "/samples/titration";
const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// The walkthrough, ending with an assert on the engine's clock that cannot hold, so that the verdict tells
/// how long the lab ran in its own time.
std::string WriteTimedWalkthrough(const std::filesystem::path& folder) {
    constexpr char clock[] =
        R"(<Assert Target="{Binding CurrentSecondFixed, ElementId=Engine, Converter=ToDouble}" Comparison="LessThan" Value="0"/>)";
    const std::string path = (folder / "timed.xml").string();
    File::Write(path, Text::Replace(File::ReadAllText(Walkthrough), "</Asserts>", std::string(clock) + "</Asserts>"));
    return path;
}

} // namespace

/// The seconds of the machine that the headless replay of the sample lab takes for each second of the lab's time.
RATIO(ReplayingTheSampleAgainstItsOwnClock, 1.0 / 50) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quintor-sample-replay";
    std::filesystem::create_directories(folder);
    const std::vector<std::string> command = {Program,
                                              Sample,
                                              "--headless",
                                              "--data-dir",
                                              (folder / "data").string(),
                                              "--replay",
                                              WriteTimedWalkthrough(folder)};
    double best = std::numeric_limits<double>::infinity();
    double simulated = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const std::string output = Testing::RunCommand(command).Output;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const std::string marker = "but was: ";
        const std::size_t at = output.rfind(marker);
        if (at == std::string::npos) {
            throw InvalidOperationException("The replay gave no time:\n{0}",
                                            output.substr(output.size() > 2000 ? output.size() - 2000 : 0));
        }
        simulated = Number::ParseDouble(output.substr(at + marker.size(), output.find(',', at) - at - marker.size()));
    }
    std::filesystem::remove_all(folder);
    std::cerr << Format("The sample's replay took {0:F2} s for {1:F1} s of the lab's time: {2:F0} times as fast.\n",
                        best, simulated, simulated / best);
    return best / simulated;
}
