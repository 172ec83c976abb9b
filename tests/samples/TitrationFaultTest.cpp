#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "support/Command.h"
#include "support/FullDisk.h"
#include "support/SampleLabRun.h"
#include "support/TestSelection.h"
#include "support/WebApiStandIn.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::Not;

/// The sample lab played by the real program, which is killed or runs out of disk while it saves. QUINTOR_KILLS sets
/// how many times it is killed.
class TitrationFaultTest : public Testing::SampleLabRun {
protected:
    /// The score that a checkpoint holds.
    static std::string ScoreIn(const std::string& checkpoint) {
        const auto managers = XmlDocument::Parse(checkpoint).GetRoot().GetDescendants("ScoreManager");
        const std::string score = managers.empty() ? "" : managers.front()->GetAttribute("Score");
        return score.empty() ? "0" : score;
    }

    /// Resumes the checkpoint that is there, and tells whether the lab went on from it with the score it holds.
    bool Resumes(const std::string& checkpoint) const {
        const std::string check =
            Write("check.xml", Text::Replace(R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
          <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="SCORE"/>
        </Asserts></PlayHistoryModel>)",
                                             "SCORE", ScoreIn(checkpoint)));
        const std::string output = Run({"--resume", "--replay", check});
        const bool isResumed = Text::Contains(output, "\nPassed: ") && !Text::Contains(output, "TaskId: Greet;");
        EXPECT_TRUE(isResumed) << output;
        return isResumed;
    }

    /// Runs the program to its end, with `prefix` in front of its command line.
    Testing::CommandOutcome Play(const std::vector<std::string>& more, std::vector<std::string> prefix = {}) const {
        const std::vector<std::string> arguments = Arguments(more);
        prefix.insert(prefix.end(), arguments.begin(), arguments.end());
        return Testing::RunCommand(prefix);
    }

    /// Files that a cut write left behind in the lab's folder.
    std::vector<std::string> LeftOverFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Lab)) {
            if (entry.path().extension() == ".tmp") {
                files.push_back(entry.path().filename().string());
            }
        }
        return files;
    }
};

/// The lab saves only as its missions begin, and each kill falls at a random moment of one of the walkthrough's two
/// saves, or just after it: the first run is killed in its second save, once its first has reached the disk, and
/// every later run in either save, with the checkpoint of an earlier run on disk. Whatever checkpoint is left
/// afterwards is whole and resumes, no kill loses it, and what cut writes leave behind does not pile up. A kill that
/// finds the program already ended proves nothing, so the run is held after its second save for as long as the kill
/// may take to come: the film that the last mission opens with never ends, and the walkthrough waits for the quiz
/// after it.
TEST_F(TitrationFaultTest, AKillWhileSavingAlwaysLeavesTheLastGoodSaveToResume) {
    const auto kills = static_cast<int>(Testing::WholeNumberSetting("QUINTOR_KILLS", 12));
    KeepOnlyTheMissionsSaves();
    const std::string engine = (Lab / "Engine_Titration.xml").string();
    const std::string filmEnded = R"(<NotificationCondition Notification="AnimationEnded" />)";
    ASSERT_THAT(File::ReadAllText(engine), HasSubstr(filmEnded));
    File::Write(engine, Text::Replace(File::ReadAllText(engine), filmEnded,
                                      R"(<DataCondition Target="{FieldValue AddedBase}" Value="-1"/>)"));
    const std::string held = WalkthroughHeldAt("WatchFilm", "AnswerReaction");
    // A save writes and syncs its file in a few milliseconds, so most kills cut it and some come just after.
    constexpr int longestDelay = 12'000;
    std::mt19937 random{29};
    int landed = 0;
    int cutWrites = 0;
    int resumed = 0;
    std::string lastGood;
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const int save = lastGood.empty() ? 2 : std::uniform_int_distribution<>(1, 2)(random);
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<>(0, longestDelay)(random));
        const auto started = std::filesystem::file_time_type::clock::now();
        const bool wasRunning = KillOnceSavedAfter({"--replay", held}, "SaveAsync In Progress...", delay, save);
        EXPECT_TRUE(wasRunning) << "The run ended before its kill in save " << save << " (kill " << kill << ")\n"
                                << File::ReadAllText(Log.string());
        landed += wasRunning ? 1 : 0;
        // A cut write leaves its file until the next save clears it, so they never pile up.
        const std::vector<std::string> leftOver = LeftOverFiles();
        EXPECT_LE(leftOver.size(), 1u) << "kill " << kill;
        cutWrites += std::ranges::count_if(
            leftOver, [&](const std::string& name) { return std::filesystem::last_write_time(Lab / name) >= started; });
        ASSERT_TRUE(std::filesystem::exists(Checkpoint))
            << "A kill in save " << save << " lost the checkpoint (kill " << kill << ")\n"
            << File::ReadAllText(Log.string());
        const std::string checkpoint = File::ReadAllText(Checkpoint.string());
        ASSERT_NO_THROW(XmlDocument::Parse(checkpoint)) << "kill " << kill;
        resumed += Resumes(checkpoint) ? 1 : 0;
        lastGood = checkpoint;
    }
    std::cout << "Kills during or just after a save: " << landed << " of " << kills << "; writes cut: " << cutWrites
              << "; checkpoints resumed: " << resumed << "\n";
    EXPECT_EQ(resumed, kills);
}

