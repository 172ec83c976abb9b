#include "kit/io/File.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/Ratio.h"
#include "support/Testing.h"

#include <chrono>
#include <filesystem>
#include <iostream>

namespace {

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::string Sample = QUINTOR_BUILD_DIR "/samples/titration";
const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// The walkthrough, ending with an assert on the engine's clock that cannot hold, so that the verdict tells
/// how long the lab ran in its own time. Without its steps, it plays the start alone.
std::string WriteTimedWalkthrough(const std::filesystem::path& folder, bool hasSteps) {
    constexpr char clock[] =
        R"(<Assert Target="{Binding CurrentSecondFixed, ElementId=Engine, Converter=ToDouble}" Comparison="LessThan" Value="0"/>)";
    std::string text = Text::Replace(File::ReadAllText(Walkthrough), "</Asserts>", std::string(clock) + "</Asserts>");
    if (!hasSteps) {
        const std::size_t from = text.find("<Replays>");
        const std::size_t to = text.find("</Replays>");
        text.replace(from, to + std::string_view("</Replays>").size() - from, "<Replays/>");
    }
    const std::string path = (folder / (hasSteps ? "timed.xml" : "start.xml")).string();
    File::Write(path, text);
    return path;
}

/// A headless replay of the sample, ready to be timed.
class SampleReplay {
public:
    SampleReplay(const std::filesystem::path& folder, bool hasSteps)
        : _command{Program,
                   Sample,
                   "--headless",
                   "--data-dir",
                   (folder / (hasSteps ? "data" : "start-data")).string(),
                   "--replay",
                   WriteTimedWalkthrough(folder, hasSteps)} {}

    /// Plays it once, and keeps the best wall time and the lab's time.
    void Play() {
        const auto start = std::chrono::steady_clock::now();
        const std::string output = Testing::RunCommand(_command).Output;
        Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const std::string marker = "but was: ";
        const std::size_t at = output.rfind(marker);
        if (at == std::string::npos) {
            throw InvalidOperationException("The replay gave no time:\n{0}",
                                            output.substr(output.size() > 2000 ? output.size() - 2000 : 0));
        }
        Simulated = Number::ParseDouble(output.substr(at + marker.size(), output.find(',', at) - at - marker.size()));
    }

    double Best = std::numeric_limits<double>::infinity();
    double Simulated = 0;

private:
    std::vector<std::string> _command;
};

/// A folder of the measurement's own, which no run beside it shares.
std::filesystem::path ReplayFolder() {
    const std::filesystem::path folder = Testing::TempFolder() / "replay";
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

/// The seconds of the machine that the headless replay of the sample lab takes for each second of the lab's time.
RATIO(ReplayingTheSampleAgainstItsOwnClock, 1.0 / 50) {
    const std::filesystem::path folder = ReplayFolder();
    SampleReplay replay(folder, true);
    for (int round = 0; round < 3; ++round) {
        replay.Play();
    }
    std::filesystem::remove_all(folder);
    std::cerr << Format("The sample's replay took {0:F2} s for {1:F1} s of the lab's time: {2:F0} times as fast.\n",
                        replay.Best, replay.Simulated, replay.Simulated / replay.Best);
    return replay.Best / replay.Simulated;
}

/// The same, without the start: the replay less one of the start alone, the two played in turn, so that both meet the
/// same stretches of the machine's speed. The limit is the figure asked for, not yet reached (see docs/benchmarks.md).
RATIO(ReplayFramesAfterStartAgainstLabTime, 1.0 / 1000) {
    const std::filesystem::path folder = ReplayFolder();
    SampleReplay whole(folder, true);
    SampleReplay start(folder, false);
    for (int round = 0; round < 5; ++round) {
        start.Play();
        whole.Play();
    }
    std::filesystem::remove_all(folder);
    const double frames = std::max(whole.Best - start.Best, 0.0);
    std::cerr << Format("The sample's start took {0:F2} s and its frames after it {1:F2} s for {2:F1} s of the lab's "
                        "time.\n",
                        start.Best, frames, whole.Simulated - start.Simulated);
    return frames / (whole.Simulated - start.Simulated);
}
