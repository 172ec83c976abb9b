#include "LeastSimulation.h"
#include "kit/io/File.h"
#include "net/errors/FatalError.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "settings/ISetup.h"
#include "support/LogCapture.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

namespace {

using namespace Zemra::Zarar;
using Components::FatalError;

/// Each way that a start from the command line can fail, as the program's own window test meets them: what makes it
/// fail, whether it resumes, what the screen says and what else is logged.
struct FailedStart {
    const char* Fault;
    std::function<void(const std::filesystem::path& folder)> Cause;
    bool IsResumed = false;
    const char* Message;
    std::vector<std::string> AlsoLogged = {};
};

const std::vector<FailedStart>& FailedStarts() {
    static const std::vector<FailedStart> starts = {
        {"unreadable settings",
         [](const auto& folder) { File::Write((folder / "Settings.xml").string(), "<Settings"); }, false,
         "The settings could not be loaded"},
        {"no engine document", [](const auto& folder) { std::filesystem::remove(folder / "Engine_ABC_Title.xml"); },
         false, "A file could not be read"},
        {"a document cut short",
         [](const auto& folder) {
             File::Write((folder / "Engine_ABC_Title.xml").string(), R"(<Engine XmlVersion="85">)");
         },
         false, "Simulation XML file migration is failed"},
        {"an autosave cut short",
         [](const auto& folder) {
             File::Write((folder / "autosave.xml").string(), R"(<Engine XmlVersion="85"><Scenes>)");
         },
         true, "Simulation XML file migration is failed"},
        {"nothing to resume", [](const auto&) {}, true, "There is no autosave to resume"},
        {"no settings", [](const auto& folder) { std::filesystem::remove(folder / "Settings.xml"); }, false,
         "A file could not be read"},
        {"no such folder", [](const auto& folder) { std::filesystem::remove_all(folder); }, false,
         "A file could not be read"},
        {"a resume with no such folder", [](const auto& folder) { std::filesystem::remove_all(folder); }, true,
         "A file could not be read"},
        // The engine stands in part when its scene cannot be loaded.
        {"a bundle missing",
         [](const auto& folder) { std::filesystem::remove(folder / "Android/AssetBundles/Hands.kelvo3d"); },
         false,
         "Please include the 'Hand' asset",
         {"Asset Download Error", "Could not find Asset"}},
        {"a bundle missing from a resume",
         [](const auto& folder) {
             std::filesystem::copy_file(folder / "Engine_ABC_Title.xml", folder / "autosave.xml",
                                        std::filesystem::copy_options::overwrite_existing);
             std::filesystem::remove(folder / "Android/AssetBundles/Hands.kelvo3d");
         },
         true,
         "Please include the 'Hand' asset",
         {"Asset Download Error", "Could not find Asset"}},
    };
    return starts;
}

/// How the learner who has mended the folder answers: mends it while the screen shows and presses Retry that many
/// frames later, or presses Retry and mends the folder that many frames into the start that Retry began.
enum class Mending { ThenRetry, DuringTheRetry };

/// A lab started in this process as the command line starts it, `--resume` or not, whose error screen is answered
/// with Retry.
template <class Answer>
class CommandLineStartTest : public testing::TestWithParam<Answer> {
public:
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    /// Starts the lab from the folder as the program does.
    void Start(bool isResumed) const {
        Testing::PrepareProgram(Folder, isResumed);
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    }