/// With the disk full, a save fails and says so; the checkpoint before it stays as it was, and still resumes.
TEST_F(TitrationFaultTest, AFullDiskKeepsTheLastGoodSave) {
    ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(Lab, "GoToSolutions"));
    const std::string good = File::ReadAllText(Checkpoint.string());

    Testing::ExpectLogged("An exception occured during SaveGame");
    Testing::CommandOutcome outcome;
    {
        // Room for the small files the program writes as it starts, none for a checkpoint.
        const Testing::FullDisk full(16 * 1024);
        outcome = Play({"--resume", "--replay", Walkthrough});
    }
    EXPECT_THAT(outcome.Output, HasSubstr("An exception occured during SaveGame"));
    EXPECT_THAT(outcome.Output, HasSubstr("The lab's progress was not saved: Could not write"));
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_THAT(outcome.Output, Not(HasSubstr("AddressSanitizer")));
    EXPECT_EQ(File::ReadAllText(Checkpoint.string()), good);
    EXPECT_THAT(LeftOverFiles(), testing::IsEmpty());
    EXPECT_TRUE(Resumes(good));
}

/// A full data folder costs the lab only the copy of the theory page's picture that it would keep for later: the
/// learner plays on to the end. The saves that fail on the same disk are said, and the run ends with an error.
TEST_F(TitrationFaultTest, AFullDataFolderCostsOnlyTheCachedPictureAndFailedSavesAreSaid) {
    Testing::ExpectLogged("An exception occured during SaveGame");
    Testing::CommandOutcome outcome;
    {
        const Testing::FullDisk full(4 * 1024);
        outcome = Play({"--replay", Walkthrough});
    }
    EXPECT_THAT(outcome.Output, HasSubstr("The picture cannot be kept for later: Could not write"));
    EXPECT_THAT(outcome.Output, HasSubstr("\nPassed: "));
    EXPECT_THAT(outcome.Output, HasSubstr("The lab's progress was not saved: Could not write"));
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(Checkpoint));
}

