#pragma once

#include "support/Testing.h"

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Testing {

/// A fresh copy of the built sample lab in the running test's own folder, without a checkpoint. The program saves the
/// lab's checkpoint next to its document, so a test that plays the lab must not play the build's copy, which later
/// runs and `make run` start from.
std::filesystem::path CopySampleLab();

/// Plays the sample lab's walkthrough headless in the program, in the lab copied to `lab`, until the mission whose
/// first task is `task` opens, which leaves that mission's checkpoint next to the lab's document; an empty task plays
/// it to its end, which leaves the save of the finished lab. Another lab is played by its own `walkthrough`.
void PlayTheWalkthroughUntil(const std::filesystem::path& lab, const std::string& task,
                             const std::filesystem::path& walkthrough = QUINTOR_SOURCE_DIR
                             "/samples/titration/walkthrough.xml");

/// Readies the program to play a lab in this process, in the test's window, as the program does for its command line:
/// with the lab's data in a folder beside it, by keys, resumed from its autosave or playing a history where asked.
void PrepareToPlayInTheWindow(const std::filesystem::path& lab, bool isResume = false, bool isByKeys = false,
                              const std::string& history = "");

/// The sample lab in a folder of the test's own, as its checkpoint is saved next to its document, played by the real
/// program: run to its end, or killed at a chosen moment.
class SampleLabRun : public ::testing::Test {
protected:
    void SetUp() override;

    /// The program's command line for the lab, headless and with a data folder of its own, then `more`.
    std::vector<std::string> Arguments(const std::vector<std::string>& more) const;

    /// Starts the program with its output in `Log`, and kills it `delay` after its output holds `awaited` for the
    /// `times`th time (at once when that is empty, and after two minutes at the latest). Returns whether it was still
    /// running when killed. What it logged is held to the running test's rule on logs.
    bool KillAfter(const std::vector<std::string>& more, const std::string& awaited,
                   std::chrono::microseconds delay = {}, int times = 1) const;

    /// The same, once the lab's checkpoint is on disk as well: the program writes a save while the lab goes on, so
    /// what it logs after it says that the save was made, not that it is there yet.
    bool KillOnceSavedAfter(const std::vector<std::string>& more, const std::string& awaited,
                            std::chrono::microseconds delay = {}, int times = 1) const;

    /// The walkthrough played up to the steps of `task`, then held by a step of `held`, a task that what was played
    /// leaves locked: the run waits for it far past the deadline of any kill, so that a kill finds the program still
    /// running however late it comes. Returns the path of the replay.
    std::string WalkthroughHeldAt(const std::string& task, const std::string& held) const;

    /// Takes the saves of the lab's steps out of its document, each line left in its place, so that the lab saves only
    /// as each mission begins: for a test of a mission's checkpoint, which the step saves after it would write over.
    void KeepOnlyTheMissionsSaves() const;

    /// Runs the program to its end and returns what it printed; one that hangs is stopped after two minutes.
    std::string Run(const std::vector<std::string>& more) const;

    /// Writes a file of the test's own and returns its path.
    static std::string Write(const std::string& name, const std::string& content);

    const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
    const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";
    const std::filesystem::path Lab = TempFolder() / "titration";
    const std::filesystem::path Data = TempFolder() / "data";
    const std::filesystem::path Log = TempFolder() / "killed.log";
    const std::filesystem::path Checkpoint = Lab / "autosave.xml";

private:
    bool Kill(const std::vector<std::string>& more, const std::string& awaited, std::chrono::microseconds delay,
              int times, const std::function<bool()>& isReady) const;
};

} // namespace Testing