    static void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Kelvo::Loop::RunFrame(0.02);
        }
    }

    static bool IsStartedOrFailed() {
        return FatalError::HasDefault() ||
               (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized());
    }

    /// The folder whole again: the least simulation, and for a resume an autosave, which its document itself is.
    void Mend(bool isResumed) const {
        Testing::WriteLeastSimulation(Folder);
        if (isResumed) {
            std::filesystem::copy_file(Folder / "Engine_ABC_Title.xml", Folder / "autosave.xml",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    Testing::LogCapture Log;
    const std::filesystem::path Folder = Testing::TempFolder() / "abc";
};

/// Retry pressed at forced frames: a failed start, the frames, and how the folder is mended.
class CommandLineRetryTest : public CommandLineStartTest<std::tuple<std::size_t, int, Mending>> {};

INSTANTIATE_TEST_SUITE_P(Frames, CommandLineRetryTest,
                         testing::Combine(testing::Range<std::size_t>(0, FailedStarts().size()), testing::Range(0, 41),
                                          testing::Values(Mending::ThenRetry, Mending::DuringTheRetry)),
                         [](const auto& info) {
                             std::string fault = FailedStarts()[std::get<0>(info.param)].Fault;
                             std::ranges::replace_if(
                                 fault,
                                 [](char character) { return !std::isalnum(static_cast<unsigned char>(character)); },
                                 '_');
                             return Format("{0}_{1}_{2}", fault, std::get<1>(info.param),
                                           std::get<2>(info.param) == Mending::ThenRetry ? "MendedThenRetry"
                                                                                         : "MendedDuringTheRetry");
                         });

/// Retry on a failed start from the command line, whatever its cause, brings the same message back while nothing is
/// mended, pressed at each of the first forty frames of the screens that come back; and the lab starts once the folder
/// is whole, mended while the screen shows and Retry pressed that many frames later, or mended that many frames into
/// the start that Retry began, which either reads it mended or brings the same message back for the next Retry. A
/// resume whose autosave was cut short, or that has none, goes on from the autosave once it is whole, and a missing
/// bundle starts the lab once it is back.
TEST_P(CommandLineRetryTest, RetryStartsTheLabOnceItsFolderIsMendedAndBringsTheSameMessageBackUntilThen) {
    const auto& [fault, cause, isResumed, message, alsoLogged] = FailedStarts()[std::get<0>(GetParam())];
    const int frames = std::get<1>(GetParam());
    Testing::ExpectLogged("FATAL ERROR");
    Testing::ExpectLogged(message);
    for (const std::string& logged : alsoLogged) {
        Testing::ExpectLogged(logged);
    }
    std::string first;
    const auto expectTheSameMessage = [&] {
        ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed)) << "the start neither played nor failed";
        ASSERT_TRUE(FatalError::HasDefault()) << "the lab started from a broken folder";
        const std::string shown = FatalError::GetDefault()->ErrorTitle + "\n" + FatalError::GetDefault()->ErrorDesc;
        EXPECT_THAT(shown, testing::HasSubstr(message));
        EXPECT_EQ(shown, first.empty() ? shown : first) << "the message that came back is another";
        first = shown;
    };
    Testing::WriteLeastSimulation(Folder);
    cause(Folder);
    Start(isResumed);
    ASSERT_NO_FATAL_FAILURE(expectTheSameMessage());
    for (int shown = 0; shown <= 40; ++shown) {
        SCOPED_TRACE(Format("Retry {0} frames after the screen came, with nothing mended", shown));
        RunFrames(shown);
        FatalError::GetDefault()->OnErrorButtonClicked();
        ASSERT_NO_FATAL_FAILURE(expectTheSameMessage());
    }
    if (std::get<2>(GetParam()) == Mending::ThenRetry) {
        Mend(isResumed);
        RunFrames(frames);
        FatalError::GetDefault()->OnErrorButtonClicked();
    } else {
        FatalError::GetDefault()->OnErrorButtonClicked();
        RunFrames(frames);
        Mend(isResumed);
        ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed));
        if (FatalError::HasDefault()) {
            ASSERT_NO_FATAL_FAILURE(expectTheSameMessage());
            FatalError::GetDefault()->OnErrorButtonClicked();
        }
    }
    ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed)) << "Retry left the window without a lab";
    ASSERT_FALSE(FatalError::HasDefault()) << FatalError::GetDefault()->ErrorTitle;
    EXPECT_EQ(ViewModels::Engine::GetDefault().GetSetup()->IsResume(), isResumed);
}

/// Retry answers the keys as the lab's own buttons do: played from the keyboard, a learner has no pointer to press it
/// with. Each key that presses a button, pressed once on the screen of a failed start, starts that again: the lab once
/// its folder is mended, the same message while it is not.
class CommandLineRetryByKeysTest : public CommandLineStartTest<Kelvo::KeyCode> {};

INSTANTIATE_TEST_SUITE_P(Keys, CommandLineRetryByKeysTest,
                         testing::Values(Kelvo::KeyCode::Return, Kelvo::KeyCode::KeypadEnter, Kelvo::KeyCode::Space),
                         [](const auto& info) { return Format("{0}", info.param); });