/// In a lab folder that cannot be written, every save fails: the learner is told on the screen, as the message
/// dialog of the walkthrough's end shows, and the headless run ends with an error that names the file.
TEST_F(TitrationFaultTest, AReadOnlyLabFolderTellsTheLearnerThatNothingWasSaved) {
    const std::string walkthrough = Text::Replace(File::ReadAllText(Walkthrough), "  </Asserts>", R"(
    <Assert Target="{Binding MessageDialog.IsVisible, ElementId=Engine}" Value="true"/>
    <Assert Target="{Binding MessageDialog.Title, ElementId=Engine}" Value="Your progress was not saved"/>
  </Asserts>)");
    const std::string told = Write("told.xml", walkthrough);
    constexpr auto Writable = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                              std::filesystem::perms::others_write;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Lab)) {
        std::filesystem::permissions(entry.path(), Writable, std::filesystem::perm_options::remove);
    }
    std::filesystem::permissions(Lab, Writable, std::filesystem::perm_options::remove);
    // Permissions bind a superuser only without its power to override them.
    const std::vector<std::string> unprivileged =
        geteuid() == 0 ? std::vector<std::string>{"setpriv", "--bounding-set", "-dac_override", "--"}
                       : std::vector<std::string>{};
    Testing::ExpectLogged("An exception occured during SaveGame");
    const Testing::CommandOutcome outcome = Play({"--replay", told}, unprivileged);
    std::filesystem::permissions(Lab, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    EXPECT_THAT(outcome.Output, HasSubstr("\nPassed: "));
    EXPECT_THAT(outcome.Output,
                HasSubstr("The lab's progress was not saved: Could not write '" + Checkpoint.string() + "'"));
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(Checkpoint));
}

/// A lab saved while the learner looked around freely and an element was emphasized opens again: the emphasis's
/// arrow waits for the player's camera, which is shown after the scene.
TEST_F(TitrationFaultTest, ALabSavedWithAnElementEmphasizedInFreeLookResumes) {
    ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(Lab, "GoToSolutions"));
    std::string saved = File::ReadAllText(Checkpoint.string());
    ASSERT_THAT(saved, HasSubstr(R"(IsFreeLook="true")"));
    const std::string bin = R"(<Placeholder Id="Bin" WasShown="true")";
    ASSERT_THAT(saved, HasSubstr(bin));
    saved = Text::Replace(saved, bin, bin + R"( EmphasisDuration="-1")");
    File::Write(Checkpoint.string(), saved);
    EXPECT_TRUE(Resumes(saved));
}

/// The launcher writes a headset camera into the settings of a lab it downloads, and sets the computer's camera only
/// when it starts the lab itself. That folder started on its own ends on the error screen, which says why, rather than
/// waiting on the loading screen for a player that the scene does not hold.
TEST_F(TitrationFaultTest, AHeadsetCameraWithoutAHeadsetPlayerEndsTheStartWithTheReason) {
    const std::string settings = (Lab / "Settings.xml").string();
    File::Write(settings, Text::Replace(File::ReadAllText(settings), R"(Language="en_US")",
                                        R"(Language="en_US" CameraMode="OculusRift")"));
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    for (const char* step : {"LoadScene", "Engine.Initialize"}) {
        Testing::ExpectLogged(Format("{0} failed with error [The settings' CameraMode asks for a headset", step));
    }
    const Testing::CommandOutcome outcome = Play({});
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
    EXPECT_THAT(outcome.Output, HasSubstr("The simulation could not be started\nThe settings' CameraMode asks for a "
                                          "headset, but the scene has no object named 'OVRPlayerController' for the "
                                          "headset player."));
}

/// Nothing that the runs above write holds a sign-in token of the test server, nor a bearer header.
TEST_F(TitrationFaultTest, NoTokenReachesTheLogsOrTheDataFolder) {
    // Killed once the first checkpoint is written, which the mission it opens announces, however slow the build.
    EXPECT_TRUE(KillOnceSavedAfter({"--replay", WalkthroughHeldAt("ReturnSalt", "TakeOil")},
                                   "Task Unlocked: TaskId: GoToSolutions"))
        << File::ReadAllText(Log.string());
    ASSERT_TRUE(std::filesystem::exists(Checkpoint)) << File::ReadAllText(Log.string());
    const std::string resumed = Run({"--resume", "--replay", Walkthrough});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::TempFolder())) {
        if (entry.is_regular_file() && entry.path().extension() != ".png" && entry.path().extension() != ".kelvo3d") {
            const std::string content = File::ReadAllText(entry.path().string());
            for (const char* token : {Testing::WebApiStandIn::Token, Testing::WebApiStandIn::RefreshToken, "Bearer "}) {
                EXPECT_THAT(content, Not(HasSubstr(token))) << entry.path();
            }
        }
    }
    EXPECT_THAT(resumed, Not(HasSubstr("Bearer ")));
}

} // namespace