TEST_P(CommandLineRetryByKeysTest, TheKeyThatPressesButtonsRetriesTheStart) {
    const FailedStart& start = *std::ranges::find_if(FailedStarts(), [](const FailedStart& failed) {
        return std::string_view(failed.Fault) == "nothing to resume";
    });
    const Kelvo::KeyCode key = GetParam();
    Testing::ExpectLogged("FATAL ERROR");
    Testing::ExpectLogged(start.Message);
    Testing::WriteLeastSimulation(Folder);
    Start(start.IsResumed);
    ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed));
    ASSERT_TRUE(FatalError::HasDefault()) << "the lab started with nothing to resume";
    const Weak<FatalError> failed = FatalError::GetDefault();
    RunFrames(3);
    ASSERT_EQ(FatalError::GetDefault().Get(), failed.Get()) << "the screen went with no key pressed";
    const auto press = [key] {
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(key, false);
    };
    press();
    ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed));
    ASSERT_TRUE(FatalError::HasDefault()) << "the lab started with nothing to resume";
    EXPECT_THAT(FatalError::GetDefault()->ErrorDesc, testing::HasSubstr(start.Message));
    ASSERT_NE(FatalError::GetDefault().Get(), failed.Get()) << "the key did not retry the start";
    Mend(start.IsResumed);
    RunFrames(3);
    press();
    ASSERT_TRUE(Testing::RunProgramUntil([] { return !FatalError::HasDefault() && IsStartedOrFailed(); }))
        << "the key left the error screen standing over a mended folder";
    EXPECT_TRUE(ViewModels::Engine::GetDefault().GetSetup()->IsResume());
}

/// Each press of Retry on a start that still cannot go on starts it once, and says so once: where a start that waited
/// on a file that was not there began anew beside the download that the press had started again, each press started
/// every start abandoned before it once more, and the log said so as many times, more with every press.
class EachRetryStartsOnceTest : public CommandLineStartTest<std::size_t> {
public:
    /// How many lines of the log tell of a failed start.
    std::size_t CountFailures() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            Log.Errors(), [](const std::string& error) { return error.starts_with("FATAL ERROR"); }));
    }
};

INSTANTIATE_TEST_SUITE_P(Faults, EachRetryStartsOnceTest, testing::Range<std::size_t>(0, FailedStarts().size()),
                         [](const auto& info) {
                             std::string fault = FailedStarts()[info.param].Fault;
                             std::ranges::replace_if(
                                 fault,
                                 [](char character) { return !std::isalnum(static_cast<unsigned char>(character)); },
                                 '_');
                             return fault;
                         });

TEST_P(EachRetryStartsOnceTest, EachPressOfRetryStartsTheLabOnceAndLogsOneFailure) {
    const FailedStart& start = FailedStarts()[GetParam()];
    Testing::ExpectLogged("FATAL ERROR");
    Testing::ExpectLogged(start.Message);
    for (const std::string& logged : start.AlsoLogged) {
        Testing::ExpectLogged(logged);
    }
    Testing::WriteLeastSimulation(Folder);
    start.Cause(Folder);
    Start(start.IsResumed);
    ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed));
    ASSERT_TRUE(FatalError::HasDefault());
    // What a press sets going has ended well within this many frames, also where a download fails again.
    constexpr int Settled = 60;
    RunFrames(Settled);
    ASSERT_EQ(CountFailures(), 1U);
    for (std::size_t press = 1; press <= 6; ++press) {
        SCOPED_TRACE(Format("press {0} of Retry", press));
        ASSERT_TRUE(FatalError::HasDefault());
        FatalError::GetDefault()->OnErrorButtonClicked();
        ASSERT_TRUE(Testing::RunProgramUntil(IsStartedOrFailed));
        RunFrames(Settled);
        ASSERT_TRUE(FatalError::HasDefault()) << "the lab started from a broken folder";
        EXPECT_THAT(FatalError::GetDefault()->ErrorDesc + FatalError::GetDefault()->ErrorTitle,
                    testing::HasSubstr(start.Message));
        ASSERT_EQ(CountFailures(), press + 1) << "one press started the lab other than once";
    }
    Mend(start.IsResumed);
    FatalError::GetDefault()->OnErrorButtonClicked();
    ASSERT_TRUE(Testing::RunProgramUntil([] { return !FatalError::HasDefault() && IsStartedOrFailed(); }));
    RunFrames(Settled);
    EXPECT_FALSE(FatalError::HasDefault());
    EXPECT_EQ(CountFailures(), 7U);
    EXPECT_EQ(ViewModels::Engine::GetDefault().GetSetup()->IsResume(), start.IsResumed);
}

} // namespace
