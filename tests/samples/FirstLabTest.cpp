#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReaderVoiceManager.h"
#include "addons/highlights/HighlightableObject.h"
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/MessageDialog.h"
#include "engine/startup/Ministrapper.h"
#include "kit/io/File.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "net/errors/FatalError.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/PanelRenderer.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "platform/widgets/text/Font.h"
#include "settings/ISetup.h"
#include "support/AimedClick.h"
#include "support/ArrowFromThePlace.h"
#include "support/Command.h"
#include "support/DrawingTest.h"
#include "support/DrawnCrosshair.h"
#include "support/FailedActions.h"
#include "support/FirstLabFolder.h"
#include "support/HandInTheWindow.h"
#include "support/InTheView.h"
#include "support/KeyboardChoice.h"
#include "support/KeyboardMoves.h"
#include "support/LabelReading.h"
#include "support/LogCapture.h"
#include "support/PictureDifference.h"
#include "support/PointerSweep.h"
#include "support/RisenUnderThePointer.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "support/SceneTest.h"
#include "support/SpeechService.h"
#include "support/Testing.h"
#include "support/WalkingLearner.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/bindings/input/CrosshairStateBinding.h"
#include "views/player/input/Crosshair.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/PlayerView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::Vector2;
using Kelvo::Vector3;
using testing::HasSubstr;

const std::filesystem::path Source = QUINTOR_SOURCE_DIR "/samples/first-lab";
const std::string Bin = QUINTOR_BUILD_DIR "/bin/";

/// Prepares this process as the program prepares itself, for a packed copy of the lab of that name with a data folder
/// of its own, in accessibility mode or not.
void PrepareTheProgramFor(const std::string& name, bool isAccessibility) {
    Modules::RegisterTypes();
    Ministrapper::SetMapperFactory(
        [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
    Program::ProgramOptions options;
    options.SimulationFolder = Testing::MakeTheFirstLab(name).string();
    options.DataDirectory = (Testing::TempFolder() / (name + "-data")).string();
    options.IsAccessibility = isAccessibility;
    Program::ApplyOptionsToSettings(options);
    Program::RegisterStartScenes(options);
}

/// Sets the lab made under that name to the language given, in place of the English it is made with.
void SetTheLanguageOf(const std::string& name, const std::string& language) {
    const std::string settings = (Testing::TempFolder() / name / "Settings.xml").string();
    File::Write(settings,
                Text::Replace(File::ReadAllText(settings), R"(Language="en_US")", "Language=\"" + language + "\""));
}

/// Plays the lab by the program itself, headless, along the history given.
Testing::CommandOutcome Play(const std::filesystem::path& lab, const std::filesystem::path& history) {
    return Testing::RunCommand({Bin + "quintor", lab.string(), "--headless", "--data-dir",
                                (lab.parent_path() / (lab.filename().string() + "-data")).string(), "--replay",
                                history.string()});
}

/// The three shapes of window that the learner's road is played in: 16:9, 4:3 and a small 4:3.
auto ThreeWindowShapes() {
    return testing::Values(Vector2{1280, 720}, Vector2{1024, 768}, Vector2{800, 600});
}

/// Opens the lab's scene as the program does, and tells whether the learner is in the lab within a minute.
bool OpenTheLab() {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    return Testing::SceneTest::RunUntil(
        [] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized(); }, 60);
}

/// A test of a window's fixture played by keys alone.
template <class Fixture>
class ByKeys : public Fixture {
protected:
    bool IsByKeys() const override { return true; }
};

TEST(FirstLabTest, PlaysToItsEndAsTheDocumentsMakeIt) {
    const std::filesystem::path lab = Testing::MakeTheFirstLab("first-lab");
    const Testing::CommandOutcome played = Play(lab, lab / "walkthrough.xml");
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Engine_FirstLab.xml test passed"));
    // Made as the documents say, it needs nothing that the player warns of: a bench camera that Blender exported as
    // "SceneCamera.001" would be passed over for one of the player's own.
    EXPECT_THAT(played.Output, testing::Not(HasSubstr("Warning")));
}

/// A click on the held tablet raises it, and a raised tablet keeps the room's things from the pointer: the learner
/// who clicks it before the first question must be able to put it away, or the lab can go no further.
TEST(FirstLabTest, ATabletRaisedBeforeTheQuestionIsPutAwayAndTheLabGoesOn) {
    const std::filesystem::path lab = Testing::MakeTheFirstLab("first-lab-tablet");
    const std::string walkthrough = File::ReadAllText((lab / "walkthrough.xml").string());
    const std::string firstClick = R"(<Click Id="GoToBench1")";
    ASSERT_THAT(walkthrough, HasSubstr(firstClick));
    const std::filesystem::path history = lab / "tablet-first.xml";
    File::Write(history.string(), Text::ReplaceFirst(walkthrough, firstClick,
                                                     R"(<Click Id="RaiseTablet" Target="{Binding ElementId=Tablet}"/>
      <Wait Id="RaiseTablet2" Duration="1"/>
      <Click Id="PutAway" Target="{Binding ElementId=PutAwayButton}"/>
      <Wait Id="PutAway2" Duration="1"/>
      )" + firstClick));

    const Testing::CommandOutcome played = Play(lab, history);
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Engine_FirstLab.xml test passed"));
}

/// A copy of the made lab with one slip: the first `from` in its `file` written as `to`. `Placed` gives a text with
/// LINE replaced by the line of the slip.
struct SlippedLab {
    SlippedLab(const std::filesystem::path& made, const std::string& file, const std::string& from,
               const std::string& to) {
        std::filesystem::remove_all(Folder);
        std::filesystem::remove_all(Testing::TempFolder() / "first-lab-slip-data");
        std::filesystem::copy(made, Folder, std::filesystem::copy_options::recursive);
        const std::string path = (Folder / file).string();
        const std::string original = File::ReadAllText(path);
        EXPECT_THAT(original, HasSubstr(from));
        File::Write(path, Text::ReplaceFirst(original, from, to));
        Line = std::count(original.begin(), original.begin() + original.find(from), '\n') + 1;
    }
    std::string Placed(const std::string& text) const { return Text::Replace(text, "LINE", std::to_string(Line)); }

    std::filesystem::path Folder = Testing::TempFolder() / "first-lab-slip";
    std::ptrdiff_t Line = 0;
};

/// A walkthrough is an author's only proof that the lab can be finished. A lab with one slip in a document, where the
/// learner would be stuck for good, must fail its walkthrough, and the verdict must name the step that did not happen,
/// its task and the condition that never held, rather than pass on the asserts of what did happen.
TEST(FirstLabTest, ALabThatCannotBeFinishedFailsItsWalkthroughNamingWhatDidNotHappen) {
    const struct {
        const char* Case;
        const char* File;
        const char* From;
        const char* To;
        std::vector<const char*> Named;
        /// What the log warns of on the way, if anything.
        const char* Warned = nullptr;
    } cases[] = {
        {"an element id in a task's condition",
         "Engine_FirstLab.xml",
         "IsHolding, ElementId=Jug}\" Value=\"true\"",
         "IsHolding, ElementId=Jugg}\" Value=\"true\"",
         {"The step Pour1 of the task Pour did not happen: the task never began.", "The task TakeJug is not done",
          "line LINE: {Binding IsHolding, ElementId=Jugg} is Null, where Equals true is wanted"},
         "Engine_FirstLab.xml, line LINE: the condition's Target names ElementId=Jugg, which no element"},
        {"an element id in the first task",
         "Engine_FirstLab.xml",
         "IsFocused, ElementId=Bench}",
         "IsFocused, ElementId=Bnch}",
         {"The step TakeJug1 of the task TakeJug did not happen", "The task GoToBench is not done",
          "{Binding IsFocused, ElementId=Bnch}"},
         "Engine_FirstLab.xml, line LINE: the condition's Target names ElementId=Bnch, which no element"},
        {"a binding path",
         "Engine_FirstLab.xml",
         "Mixtures.0.Volume, ElementId=Beaker}\" Comparison",
         "Mixtures.0.Volum, ElementId=Beaker}\" Comparison",
         {"The step ReturnJug1 of the task ReturnJug did not happen", "The task Pour is not done",
          "{Binding Mixtures.0.Volum, ElementId=Beaker} is Null, where GreaterThan 0.1 is wanted"}},
        {"a value that is never reached",
         "Engine_FirstLab.xml",
         "Comparison=\"GreaterThan\" Value=\"0.1\"",
         "Comparison=\"GreaterThan\" Value=\"0.3\"",
         {"The step ReturnJug1 of the task ReturnJug did not happen",
          "{Binding Mixtures.0.Volume, ElementId=Beaker} is 0.2, where GreaterThan 0.3 is wanted"}},
        {"a quiz block in a condition of another kind",
         "Engine_FirstLab.xml",
         "QuizBlockCompleted QuizBlock=\"VolumeBlock\"",
         "QuizBlockCompleted QuizBlock=\"VolumeBlok\"",
         {"The step Answer1 (WaitForCondition) of the task Answer was skipped",
          "{Binding IsCompleted, ElementId=Answer} is False, where Equals true is wanted",
          "The task Answer is not done; it waits for:\n  Engine_FirstLab.xml, line LINE: <QuizBlockCompleted "
          "QuizBlock=\"VolumeBlok\"/>"}},
        {"a click on what is not there",
         "walkthrough.xml",
         "Target=\"{Binding ElementId=Beaker}\"",
         "Target=\"{Binding ElementId=Beakr}\"",
         {"The step Pour1 (Click) of the task Pour was skipped", "Target: {Binding ElementId=Beakr} is not found",
          "The step ReturnJug1 of the task ReturnJug did not happen"}},
        {"an assert that does not hold",
         "walkthrough.xml",
         "ElementId=Engine}\" Value=\"6\"",
         "ElementId=Engine}\" Value=\"7\"",
         {"walkthrough.xml, line LINE: Assert Fail: Expected: Equals 7, but was: 6, for {Binding ScoreManager.Score, "
          "ElementId=Engine}\n"}},
        {"a task that the lab has not",
         "walkthrough.xml",
         "Replay Task=\"Pour\"",
         "Replay Task=\"Pourr\"",
         {"The step Pour1 did not happen: the history files it under the task Pourr, and the lab has no task of that "
          "name."}},
        // The lab is complete before the history's closing waits begin, and its run ends there: a wait that would
        // never hold, or a step that the lab could never have come to, is not passed over for that.
        {"a task of the last step that the lab has not",
         "walkthrough.xml",
         "Replay Task=\"Finish\"",
         "Replay Task=\"Finnish\"",
         {"The step Finish1 did not happen: the history files it under the task Finnish, and the lab has no task of "
          "that name."}},
        {"an element id in the last wait",
         "walkthrough.xml",
         "IsCompleted, ElementId=Finish}",
         "IsCompleted, ElementId=Finsh}",
         {"The step Finish1 (WaitForCondition) of the task Finish waits for what never came: the lab was complete, and "
          "its conditions do not hold at the end:\n  walkthrough.xml, line LINE: {Binding IsCompleted, "
          "ElementId=Finsh} is Null, where Equals true is wanted"},
         "walkthrough.xml, line LINE: the condition's Target names ElementId=Finsh, which no element"},
        {"a binding path in a wait that the lab's end comes before",
         "walkthrough.xml",
         "IsCompleted, ElementId=Answer}",
         "IsComplete, ElementId=Answer}",
         {"The step Answer1 (WaitForCondition) of the task Answer waits for what never came: the lab was complete, and "
          "its conditions do not hold at the end:\n  walkthrough.xml, line LINE: {Binding IsComplete, "
          "ElementId=Answer} is Null, where Equals true is wanted"}},
        {"the last task in a quest of its own, which never begins",
         "Engine_FirstLab.xml",
         "<!-- The end: the raised tablet says so and offers the way out. -->",
         R"(</Tasks></Mission></Missions></Quest><Quest Id="Later"><Missions><Mission Id="Again"><Tasks>)",
         {"The step Finish1 of the task Finish did not happen: the lab was complete, and the task had never begun."}},
    };
    const std::filesystem::path made = Testing::MakeTheFirstLab("first-lab-slips");
    for (const auto& [name, file, from, to, named, warned] : cases) {
        SCOPED_TRACE(name);
        const SlippedLab slipped(made, file, from, to);
        const std::filesystem::path& lab = slipped.Folder;
        if (warned) {
            Testing::ExpectLogged(slipped.Placed(warned));
        }

        const Testing::CommandOutcome played = Play(lab, lab / "walkthrough.xml");
        EXPECT_EQ(played.ExitCode, 1) << played.Output;
        const std::size_t verdict = played.Output.rfind("\nFailed: Simulation: Engine_FirstLab.xml test failed\n");
        EXPECT_NE(verdict, std::string::npos) << played.Output;
        for (const char* text : named) {
            EXPECT_THAT(played.Output.substr(std::min(verdict, played.Output.size())), HasSubstr(slipped.Placed(text)));
        }
        Testing::VerifyLogged();
    }
}

/// Each slip of an author in a lab's files is told as the lab loads, by the file, the line and what to do, where the
/// lab played on silently wrong or stopped on a message that named none of it.
TEST(FirstLabTest, EachSlipOfTheAuthorIsToldByFileLineAndWhatToDo) {
    const struct {
        const char* Case;
        const char* File;
        const char* From;
        const char* To;
        /// In the output, where LINE stands for the line of the slip.
        std::vector<std::string> Told;
        /// Of those, what the log warns or errs of.
        std::vector<std::string> Logged;
    } cases[] = {
        {"a pour into a vessel that no tag names",
         "Engine_FirstLab.xml",
         R"(CanTransferContentTo="Beaker")",
         R"(CanTransferContentTo="Beakr")",
         {"Engine_FirstLab.xml, line LINE: CanTransferContentTo names the tag 'Beakr', which no element of the "
          "document has in its Tags, so 'Jug' pours into nothing that bears it."}},
        {"a substance of a type that the document lacks",
         "Engine_FirstLab.xml",
         R"(<Substance Type="Water")",
         R"(<Substance Type="Watr")",
         {"Engine_FirstLab.xml, line LINE: the substance's Type names 'Watr', which is no SubstanceType of the "
          "document, so 'Jug' holds none of it. The substance types are: Water."}},
        {"a comparison that does not exist",
         "Engine_FirstLab.xml",
         R"(Comparison="GreaterThan")",
         R"(Comparison="Equal")",
         {"'Equal' is no value of Comparison, which takes Equals, NotEquals, GreaterThan, LessThan, "},
         {"Engine_FirstLab.xml: The attribute 'Comparison' of the element 'DataCondition' cannot be read: 'Equal' is "
          "no value of Comparison, which takes Equals"}},
        {"a sound that there is not",
         "Engine_FirstLab.xml",
         R"(<PlaySound SoundId="Fanfare"/>)",
         R"(<PlaySound SoundId="Fanfair"/>)",
         {"Engine_FirstLab.xml, line LINE: the sound 'Fanfair' is neither an Audio of the document nor a sound of its "
          "bundles, so it would not play."},
         {"Engine_FirstLab.xml, line LINE: the sound 'Fanfair' is neither an Audio of the document nor a sound of its "
          "bundles",
          // and once more when it is to play
          "Could not find sound effect with name 'Fanfair'", "Can't find audio with ID: 'Fanfair'"}},
        {"an element of a quiz that does not exist",
         "QuizBlocks/QuizBlocks_FirstLab.xml",
         R"(<Option Sentence="200 mL"/>)",
         R"(<Optoin Sentence="200 mL"/>)",
         {"QuizBlocks_FirstLab.xml, line LINE: 'Options' has no part called 'Optoin', so that element and all inside "
          "it do nothing."}},
        {"the right answer misspelt",
         "QuizBlocks/QuizBlocks_FirstLab.xml",
         R"(IsCorrectAnswer="true")",
         R"(IsCorectAnswer="true")",
         {"QuizBlocks_FirstLab.xml, line LINE: the element 'Option' has no attribute 'IsCorectAnswer'",
          "the quiz 'VolumeQuiz' has no option with IsCorrectAnswer=\"true\", so it can never be answered rightly."},
         {"QuizBlocks_FirstLab.xml, line LINE: the element 'Option' has no attribute 'IsCorectAnswer'",
          "the quiz 'VolumeQuiz' has no option with IsCorrectAnswer=\"true\"",
          // and once more when the quiz is asked
          "Quiz VolumeQuiz has no correct option."}},
    };
    const std::filesystem::path made = Testing::MakeTheFirstLab("first-lab-authored");
    for (const auto& [name, file, from, to, told, logged] : cases) {
        SCOPED_TRACE(name);
        const SlippedLab slipped(made, file, from, to);
        const std::filesystem::path& lab = slipped.Folder;
        const auto placed = [&](const std::string& text) { return slipped.Placed(text); };
        for (const std::string& text : logged.empty() ? told : logged) {
            Testing::ExpectLogged(placed(text));
        }

        const Testing::CommandOutcome played = Play(lab, lab / "walkthrough.xml");
        for (const std::string& text : told) {
            EXPECT_THAT(played.Output, HasSubstr(placed(text)));
        }
        Testing::VerifyLogged();
    }
}

/// A lab whose models were never packed says how to pack them, where it ended on the path of a manifest.
TEST(FirstLabTest, ALabNeverPackedSaysToPackIt) {
    const std::filesystem::path lab = Testing::TempFolder() / "first-lab-unpacked";
    std::filesystem::copy(Source, lab, std::filesystem::copy_options::recursive);
    const std::string bundles = (lab / "Android/AssetBundles").string();
    const std::string told = "The lab's models have not been packed: there is no ";
    Testing::ExpectLogged(told);
    Testing::ExpectLogged("Engine.DownloadAssets failed with error [Could not initialize Asset Loader.]");
    Testing::ExpectLogged("Bootstrapper.Initialize failed with error [Could not initialize Asset Loader.]");
    const Testing::CommandOutcome played = Play(lab, lab / "walkthrough.xml");
    EXPECT_EQ(played.ExitCode, 1);
    EXPECT_THAT(played.Output, HasSubstr(told));
    EXPECT_THAT(played.Output, HasSubstr(bundles +
                                         "/Assets.manifest. Pack the folder of its models with quintor-pack, "
                                         "as in: quintor-pack " +
                                         (lab / "Assets").string() + " " + bundles + "\n"));
}

/// Packed as its messages say, the lab plays. Never packed, it says how to pack its models; packed so, its start fails
/// naming each bundle that the document names and its models lack, here the sample's hands, tablet, interface and
/// sounds; with the sample's folder of each beside its models, packed again as the first message said, it plays to its
/// end.
TEST(FirstLabTest, ALabPackedAsItsMessagesSayPlaysToItsEnd) {
    const std::filesystem::path lab = Testing::TempFolder() / "first-lab-packed-as-told";
    std::filesystem::remove_all(lab);
    std::filesystem::remove_all(lab.parent_path() / (lab.filename().string() + "-data"));
    std::filesystem::copy(Source, lab, std::filesystem::copy_options::recursive);
    for (const char* logged :
         {"The lab's models have not been packed", "failed with error", "is not in Assets.manifest",
          "Could not find Asset", "is not found", "so never loaded"}) {
        Testing::ExpectLogged(logged);
    }
    const Testing::CommandOutcome unpacked = Play(lab, lab / "walkthrough.xml");
    ASSERT_EQ(unpacked.ExitCode, 1) << unpacked.Output;
    const Kit::RegexMatch packing = Kit::Regex(R"(as in: quintor-pack (\S+) (\S+)\n)").Match(unpacked.Output);
    ASSERT_TRUE(packing) << unpacked.Output;
    const auto pack = [&] {
        const Testing::CommandOutcome packed =
            Testing::RunCommand({Bin + "quintor-pack", packing.Groups[1].Value, packing.Groups[2].Value});
        ASSERT_EQ(packed.ExitCode, 0) << packed.Output;
    };
    ASSERT_NO_FATAL_FAILURE(pack());

    const Testing::CommandOutcome lacking = Play(lab, lab / "walkthrough.xml");
    ASSERT_EQ(lacking.ExitCode, 1) << lacking.Output;
    const Kit::RegexMatch named = Kit::Regex(R"(so never loaded: ([^.\n]+)\.)").Match(lacking.Output);
    ASSERT_TRUE(named) << "the start that failed names no bundle that it lacked: " << lacking.Output;
    const std::vector<std::string> bundles = Text::Split(named.Groups[1].Value, ", ");
    EXPECT_THAT(bundles, testing::UnorderedElementsAre("Hands", "Tablet", "Interface", "SoundEffects"));
    const std::filesystem::path sampleArt = QUINTOR_BUILD_DIR "/sample-sources/titration";
    for (const std::string& bundle : bundles) {
        ASSERT_TRUE(std::filesystem::exists(sampleArt / bundle)) << bundle;
        std::filesystem::copy(sampleArt / bundle, lab / "Assets" / bundle, std::filesystem::copy_options::recursive);
    }
    ASSERT_NO_FATAL_FAILURE(pack());

    const Testing::CommandOutcome played = Play(lab, lab / "walkthrough.xml");
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Engine_FirstLab.xml test passed"));
}

/// A button of the tablet that goes at its own click: Put away, which lowers the tablet over the room at the start and
/// at the end; an answer, which gives way to its reply and Continue; or that Continue, which brings the question back
/// after a wrong answer and the end's page after the right one.
enum class GoneButton {
    PutAwayAtTheStart,
    WrongAnswer,
    RightAnswer,
    ContinueAfterAWrongAnswer,
    ContinueAfterTheRightAnswer,
    PutAwayAtTheEnd
};

/// The test of a learner who clicks the button that `Gone` names and goes on clicking in place where it went, named
/// by how the button went and by what aims anew afterwards (ClicksGoingOnWhere`Went`ReachNothingUntil`Aim`Moves):
/// the fixture's own ExpectClicksGoingOnWhereItWentToReachNothing plays the lab to the button and clicks it there.
#define TEST_CLICKS_GOING_ON_WHERE_IT_WENT(Fixture, Went, Aim, Gone)           \
    TEST_P(Fixture, ClicksGoingOnWhere##Went##ReachNothingUntil##Aim##Moves) { \
        ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton::Gone);        \
    }

/// The lab at its bench in a window of the learner's, played by the mouse alone. The tablet is held in the room, in
/// front of the eye: raised or lowered, nothing of the room may stand between the eye and its screen, or the learner
/// sees part of the screen covered, and the pointer meets the bench or the jug there.
class FirstLabBenchTest : public Testing::DrawingTest, public testing::WithParamInterface<Vector2> {
protected:
    FirstLabBenchTest() : DrawingTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    void SetUp() override {
        PrepareTheProgramFor(IsByKeys() ? "first-lab-keys-window" : "first-lab-bench", IsByKeys());
        Kelvo::Application::SetHeadless(false);
        // What these tests see of the screen they see through its pictures.
        GetWindow().SetDrawsOnlyWhenCaptured(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }
    /// Played with `--accessibility`.
    virtual bool IsByKeys() const { return false; }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static ViewModels::Hand& LeftHand() {
        return CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
    }
    static Kelvo::GameObject& ObjectOf(const std::string& id) { return Testing::ObjectOfThing(id); }
    template <typename T>
    static T Read(const std::string& path) {
        return GetEngine().GetMarkupExtensionFactory()->CreateBindingFromPath(&GetEngine(), path)->GetValue().As<T>();
    }
    static std::string OpenTask() {
        return Read<std::string>("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id");
    }

    /// The corners of the largest widget under the object, shown or not.
    static std::array<Vector3, 4> CornersOf(const Kelvo::GameObject& object) {
        return Testing::CornersOfTheLargestWidget(object, true);
    }
    /// The corners of the tablet's screen: the face of its thin collider, which the screen's page fills.
    static std::array<Vector3, 4> CornersOfTheScreen() {
        const Kelvo::GameObject& display = ObjectOf("TabletScreen");
        const Ptr<Kelvo::BoxCollider> face = display.GetComponent<Kelvo::BoxCollider>();
        if (!face || face->GetSize().x > face->GetSize().y || face->GetSize().x > face->GetSize().z) {
            throw InvalidOperationException("The tablet's screen has no face across its x");
        }
        const Vector3 half = face->GetSize() / 2;
        std::array<Vector3, 4> corners;
        int corner = 0;
        for (const Vector2 sign : {Vector2{-1, -1}, Vector2{-1, 1}, Vector2{1, 1}, Vector2{1, -1}}) {
            corners[corner++] =
                display.GetTransform().TransformPoint(face->GetCenter() + Vector3{0, sign.x * half.y, sign.y * half.z});
        }
        return corners;
    }

    static Vector2 PixelOf(Vector3 point) {
        const Vector3 pixel = Kelvo::Camera::GetMain()->WorldToScreenPoint(point);
        return {pixel.x, pixel.y};
    }
    static bool IsOnScreen(Vector2 pixel) {
        return pixel.x >= 0 && pixel.y >= 0 && pixel.x <= static_cast<float>(Kelvo::Screen::GetWidth()) &&
               pixel.y <= static_cast<float>(Kelvo::Screen::GetHeight());
    }

    /// Looks at a grid of points over a face on the tablet: each must be on the screen (or, with `isPartlyShown`, those
    /// that are), with nothing drawn in front of it along the eye's ray through its pixel but the held tablet and its
    /// hand. What is drawn counts by its bounds: the bench is a box, and a vessel no wider than its bounds. (The
    /// colliders would not do: the bench's is off while the learner stands at it, so that its things take clicks.)
    /// Returns the pixels that passed.
    static std::vector<Vector2> ExpectInFront(const std::array<Vector3, 4>& corners, const std::string& what,
                                              bool isPartlyShown = false) {
        const Kelvo::Transform& hand = ObjectOf("LeftHand").GetTransform();
        const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
        std::vector<Vector2> shown;
        // For each thing in front of the face: how many of the points it covers, and the first of them.
        std::map<std::string, std::pair<int, std::string>> covering;
        int cutOff = 0;
        constexpr int Steps = 10;
        for (int row = 0; row <= Steps; ++row) {
            for (int column = 0; column <= Steps; ++column) {
                // Just inside the edges.
                const float u = 0.02f + 0.96f * static_cast<float>(column) / Steps;
                const float v = 0.02f + 0.96f * static_cast<float>(row) / Steps;
                const Vector3 point = Vector3::Lerp(Vector3::Lerp(corners[0], corners[3], u),
                                                    Vector3::Lerp(corners[1], corners[2], u), v);
                const Vector2 pixel = PixelOf(point);
                if (!IsOnScreen(pixel)) {
                    ++cutOff;
                    continue;
                }
                const Kelvo::Ray ray = eye.ScreenPointToRay(pixel);
                const float distance = (point - ray.Origin).Magnitude();
                std::string nearer;
                for (const Ptr<Kelvo::Renderer>& drawn : Kelvo::FindObjectsOfType<Kelvo::Renderer>()) {
                    const Kelvo::GameObject& object = drawn->GetGameObject();
                    // Widgets are drawn flat over what they lie on, and those on the tablet are what is looked at.
                    if (Cast<Kelvo::PanelRenderer>(drawn) || !drawn->IsEnabled() || !object.IsActiveInHierarchy() ||
                        (eye.CullingMask & (1 << object.GetLayer())) == 0 || drawn->GetTransform().IsChildOf(hand)) {
                        continue;
                    }
                    const std::optional<float> hit = drawn->GetBounds().IntersectRay(ray);
                    if (hit && *hit < distance - 0.003f) {
                        const Ptr<Kelvo::Transform> parent = drawn->GetTransform().GetParent();
                        nearer = object.GetName() + (parent ? " of " + parent->GetGameObject().GetName() : "");
                        break;
                    }
                }
                if (nearer.empty()) {
                    shown.push_back(pixel);
                } else if (covering[nearer].first++ == 0) {
                    covering[nearer].second = Format("{0}, {1}", pixel.x, pixel.y);
                }
            }
        }
        EXPECT_TRUE(isPartlyShown || cutOff == 0) << what << ": " << cutOff << " points of 121 are off the screen";
        for (const auto& [thing, points] : covering) {
            ADD_FAILURE() << what << ": " << points.first << " points of 121 lie behind " << thing << ", the first at "
                          << points.second;
        }
        return shown;
    }

    /// Kept where QUINTOR_PICTURES names a folder.
    static Kelvo::Image Picture(const std::string& moment) {
        return Testing::CapturePicture(
            Format("first-lab-{0}x{1}-{2}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight(), moment));
    }
    static void ClickAt(Vector2 pixel) {
        Testing::ClickAimedAt(pixel);
        RunFrames(2);
    }
    /// Clicks the middle of what the pointer finds of a thing in the room until the open task ends: a click while the
    /// hand still moves is tried again, as a learner would.
    static void ClickUntilTheTaskEnds(const std::string& id) {
        const std::string task = OpenTask();
        for (int attempt = 0; attempt < 3 && OpenTask() == task; ++attempt) {
            Click(id);
            RunUntil([&] { return OpenTask() != task; }, 1.5);
        }
        ASSERT_NE(OpenTask(), task) << id;
        RunSeconds(0.5);
    }
    static void Click(const std::string& id) { ClickAt(PixelOfThing(id)); }
    /// The middle of what the pointer finds of a thing in the room: the bounds of its colliders.
    static Vector2 PixelOfThing(const std::string& id) {
        const std::optional<Kelvo::Bounds> bounds = Testing::CollidersBoundsOf(ObjectOf(id));
        return PixelOf(bounds.value().Center);
    }
    /// Raises the lowered tablet by a click on what shows of it.
    static void RaiseTheLoweredTablet() {
        const std::vector<Vector2> corner = ExpectInFront(CornersOfTheScreen(), "the lowered tablet", true);
        ASSERT_FALSE(corner.empty());
        ClickAt(corner[corner.size() / 2]);
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 2));
        RunSeconds(1);
    }
    /// Clicks the middle of a widget on the tablet.
    static void ClickWidget(const Kelvo::GameObject& object) {
        const std::array<Vector3, 4> corners = CornersOf(object);
        ClickAt(PixelOf((corners[0] + corners[2]) / 2));
    }
    /// Puts the raised tablet away and plays the bench by clicks until the tablet rises with the question.
    static void PutTheTabletAwayAndPlayToTheQuestion() {
        ClickWidget(ObjectOf("PutAwayButton"));
        ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
        RunSeconds(1);
        for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
    }
    static const Kelvo::GameObject& ButtonSaying(const std::string& text) {
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            if (label->GetText().ends_with(" " + text) && label->GetGameObject().IsActiveInHierarchy()) {
                return label->GetTransform().GetParent()->GetGameObject();
            }
        }
        throw InvalidOperationException("No button says {0}", text);
    }
    void ExpectTheCardToFollowTheQuestion(const std::string& language);
    /// Whether the button's click has done what it does.
    static bool HasGone(GoneButton gone);
    /// The pixel of a widget on the tablet that a learner presses where the room lies behind it, if it does anywhere;
    /// the middle elsewhere.
    static Vector2 PixelOverTheRoomBehind(const Kelvo::GameObject& widget) {
        Vector2 low{Kelvo::Mathf::Infinity, Kelvo::Mathf::Infinity};
        Vector2 high = -low;
        for (const Vector3 corner : CornersOf(widget)) {
            low = Vector2::Min(low, PixelOf(corner));
            high = Vector2::Max(high, PixelOf(corner));
        }
        const Kelvo::Rect drawn = Kelvo::Rect::FromMinMax(low, high);
        return Testing::PixelOverTheRoomBehind(drawn, ObjectOf("LeftHand").GetTransform()).value_or(drawn.Center());
    }
    /// The learner clicks `button` by `click`, and goes on clicking in place, pressing and letting go of the desktop's
    /// button where the pointer rests; `nudge` moves the pointer a pixel to aim afterwards.
    void ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton gone, const Kelvo::GameObject& button,
                                                      std::function<void()> click, std::function<void()> nudge);
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabBenchTest, testing::Values(Vector2{1280, 720}, Vector2{1024, 600}),
                         Testing::NameOfWindowSize);

TEST_P(FirstLabBenchTest, TheTabletShowsWholeInFrontOfTheBench) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    // The walk to the bench, and the hand's moves, end before the next look.
    for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    const auto isShown = [](const char* id) {
        return CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find(id)).IsVisible();
    };
    // The question raises the tablet; a wrong answer shows Continue at the foot of the screen.
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
    RunSeconds(1);
    ExpectInFront(CornersOfTheScreen(), "the question");
    Picture("question");
    const Kelvo::GameObject& next = ObjectOf("NextButton");
    ClickWidget(ButtonSaying("200 mL"));
    ASSERT_TRUE(RunUntil([&] { return isShown("NextButton"); }, 3));
    RunSeconds(0.2);
    ExpectInFront(CornersOf(next), "Continue");
    Picture("continue");
    ClickWidget(next);
    ASSERT_TRUE(RunUntil([&] { return !isShown("NextButton"); }, 3));
    RunSeconds(0.2);
    ClickWidget(ButtonSaying("100 mL"));
    ASSERT_TRUE(RunUntil([&] { return isShown("NextButton"); }, 3));
    RunSeconds(0.2);
    ClickWidget(next);
    ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 5)) << OpenTask();
    // The end shows on the raised tablet, which the learner may put away to look at the bench again.
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(1);
    ClickWidget(ObjectOf("PutAwayButton"));
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(1);

    // Lowered at the edge of the view, what shows of it is in front of the bench, and a click there raises it.
    const std::vector<Vector2> corner = ExpectInFront(CornersOfTheScreen(), "the lowered tablet", true);
    Picture("lowered");
    ASSERT_FALSE(corner.empty()) << "the lowered tablet is not seen at the bench";
    // What shows of its Put away button there takes a click as the rest of the lowered tablet does: it raises it.
    const Kelvo::GameObject& putAway = ObjectOf("PutAwayButton");
    if (putAway.IsActiveInHierarchy()) {
        const std::vector<Vector2> button = ExpectInFront(CornersOf(putAway), "Put away on the lowered tablet", true);
        if (!button.empty()) {
            ClickAt(button[button.size() / 2]);
            EXPECT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 2))
                << "a click on the Put away that shows on the lowered tablet leaves it lowered";
            ClickWidget(putAway);
            ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
            RunSeconds(1);
        }
    }
    ClickAt(*std::min_element(corner.begin(), corner.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; }));
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 2));
    RunSeconds(1);
    ExpectInFront(CornersOfTheScreen(), "the raised tablet");
    ClickWidget(ObjectOf("PutAwayButton"));
    EXPECT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
}

/// The labels on the tablet's screen that are drawn and say something.
std::vector<std::string> TextsOnTheTablet() {
    std::vector<std::string> texts;
    const auto& tablet =
        CastOrThrow<ViewModels::Viewable>(ViewModels::Engine::GetDefault().GetLookup()->Find("Tablet"));
    const Ptr<Kelvo::GameObject> object = Cast<Views::ViewableView>(tablet.GetView())->GetGameObject();
    for (const Ptr<Kelvo::UILabel>& label : object->GetComponentsInChildren<Kelvo::UILabel>()) {
        const Ptr<Kelvo::UIPanel> panel = Kelvo::UIPanel::Find(label->GetGameObject());
        if (label->IsEnabled() && !label->GetText().empty() && panel && panel->GetFinalAlpha() > 0.9f) {
            texts.push_back(label->GetText());
        }
    }
    return texts;
}

/// The lab, played by the mouse, has an end that the learner sees and can leave by: the raised tablet says that the
/// lab is done and offers to leave it, which ends a run that the command line started. On the way the tablet's
/// screen is never blank: it says what to do.
TEST_P(FirstLabBenchTest, EndsOnTheTabletWithAWayOut) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    const auto says = [](const std::string& text) { return testing::Contains(HasSubstr(text)); };
    EXPECT_THAT(TextsOnTheTablet(), says("Click the bench to walk to it.")) << "the tablet is blank at the start";
    // Raised by a click on what shows of it, it says so in full.
    ASSERT_NO_FATAL_FAILURE(RaiseTheLoweredTablet());
    Picture("start");
    ASSERT_NO_FATAL_FAILURE(PutTheTabletAwayAndPlayToTheQuestion());
    RunSeconds(1);
    ClickWidget(ButtonSaying("100 mL"));
    ASSERT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3));
    RunSeconds(0.2);
    ClickWidget(ObjectOf("NextButton"));

    ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 5)) << OpenTask();
    RunSeconds(1.5);
    EXPECT_TRUE(LeftHand().IsKivtabEnlarged()) << "the end is not shown on the raised tablet";
    EXPECT_THAT(TextsOnTheTablet(), says("You have finished the lab. Well done!"));
    // With the score that the answers earned, out of what they could.
    const std::string score = Read<std::string>("ScoreManager.ScoreStatus");
    EXPECT_THAT(score, testing::Not(testing::StartsWith("0 /")));
    EXPECT_THAT(TextsOnTheTablet(), says("Score " + score));
    const Kelvo::GameObject& leave = ObjectOf("LeaveButton");
    EXPECT_THAT(TextsOnTheTablet(), says("Leave the lab"));
    ExpectInFront(CornersOf(leave), "Leave the lab");
    // Both of its ways on are drawn, not only found by a click: the end's page lies over the page's own widgets.
    Kelvo::InputFeed::MoveMouse({4, 4});
    RunSeconds(0.5);
    const Kelvo::Image end = Picture("end");
    const auto pixelsOfTheColour = [](const Kelvo::Image& picture, const std::vector<Vector2>& area,
                                      Kelvo::Color32 colour) {
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        for (const Vector2 pixel : area) {
            low = Vector2::Min(low, pixel);
            high = Vector2::Max(high, pixel);
        }
        int count = 0;
        for (int y = std::max(0, Kelvo::Mathf::FloorToInt(low.y));
             y < std::min(picture.Height, Kelvo::Mathf::FloorToInt(high.y)); ++y) {
            for (int x = std::max(0, Kelvo::Mathf::FloorToInt(low.x));
                 x < std::min(picture.Width, Kelvo::Mathf::FloorToInt(high.x)); ++x) {
                const Kelvo::Color32 p = picture.At(x, y);
                count += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 60 ? 1 : 0;
            }
        }
        return count;
    };
    const auto pixelsOfCorners = [](const std::array<Vector3, 4>& corners) {
        std::vector<Vector2> pixels;
        for (const Vector3& corner : corners) {
            pixels.push_back(PixelOf(corner));
        }
        return pixels;
    };
    const Kelvo::Color32 buttonColour{229, 57, 155, 255};
    const Kelvo::GameObject& putAway = ObjectOf("PutAwayButton");
    EXPECT_GT(pixelsOfTheColour(end, pixelsOfCorners(CornersOf(leave)), buttonColour), 100)
        << "Leave the lab is not drawn";
    EXPECT_GT(pixelsOfTheColour(end, pixelsOfCorners(CornersOf(putAway)), buttonColour), 100)
        << "Put away is not drawn at the end, though a click on its place puts the tablet away";
    // Put away, the finished lab's tablet shows its heading in the corner, where the whole corner was blank white.
    ClickWidget(putAway);
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
    RunSeconds(1);
    Kelvo::InputFeed::MoveMouse({static_cast<float>(Kelvo::Screen::GetWidth()) - 4, 4});
    RunSeconds(0.5);
    const std::vector<Vector2> lowered = ExpectInFront(CornersOfTheScreen(), "the finished lab's lowered tablet", true);
    ASSERT_FALSE(lowered.empty());
    EXPECT_GT(pixelsOfTheColour(Picture("end-lowered"), lowered, Kelvo::Color32{18, 128, 140, 255}), 200)
        << "what shows of the finished lab's lowered tablet is blank";
    ASSERT_NO_FATAL_FAILURE(RaiseTheLoweredTablet());
    ASSERT_FALSE(Kelvo::Application::IsQuitRequested());
    ClickWidget(leave);
    EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 5)) << "Leave the lab leaves nothing";
}

/// How high a text's font is drawn in the window, in pixels, by the camera that draws it: at the size that the label
/// lays it out at, which a label that shrinks its content lowers until the text fits.
float DrawnFontSize(const Kelvo::UILabel& label, const Kelvo::Camera& camera) {
    float low = std::numeric_limits<float>::max();
    float high = -low;
    for (const Vector3 corner : label.GetWorldCorners()) {
        const float y = camera.WorldToScreenPoint(corner).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return (high - low) * label.GetLayout().GetFontSize() / static_cast<float>(std::max(1, label.GetHeight()));
}

/// The texts on the raised tablet that are drawn smaller than `least` pixels, each with its size.
std::vector<std::string> TextsOnTheTabletSmallerThan(float least) {
    const auto& tablet =
        CastOrThrow<ViewModels::Viewable>(ViewModels::Engine::GetDefault().GetLookup()->Find("Tablet"));
    const Ptr<Kelvo::GameObject> object = Cast<Views::ViewableView>(tablet.GetView())->GetGameObject();
    std::vector<std::string> small;
    for (const Ptr<Kelvo::UILabel>& label : object->GetComponentsInChildren<Kelvo::UILabel>()) {
        const Ptr<Kelvo::UIPanel> panel = Kelvo::UIPanel::Find(label->GetGameObject());
        if (!label->IsEnabled() || label->GetText().empty() || !panel || panel->GetFinalAlpha() <= 0.9f) {
            continue;
        }
        if (const float size = DrawnFontSize(*label, *Kelvo::Camera::GetMain()); size < least) {
            small.push_back(Format("\"{0}\" is drawn {1:F1} pixels high", label->GetText(), size));
        }
    }
    return small;
}

/// The texts on the tablet that a learner reads while it is lowered in its corner: those whose printed words the
/// window shows whole, drawn at least 10 pixels high. A label's box may reach out of the window while its words, drawn
/// at one side of it, stand inside.
std::vector<std::string> TextsReadOnTheLoweredTablet() {
    const auto& tablet =
        CastOrThrow<ViewModels::Viewable>(ViewModels::Engine::GetDefault().GetLookup()->Find("Tablet"));
    const Ptr<Kelvo::GameObject> object = Cast<Views::ViewableView>(tablet.GetView())->GetGameObject();
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    const Vector2 window{static_cast<float>(Kelvo::Screen::GetWidth()), static_cast<float>(Kelvo::Screen::GetHeight())};
    std::vector<std::string> read;
    for (const Ptr<Kelvo::UILabel>& label : object->GetComponentsInChildren<Kelvo::UILabel>()) {
        const Ptr<Kelvo::UIPanel> panel = Kelvo::UIPanel::Find(label->GetGameObject());
        if (!label->IsEnabled() || label->GetText().empty() || !panel || panel->GetFinalAlpha() <= 0.9f ||
            DrawnFontSize(*label, eye) < 10) {
            continue;
        }
        // Where across its box the words are printed: at the side that its alignment, or else its pivot, names.
        using enum Kelvo::TextAlignment;
        const Kelvo::TextAlignment alignment = label->GetAlignment() == Automatic || label->GetAlignment() == Justified
                                                   ? Kelvo::GetAlignmentAt(label->GetPivot())
                                                   : label->GetAlignment();
        const float side = alignment == Left ? 0.f : alignment == Center ? 0.5f : 1.f;
        const float width = static_cast<float>(std::max(1, label->GetWidth()));
        const float printed = std::min(1.f, label->GetPrintedSize().x / width);
        const float from = side * (1 - printed);
        const std::array<Vector3, 4> corners = label->GetWorldCorners();
        bool isWhole = true;
        for (const float across : {from, from + printed}) {
            for (const float up : {0.f, 1.f}) {
                const Vector3 pixel = eye.WorldToScreenPoint(Vector3::Lerp(
                    Vector3::Lerp(corners[0], corners[3], across), Vector3::Lerp(corners[1], corners[2], across), up));
                isWhole &= pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x <= window.x && pixel.y <= window.y;
            }
        }
        if (isWhole) {
            read.push_back(label->GetText());
        }
    }
    return read;
}

/// Where a label prints its words, in the window: the printed size at the side that its alignment, or else its pivot,
/// names, and at the height where the label starts its lines.
Kelvo::Rect PrintedRectOf(const Kelvo::UILabel& label, const Kelvo::Camera& eye) {
    using enum Kelvo::TextAlignment;
    const Kelvo::TextAlignment alignment = label.GetAlignment() == Automatic || label.GetAlignment() == Justified
                                               ? Kelvo::GetAlignmentAt(label.GetPivot())
                                               : label.GetAlignment();
    const float side = alignment == Left ? 0.f : alignment == Center ? 0.5f : 1.f;
    const Kelvo::Rect box = label.GetLocalRect();
    const Vector2 printed = Vector2::Min(label.GetPrintedSize(), box.Size());
    const Vector2 low{box.x + side * (box.width - printed.x), label.GetTextOrigin().y - printed.y};
    Vector2 least{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 most = -least;
    for (const Vector2 corner : {low, low + Vector2{printed.x, 0}, low + Vector2{0, printed.y}, low + printed}) {
        const Vector3 pixel = eye.WorldToScreenPoint(label.GetTransform().TransformPoint(Vector3::FromXY(corner)));
        least = Vector2::Min(least, Vector2{pixel.x, pixel.y});
        most = Vector2::Max(most, Vector2{pixel.x, pixel.y});
    }
    return Kelvo::Rect::FromMinMax(least, most);
}

/// The pairs of texts on the raised tablet whose printed words lie over each other by more than a pixel.
std::vector<std::string> TextsOnTheTabletOverEachOther() {
    const auto& tablet =
        CastOrThrow<ViewModels::Viewable>(ViewModels::Engine::GetDefault().GetLookup()->Find("Tablet"));
    const Ptr<Kelvo::GameObject> object = Cast<Views::ViewableView>(tablet.GetView())->GetGameObject();
    std::vector<std::pair<std::string, Kelvo::Rect>> printed;
    for (const Ptr<Kelvo::UILabel>& label : object->GetComponentsInChildren<Kelvo::UILabel>()) {
        const Ptr<Kelvo::UIPanel> panel = Kelvo::UIPanel::Find(label->GetGameObject());
        if (label->IsEnabled() && !Text::Trim(label->GetText()).empty() && panel && panel->GetFinalAlpha() > 0.9f) {
            printed.emplace_back(label->GetText(), PrintedRectOf(*label, *Kelvo::Camera::GetMain()));
        }
    }
    std::vector<std::string> over;
    for (std::size_t one = 0; one < printed.size(); ++one) {
        for (std::size_t other = one + 1; other < printed.size(); ++other) {
            const Kelvo::Rect& a = printed[one].second;
            const Kelvo::Rect& b = printed[other].second;
            const Vector2 shared = Vector2::Min(a.Max(), b.Max()) - Vector2::Max(a.Min(), b.Min());
            const float across = shared.x;
            const float up = shared.y;
            // A heading drawn again at its place over a page that covers the first reads as one.
            if (across > 1 && up > 1 && printed[one].first != printed[other].first) {
                over.push_back(Format("\"{0}\" lies over \"{1}\" by {2:F0}x{3:F0} pixels", printed[one].first,
                                      printed[other].first, across, up));
            }
        }
    }
    return over;
}

const Kelvo::GameObject& AnswerNamed(const std::string& answer);

/// The first lab played to its end by mouse or by keys, in a window of each shape that learners have.
class FirstLabEndTest : public FirstLabBenchTest {
protected:
    /// Every text on the raised tablet, the question's and the end's with what the keys are told there, reads in
    /// every window: none is drawn smaller than 16 pixels.
    void ExpectEveryTextOnTheTabletReadableToTheEnd(const std::string& plays) {
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        RunSeconds(1.5);
        const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        Picture(Format("question-{0}-{1}", plays, window));
        // Below that a line of the tablet, drawn in the room and softened by the filtering of its picture, reads as a
        // smudge, as the end's hint for the keys did at 800x600.
        constexpr float least = 16;
        EXPECT_THAT(TextsOnTheTabletSmallerThan(least), testing::IsEmpty()) << window << ", the question";
        ASSERT_NO_FATAL_FAILURE(AnswerRightlyAndGoOnToTheEnd());
        ASSERT_TRUE(LeftHand().IsKivtabEnlarged());
        Picture(Format("end-{0}-{1}", plays, window));
        EXPECT_THAT(TextsOnTheTabletSmallerThan(least), testing::IsEmpty()) << window << ", the end";
    }
    /// Answers the raised question rightly, goes on by its Continue, and waits until the lab is done.
    static void AnswerRightlyAndGoOnToTheEnd() {
        ClickWidget(AnswerNamed("100 mL"));
        ASSERT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3));
        RunSeconds(0.2);
        ClickWidget(ObjectOf("NextButton"));
        ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 5));
        RunSeconds(1.5);
    }
};
using FirstLabEndByKeysTest = ByKeys<FirstLabEndTest>;

const auto EveryWindowOfTheEnd = testing::Values(Vector2{1280, 720}, Vector2{800, 600}, Vector2{1024, 768},
                                                 Vector2{1440, 900}, Vector2{768, 1024}, Vector2{2560, 1080});
INSTANTIATE_TEST_SUITE_P(Windows, FirstLabEndTest, EveryWindowOfTheEnd, Testing::NameOfWindowSize);
INSTANTIATE_TEST_SUITE_P(Windows, FirstLabEndByKeysTest, EveryWindowOfTheEnd, Testing::NameOfWindowSize);

TEST_P(FirstLabEndTest, EveryTextOnTheTabletReadsInEveryWindowToTheEnd) {
    ExpectEveryTextOnTheTabletReadableToTheEnd("mouse");
}

TEST_P(FirstLabEndByKeysTest, EveryTextOnTheTabletReadsInEveryWindowToTheEnd) {
    ExpectEveryTextOnTheTabletReadableToTheEnd("keys");
}

/// In Arabic, the tablet's lines read from the right: the heading of each page stands at the right, where the score
/// stands too. At every page to the end, in every window, no text on the raised tablet lies over another and none is
/// drawn too small to read: the heading lay over the score, which its two lines drew at half its size.
TEST_P(FirstLabEndTest, InArabicNoTextOnTheTabletLiesOverAnotherOrIsDrawnSmallToTheEnd) {
    SetTheLanguageOf("first-lab-bench", "ar");
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
    const auto expectReadable = [&](const std::string& page) {
        Picture(Format("arabic-{0}-{1}", page, window));
        EXPECT_THAT(TextsOnTheTabletOverEachOther(), testing::IsEmpty()) << window << ", " << page;
        EXPECT_THAT(TextsOnTheTabletSmallerThan(16), testing::IsEmpty()) << window << ", " << page;
    };
    ASSERT_NO_FATAL_FAILURE(RaiseTheLoweredTablet());
    expectReadable("start");
    ASSERT_NO_FATAL_FAILURE(PutTheTabletAwayAndPlayToTheQuestion());
    RunSeconds(1.5);
    expectReadable("question");
    ASSERT_NO_FATAL_FAILURE(AnswerRightlyAndGoOnToTheEnd());
    ASSERT_TRUE(LeftHand().IsKivtabEnlarged());
    expectReadable("end");
}

/// Lowered in its corner, the tablet shows words that a learner reads there at every step to the end, not a band of
/// colour over white: at the start, at the bench, with the jug in hand and after the pour, and once the lab is done
/// and the tablet put away.
TEST_P(FirstLabEndTest, TheLoweredTabletShowsWordsInItsCornerAtEveryStep) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    const std::string window = Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
    const auto expectWords = [&](const std::string& moment) {
        ASSERT_FALSE(LeftHand().IsKivtabEnlarged()) << moment;
        Picture("corner-" + moment);
        EXPECT_THAT(TextsReadOnTheLoweredTablet(), testing::Not(testing::IsEmpty()))
            << window << ": nothing on the lowered tablet reads " << moment;
    };
    expectWords("at the start");
    for (const char* id : {"Bench", "Jug", "Beaker"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        RunSeconds(1);
        expectWords(Format("after the {0}", id));
    }
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("JugSpot"));
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(1);
    ASSERT_NO_FATAL_FAILURE(AnswerRightlyAndGoOnToTheEnd());
    ClickWidget(ObjectOf("PutAwayButton"));
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
    RunSeconds(1);
    expectWords("at the end");
}

/// The button of the question's answer whose name, in the order it is read, ends with the answer's words: the words
/// that a right-to-left line draws are in the order of display.
const Kelvo::GameObject& AnswerNamed(const std::string& answer) {
    const auto& dialogue =
        CastOrThrow<ViewModels::GUI::GUIDialogue>(ViewModels::Engine::GetDefault().GetLookup()->Find("Dialogue"));
    for (const Ptr<ViewModels::GUI::GUIButton>& button :
         dialogue.FindChildrenRecursively<ViewModels::GUI::GUIButton>()) {
        const auto view = Cast<Views::ViewableView>(button->GetView());
        // A translation may keep a number with its unit by a space that does not break.
        if (button->IsVisibleInHierarchy() && Text::Replace(button->GetName(), "\u00A0", " ").ends_with(" " + answer) &&
            view && view->GetGameObject()) {
            return *view->GetGameObject();
        }
    }
    throw InvalidOperationException("No answer is named {0}", answer);
}

/// The card as it is drawn now, in the order of its lines.
std::string CardAsDrawn() {
    const auto view = Cast<Views::ViewableView>(
        CastOrThrow<ViewModels::Viewable>(ViewModels::Engine::GetDefault().GetLookup()->Find("Instructions"))
            .GetView());
    const Ptr<Kelvo::UILabel> label =
        view && view->GetGameObject() ? view->GetGameObject()->GetComponentInChildren<Kelvo::UILabel>() : nullptr;
    return label && label->IsEnabled() && label->GetGameObject().IsActiveInHierarchy() ? label->GetText() : "";
}

/// The card follows the question on the tablet, by mouse and by keys, in each language that the lab ships: while the
/// question is asked it asks for an answer and names no Continue, which is not there yet; while the reply shows, it
/// says to go on by the Continue under it, named as the tablet names it. So after a wrong answer, and again after the
/// right one.
void FirstLabBenchTest::ExpectTheCardToFollowTheQuestion(const std::string& language) {
    const std::string lab = IsByKeys() ? "first-lab-keys-window" : "first-lab-bench";
    SetTheLanguageOf(lab, language);
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(1);
    const auto& next = ObjectOf("NextButton");
    const auto isReplyShown = [] {
        return CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("NextButton")).IsVisible();
    };
    const std::string question = CardAsDrawn();
    ASSERT_FALSE(question.empty()) << "no card while the question is asked";
    for (const char* answer : {"200 mL", "100 mL"}) {
        ASSERT_FALSE(isReplyShown());
        const std::string continueAsShown = next.GetComponentInChildren<Kelvo::UILabel>(true)->GetText();
        EXPECT_EQ(CardAsDrawn(), question) << "before the answer " << answer;
        EXPECT_FALSE(Text::Contains(question, continueAsShown))
            << "the card names " << continueAsShown << " while the question is asked: " << question;
        ClickWidget(AnswerNamed(answer));
        ASSERT_TRUE(RunUntil(isReplyShown, 3));
        RunSeconds(0.5);
        Picture(Format("reply-card-{0}-{1}", language, answer));
        const std::string reply = CardAsDrawn();
        EXPECT_NE(reply, question) << "the card still asks for the answer while the reply to " << answer << " shows";
        EXPECT_TRUE(Text::Contains(reply, continueAsShown))
            << "while the reply to " << answer << " shows, the card does not name " << continueAsShown << ": " << reply;
        ClickWidget(next);
        ASSERT_TRUE(RunUntil([&] { return !isReplyShown(); }, 3));
        RunSeconds(0.5);
    }
}

TEST_P(FirstLabBenchTest, TheCardSaysWhatToDoAtEachMomentOfTheQuestion) {
    ExpectTheCardToFollowTheQuestion("en_US");
}
TEST_P(FirstLabBenchTest, TheArabicCardSaysWhatToDoAtEachMomentOfTheQuestion) {
    ExpectTheCardToFollowTheQuestion("ar");
}

/// In Arabic, to which the lab is translated, it starts with the sample's Arabic fonts and its tablet reads from right
/// to left: each line shaped into the letters' joined forms and turned into the order of display, and aligned to the
/// right.
TEST_P(FirstLabBenchTest, InArabicTheTabletReadsFromRightToLeft) {
    SetTheLanguageOf("first-lab-bench", "ar");
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(RaiseTheLoweredTablet());
    Picture("arabic");
    Ptr<Kelvo::UILabel> task;
    for (const Ptr<Kelvo::UILabel>& label : ObjectOf("Tablet").GetComponentsInChildren<Kelvo::UILabel>()) {
        // The task's last but one word, "to go", as the line shows it: joined and turned.
        task = Text::Contains(label->GetText(), Kelvo::ArabicShaper::Shape("لتذهب")) ? label : task;
    }
    ASSERT_TRUE(task) << "no label on the tablet shows the task in shaped Arabic: "
                      << testing::PrintToString(TextsOnTheTablet());
    // Shaped letters are Arabic presentation forms, U+FE70 and on.
    EXPECT_THAT(task->GetText(), HasSubstr("\xEF\xBB"));
    EXPECT_EQ(task->GetAlignment(), Kelvo::TextAlignment::Right);
    const auto& font = *task->GetFont();
    EXPECT_EQ(font.GetName(), "NotoSansArabic-Regular") << "the label is not drawn with the sample's Arabic font";
}

/// The bench in the window shapes of the learners, wide and square, tall and low, with the lab started in a language
/// that it is not translated into.
class FirstLabNoticeTest : public FirstLabBenchTest {
protected:
    /// Starts the lab in German, which it has no translation for, and finds the notice that says so.
    static Kelvo::UILabel& StartWithTheNotice() {
        SetTheLanguageOf("first-lab-bench", "de_DE");
        if (!OpenTheLab()) {
            throw InvalidOperationException("The lab did not start");
        }
        RunSeconds(1);
        const std::string notice =
            "de_DE translations for this simulation are not yet supported. The simulation will be shown in English";
        Ptr<Kelvo::UILabel> told;
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            const Ptr<Kelvo::UIPanel> panel = Kelvo::UIPanel::Find(label->GetGameObject());
            if (label->GetText() == notice && label->IsEnabled() && panel && panel->GetFinalAlpha() > 0.9f) {
                told = label;
            }
        }
        if (!told) {
            throw InvalidOperationException("Nothing on the screen tells of the language");
        }
        return *told;
    }
    /// Where a point of a widget lies in the window: drawn over the room, by the camera of the window's own widgets.
    static Vector2 PixelOfWidget(const Kelvo::UIWidget& widget, Vector3 point) {
        const Ptr<Kelvo::UICamera> overlay = Kelvo::UICamera::FindCameraForLayer(widget.GetGameObject().GetLayer());
        return overlay->GetGameObject().GetComponent<Kelvo::Camera>()->WorldToScreenPoint(point).XY();
    }
    /// Where the largest widget under the object is drawn in the window.
    static Kelvo::Rect RectOfWidgets(const Kelvo::UIWidget& widget, const Kelvo::GameObject& object) {
        const std::array<Vector3, 4> corners = CornersOf(object);
        const Vector2 one = PixelOfWidget(widget, corners[0]);
        const Vector2 other = PixelOfWidget(widget, corners[2]);
        return Kelvo::Rect::FromMinMax(Vector2::Min(one, other), Vector2::Max(one, other));
    }
    static void PressOk() {
        Ptr<Kelvo::UILabel> ok;
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            ok = label->GetText() == "Ok" && label->GetGameObject().IsActiveInHierarchy() ? label : ok;
        }
        ASSERT_TRUE(ok) << "the notice has no Ok";
        const std::array<Vector3, 4> button = CornersOf(ok->GetTransform().GetParent()->GetGameObject());
        ClickAt(PixelOfWidget(*ok, (button[0] + button[2]) / 2));
        ASSERT_TRUE(RunUntil([] { return !Read<bool>("MessageDialog.IsVisible"); }, 2)) << "Ok leaves the notice up";
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabNoticeTest,
                         testing::Values(Vector2{1280, 720}, Vector2{1024, 768}, Vector2{1024, 600}, Vector2{800, 600}),
                         Testing::NameOfWindowSize);

/// A teacher who sets the lab to a language that it is not translated into, or mistypes one, is told so on the screen,
/// in the launcher's words for a lab without the learner's language, over the bench and in front of all; Ok puts the
/// notice away, and the lab goes on in English.
TEST_P(FirstLabNoticeTest, ALanguageThatTheLabIsNotShownInIsToldOfOnTheScreen) {
    const Kelvo::UILabel& told = StartWithTheNotice();
    Picture("language-notice");
    for (const Vector3 corner : told.GetWorldCorners()) {
        EXPECT_TRUE(IsOnScreen(PixelOfWidget(told, corner))) << "the notice runs off the window";
    }
    ASSERT_NO_FATAL_FAILURE(PressOk());
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    EXPECT_EQ(Read<std::string>("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay"),
              "Click the jug to pick it up.");
}

/// The notice hides what stands behind it: the bench and the room show nowhere through its panel, so that its words
/// read alone.
TEST_P(FirstLabNoticeTest, TheNoticeHidesWhatStandsBehindIt) {
    const Kelvo::UILabel& told = StartWithTheNotice();
    const Kelvo::Rect notice = RectOfWidgets(told, told.GetComponentInParent<Kelvo::UIPanel>()->GetGameObject());
    const Kelvo::Image with = Picture("notice-over-the-bench");
    ASSERT_NO_FATAL_FAILURE(PressOk());
    RunSeconds(1);
    const Kelvo::Image behind = Picture("behind-the-notice");
    EXPECT_THAT(Testing::WhatShowsThrough(with, behind, notice), testing::IsEmpty());
}

/// The notice holds the lab until it is answered: a click on its words, over the bench that stands behind them, and one
/// on the bench beside it, walk nowhere and leave the notice up; once Ok is pressed the bench takes the click.
TEST_P(FirstLabNoticeTest, NothingBehindOrBesideTheNoticeTakesAClickUntilItIsAnswered) {
    const Kelvo::UILabel& told = StartWithTheNotice();
    const Vector2 onTheWords = RectOfWidgets(told, told.GetGameObject()).Center();
    const Kelvo::Rect notice = RectOfWidgets(told, told.GetComponentInParent<Kelvo::UIPanel>()->GetGameObject());
    // The bench's front, low in the window, where the notice in the middle does not reach.
    const Kelvo::Bounds bench = ObjectOf("Bench").GetComponentInChildren<Kelvo::Collider>()->GetBounds();
    const Vector2 besideIt = PixelOf({bench.Center.x, bench.Min().y + 0.15f * bench.Size.y, bench.Min().z});
    ASSERT_TRUE(IsOnScreen(besideIt));
    ASSERT_FALSE(notice.Contains(besideIt))
        << "the bench's front at " << besideIt.x << ", " << besideIt.y << " lies under the notice";
    for (const auto& [where, pixel] :
         {std::pair{"on the notice's words", onTheWords}, {"beside the notice", besideIt}}) {
        ClickAt(pixel);
        RunSeconds(1.5);
        EXPECT_EQ(OpenTask(), "GoToBench") << "a click " << where << " walked to the bench";
        EXPECT_TRUE(Read<bool>("MessageDialog.IsVisible")) << "a click " << where << " put the notice away";
    }
    ASSERT_NO_FATAL_FAILURE(PressOk());
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
}

/// The bench by mouse, with the desktop's pointer outside the window until a button of the lab shows: a notice over the
/// room, or the raised tablet's Put away.
class FirstLabEnteringPointerTest : public FirstLabNoticeTest {
protected:
    void SetUp() override {
        FirstLabNoticeTest::SetUp();
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(2);
        ASSERT_FALSE(Kelvo::Input::HasMousePosition());
    }
    static bool IsTheNoticeAnswered() { return !Read<bool>("MessageDialog.IsVisible"); }
    /// As the learner raises it: by Space with the keys, else as a click on it does.
    void RaiseTheTablet() {
        if (IsByKeys()) {
            PressOnKeyboard(Kelvo::KeyCode::Space);
        } else {
            LeftHand().SetIsKivtabEnlarged(true);
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 3));
        RunSeconds(1);
    }
    /// Where the shown button that says `text` is drawn, in points from the window's top left.
    static Vector2 PointOfButtonSaying(const std::string& text) {
        Ptr<Kelvo::UILabel> found;
        for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
            found = label->GetText() == text && label->GetGameObject().IsActiveInHierarchy() ? label : found;
        }
        if (!found) {
            throw InvalidOperationException("No button says {0}", text);
        }
        const std::array<Vector3, 4> button = CornersOf(found->GetTransform().GetParent()->GetGameObject());
        const Vector2 pixel = PixelOfWidget(*found, (button[0] + button[2]) / 2);
        return {pixel.x, static_cast<float>(Kelvo::Screen::GetHeight()) - 1 - pixel.y};
    }
    /// The learner's pointer enters the window straight onto the button that says `text`, and is pressed at once: it
    /// aimed at the button on its way in, by mouse as with the keys, and the press answers it.
    void EnterOntoAndPress(const std::string& text, const std::function<bool()>& isAnswered) {
        PointOnDesktop(PointOfButtonSaying(text));
        RunFrames(2);
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil(isAnswered, 2)) << "the first press on " << text << " is dropped";
    }
    /// The pointer that entered onto the notice's Ok and answered it rests there; the keys may take over and move the
    /// view. The same notice rises under the pointer again: a press then was not aimed at it and answers nothing,
    /// until the pointer has moved onto it.
    void ExpectANoticeRisenUnderTheRestingPointerToWaitForAnAim() {
        Testing::ShowANotice();
        const Vector2 ok = PointOfButtonSaying("Ok");
        ASSERT_NO_FATAL_FAILURE(EnterOntoAndPress("Ok", IsTheNoticeAnswered));
        RunSeconds(1);
        if (IsByKeys()) {
            // Right chooses the bench, and Return takes the learner to it: the view flies there.
            const Kelvo::Quaternion look = Kelvo::Camera::GetMain()->GetTransform().GetRotation();
            PressOnKeyboard(Kelvo::KeyCode::RightArrow);
            RunSeconds(1);
            PressOnKeyboard(Kelvo::KeyCode::Return);
            ASSERT_TRUE(RunUntil([] { return OpenTask() != "GoToBench"; }, 5));
            RunSeconds(2);
            ASSERT_NE(Kelvo::UICamera::GetCurrentScheme(), Kelvo::ControlScheme::Mouse);
            ASSERT_GT(Kelvo::Quaternion::Angle(look, Kelvo::Camera::GetMain()->GetTransform().GetRotation()), 1);
        }
        Testing::ShowANotice();
        ASSERT_EQ(PointOfButtonSaying("Ok"), ok);
        // A learner still clicking in place where the notice rose reaches nothing of it, nor of what it stands over.
        EXPECT_THAT(Testing::WhatClicksInPlaceReach([this](bool isPressed) { HoldOnDesktop(isPressed); }),
                    testing::IsEmpty());
        RunSeconds(1);
        EXPECT_FALSE(IsTheNoticeAnswered()) << "a press under the resting pointer answers the notice that rose there";
        PointOnDesktop(ok + Vector2{3, 0});
        PointOnDesktop(ok);
        RunFrames(2);
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil(IsTheNoticeAnswered, 2)) << "a press aimed at the notice's Ok leaves it up";
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabEnteringPointerTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

using FirstLabEnteringPointerByKeysTest = ByKeys<FirstLabEnteringPointerTest>;

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabEnteringPointerByKeysTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

TEST_P(FirstLabEnteringPointerTest, APointerThatEntersOntoTheNoticesOkAnswersItAtTheFirstPress) {
    Testing::ShowANotice();
    EnterOntoAndPress("Ok", IsTheNoticeAnswered);
}

TEST_P(FirstLabEnteringPointerByKeysTest, APointerThatEntersOntoTheNoticesOkAnswersItAtTheFirstPress) {
    Testing::ShowANotice();
    EnterOntoAndPress("Ok", IsTheNoticeAnswered);
}

TEST_P(FirstLabEnteringPointerTest, APointerThatEntersOntoTheTabletsPutAwayLowersItAtTheFirstPress) {
    ASSERT_NO_FATAL_FAILURE(RaiseTheTablet());
    EnterOntoAndPress("Put away", [] { return !LeftHand().IsKivtabEnlarged(); });
}

TEST_P(FirstLabEnteringPointerByKeysTest, APointerThatEntersOntoTheTabletsPutAwayLowersItAtTheFirstPress) {
    ASSERT_NO_FATAL_FAILURE(RaiseTheTablet());
    EnterOntoAndPress("Put away", [] { return !LeftHand().IsKivtabEnlarged(); });
}

TEST_P(FirstLabEnteringPointerTest, ANoticeRisenAgainUnderTheRestingPointerTakesNoPressUntilAimedAt) {
    ExpectANoticeRisenUnderTheRestingPointerToWaitForAnAim();
}

TEST_P(FirstLabEnteringPointerByKeysTest, ANoticeRisenAgainUnderTheRestingPointerTakesNoPressUntilAimedAt) {
    ExpectANoticeRisenUnderTheRestingPointerToWaitForAnAim();
}

/// The bench played walking, as a teacher may set the lab: the learner walks by the keys and aims with a crosshair that
/// the mouse steers.
class FirstLabWalkingTest : public FirstLabEnteringPointerTest {
protected:
    void SetUp() override {
        FirstLabBenchTest::SetUp();
        const std::string settings = (Testing::TempFolder() / "first-lab-bench" / "Settings.xml").string();
        File::Write(settings, Text::Replace(File::ReadAllText(settings), R"(NavigationMode="Classic")",
                                            R"(NavigationMode="Walking")"));
        ASSERT_NO_FATAL_FAILURE(AdaptTheLab(Testing::TempFolder() / "first-lab-bench"));
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(2);
    }
    /// Changes the lab in `folder` before it opens.
    virtual void AdaptTheLab(const std::filesystem::path& /*folder*/) {}
    static Views::PlayerView& ThePlayer() { return *Views::PlayerView::Of(GetEngine()); }
    /// Walks forward, by W held down for that long.
    static void Walk(double seconds) {
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, true);
        RunSeconds(seconds);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, false);
        RunSeconds(0.5);
    }
    /// Steers the crosshair by moves of the desktop's pointer until it rests on `pixel`, from the window's bottom left.
    void SteerTheCrosshairOnto(Vector2 pixel) {
        for (int move = 0; move < 100; ++move) {
            const Vector2 off = pixel - ThePlayer().GetInputPosition();
            if (off.Magnitude() < 2) {
                return;
            }
            const Vector2 step = off.Magnitude() > 40 ? off.Normalized() * 40 : off;
            DesktopPointer += Vector2{std::round(step.x), -std::round(step.y)};
            PointOnDesktop(DesktopPointer);
            RunFrames(1);
        }
        FAIL() << "the crosshair does not come to " << pixel.x << ", " << pixel.y;
    }
    /// Steers the crosshair by what the learner sees of it, its picture, onto the pixel that `target` gives, from the
    /// window's bottom left, and clicks there.
    void ClickWithTheDrawnCrosshair(const std::function<Vector2()>& target, bool isInTheRoom = false) {
        const auto draw = [this] { return Draw(); };
        const auto moveBy = [this](Vector2 by) {
            DesktopPointer += by;
            PointOnDesktop(DesktopPointer);
        };
        Kelvo::GameObject& crosshair = *ThePlayer().GetCrosshair()->GetCrosshairObject();
        const auto beside = [&] { return target() + Vector2{0, 20}; };
        if (isInTheRoom) {
            ASSERT_NO_FATAL_FAILURE(Testing::TurnTheViewTowards(target, moveBy));
        }
        ASSERT_NO_FATAL_FAILURE(Testing::SteerTheDrawnCrosshairOnto(beside, crosshair, draw, moveBy));
        ASSERT_NO_FATAL_FAILURE(Testing::SteerTheDrawnCrosshairOnto(target, crosshair, draw, moveBy));
        RunFrames(2);
        EXPECT_FALSE(Testing::IsThePointerDrawn()) << "the desktop's pointer is drawn beside the crosshair";
        ClickOnDesktop();
    }
    /// Walks up to a thing in the room: the learner stands on the floor, the thing a step away straight ahead, and
    /// looks at it by the crosshair.
    static void WalkUpTo(const std::string& id) {
        Testing::StandOnTheFloorBefore(ThePlayer().GetGameObject()->GetTransform(),
                                       Kelvo::Camera::GetMain()->GetTransform(), ObjectOf(id), 0.8f);
        RunSeconds(0.5);
    }
    /// Where the learner sees the middle of a thing in the room, which the eye's ray there must meet first: what the
    /// hands hold, hung below the eye, must not hide it.
    static Vector2 SeenMiddleOfThing(const std::string& id) {
        const Vector2 middle = PixelOfThing(id);
        const std::optional<Kelvo::RaycastHit> hit =
            Kelvo::Physics::Raycast(Kelvo::Camera::GetMain()->ScreenPointToRay(middle), 100);
        const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
        if (IsOnScreen(middle) && (!collider || !collider->GetTransform().IsChildOf(ObjectOf(id).GetTransform()))) {
            throw InvalidOperationException("The middle of {0} is hidden behind {1}", id,
                                            collider ? collider->GetGameObject().GetName() : "nothing");
        }
        return middle;
    }
    /// Nothing that the hands hold stands in the middle of the view, where the learner aims.
    static void ExpectTheMiddleOfTheViewClear(const std::string& when) {
        EXPECT_THAT(Testing::HeldThingsInTheMiddleOfTheView(*Kelvo::Camera::GetMain(),
                                                            ThePlayer().GetHandsRoot()->GetTransform()),
                    testing::IsEmpty())
            << "held in the middle of the view " << when;
    }
    /// Where the learner sees the middle of a widget on the tablet.
    static Vector2 PixelOfWidget(const std::string& id) {
        const std::array<Vector3, 4> corners = CornersOf(ObjectOf(id));
        return PixelOf((corners[0] + corners[2]) / 2);
    }
    /// Walking, plays the bench by the crosshair until its question stands on the raised tablet, and steps back from
    /// the bench to read it.
    void PlayToTheQuestionByTheCrosshair() {
        const auto play = [&](const std::string& id, const std::string& task) {
            EXPECT_THAT(Testing::ArrowsLeadingAround(ObjectOf(id)), testing::IsEmpty())
                << "at " << task << " the hint arrow leads around the " << id;
            WalkUpTo(id);
            ASSERT_NO_FATAL_FAILURE(ClickWithTheDrawnCrosshair([&] { return SeenMiddleOfThing(id); }, true)) << id;
            ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 5))
                << "a click on " << id << " does not end " << task;
            RunSeconds(0.5);
            // The raised tablet is held up to be read.
            if (!LeftHand().IsKivtabEnlarged()) {
                ExpectTheMiddleOfTheViewClear("after " + task);
            }
        };
        ASSERT_NO_FATAL_FAILURE(play("Jug", "TakeJug"));
        Picture("walking-jug-taken");
        ASSERT_NO_FATAL_FAILURE(play("Beaker", "Pour"));
        ASSERT_NO_FATAL_FAILURE(play("JugSpot", "ReturnJug"));
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
        RunSeconds(1);
        // Up at the bench the raised tablet meets it, so the learner steps back from it to read the question.
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::S, true);
        RunSeconds(1);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::S, false);
        RunSeconds(0.5);
    }
    /// By the crosshair, from beside the button, where the room lies behind it.
    void ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton gone);
    /// Where the desktop's pointer is, in points from the window's top left.
    Vector2 DesktopPointer{640, 360};
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabWalkingTest, testing::Values(Vector2{1280, 720}, Vector2{800, 600}),
                         Testing::NameOfWindowSize);

/// Walking, the lab is played to its end by the crosshair alone, aimed by what the learner sees of it: the bench is one
/// that the view flies to in the classic way, and walking the learner goes to it on foot, and its jug, beaker and the
/// jug's place take their clicks; the question is answered on the raised tablet, and its end is left by its button.
TEST_P(FirstLabWalkingTest, IsPlayedToItsEndByTheCrosshair) {
    // The desktop's pointer comes into the window, where the window system tells no motion of it.
    PointOnDesktop(DesktopPointer);
    RunSeconds(0.5);
    ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeJug"; }, 3)) << "walking, the lab waits at " << OpenTask();
    Picture("walking-start");
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuestionByTheCrosshair());
    const auto answer = [] {
        const std::array<Vector3, 4> corners = CornersOf(ButtonSaying("100 mL"));
        return PixelOf((corners[0] + corners[2]) / 2);
    };
    ASSERT_NO_FATAL_FAILURE(ClickWithTheDrawnCrosshair(answer));
    ASSERT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3)) << "the answer is not taken";
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickWithTheDrawnCrosshair([] { return PixelOfWidget("NextButton"); }));
    ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 5)) << OpenTask();
    RunSeconds(1.5);
    Picture("walking-end");
    ASSERT_TRUE(LeftHand().IsKivtabEnlarged()) << "the end is not shown on the raised tablet";
    ASSERT_FALSE(Kelvo::Application::IsQuitRequested());
    ASSERT_NO_FATAL_FAILURE(ClickWithTheDrawnCrosshair([] { return PixelOfWidget("LeaveButton"); }));
    EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 5)) << "Leave the lab leaves nothing";
}

/// Walking, the first card tells the learner how to get to the jug, which stands out of reach at the start: each key
/// that walks that it names walks the learner that way, as the window hears the keys, and the mouse that it names
/// aims and, pushed against the edge of the screen, turns the view.
TEST_P(FirstLabWalkingTest, TheFirstCardNamesTheWaysToWalkAndToLookAndEachDoesWhatItSays) {
    PointOnDesktop(DesktopPointer);
    RunSeconds(0.5);
    ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeJug"; }, 3)) << "walking, the lab waits at " << OpenTask();
    const std::string card = CardAsDrawn();
    Picture("walking-first-card");
    Kelvo::Transform& eye = Kelvo::Camera::GetMain()->GetTransform();
    EXPECT_THAT(
        Testing::WhatTheWalkingKeysNamedDoNot(card, ThePlayer().GetGameObject()->GetTransform(), eye,
                                              [this](Kelvo::KeyCode key, bool isHeld) { HoldOnKeyboard(key, isHeld); }),
        testing::IsEmpty())
        << card;
    EXPECT_THAT(card, testing::HasSubstr("mouse"));
    const auto levelForward = [&] {
        Vector3 forward = eye.GetForward();
        forward.y = 0;
        return forward.Normalized();
    };
    const Vector3 before = levelForward();
    // The window holds the desktop's pointer and tells only its motion.
    for (int push = 0; push < 20; ++push) {
        DesktopPointer += Vector2{60, 0};
        PointOnDesktop(DesktopPointer);
        RunFrames(1);
    }
    EXPECT_GT(Vector3::Angle(before, levelForward()), 3) << "the mouse, moved as the card says, does not look round";
}

/// Walking, the tablet's buttons go at the crosshair's click as they do at the mouse's: clicks going on in place reach
/// nothing that their going laid bare or brought under the crosshair, until a move of the mouse steers it.
void FirstLabWalkingTest::ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton gone) {
    PointOnDesktop(DesktopPointer);
    RunSeconds(0.5);
    ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeJug"; }, 3)) << "walking, the lab waits at " << OpenTask();
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuestionByTheCrosshair());
    const bool isRight = gone != GoneButton::WrongAnswer && gone != GoneButton::ContinueAfterAWrongAnswer;
    const Kelvo::GameObject* button = &ButtonSaying(isRight ? "100 mL" : "200 mL");
    const auto clickByTheCrosshair = [this](const Kelvo::GameObject& widget) {
        ClickWithTheDrawnCrosshair([&] { return PixelOverTheRoomBehind(widget); });
    };
    if (gone != GoneButton::WrongAnswer && gone != GoneButton::RightAnswer) {
        ASSERT_NO_FATAL_FAILURE(clickByTheCrosshair(*button));
        ASSERT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3)) << "no answer is taken";
        RunSeconds(0.5);
        button = &ObjectOf("NextButton");
    }
    if (gone == GoneButton::PutAwayAtTheEnd) {
        ASSERT_NO_FATAL_FAILURE(clickByTheCrosshair(*button));
        ASSERT_TRUE(RunUntil([] { return HasGone(GoneButton::ContinueAfterTheRightAnswer); }, 5)) << OpenTask();
        RunSeconds(1.5);
        button = &ObjectOf("PutAwayButton");
    }
    FirstLabBenchTest::ExpectClicksGoingOnWhereItWentToReachNothing(
        gone, *button, [&] { clickByTheCrosshair(*button); },
        [this] {
            DesktopPointer += Vector2{1, 0};
            PointOnDesktop(DesktopPointer);
        });
}

TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWalkingTest, AWrongAnswerWent, TheCrosshair, WrongAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWalkingTest, TheRightAnswerWent, TheCrosshair, RightAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWalkingTest, ContinueWentAfterTheRightAnswer, TheCrosshair,
                                   ContinueAfterTheRightAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWalkingTest, PutAwayWentAtTheEnd, TheCrosshair, PutAwayAtTheEnd)

/// Walking, the learner starts on the floor of the room, the eye at a standing eye's height, and sees the jug that the
/// first card asks for and the beaker beside it: not from the floor, nor from a corner of the room outside its walls.
TEST_P(FirstLabWalkingTest, StartsStandingOnTheFloorFacingTheBench) {
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    const Kelvo::Transform& player = ThePlayer().GetGameObject()->GetTransform();
    const float height = Testing::HeightOfTheEyeAboveTheFeet(eye.GetTransform(), player);
    EXPECT_GT(height, 1.4f) << "the eye stands this high above the feet";
    EXPECT_LT(height, 1.8f) << "the eye stands this high above the feet";
    // The room's floor is 6 m square about the scene's middle.
    EXPECT_LT(std::max(std::abs(player.GetPosition().x), std::abs(player.GetPosition().z)), 2.7f)
        << "the learner stands in the room's wall or outside it";
    for (const std::string thing : {"Jug", "Beaker"}) {
        EXPECT_TRUE(Testing::SeenPixelOfThing(eye, ObjectOf(thing))) << thing << " is not seen";
    }
    Picture("walking-at-the-start");
}

/// Walking, the mouse aims by its motion, and the window holds the desktop's pointer meanwhile, undrawn: a pointer that
/// stopped at the screen's edge or left the window stopped the turn that the crosshair gives against the edge. The
/// window lets it go, drawn, while it has not the focus, while the full-screen error asks for its Retry, and as the
/// lab is left.
TEST_P(FirstLabWalkingTest, TheWindowHoldsTheDesktopPointerWhileTheCrosshairAims) {
    const auto expectHeld = [this](bool isHeld, const std::string& when) {
        // As the window asks the window system for the next frame.
        GetWindow().PumpEvents();
        EXPECT_EQ(Kelvo::Input::GetCursorLockMode(),
                  isHeld ? Kelvo::CursorLockMode::Locked : Kelvo::CursorLockMode::None)
            << "the window " << (isHeld ? "lets the pointer go " : "holds the pointer ") << when;
        EXPECT_EQ(Testing::IsThePointerDrawn(), !isHeld)
            << "the desktop's pointer is " << (isHeld ? "" : "not ") << "drawn " << when;
    };
    PointOnDesktop(DesktopPointer);
    RunSeconds(0.5);
    expectHeld(true, "while the crosshair aims");
    FocusWindowOnDesktop(false);
    RunFrames(2);
    expectHeld(false, "while the learner works in another window");
    FocusWindowOnDesktop(true);
    RunFrames(2);
    expectHeld(true, "once the window has the focus again");
    int retries = 0;
    Testing::ExpectLogged("FATAL ERROR: A download failed");
    Components::FatalError::Raise("A download failed", "Try again.", {Testing::Owner(), [&] { ++retries; }});
    RunFrames(2);
    expectHeld(false, "while the full-screen error is shown");
    Components::FatalError::GetDefault()->OnErrorButtonClicked();
    RunFrames(2);
    ASSERT_EQ(retries, 1);
    ASSERT_EQ(TakeErrors().size(), 1);
    expectHeld(true, "once the error is gone");
    ThePlayer().GetCrosshair()->Hide();
    RunFrames(2);
    expectHeld(false, "once the crosshair no longer aims");
}

/// The notice's Ok lies over the screen, where the learner's arm does not come into it: the crosshair's click answers
/// it wherever the learner has walked to, near the room's middle or far from it.
TEST_P(FirstLabWalkingTest, TheNoticesOkTakesTheCrosshairsClickWhereverTheLearnerHasWalked) {
    const Kelvo::Transform& player = ThePlayer().GetGameObject()->GetTransform();
    for (const double walk : {0.0, 2.0, 4.0}) {
        Walk(walk);
        Testing::ShowANotice();
        const Vector2 point = PointOfButtonSaying("Ok");
        const Vector2 ok{point.x, static_cast<float>(Kelvo::Screen::GetHeight()) - 1 - point.y};
        // From beside it, as a learner aims: what rose under the resting crosshair waits for an aim.
        ASSERT_NO_FATAL_FAILURE(SteerTheCrosshairOnto(ok + Vector2{0, 20}));
        ASSERT_NO_FATAL_FAILURE(SteerTheCrosshairOnto(ok));
        RunFrames(2);
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil(IsTheNoticeAnswered, 2))
            << Format("the click on Ok is refused with the learner at {0:F1}, {1:F1}, {2:F1}", player.GetPosition().x,
                      player.GetPosition().y, player.GetPosition().z);
        RunSeconds(1);
    }
}

/// Where the learner stands from the beaker, which takes a click without being picked up, and how the crosshair comes
/// to lie on it: by a move of the mouse onto it, or by a step of the learner's that brings it under the resting
/// crosshair.
struct StandingAndAiming {
    std::string Name;
    /// From the player to the beaker, less the reach: exactly the reach at 0.
    float BeyondTheReach;
    bool IsSteppedUnder;
};

class FirstLabReachTest : public FirstLabWalkingTest {
protected:
    /// A bench that walking learners reach into: one that the view does not fly to, whose things take their clicks
    /// themselves.
    void AdaptTheLab(const std::filesystem::path& folder) override {
        const std::string settings = (folder / "Settings.xml").string();
        File::Write(settings, Text::Replace(File::ReadAllText(settings), R"(NavigationMode="Walking")",
                                            Format(R"(NavigationMode="{0}")", Mode())));
        const std::string document = (folder / "Engine_FirstLab.xml").string();
        const std::string text = File::ReadAllText(document);
        ASSERT_NE(text.find(R"(Id="Bench" GameObjectId="Bench" IsFocusable="true")"), std::string::npos);
        std::string adapted = Text::Replace(text, R"(Id="Bench" GameObjectId="Bench" IsFocusable="true")",
                                            R"(Id="Bench" GameObjectId="Bench")");
        // An author's trigger on the pointer coming onto the beaker, which tells by the beaker's title.
        const std::string_view beaker = R"(MaxAmount="0.2" IsPickUpAllowed="false">)";
        ASSERT_NE(adapted.find(beaker), std::string::npos);
        adapted = Text::Replace(adapted, beaker,
                                std::string(beaker) + R"(<Triggers><EventTrigger Event="MouseEnter"><Actions>)" +
                                    R"(<Setter Target="{Binding Title, ElementId=Beaker}" Value="Entered"/>)" +
                                    "</Actions></EventTrigger></Triggers>");
        File::Write(document, adapted);
    }
    /// Stands the learner within the walking reach of the beaker, exactly at it and beyond it, aims at the beaker and
    /// clicks it: what shows of it at rest and while pressed must be what the click takes.
    void ExpectWhatShowsOfTheBeakerToBeWhatItsClickTakes();
    /// How the learner moves and aims.
    virtual const char* Mode() const { return "Walking"; }
    /// Puts what the learner aims with, the crosshair or the mouse, on the pixel from the window's bottom left.
    void AimAt(Vector2 pixel) {
        if (ThePlayer().GetCrosshair()) {
            ASSERT_NO_FATAL_FAILURE(SteerTheCrosshairOnto(pixel));
        } else {
            PointOnDesktop({pixel.x, static_cast<float>(Kelvo::Screen::GetHeight()) - 1 - pixel.y});
            RunFrames(2);
        }
    }
    /// The camera that the learner looks through.
    static Kelvo::Camera& TheEye() { return *ThePlayer().GetCamera(); }
    static Kelvo::GameObject& TheBeaker() { return ObjectOf("Beaker"); }
    static ViewModels::Element& TheBeakersElement() {
        return CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find("Beaker"));
    }
    /// Puts the learner where the beaker lies straight ahead of their eye and `distance` from where they stand, to the
    /// last bit of a float, and then `aside` of there.
    static void StandAt(float distance, Vector3 aside = {}) {
        Kelvo::Transform& player = ThePlayer().GetGameObject()->GetTransform();
        const Kelvo::Transform& eye = TheEye().GetTransform();
        const Vector3 beaker = TheBeaker().GetTransform().GetPosition();
        const Vector3 forward = eye.GetForward();
        const Vector3 offset = eye.GetPosition() - player.GetPosition();
        // Solve |forward * s + offset| = distance for the eye's distance s from the beaker.
        const float b = Vector3::Dot(offset, forward);
        float along = -b + std::sqrt(b * b - offset.SqrMagnitude() + distance * distance);
        player.SetPosition(beaker - forward * along - offset);
        // To the last bit, as near as floats come: the nearest position may lie a few bits off along x.
        const Vector3 near = player.GetPosition();
        Vector3 best = near;
        for (int bits = 1; bits < 512 && Vector3::Distance(best, beaker) != distance; ++bits) {
            Vector3 tried = near;
            for (int bit = 0; bit < bits / 2; ++bit) {
                tried.x = std::nextafter(tried.x, bits % 2 ? 1e9f : -1e9f);
            }
            if (std::abs(Vector3::Distance(tried, beaker) - distance) <
                std::abs(Vector3::Distance(best, beaker) - distance)) {
                best = tried;
            }
        }
        player.SetPosition(best);
        player.SetPosition(player.GetPosition() + aside);
    }
    static Vector2 PixelOfTheBeaker() {
        const Vector3 pixel = TheEye().WorldToScreenPoint(Testing::CollidersBoundsOf(TheBeaker()).value().Center);
        return {pixel.x, pixel.y};
    }
    /// Whether the crosshair's ray meets the beaker before anything else.
    static bool IsTheBeakerUnderTheCrosshair() {
        const Kelvo::Ray ray = TheEye().ScreenPointToRay(Kelvo::UICamera::GetEventHandler()->GetLastInputPosition());
        const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast(ray, 100);
        const Ptr<Kelvo::Collider> collider = hit ? hit->Collider.Get() : nullptr;
        return collider && collider->GetTransform().IsChildOf(TheBeaker().GetTransform());
    }
    /// What of the beaker shows as a thing that would take a click: its hover highlight, its label, and the
    /// crosshair's picture of what a click would do, which follows the thing it hovers.
    static std::set<std::string> WhatShowsOfTheBeaker() {
        std::set<std::string> shown;
        for (const Ptr<::BaseHighlightableObject>& highlight :
             TheBeaker().GetComponentsInChildren<::BaseHighlightableObject>(true)) {
            if (highlight->IsHighlighted() && highlight->IsConstant()) {
                shown.insert("its hover highlight");
            }
        }
        if (TheBeakersElement().IsTooltipShown()) {
            shown.insert("its label");
        }
        // Pointing, there is no crosshair: what stands for its picture is the player's thing under the pointer.
        const Ptr<Kelvo::GameObject> crosshair =
            ThePlayer().GetCrosshair() ? ThePlayer().GetCrosshair()->GetCrosshairObject() : nullptr;
        const Ptr<Helpers::Ploma::CrosshairStateBinding> picture =
            crosshair ? crosshair->GetComponent<Helpers::Ploma::CrosshairStateBinding>() : nullptr;
        if (GetEngine().GetPlayer()->GetHoveredItem() == &TheBeakersElement() &&
            (!crosshair || (picture && picture->GetState() != Model::Enums::CrosshairState::Default))) {
            shown.insert("the crosshair's picture of it");
        }
        return shown;
    }
};

const StandingAndAiming StandingsAndAims[] = {
    {"WithinSteered", -0.5f, false},     {"AtSteered", 0, false},     {"BeyondSteered", 0.5f, false},
    {"WithinSteppedUnder", -0.5f, true}, {"AtSteppedUnder", 0, true}, {"BeyondSteppedUnder", 0.5f, true},
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabReachTest, testing::Values(Vector2{1280, 720}), Testing::NameOfWindowSize);

/// Pointing, the learner aims with the mouse and does not walk; the click reaches as far as the learner sees.
class FirstLabPointingReachTest : public FirstLabReachTest {
protected:
    const char* Mode() const override { return "Pointing"; }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabPointingReachTest, testing::Values(Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

/// Walking, the learner's arm reaches 3 m: what lies farther takes no click, so nothing of it lights up, shows its
/// label or changes the crosshair's picture, at rest or while pressed; what lies nearer shows all of that and takes the
/// click. Tried within the reach, at exactly the reach and beyond it, with the crosshair moved onto the beaker or the
/// beaker brought under the resting crosshair by a step.
void FirstLabReachTest::ExpectWhatShowsOfTheBeakerToBeWhatItsClickTakes() {
    LeftHand().SetIsKivtabEnlarged(false);
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 3));
    // The window hears of the desktop's pointer first, which moves the crosshair by nothing yet.
    PointOnDesktop(DesktopPointer);
    RunSeconds(1);
    // Walking, the learner's arm reaches 3 m; pointing, the click reaches as far as the learner sees.
    const float reach = ThePlayer().GetClickDistance();
    ASSERT_EQ(reach, Mode() == std::string_view("Walking") ? 3 : Kelvo::Mathf::Infinity);
    const float walkingReach = 3;
    std::vector<std::string> faults;
    for (const StandingAndAiming& case_ : StandingsAndAims) {
        const float distance = walkingReach + case_.BeyondTheReach;
        const Vector3 aside = TheEye().GetTransform().GetRight().WithY(0).Normalized() * 1.5f;
        StandAt(distance, case_.IsSteppedUnder ? Vector3{} : aside);
        RunFrames(3);
        if (!case_.IsSteppedUnder) {
            // From a place beside the beaker, off it.
            StandAt(distance);
            RunFrames(3);
            const Vector2 beaker = PixelOfTheBeaker();
            ASSERT_NO_FATAL_FAILURE(AimAt(beaker + Vector2{60, 0})) << case_.Name;
            RunSeconds(0.5);
            TheBeakersElement().SetTitle("");
            ASSERT_NO_FATAL_FAILURE(AimAt(beaker)) << case_.Name;
        } else {
            // The crosshair is put on the beaker first, and the learner steps aside and back.
            StandAt(distance);
            RunFrames(3);
            ASSERT_NO_FATAL_FAILURE(AimAt(PixelOfTheBeaker())) << case_.Name;
            StandAt(distance, aside);
            RunSeconds(0.5);
            ASSERT_FALSE(IsTheBeakerUnderTheCrosshair()) << case_.Name << ": the step aside leaves the beaker";
            TheBeakersElement().SetTitle("");
            StandAt(distance);
        }
        ASSERT_TRUE(IsTheBeakerUnderTheCrosshair()) << case_.Name;
        const float stood = Vector3::Distance(ThePlayer().GetGameObject()->GetTransform().GetPosition(),
                                              TheBeaker().GetTransform().GetPosition());
        ASSERT_NEAR(stood, distance, 1e-5f) << case_.Name;
        if (case_.BeyondTheReach == 0) {
            ASSERT_EQ(stood, walkingReach) << case_.Name << ": exactly at the reach";
        }

        std::set<std::string> atRest;
        for (int frame = 0; frame < 40; ++frame) {
            RunFrames(1);
            const std::set<std::string> shown = WhatShowsOfTheBeaker();
            atRest.insert(shown.begin(), shown.end());
        }
        if (!case_.IsSteppedUnder) {
            Picture(Format("{0}-{1}", Mode(), case_.Name));
        }
        const int clicks = TheBeakersElement().GetClickCount();
        HoldOnDesktop(true);
        RunFrames(3);
        const std::set<std::string> whilePressed = WhatShowsOfTheBeaker();
        HoldOnDesktop(false);
        RunFrames(3);
        const bool isTaken = TheBeakersElement().GetClickCount() != clicks;
        RunSeconds(0.5);

        // What the author's content hears of the pointer is the same at any distance: the pointer is over it.
        if (TheBeakersElement().GetTitle() != "Entered") {
            faults.push_back(
                Format("{0}: the author's trigger on the pointer coming onto the beaker does not fire", case_.Name));
        }
        const bool isWithin = distance < reach;
        if (isTaken != isWithin) {
            faults.push_back(Format("{0}: the click {1} the beaker {2} m away", case_.Name,
                                    isTaken ? "takes" : "does not take", distance));
        }
        for (const auto& [moment, shown] : {std::pair{"at rest", atRest}, std::pair{"while pressed", whilePressed}}) {
            for (const char* look : {"its hover highlight", "its label", "the crosshair's picture of it"}) {
                // A press hides the label, whatever it presses.
                const bool isHiddenByThePress =
                    moment == std::string_view("while pressed") && look == std::string_view("its label");
                if (!isHiddenByThePress && shown.contains(look) != isTaken) {
                    faults.push_back(Format("{0}: {1} {2} {3}, and the click {4} it", case_.Name, look,
                                            shown.contains(look) ? "shows" : "does not show", moment,
                                            isTaken ? "takes" : "does not take"));
                }
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_P(FirstLabReachTest, WhatTheCrosshairLightsIsWhatItsClickTakesWithinAtAndBeyondTheReach) {
    ExpectWhatShowsOfTheBeakerToBeWhatItsClickTakes();
}

TEST_P(FirstLabPointingReachTest, WhatThePointerLightsIsWhatItsClickTakesHoweverFarTheLearnerStands) {
    ExpectWhatShowsOfTheBeakerToBeWhatItsClickTakes();
}

/// The same bench in three shapes of window, for what depends on where the tablet rises.
class FirstLabWindowTest : public FirstLabBenchTest {
protected:
    using Answers = std::vector<std::pair<std::string, Kelvo::Rect>>;

    const Kelvo::GameObject& PlayToTheButton(GoneButton gone);
    /// By the mouse, from beside the button, where the room lies behind it if it does anywhere.
    void ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton gone);

    /// Plays the bench until its question stands on the raised tablet; gives the question.
    static const ViewModels::GUI::Dialogue::Conversation& RaiseTheQuestion() {
        EXPECT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
            ClickUntilTheTaskEnds(id);
        }
        EXPECT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
        RunSeconds(1);
        return TheQuestion();
    }
    /// Plays the bench up to putting the jug back, and then clicks at the jug's place three times a second without
    /// moving the mouse until the question rises under the pointer.
    static void ClickInPlaceAtTheJugUntilTheQuestionRises() {
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        for (const char* id : {"Bench", "Jug", "Beaker"}) {
            ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        }
        Kelvo::InputFeed::MoveMouse(PixelOfThing("JugSpot"));
        RunFrames(2);
        for (int click = 0; click < 30 && !LeftHand().IsKivtabEnlarged(); ++click) {
            ClickInPlace();
        }
        ASSERT_TRUE(LeftHand().IsKivtabEnlarged()) << OpenTask();
    }
    /// A press and release where the pointer rests, and the third of a second a quick learner takes till the next.
    static void ClickInPlace() {
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunSeconds(0.33);
    }
    static const ViewModels::GUI::Dialogue::Conversation& TheQuestion() {
        return CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find("VolumeQuiz"));
    }
    void TakeShape(Vector2 shape) {
        GetWindow().Resize(static_cast<int>(shape.x), static_cast<int>(shape.y));
        RunFrames(4);
    }
    /// Where each answer is drawn in a window of that shape, in points from its top left.
    Answers AnswersIn(Vector2 shape) {
        TakeShape(shape);
        Answers answers;
        for (const char* text : {"200 mL", "100 mL", "None"}) {
            Vector2 low{Kelvo::Mathf::Infinity, Kelvo::Mathf::Infinity};
            Vector2 high = -low;
            for (const Vector3 corner : CornersOf(ButtonSaying(text))) {
                const Vector2 pixel = PixelOf(corner);
                const Vector2 point{pixel.x, shape.y - 1 - pixel.y};
                low = Vector2::Min(low, point);
                high = Vector2::Max(high, point);
            }
            answers.emplace_back(text, Kelvo::Rect::FromMinMax(low, high));
        }
        return answers;
    }
    static std::string AnswerAt(const Answers& answers, Vector2 point) {
        for (const auto& [text, rect] : answers) {
            if (rect.Contains(point)) {
                return text;
            }
        }
        return "";
    }
    /// Moves the desktop's pointer onto the right answer and clicks: it answers, and rightly.
    void AnswerByAnAimedClick(const Answers& answers, const ViewModels::GUI::Dialogue::Conversation& quiz) {
        const Kelvo::Rect right = answers[1].second;
        PointOnDesktop(right.Center() + Vector2{0, 3});
        PointOnDesktop(right.Center());
        RunFrames(2);
        ClickOnDesktop();
        EXPECT_TRUE(RunUntil([&] { return quiz.GetAttemptCount() == 1; }, 3)) << "an aimed click answers";
        EXPECT_TRUE(RunUntil([] { return Read<int>("ScoreManager.Score") > 0; }, 3))
            << "the answer taken is not the one drawn under the pointer";
    }
    /// The window in its place on the desktop for the moves under the pointer, and where each answer is drawn there.
    Answers PlaceTheWindowAt(Vector2 corner) {
        MoveWindowOnDesktop(corner);
        return AnswersIn(GetParam());
    }
    /// Moves the desktop's pointer onto `point` of the window, lets `moveWindow` take the window by `shift` from under
    /// it and clicks in place; gives the answer that was drawn where the pointer then lies, if any.
    std::string ClickInPlaceOnceTheWindowMoves(const Answers& answers, Vector2 point, Vector2 shift,
                                               const std::function<void()>& moveWindow) {
        PointOnDesktop(point + Vector2{3, 0});
        PointOnDesktop(point);
        RunFrames(2);
        moveWindow();
        RunFrames(2);
        const std::string underIt = AnswerAt(answers, point - shift);
        ClickOnDesktop();
        return underIt;
    }
    /// The learner answers, presses Continue with the mouse and rests the pointer there, perhaps clicking on. The end's
    /// page rises on the tablet as the view turns back from the question, its Put away where Continue was: nothing of
    /// it lights up or takes a click, in a stream of clicks too, until the learner aims at it, by moving the pointer a
    /// pixel or, having read the page, by a press in place.
    void ExpectTheEndRisenUnderTheContinueToWaitForAnAim(Testing::TakingAim aim) {
        const auto& quiz = RaiseTheQuestion();
        AnswerByAnAimedClick(AnswersIn(GetParam()), quiz);
        ASSERT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3));
        RunSeconds(0.5);
        const std::array<Vector3, 4> next = CornersOf(ObjectOf("NextButton"));
        const Vector2 pixel = PixelOf((next[0] + next[2]) / 2);
        const Vector2 continueAt{pixel.x, GetParam().y - 1 - pixel.y};
        PointOnDesktop(continueAt + Vector2{3, 0});
        PointOnDesktop(continueAt);
        RunFrames(2);
        const auto isLeft = [] { return !LeftHand().IsKivtabEnlarged() || Kelvo::Application::IsQuitRequested(); };
        HoldOnDesktop(true);
        RunFrames(1);
        HoldOnDesktop(false);
        for (int click = 0; click < 4; ++click) {
            RunSeconds(0.33);
            HoldOnDesktop(true);
            RunFrames(1);
            HoldOnDesktop(false);
        }
        ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 3))
            << "Continue did not end the lab";
        EXPECT_FALSE(isLeft()) << "a click in the stream that pressed Continue left the end's page unread";
        ASSERT_TRUE(ObjectOf("PutAwayButton").IsActiveInHierarchy());
        EXPECT_THAT(Testing::WhatDiffersFromWhatTakesAClick({.Nudge =
                                                                 [&] {
                                                                     PointOnDesktop(continueAt + Vector2{1, 0});
                                                                     RunFrames(1);
                                                                 },
                                                             .Hold =
                                                                 [&](bool isPressed) {
                                                                     HoldOnDesktop(isPressed);
                                                                     RunFrames(1);
                                                                 },
                                                             .IsTaken = isLeft},
                                                            aim),
                    testing::IsEmpty());
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabWindowTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

/// The bench's question by keys, in windows of three shapes, with the desktop's pointer on the tablet.
using FirstLabQuestionByKeysTest = ByKeys<FirstLabWindowTest>;

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabQuestionByKeysTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

/// The words of each button drawn lit, as a learner who sees the screen reads them: answers share one name.
std::vector<std::string> WordsOfTheLitButtons() {
    std::vector<std::string> lit;
    // A button may colour its face and its words apart, each by a component of its own.
    std::set<const Kelvo::GameObject*> seen;
    for (const Ptr<Kelvo::UIButton>& button : Kelvo::FindObjectsOfType<Kelvo::UIButton>()) {
        if (!button->GetGameObject().IsActiveInHierarchy() || button->GetState() != Kelvo::ButtonState::Hover ||
            !seen.insert(&button->GetGameObject()).second) {
            continue;
        }
        const Ptr<Kelvo::UILabel> label = button->GetGameObject().GetComponentInChildren<Kelvo::UILabel>();
        lit.push_back(label ? label->GetText() : button->GetGameObject().GetName());
    }
    return lit;
}

/// The words that a button shows.
std::string LabelOf(const ViewModels::GUI::GUIButton& button) {
    const auto view = Cast<Views::ViewableView>(button.GetView());
    const Ptr<Kelvo::UILabel> label =
        view && view->GetGameObject() ? view->GetGameObject()->GetComponentInChildren<Kelvo::UILabel>() : nullptr;
    return label ? label->GetText() : button.GetName();
}

/// While the keys choose, theirs is the one choice drawn lit: an answer that the pointer was moved onto and rests on
/// goes dark at the first Tab and stays dark through every Tab after it, and lights again, alone, once the pointer
/// moves. Two answers lit at once would both look chosen.
TEST_P(FirstLabQuestionByKeysTest, AnAnswerUnderTheRestingPointerGoesDarkWhileTheKeysChoose) {
    const auto& quiz = RaiseTheQuestion();
    ASSERT_FALSE(HasFailure());
    auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
    // The answer drawn lowest, which Tab comes to last: every Tab before it chooses another.
    const Answers answers = AnswersIn(GetParam());
    const auto lowest = std::ranges::max_element(
        answers, [](const auto& one, const auto& other) { return one.second.Center().y < other.second.Center().y; });
    const std::string underThePointer = lowest->first;
    const Vector2 onTheAnswer = lowest->second.Center();
    PointOnDesktop(onTheAnswer + Vector2{3, 0});
    PointOnDesktop(onTheAnswer);
    RunSeconds(0.5);
    ASSERT_THAT(WordsOfTheLitButtons(), testing::ElementsAre(HasSubstr(underThePointer)))
        << "the pointer moved onto it lights it";
    RunSeconds(1);
    for (int tab = 1; tab <= 5; ++tab) {
        PressOnKeyboard(Kelvo::KeyCode::Tab);
        RunSeconds(0.5);
        const auto chosen = navigation.GetCurrentKivtabButton();
        ASSERT_TRUE(chosen) << "Tab " << tab << " chose nothing";
        EXPECT_THAT(WordsOfTheLitButtons(), testing::ElementsAre(LabelOf(*chosen)))
            << "after Tab " << tab << ", with the pointer resting on " << underThePointer;
        Picture(Format("answer-under-the-pointer-tab-{0}", tab));
    }
    // Moved again, the pointer takes over: what lies under it lights, and the keys' choice goes dark.
    PointOnDesktop(onTheAnswer + Vector2{2, 0});
    RunSeconds(0.5);
    EXPECT_THAT(WordsOfTheLitButtons(), testing::ElementsAre(HasSubstr(underThePointer))) << "the pointer moved again";
    EXPECT_EQ(quiz.GetAttemptCount(), 0) << "no key nor move answered";
    // The keys take over again and answer; the reply and its Continue rise under the resting pointer, and what lies
    // under it there stays dark: lit is what the keys choose, or nothing.
    for (int press = 0; press < 2; ++press) {
        PressOnKeyboard(press == 0 ? Kelvo::KeyCode::Tab : Kelvo::KeyCode::Return);
        RunSeconds(1);
    }
    ASSERT_EQ(quiz.GetAttemptCount(), 1) << "Return answered nothing";
    EXPECT_THAT(WordsOfTheLitButtons(), testing::IsEmpty()) << "on the reply, before any Tab";
    Picture("reply-under-the-pointer");
    for (int tab = 1; tab <= 3; ++tab) {
        PressOnKeyboard(Kelvo::KeyCode::Tab);
        RunSeconds(0.5);
        const auto chosen = navigation.GetCurrentKivtabButton();
        ASSERT_TRUE(chosen) << "Tab " << tab << " on the reply chose nothing";
        EXPECT_THAT(WordsOfTheLitButtons(), testing::ElementsAre(LabelOf(*chosen))) << "Tab " << tab << " on the reply";
    }
}

/// The jug's pour and its way back, played by mouse in windows of each shape, with every label looked at in every
/// frame: from the click on the beaker that brings the jug over it until the jug stands in its place again, each label
/// shown, fading, gliding or at rest, lies whole in the picture, is read as its thing's and covers no other thing's
/// drawn outline and no button of the overlay.
class FirstLabPourFrameTest : public FirstLabBenchTest {};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabPourFrameTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720},
                                         Vector2{1280, 1024}),
                         Testing::NameOfWindowSize);

TEST_P(FirstLabPourFrameTest, EveryLabelAtEveryFrameOfThePourCoversNothingElse) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    for (const char* id : {"Bench", "Jug"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    Testing::EveryLabelAtEveryFrame watch;
    for (const auto& [id, moment] : {std::pair{"Beaker", "the jug pours into the beaker"},
                                     std::pair{"JugSpot", "the jug goes back to its place"}}) {
        watch.Watch(moment);
        // The pointer rests on the thing to click until its label shows, which stays while the hand moves.
        Kelvo::InputFeed::MoveMouse(PixelOfThing(id));
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
        RunSeconds(1.5);
    }
    watch.Watch("");
    EXPECT_GT(watch.Looked(), 20);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// The water poured into the beaker shows as long as its label says the beaker holds it, lit under the pointer or not:
/// what lights a glass under the pointer must not veil what it holds. Each picture of the beaker full is set against
/// one of it empty with the pointer where it was, over the middle of its liquid's body, away from the pointer.
class FirstLabLiquidTest : public FirstLabBenchTest {
protected:
    /// The pixels across the middle of the beaker's liquid; the pointer is not drawn in a picture of the window.
    static std::vector<Vector2> PixelsOfTheBeakersBody() {
        const Ptr<Kelvo::LiquidRenderer> liquid = ObjectOf("Beaker").GetComponentInChildren<Kelvo::LiquidRenderer>();
        const Kelvo::Bounds body = liquid->GetComponent<Kelvo::Renderer>()->GetBounds();
        std::vector<Vector2> pixels;
        for (float up = 0.15f; up <= 0.551f; up += 0.05f) {
            for (float across = -0.25f; across <= 0.251f; across += 0.05f) {
                const Vector3 low = body.Min();
                const Vector3 size = body.Size;
                pixels.push_back(PixelOf({low.x + size.x * (0.5f + across), low.y + size.y * up, body.Center.z}));
            }
        }
        return pixels;
    }
    /// Whether the beaker, or a part of it, is lit as the pointer or the keys light what they are on.
    static bool IsTheBeakerLit() {
        const auto parts = ObjectOf("Beaker").GetComponentsInChildren<BaseHighlightableObject>();
        return std::ranges::any_of(parts,
                                   [](const Ptr<BaseHighlightableObject>& part) { return part->IsHighlighted(); });
    }
    /// High on the wall behind the bench, over nothing that takes a click.
    static Vector2 PointerAway() {
        return {static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                static_cast<float>(Kelvo::Screen::GetHeight()) * 0.8f};
    }
    /// The beaker as the pointer leaves it lit or not: the pointer rests until the label shows, or has faded.
    static Kelvo::Image PictureWithThePointerAt(Vector2 pointer, const std::string& moment) {
        Kelvo::InputFeed::MoveMouse(pointer);
        RunSeconds(1.5);
        return Picture(moment);
    }
    /// How far apart the two pictures look over the pixels, on average, as the eye tells colours apart.
    static float MeanDifference(const Kelvo::Image& first, const Kelvo::Image& second,
                                const std::vector<Vector2>& pixels) {
        float sum = 0;
        for (const Vector2 pixel : pixels) {
            const int x = static_cast<int>(pixel.x);
            const int y = static_cast<int>(pixel.y);
            sum += Testing::ColorDifference(first.At(x, y).ToColor(), second.At(x, y).ToColor());
        }
        return sum / static_cast<float>(pixels.size());
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabLiquidTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

TEST_P(FirstLabLiquidTest, TheWaterInTheBeakerShowsWhetherThePointerLightsItOrNot) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    for (const char* id : {"Bench", "Jug"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
    const std::vector<Vector2> body = PixelsOfTheBeakersBody();
    const Kelvo::Image emptyAtRest = PictureWithThePointerAt(PointerAway(), "beaker-empty");
    ASSERT_FALSE(IsTheBeakerLit()) << "the beaker is lit with the pointer away from it";
    const Kelvo::Image emptyLit = PictureWithThePointerAt(PixelOfThing("Beaker"), "beaker-empty-lit");
    ASSERT_TRUE(IsTheBeakerLit()) << "the pointer on the beaker does not light it";
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Beaker"));
    RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5);
    const auto& beaker = CastOrThrow<ViewModels::Container>(*GetEngine().GetLookup()->Find("Beaker"));
    ASSERT_GT(beaker.GetMixtures()->GetTotalVolume(), 0.19);
    const Kelvo::Image fullAtRest = PictureWithThePointerAt(PointerAway(), "beaker-full");
    ASSERT_FALSE(IsTheBeakerLit());
    const Kelvo::Image fullLit = PictureWithThePointerAt(PixelOfThing("Beaker"), "beaker-full-lit");
    ASSERT_TRUE(IsTheBeakerLit()) << "the pointer on the full beaker does not light it";

    const float atRest = MeanDifference(emptyAtRest, fullAtRest, body);
    const float lit = MeanDifference(emptyLit, fullLit, body);
    // Above twice the least that an eye tells apart: the water is drawn.
    EXPECT_GT(atRest, 5) << "the water poured into the beaker does not show";
    EXPECT_GE(lit, 0.85f * atRest) << "the glass lit under the pointer veils the water in it (" << lit << ", and "
                                   << atRest << " unlit)";
}

/// At rest on the bench, as while the jug pours, a label covers nothing else: the pointer comes to rest on each thing
/// that takes a click, and every frame is looked at while its label fades in, rests and fades out again.
TEST_P(FirstLabPourFrameTest, EveryLabelAtRestOnTheBenchCoversNothingElse) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    RunSeconds(1);
    Testing::EveryLabelAtEveryFrame watch;
    const int rested = Testing::RestOnEachThingWatching(
        ObjectOf("Bench"), watch, Format("{0}x{1}", GetParam().x, GetParam().y), [](const ViewModels::Element& thing) {
            // Where the pointer finds it: the middle of its colliders, and none where it has none.
            const std::optional<Kelvo::Bounds> bounds = Testing::CollidersBoundsOf(ObjectOf(thing.GetId()));
            return bounds ? Kelvo::Camera::GetMain()->WorldToScreenPoint(bounds->Center) : Vector3{0, 0, -1};
        });
    EXPECT_GE(rested, 2);
    EXPECT_GT(watch.Looked(), 20);
    EXPECT_THAT(watch.Faults(), testing::IsEmpty());
}

/// A learner who goes on clicking the jug's place, three times a second without moving the mouse, while the question
/// rises over it answers nothing: the answer under the pointer takes a click only once the pointer has moved onto it,
/// or has rested on it unclicked for as long as reading takes.
TEST_P(FirstLabWindowTest, ClicksGoingOnAtTheJugsPlaceAnswerNothingOfTheQuestionThatRisesUnderThem) {
    ASSERT_NO_FATAL_FAILURE(ClickInPlaceAtTheJugUntilTheQuestionRises());
    const auto& quiz = TheQuestion();
    for (int click = 0; click < 9; ++click) {
        ClickInPlace();
    }
    EXPECT_EQ(quiz.GetAttemptCount(), 0) << "a click in place answered the question that rose under it";
    Picture("stream");

    ClickWidget(ButtonSaying("100 mL"));
    EXPECT_TRUE(RunUntil([&] { return quiz.GetAttemptCount() == 1; }, 3)) << "an aimed click answers";
}

/// Plays the lab until the button shows on the raised tablet, and gives its object.
const Kelvo::GameObject& FirstLabWindowTest::PlayToTheButton(GoneButton gone) {
    if (gone == GoneButton::PutAwayAtTheStart) {
        EXPECT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        RaiseTheLoweredTablet();
        return ObjectOf("PutAwayButton");
    }
    RaiseTheQuestion();
    const bool isRight = gone != GoneButton::WrongAnswer && gone != GoneButton::ContinueAfterAWrongAnswer;
    const Kelvo::GameObject& answer = ButtonSaying(isRight ? "100 mL" : "200 mL");
    if (gone == GoneButton::WrongAnswer || gone == GoneButton::RightAnswer) {
        return answer;
    }
    ClickWidget(answer);
    EXPECT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3));
    RunSeconds(0.5);
    if (gone != GoneButton::PutAwayAtTheEnd) {
        return ObjectOf("NextButton");
    }
    ClickWidget(ObjectOf("NextButton"));
    EXPECT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 5)) << OpenTask();
    RunSeconds(1.5);
    return ObjectOf("PutAwayButton");
}

/// A learner who clicks a button of the tablet and goes on clicking in place, the mouse at rest, reaches nothing that
/// the button's going laid bare or brought under the pointer: not the bench, the jug or the beaker behind the lowered
/// tablet, not the reply's Continue, not an answer of the question come back, not the end's Leave the lab. A move of a
/// pixel then aims there, and the click reaches what lies there.
bool FirstLabBenchTest::HasGone(GoneButton gone) {
    const auto isContinueShown = [] {
        return CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("NextButton")).IsVisible();
    };
    switch (gone) {
    case GoneButton::PutAwayAtTheStart:
    case GoneButton::PutAwayAtTheEnd:
        return !LeftHand().IsKivtabEnlarged();
    case GoneButton::WrongAnswer:
    case GoneButton::RightAnswer:
        return CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find("VolumeQuiz"))
                       .GetAttemptCount() == 1 &&
               isContinueShown();
    case GoneButton::ContinueAfterAWrongAnswer:
        return !isContinueShown();
    case GoneButton::ContinueAfterTheRightAnswer:
        return !Read<bool>("ActiveQuest.Missions.HasAvailableItems");
    }
    return false;
}

/// A learner who clicks a button of the tablet and goes on clicking in place, the mouse at rest, reaches nothing that
/// the button's going laid bare or brought under the pointer: not the bench, the jug or the beaker behind the lowered
/// tablet, not the reply's Continue, not an answer of the question come back, not the end's Leave the lab. A move of a
/// pixel then aims there, and the click reaches what lies there.
void FirstLabBenchTest::ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton gone, const Kelvo::GameObject& button,
                                                                     std::function<void()> click,
                                                                     std::function<void()> nudge) {
    const Testing::ClickedAway clicked{.Name = button.GetName(),
                                       .Click = std::move(click),
                                       .Nudge = std::move(nudge),
                                       .Hold = [this](bool isPressed) { HoldOnDesktop(isPressed); },
                                       .HasGone = [gone] { return HasGone(gone); }};
    const bool isPutAway = gone == GoneButton::PutAwayAtTheStart || gone == GoneButton::PutAwayAtTheEnd;
    const auto& quiz =
        CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(*GetEngine().GetLookup()->Find("VolumeQuiz"));
    const std::string task = OpenTask();
    const bool isAnswer = gone == GoneButton::WrongAnswer || gone == GoneButton::RightAnswer;
    const int attempts = quiz.GetAttemptCount() + (isAnswer ? 1 : 0);
    EXPECT_THAT(Testing::WhatClicksGoingOnWhereItWentReach(clicked), testing::IsEmpty());
    Picture(Format("gone-button-{0}", static_cast<int>(gone)));
    // The last Continue ends the question's step itself.
    EXPECT_TRUE(gone == GoneButton::ContinueAfterTheRightAnswer || OpenTask() == task)
        << "a click in place did the open step " << task;
    EXPECT_EQ(LeftHand().IsKivtabEnlarged(), !isPutAway);
    EXPECT_EQ(quiz.GetAttemptCount(), attempts) << "a click in place answered";
    EXPECT_FALSE(Kelvo::Application::IsQuitRequested()) << "a click in place left the lab";
    EXPECT_TRUE(HasGone(gone)) << "a click in place went on past the page that the button brought";
    EXPECT_THAT(Testing::WhatAMoveWhereItWentFailsToAimAt(clicked), testing::IsEmpty());
}

void FirstLabWindowTest::ExpectClicksGoingOnWhereItWentToReachNothing(GoneButton gone) {
    const Kelvo::GameObject& button = PlayToTheButton(gone);
    ASSERT_FALSE(HasFailure());
    const Vector2 pixel = PixelOverTheRoomBehind(button);
    const Vector2 at{std::round(pixel.x), std::round(GetParam().y - 1 - pixel.y)};
    FirstLabBenchTest::ExpectClicksGoingOnWhereItWentToReachNothing(
        gone, button, [&] { ClickAimedOnDesktop(at); }, [&] { PointOnDesktop(at + Vector2{1, 0}); });
}

TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWindowTest, PutAwayWentAtTheStart, ThePointer, PutAwayAtTheStart)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWindowTest, AWrongAnswerWent, ThePointer, WrongAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWindowTest, TheRightAnswerWent, ThePointer, RightAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWindowTest, ContinueWentAfterAWrongAnswer, ThePointer,
                                   ContinueAfterAWrongAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWindowTest, ContinueWentAfterTheRightAnswer, ThePointer,
                                   ContinueAfterTheRightAnswer)
TEST_CLICKS_GOING_ON_WHERE_IT_WENT(FirstLabWindowTest, PutAwayWentAtTheEnd, ThePointer, PutAwayAtTheEnd)

/// The question that rose under the clicks at the jug's place, left to rest under the pointer: nothing is drawn lit,
/// nor answers, until the learner aims, by moving the pointer a pixel or, having read it, by a press in place; then
/// what lies under the pointer lights at once and the click answers.
void ExpectTheQuestionRisenUnderTheClicksToWaitForAnAim(const ViewModels::GUI::Dialogue::Conversation& quiz,
                                                        Testing::TakingAim aim) {
    const Vector2 rested = Kelvo::Input::GetMousePosition();
    EXPECT_THAT(Testing::WhatDiffersFromWhatTakesAClick({.Nudge =
                                                             [&] {
                                                                 Kelvo::InputFeed::MoveMouse(rested + Vector2{1, 0});
                                                                 Testing::SceneTest::RunFrames(1);
                                                             },
                                                         .Hold =
                                                             [](bool isPressed) {
                                                                 Kelvo::InputFeed::SetMouseButton(0, isPressed);
                                                                 Testing::SceneTest::RunFrames(1);
                                                             },
                                                         .IsTaken = [&] { return quiz.GetAttemptCount() > 0; }},
                                                        aim),
                testing::IsEmpty());
}

TEST_P(FirstLabWindowTest, TheQuestionRisenUnderTheClicksLightsOnlyOnceAMoveAimsAtIt) {
    ASSERT_NO_FATAL_FAILURE(ClickInPlaceAtTheJugUntilTheQuestionRises());
    RunSeconds(0.5);
    ExpectTheQuestionRisenUnderTheClicksToWaitForAnAim(TheQuestion(), Testing::TakingAim::MovingByAPixel);
}

TEST_P(FirstLabWindowTest, TheQuestionRisenUnderTheClicksLightsOnlyOnceAPressInPlaceAfterReadingAimsAtIt) {
    ASSERT_NO_FATAL_FAILURE(ClickInPlaceAtTheJugUntilTheQuestionRises());
    RunSeconds(0.5);
    ExpectTheQuestionRisenUnderTheClicksToWaitForAnAim(TheQuestion(), Testing::TakingAim::PressingInPlace);
}

TEST_P(FirstLabWindowTest, TheEndRisenUnderThePressedContinueLightsOnlyOnceAMoveAimsAtIt) {
    ExpectTheEndRisenUnderTheContinueToWaitForAnAim(Testing::TakingAim::MovingByAPixel);
}

TEST_P(FirstLabWindowTest, TheEndRisenUnderThePressedContinueLightsOnlyOnceAPressInPlaceAfterReadingAimsAtIt) {
    ExpectTheEndRisenUnderTheContinueToWaitForAnAim(Testing::TakingAim::PressingInPlace);
}

/// Plays the bench up to taking the jug, and counts each click that the player's camera sends into the lab, taken or
/// refused by what it lands on.
class FirstLabFocusTest : public FirstLabWindowTest {
protected:
    void SetUp() override {
        FirstLabWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlayToTheJug());
    }
    /// Opens the lab anew and plays it up to taking the jug.
    void PlayToTheJug() {
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
        ASSERT_TRUE(RunUntil([&] { return OpenTask() == "TakeJug" && IsAtRest(); }, 5)) << OpenTask();
        RunSeconds(1);
        const auto cameras = Kelvo::FindObjectsOfType<Components::ExtendedUICamera>();
        ASSERT_FALSE(cameras.empty());
        for (const Ptr<Components::ExtendedUICamera>& camera : cameras) {
            camera->OnClick += {Testing::Owner(), [this](Ptr<Kelvo::GameObject>) { ++Clicks; }};
        }
    }
    static bool IsAtRest() { return !GetEngine().GetPlayer()->IsHandsAnimating(); }
    static double Poured() {
        const auto& beaker = CastOrThrow<ViewModels::Container>(*GetEngine().GetLookup()->Find("Beaker"));
        return beaker.GetMixtures()->GetTotalVolume();
    }
    /// Rests the desktop's pointer on the thing, come to it from beside it.
    void PointAt(const std::string& id) {
        PointOnDesktop(OnTheDesktop(id) + Vector2{3, 0});
        PointOnDesktop(OnTheDesktop(id));
        RunFrames(2);
    }
    Vector2 OnTheDesktop(const std::string& id) const {
        const Vector2 pixel = PixelOfThing(id);
        return {pixel.x, GetParam().y - 1 - pixel.y};
    }

    int Clicks = 0;
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabFocusTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

/// A press that the window ends, losing the focus with the button held, clicks nothing: a learner who switches to
/// another window mid-press or mid-drag pours nothing, in whatever order the release, the focus and the frames then
/// come, and the second press of a double click counts no click either. A release that comes before the focus goes,
/// even in the same frame, clicks as ever.
TEST_P(FirstLabFocusTest, APressThatTheWindowEndsClicksNothing) {
    // A double click on the jug whose first release comes in the frame in which the focus goes, and whose second
    // press the window ends: the first click alone counts, and takes the jug up.
    PointAt("Jug");
    HoldOnDesktop(true);
    HoldOnDesktop(false, false);
    FocusWindowOnDesktop(false);
    FocusWindowOnDesktop(true);
    HoldOnDesktop(true);
    FocusWindowOnDesktop(false);
    HoldOnDesktop(false);
    FocusWindowOnDesktop(true);
    RunSeconds(1);
    EXPECT_EQ(Clicks, 1) << "the second press of a double click that the window ended clicked";
    ASSERT_TRUE(RunUntil([&] { return OpenTask() == "Pour" && IsAtRest(); }, 5)) << OpenTask();
    RunSeconds(1);

    // With the jug in the hand a click on the beaker pours.
    enum class Do { Down, DownInTheSameFrame, Up, FocusOut, FocusIn, DragToTheJugsPlace, Wait };
    struct Order {
        const char* Name;
        std::vector<Do> Events;
    };
    const std::vector<Order> orders = {
        {"down, focus out, up", {Do::Down, Do::FocusOut, Do::Up, Do::FocusIn}},
        {"down, focus out, a wait, focus in, up", {Do::Down, Do::FocusOut, Do::Wait, Do::FocusIn, Do::Up}},
        {"down and focus out in one frame, up", {Do::DownInTheSameFrame, Do::FocusOut, Do::Up, Do::FocusIn}},
        {"down, a drag over the bench, focus out, up",
         {Do::Down, Do::DragToTheJugsPlace, Do::FocusOut, Do::Up, Do::FocusIn}},
    };
    for (const Order& order : orders) {
        PointAt("Beaker");
        const int before = Clicks;
        for (const Do event : order.Events) {
            switch (event) {
            case Do::Down:
                HoldOnDesktop(true);
                break;
            case Do::DownInTheSameFrame:
                HoldOnDesktop(true, false);
                break;
            case Do::Up:
                HoldOnDesktop(false);
                break;
            case Do::FocusOut:
                FocusWindowOnDesktop(false);
                break;
            case Do::FocusIn:
                FocusWindowOnDesktop(true);
                break;
            case Do::DragToTheJugsPlace: {
                const Vector2 from = OnTheDesktop("Beaker");
                const Vector2 to = OnTheDesktop("JugSpot");
                for (int step = 1; step <= 8; ++step) {
                    PointOnDesktop(Vector2::Lerp(from, to, static_cast<float>(step) / 8));
                }
                break;
            }
            case Do::Wait:
                RunSeconds(0.5);
                break;
            }
        }
        RunSeconds(1);
        EXPECT_EQ(Clicks, before) << order.Name << ": a press that the window ended clicked";
        EXPECT_EQ(OpenTask(), "Pour") << order.Name;
        EXPECT_EQ(Poured(), 0) << order.Name << ": a press that the window ended poured";
        ASSERT_TRUE(IsAtRest()) << order.Name << ": a press that the window ended set the hand going";
    }
}

/// The learner turns the view by dragging across the bench, lets go and clicks the jug: the click takes the jug, in
/// whatever frame after the drag the press comes, whether the pointer was then moved onto the jug or rests where the
/// drag let go of it on the jug. What a press finds is what is drawn under the pointer in the view as it now stands.
class FirstLabDragThenClickTest : public FirstLabFocusTest {
protected:
    void DragTheViewThenClickTheJug(int framesBetween, bool isMovedOntoTheJug) {
        // A drag of the view that goes out across the bench and comes back: the view stands as it stood, and the
        // pointer where the drag let go of it lies on the jug, or below it and is then moved onto it.
        const Vector2 jug = OnTheDesktop("Jug");
        const Vector2 from = isMovedOntoTheJug ? jug + Vector2{0, 40} : jug;
        PointOnDesktop(from + Vector2{3, 0});
        PointOnDesktop(from);
        RunFrames(2);
        HoldOnDesktop(true);
        const Vector2 far = from + Vector2{-GetParam().x / 4, 0};
        for (int step = 1; step <= 8; ++step) {
            PointOnDesktop(Vector2::Lerp(from, far, static_cast<float>(step) / 8));
        }
        EXPECT_GT((OnTheDesktop("Jug") - jug).Magnitude(), 20) << "the drag did not turn the view";
        for (int step = 1; step <= 8; ++step) {
            PointOnDesktop(Vector2::Lerp(far, from, static_cast<float>(step) / 8));
        }
        HoldOnDesktop(false);
        RunFrames(framesBetween);
        if (isMovedOntoTheJug) {
            PointOnDesktop(OnTheDesktop("Jug") + Vector2{3, 0});
            PointOnDesktop(OnTheDesktop("Jug"));
        }
        EXPECT_LT((OnTheDesktop("Jug") - jug).Magnitude(), 40) << "the view did not come back";
        EXPECT_EQ(Clicks, 0) << "the drag clicked";
        HoldOnDesktop(true);
        HoldOnDesktop(false);
        RunSeconds(0.5);
        EXPECT_EQ(Clicks, 1) << "the press after the drag sent no click";
        EXPECT_TRUE(RunUntil([&] { return OpenTask() == "Pour" && IsAtRest(); }, 5))
            << "the click after the drag did not take the jug: " << OpenTask();
    }
    /// With the jug in the hand, a drag of the view from the beaker across the bench to the jug's place and back, let
    /// go of by the learner or ended by the window losing the focus; then a click on the beaker pours.
    void DragFromTheBeakerThenClickIt(bool isEndedByTheFocus) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
        ASSERT_TRUE(RunUntil([&] { return OpenTask() == "Pour" && IsAtRest(); }, 5)) << OpenTask();
        RunSeconds(1);
        PointAt("Beaker");
        const Vector2 from = OnTheDesktop("Beaker");
        const Vector2 to = OnTheDesktop("JugSpot");
        HoldOnDesktop(true);
        for (int step = 1; step <= 16; ++step) {
            PointOnDesktop(Vector2::Lerp(from, to, 1 - std::abs(static_cast<float>(step) / 8 - 1)));
            if (step == 8) {
                EXPECT_GT((OnTheDesktop("Beaker") - from).Magnitude(), 20) << "the drag did not turn the view";
            }
        }
        if (isEndedByTheFocus) {
            FocusWindowOnDesktop(false);
            HoldOnDesktop(false);
            FocusWindowOnDesktop(true);
        } else {
            HoldOnDesktop(false);
        }
        RunSeconds(1);
        ASSERT_LT((OnTheDesktop("Beaker") - from).Magnitude(), 40) << "the view did not come back";
        ASSERT_EQ(Poured(), 0);
        const int before = Clicks;
        PointAt("Beaker");
        HoldOnDesktop(true);
        HoldOnDesktop(false);
        RunSeconds(0.5);
        EXPECT_EQ(Clicks, before + 1) << "the press on the beaker after the drag sent no click";
        EXPECT_TRUE(RunUntil([&] { return Poured() > 0; }, 8))
            << "the click on the beaker after the drag poured nothing";
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabDragThenClickTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

TEST_P(FirstLabDragThenClickTest, ThePointerMovedOntoTheJugAtOnceTakesIt) {
    DragTheViewThenClickTheJug(0, true);
}
TEST_P(FirstLabDragThenClickTest, ThePointerMovedOntoTheJugAFrameLaterTakesIt) {
    DragTheViewThenClickTheJug(1, true);
}
TEST_P(FirstLabDragThenClickTest, ThePointerMovedOntoTheJugFramesLaterTakesIt) {
    DragTheViewThenClickTheJug(5, true);
}
TEST_P(FirstLabDragThenClickTest, ThePointerLetGoOnTheJugTakesItAtOnce) {
    DragTheViewThenClickTheJug(0, false);
}
TEST_P(FirstLabDragThenClickTest, ThePointerLetGoOnTheJugTakesItAFrameLater) {
    DragTheViewThenClickTheJug(1, false);
}
TEST_P(FirstLabDragThenClickTest, ThePointerLetGoOnTheJugTakesItFramesLater) {
    DragTheViewThenClickTheJug(5, false);
}
TEST_P(FirstLabDragThenClickTest, TheBeakerTakesAClickAfterADragLetGoOf) {
    DragFromTheBeakerThenClickIt(false);
}
TEST_P(FirstLabDragThenClickTest, TheBeakerTakesAClickAfterADragThatTheWindowEnded) {
    DragFromTheBeakerThenClickIt(true);
}

/// The window closes with the button held on the jug: the run ends with the jug where it stood.
TEST_P(FirstLabFocusTest, APressThatTheClosingWindowEndsClicksNothing) {
    PointAt("Jug");
    HoldOnDesktop(true);
    CloseWindowOnDesktop();
    HoldOnDesktop(false);
    RunSeconds(1);
    EXPECT_TRUE(Kelvo::Application::IsQuitRequested());
    EXPECT_EQ(Clicks, 0) << "a press that the closing window ended clicked";
    EXPECT_EQ(OpenTask(), "TakeJug");
    EXPECT_TRUE(IsAtRest()) << "a press that the closing window ended set the hand going";
}

/// The same learner who then stops clicking and reads the question, the pointer resting on the answer that rose under
/// it, answers with a click in place: the answer lit under the pointer is the one taken.
/// Played by mouse, each thing and button that the cards ask the learner to click, from the bench to leaving the lab,
/// takes the one click of the desktop's pointer aimed at where it is drawn, once the hands are at rest: the bench, the
/// jug, the beaker and the jug's place, the answer on the tablet that rose with the question, Continue and Leave the
/// lab. A click aimed is never lost, whichever move of the view or the tablet brought the thing there.
TEST_P(FirstLabWindowTest, EachThingThatTheCardsNameTakesTheOneClickAimedWhereItIsDrawn) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    // The desktop counts from the window's top left, the picture from its bottom left.
    const auto clickAt = [this](Vector2 pixel) {
        const Vector2 point{pixel.x, GetParam().y - 1 - pixel.y};
        PointOnDesktop(point + Vector2{3, 0});
        PointOnDesktop(point);
        RunFrames(2);
        ClickOnDesktop();
    };
    const auto atRest = [] {
        ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 10)) << OpenTask();
        RunSeconds(0.6);
    };
    using Road = std::vector<std::pair<std::string, std::string>>;
    for (const auto& [task, id] :
         Road{{"GoToBench", "Bench"}, {"TakeJug", "Jug"}, {"Pour", "Beaker"}, {"ReturnJug", "JugSpot"}}) {
        ASSERT_EQ(OpenTask(), task);
        ASSERT_NO_FATAL_FAILURE(atRest());
        clickAt(Testing::PixelWhereDrawn(id));
        ASSERT_TRUE(RunUntil([&task] { return OpenTask() != task; }, 5))
            << Testing::NameOfWindowSize({GetParam(), 0}) << ": the " << id
            << ", aimed at where it is drawn and clicked once, does not end " << task;
    }
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
    // The learner reads the question before answering it.
    RunSeconds(2.5);
    const auto& quiz = TheQuestion();
    const Kelvo::Rect right = AnswersIn(GetParam())[1].second;
    clickAt({right.Center().x, GetParam().y - 1 - right.Center().y});
    ASSERT_TRUE(RunUntil([&quiz] { return quiz.GetAttemptCount() == 1; }, 3)) << "the aimed answer is not taken";
    EXPECT_GT(Read<int>("ScoreManager.Score"), 0) << "the answer taken is not the one drawn under the pointer";
    ASSERT_TRUE(RunUntil([] { return ObjectOf("NextButton").IsActiveInHierarchy(); }, 3));
    RunSeconds(1);
    for (const char* id : {"NextButton", "LeaveButton"}) {
        const std::array<Vector3, 4> corners = CornersOf(ObjectOf(id));
        clickAt(PixelOf((corners[0] + corners[2]) / 2));
        if (std::string_view(id) == "NextButton") {
            ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 3))
                << "Continue, aimed at and clicked, does not end the lab";
            ASSERT_TRUE(RunUntil([] { return ObjectOf("LeaveButton").IsActiveInHierarchy(); }, 3));
            RunSeconds(1);
        }
    }
    EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 3))
        << "Leave the lab, aimed at and clicked, does not leave";
}

TEST_P(FirstLabWindowTest, AClickInPlaceAfterReadingTheQuestionThatRoseUnderThePointerAnswersIt) {
    ASSERT_NO_FATAL_FAILURE(ClickInPlaceAtTheJugUntilTheQuestionRises());
    const auto& quiz = TheQuestion();
    ASSERT_EQ(quiz.GetAttemptCount(), 0);
    RunSeconds(3);
    ClickInPlace();
    EXPECT_TRUE(RunUntil([&] { return quiz.GetAttemptCount() == 1; }, 3))
        << "a click in place after reading the question went unheard";
}

/// A window that takes another shape under the resting pointer brings something else under it, as a question that rises
/// there does: no answer takes a click in place until the pointer has moved onto it. The desktop's pointer rests at
/// each point of a grid over the question that lies over no answer in this window and over one in a taller, a shorter,
/// a wider, a narrower or a larger window; there the window takes that shape and its own again, clicked in place after
/// each. The answer that a move then aims at is the one drawn under the pointer.
TEST_P(FirstLabWindowTest, AWindowThatTakesAnotherShapeUnderTheRestingPointerAnswersNothingOfTheQuestion) {
    const auto& quiz = RaiseTheQuestion();
    ASSERT_FALSE(HasFailure());
    const Vector2 size = GetParam();
    const Answers here = AnswersIn(size);
    int tried = 0;
    for (const Vector2 shape : {size + Vector2{0, 120}, size - Vector2{0, 100}, size + Vector2{240, 0},
                                size - Vector2{160, 0}, size + Vector2{160, 160}}) {
        const Answers there = AnswersIn(shape);
        TakeShape(size);
        constexpr float Step = 12;
        for (float y = Step / 2; y < std::min(size.y, shape.y); y += Step) {
            for (float x = Step / 2; x < std::min(size.x, shape.x); x += Step) {
                const Vector2 point{x, y};
                const std::string broughtUnder = AnswerAt(there, point);
                if (broughtUnder.empty() || !AnswerAt(here, point).empty()) {
                    continue;
                }
                PointOnDesktop(point);
                RunFrames(2);
                TakeShape(shape);
                ClickOnDesktop();
                TakeShape(size);
                ClickOnDesktop();
                ++tried;
                ASSERT_EQ(quiz.GetAttemptCount(), 0)
                    << "a click in place at " << point.ToString() << " answered \"" << broughtUnder
                    << "\", which a window of " << shape.ToString() << " brought under the pointer";
            }
        }
    }
    EXPECT_GT(tried, 10);
    Picture("reshaped");
    AnswerByAnAimedClick(here, quiz);
}

/// A window moved on the desktop under the resting pointer brings another place of it under the pointer, and the window
/// system tells of no move: a click in place clicks where the pointer now lies, on no answer that the pointer was aimed
/// at before. The pointer is aimed at the middle of each answer in turn, and the window moved up, down, left and right
/// by as far as takes that answer from under the pointer, to another or to none.
TEST_P(FirstLabWindowTest, AWindowMovedUnderThePointerClicksWhereThePointerLiesNow) {
    const auto& quiz = RaiseTheQuestion();
    ASSERT_FALSE(HasFailure());
    const Vector2 corner{100, 100};
    const Answers here = PlaceTheWindowAt(corner);
    int tried = 0;
    for (const auto& [aimedAt, rect] : here) {
        for (const Vector2 move : {Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, 0}}) {
            const Vector2 point = rect.Center();
            // The window's place under the pointer goes the other way.
            const Vector2 shift = Vector2::Scale(move, rect.Size()) * 0.8f;
            const std::string underIt =
                ClickInPlaceOnceTheWindowMoves(here, point, shift, [&] { MoveWindowOnDesktop(corner + shift); });
            ++tried;
            ASSERT_EQ(quiz.GetAttemptCount(), 0)
                << "a click in place after the window moved by " << shift.ToString() << " answered, with the pointer "
                << (underIt.empty() ? "on no answer" : "on \"" + underIt + "\"") << " and aimed at \"" << aimedAt
                << "\" before";
            MoveWindowOnDesktop(corner);
        }
    }
    EXPECT_EQ(tried, 12);
    AnswerByAnAimedClick(here, quiz);
}

/// However the window comes to lie elsewhere under the resting pointer, a click in place answers nothing that the
/// pointer was aimed at before: moved in two steps, or moved in the frames in which no event camera listens, as while a
/// room is being opened, which must not take the window's move, once they listen again, for a move of the learner's.
TEST_P(FirstLabWindowTest, AWindowMovedUnderThePointerInAnyWayClicksWhereThePointerLiesNow) {
    const auto& quiz = RaiseTheQuestion();
    ASSERT_FALSE(HasFailure());
    const Vector2 corner{100, 100};
    const Answers here = PlaceTheWindowAt(corner);
    const std::vector<std::pair<std::string, std::function<void(Vector2)>>> ways{
        {"in two steps",
         [&](Vector2 shift) {
             MoveWindowOnDesktop(corner + shift * 0.5f);
             MoveWindowOnDesktop(corner + shift);
         }},
        {"while no event camera listens",
         [&](Vector2 shift) {
             std::vector<Ptr<Kelvo::UICamera>> listening;
             for (const Ptr<Kelvo::UICamera>& events : Kelvo::FindObjectsOfType<Kelvo::UICamera>()) {
                 if (events->IsEnabled()) {
                     events->SetEnabled(false);
                     listening.push_back(events);
                 }
             }
             MoveWindowOnDesktop(corner + shift);
             RunFrames(1);
             for (const Ptr<Kelvo::UICamera>& events : listening) {
                 events->SetEnabled(true);
             }
         }},
    };
    int tried = 0;
    for (const auto& [way, moveWindow] : ways) {
        for (const auto& [aimedAt, rect] : here) {
            for (const Vector2 move : {Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, 0}}) {
                const Vector2 point = rect.Center();
                const Vector2 shift = Vector2::Scale(move, rect.Size()) * 0.8f;
                const std::string underIt =
                    ClickInPlaceOnceTheWindowMoves(here, point, shift, [&] { moveWindow(shift); });
                ++tried;
                ASSERT_EQ(quiz.GetAttemptCount(), 0)
                    << "a click in place after the window moved " << way << " by " << shift.ToString()
                    << " answered, with the pointer " << (underIt.empty() ? "on no answer" : "on \"" + underIt + "\"")
                    << " and aimed at \"" << aimedAt << "\" before";
                MoveWindowOnDesktop(corner);
            }
        }
    }
    EXPECT_EQ(tried, 24);
    AnswerByAnAimedClick(here, quiz);
}

/// The labels beside things in the room drawn just now, at least as opaque as given.
std::vector<Ptr<Kelvo::UILabel>> ShownTooltips(float opacity = 0.1f) {
    std::vector<Ptr<Kelvo::UILabel>> shown;
    for (const Ptr<Kelvo::UILabel>& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        const Ptr<Kelvo::UIPanel> panel = Kelvo::UIPanel::Find(label->GetGameObject());
        bool isBesideAThing = false;
        for (Ptr<Kelvo::Transform> above = &label->GetTransform(); above; above = above->GetParent()) {
            isBesideAThing = isBesideAThing || above->GetGameObject().GetName() == "TooltipScreen";
        }
        if (isBesideAThing && label->GetGameObject().IsActiveInHierarchy() && label->IsEnabled() && panel &&
            panel->GetFinalAlpha() > opacity) {
            shown.push_back(label);
        }
    }
    return shown;
}

/// The label that names a thing in the room beside it, faded in; null while none says the text.
Ptr<Kelvo::UILabel> ShownTooltipSaying(const std::string& text) {
    for (const Ptr<Kelvo::UILabel>& label : ShownTooltips(0.9f)) {
        if (label->GetText().find(text) != std::string::npos) {
            return label;
        }
    }
    return nullptr;
}

/// What the labels beside things in the room say.
std::vector<std::string> TooltipTexts() {
    std::vector<std::string> texts;
    for (const Ptr<Kelvo::UILabel>& label : ShownTooltips()) {
        texts.push_back(label->GetText());
    }
    return texts;
}

/// Resting on a thing of the bench, the pointer shows its name beside it, and for a vessel what it holds under it.
TEST_P(FirstLabBenchTest, ThePointerRestingOnAThingOfTheBenchShowsItsName) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    for (const auto& [id, name, held] :
         {std::tuple{"Jug", "Jug of water", "300 mL Water"}, std::tuple{"Beaker", "Beaker", ""}}) {
        Kelvo::InputFeed::MoveMouse(PixelOfThing(id));
        RunSeconds(1.5);
        const Ptr<Kelvo::UILabel> label = ShownTooltipSaying(name);
        ASSERT_TRUE(label) << "resting on the " << id << " shows no label naming it " << name << ": "
                           << testing::PrintToString(TooltipTexts());
        EXPECT_THAT(label->GetText(), HasSubstr(held)) << "the " << id << "'s label does not say what it holds";
        Picture(Format("tooltip-{0}", id));
        for (const Vector3 corner : label->GetWorldCorners()) {
            EXPECT_TRUE(IsOnScreen(PixelOf(corner))) << id << "'s label is cut off at " << corner.x << ", " << corner.y;
        }
    }
}

/// The bench in the four shapes of window that the titration's pointer is moved over too, and in a tall narrow one and
/// a wide one.
class FirstLabPointerSizeTest : public FirstLabBenchTest {
protected:
    /// The pointer, moved over the whole window, finds the jug, the beaker and their places only where they are drawn,
    /// within the pixels at their edge, for their hit shapes are their glass, and a bare place only on the bare bench:
    /// a click a few pixels beside the jug, or at the corner of a box about it, takes nothing, in a small window or a
    /// large one. And it finds the jug and the beaker wherever they are drawn, but at the pixels of their edge: a click
    /// on the glass takes it. Returns how many points found a thing.
    static int ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn() {
        int found = 0;
        for (const auto& [what, points] :
             Testing::SweepThePointer(Testing::ThingsDrawnOn(ObjectOf("Bench")), {}, found, Testing::EdgeSlack)) {
            ADD_FAILURE() << Kelvo::Screen::GetWidth() << "x" << Kelvo::Screen::GetHeight() << " at " << OpenTask()
                          << ": the pointer " << what << " at " << points.first << " points, the first at "
                          << points.second;
        }
        return found;
    }

    /// Starts the lab as `--resume` does, from the save of the finished lab, which its one mission leaves as it ends
    /// and which is the only save it has, and comes to the bench once the result on the raised tablet is put away.
    static void ResumeTheFinishedLabAtTheBench() {
        const std::filesystem::path lab = Testing::TempFolder() / "first-lab-bench";
        ASSERT_NO_FATAL_FAILURE(Testing::PlayTheWalkthroughUntil(lab, "", Source / "walkthrough.xml"));
        Program::ProgramOptions options;
        options.SimulationFolder = lab.string();
        options.DataDirectory = (Testing::TempFolder() / "first-lab-bench-data").string();
        options.IsResume = true;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(1.5);
        if (LeftHand().IsKivtabEnlarged()) {
            ClickWidget(ObjectOf("PutAwayButton"));
            ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
            RunSeconds(1);
        }
        if (!CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find("Bench")).IsFocused()) {
            Click("Bench");
        }
        ASSERT_TRUE(RunUntil(
            [] {
                return CastOrThrow<ViewModels::Focusable>(*GetEngine().GetLookup()->Find("Bench")).IsFocused() &&
                       !GetEngine().GetPlayer()->IsHandsAnimating();
            },
            5));
        RunSeconds(1);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabPointerSizeTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}, Vector2{1280, 800},
                                         Vector2{600, 900}, Vector2{1920, 1080}),
                         Testing::NameOfWindowSize);

/// At each step of the bench, wherever the pointer rests, what it finds and names is the thing drawn under it, and
/// what is drawn is found: with the jug and the beaker on the bench, with the jug in the hand, and with the jug's place
/// bare for it to go back.
TEST_P(FirstLabPointerSizeTest, AtTheBenchThePointerFindsWhatIsDrawnUnderItAndNothingElse) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    RunSeconds(1);
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(), 40);
    for (const char* id : {"Jug", "Beaker"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
        RunSeconds(1);
        EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(), 10) << OpenTask();
    }
}

/// The finished lab resumed, its result put away: at the bench, with the jug back in its place and the water in the
/// beaker as the save left them, the pointer finds what is drawn under it and nothing else.
TEST_P(FirstLabPointerSizeTest, AtTheBenchOfAFinishedLabResumedThePointerFindsWhatIsDrawnUnderItAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(ResumeTheFinishedLabAtTheBench());
    Picture("resumed-finished");
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(), 40);
}

/// A window whose shape changes while the learner plays, wider or lower than the one the lab started in, still lets
/// the pointer find only what is drawn under it, with the jug on the bench and with the jug in the hand.
TEST_P(FirstLabPointerSizeTest, InAWindowResizedWhilePlayingThePointerFindsWhatIsDrawnUnderItAndNothingElse) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    RunSeconds(1);
    const Vector2 other = GetParam().x > GetParam().y ? Vector2{1024, 600} : Vector2{1600, 900};
    GetWindow().Resize(static_cast<int>(other.x), static_cast<int>(other.y));
    RunSeconds(0.5);
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(), 40);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
    RunSeconds(1);
    GetWindow().Resize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    RunSeconds(0.5);
    EXPECT_GT(ExpectEachThingFoundWhereAndOnlyWhereItIsDrawn(), 10) << OpenTask();
}

/// Points a few millimetres beside the glass of a vessel standing on the bench, as the eye at the bench sees it: to
/// either side of it at its foot, middle and top, and at each corner of a box about it that the eye's ray through it
/// passes clear of the glass. None of them takes a click for the vessel.
std::vector<std::pair<std::string, Vector2>> PointsBesideTheGlassOf(const Kelvo::GameObject& vessel) {
    const Kelvo::Bounds glass =
        vessel.GetTransform().Find("Mesh")->GetGameObject().GetComponent<Kelvo::Renderer>()->GetBounds();
    const float radius = glass.Extents().x;
    const float bottom = glass.Min().y;
    const float top = glass.Max().y;
    const Vector3 eye = Kelvo::Camera::GetMain()->GetTransform().GetPosition();
    const auto pixelOf = [](Vector3 point) {
        const Vector3 pixel = Kelvo::Camera::GetMain()->WorldToScreenPoint(point);
        return Vector2{pixel.x, pixel.y};
    };
    // Whether the eye's ray towards a point passes within a millimetre of the glass.
    const auto meetsTheGlass = [&](Vector3 point) {
        const Vector3 along = (point - eye).Normalized();
        for (float distance = 0; distance < 3; distance += 0.0005f) {
            const Vector3 at = eye + along * distance;
            if (at.y >= bottom && at.y <= top &&
                Vector2::Distance({at.x, at.z}, {glass.Center.x, glass.Center.z}) <= radius + 0.001f) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::pair<std::string, Vector2>> points;
    const Vector3 towards = (glass.Center - eye).WithY(0).Normalized();
    const Vector3 side = Vector3::Cross(Vector3::Up, towards).Normalized();
    for (const float beside : {0.004f, 0.008f}) {
        for (const float height : {0.1f, 0.5f, 0.9f}) {
            const Vector3 axis = glass.Center.WithY(bottom + height * (top - bottom));
            for (const float sign : {-1.0f, 1.0f}) {
                points.emplace_back(Format("{0} mm to the {1} at {2} of its height", beside * 1000,
                                           sign < 0 ? "left" : "right", height),
                                    pixelOf(axis + side * (sign * (radius + beside))));
            }
        }
    }
    for (const float y : {bottom, top}) {
        for (const Vector2 corner : {Vector2{-1, -1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{1, 1}}) {
            const Vector3 point{glass.Center.x + corner.x * radius, y, glass.Center.z + corner.y * radius};
            if (!meetsTheGlass(point)) {
                points.emplace_back(
                    Format("the corner {0}, {1}, {2} of a box about it", corner.x, y == top ? "top" : "foot", corner.y),
                    pixelOf(point));
            }
        }
    }
    return points;
}

/// A click aimed a few millimetres beside the jug or the beaker, or at a corner of a box about it, neither finds it nor
/// picks the jug up: the learner who misses the glass misses it, in a window of each shape.
TEST_P(FirstLabPointerSizeTest, AClickAFewMillimetresBesideTheJugOrTheBeakerTakesNothing) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    RunSeconds(1);
    int corners = 0;
    for (const char* id : {"Jug", "Beaker"}) {
        const auto& vessel = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id));
        for (const auto& [where, pixel] : PointsBesideTheGlassOf(ObjectOf(id))) {
            corners += where.starts_with("the corner") ? 1 : 0;
            Kelvo::InputFeed::MoveMouse(pixel);
            RunFrames(2);
            const std::string at = Format("{0:F0}, {1:F0}", pixel.x, pixel.y);
            EXPECT_FALSE(vessel.IsMouseOver())
                << "the pointer " << where << " of the " << id << ", at " << at << ", finds it";
            ClickAt(pixel);
            ASSERT_FALSE(GetEngine().GetPlayer()->IsHandsAnimating())
                << "a click " << where << " of the " << id << ", at " << at << ", sets a hand going";
            ASSERT_EQ(OpenTask(), "TakeJug") << "a click " << where << " of the " << id << " picks the jug up";
        }
    }
    EXPECT_GE(corners, 4) << "too few corners of the boxes lie clear of the glass to be tried";
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
}

/// The first lab played by keys in a window, with the pointer resting in its middle from before the program starts.
using FirstLabByKeysWindowTest = ByKeys<FirstLabBenchTest>;

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabByKeysWindowTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

/// By keys, what the pointer rests on when the lab starts is not chosen: it stays dark and unnamed until the keys
/// choose it, or the pointer moves onto it.
TEST_P(FirstLabByKeysWindowTest, WhatThePointerRestsOnAtTheStartStaysDarkUntilChosen) {
    Kelvo::InputFeed::MoveMouse({GetParam().x / 2, GetParam().y / 2});
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(2);
    const auto& bench = CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("Bench"));
    Picture("keys-start");
    EXPECT_FALSE(bench.IsTooltipShown());
    EXPECT_FALSE(ShownTooltipSaying("Lab bench"));
    // The keys choose it, and name it.
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::RightArrow, true);
    RunFrames(1);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::RightArrow, false);
    RunSeconds(1.5);
    EXPECT_TRUE(bench.IsTooltipShown());
    EXPECT_TRUE(ShownTooltipSaying("Lab bench"));
}

/// By keys, a thing of the bench that the pointer was moved onto and rests on loses its label at the first arrow, so
/// that the keys' choice alone is named, through every arrow after it; a move of the pointer gives it back, alone.
TEST_P(FirstLabByKeysWindowTest, AThingUnderTheRestingPointerGoesDarkWhileTheKeysChoose) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(1);
    const auto press = [&](Kelvo::KeyCode key) {
        PressOnKeyboard(key);
        RunSeconds(1.5);
    };
    press(Kelvo::KeyCode::RightArrow);
    press(Kelvo::KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return OpenTask() == "TakeJug"; }, 5)) << OpenTask();
    RunSeconds(1);
    const auto& beaker = CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("Beaker"));
    const Vector2 pixel = PixelOfThing("Beaker");
    const Vector2 onTheBeaker{pixel.x, GetParam().y - 1 - pixel.y};
    PointOnDesktop(onTheBeaker + Vector2{3, 0});
    PointOnDesktop(onTheBeaker);
    ASSERT_TRUE(RunUntil([&] { return beaker.IsTooltipShown(); }, 2)) << "the pointer moved onto it names it";
    RunSeconds(1);
    std::vector<std::string> chosen;
    Accessibility::KeyboardNavigationController::GetInstance()->SubscribeToSelected(
        {Testing::Owner(), [&](ViewModels::Viewable& viewable) { chosen.push_back(viewable.GetId()); }});
    for (int arrow = 1; arrow <= 4; ++arrow) {
        press(Kelvo::KeyCode::RightArrow);
        ASSERT_EQ(chosen.size(), static_cast<size_t>(arrow)) << "Right " << arrow << " chose nothing";
        EXPECT_THAT(Testing::LitByTheKeys(), testing::ElementsAre(chosen.back()))
            << "after Right " << arrow << ", with the pointer resting on the beaker";
        Picture(Format("thing-under-the-pointer-right-{0}", arrow));
    }
    // The arrows may have turned the view: the pointer moves onto the beaker where it is drawn now.
    const Vector2 now = PixelOfThing("Beaker");
    PointOnDesktop({now.x + 2, GetParam().y - 1 - now.y});
    RunSeconds(1);
    EXPECT_THAT(Testing::LitByTheKeys(), testing::ElementsAre("Beaker")) << "the pointer moved again";
}

/// By keys, a pointer that the window system tells of only after the lab has started, when the event camera has
/// looked for it several times, is found where it rested: that first report is no move onto what lies under it.
TEST_P(FirstLabByKeysWindowTest, APointerToldOfOnlyAfterTheStartStaysDarkUntilChosen) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(1);
    ASSERT_FALSE(Kelvo::Input::HasMousePosition());
    Kelvo::InputFeed::MoveMouse({GetParam().x / 2, GetParam().y / 2});
    RunSeconds(2);
    const auto& bench = CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("Bench"));
    Picture("keys-pointer-told-late");
    EXPECT_NE(Kelvo::UICamera::GetCurrentScheme(), Kelvo::ControlScheme::Mouse);
    EXPECT_FALSE(bench.IsTooltipShown());
    EXPECT_FALSE(ShownTooltipSaying("Lab bench"));
    // Moved, it takes over and lights what it lies on.
    Kelvo::InputFeed::MoveMouse({GetParam().x / 2 + 3, GetParam().y / 2});
    RunSeconds(1.5);
    EXPECT_TRUE(bench.IsTooltipShown());
}

/// By the window's own keys alone the lab is played to its end in a window of every shape: Right names the next thing
/// of the bench and Return presses what was named, and on the raised tablet each button that Tab chooses stands out
/// from how it looked before as another colour does, so that a learner who sees the screen knows which one Return
/// will press.
TEST_P(FirstLabByKeysWindowTest, IsPlayedToItsEndByTheWindowsKeysAndShowsWhatTheyChose) {
    ASSERT_TRUE(OpenTheLab());
    auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
    // Each choice as it was made: its id, the name of a button, and the face of a button where it is drawn.
    struct Choice {
        std::string Id;
        std::string Name;
        std::optional<Vector2> Face;
    };
    std::vector<Choice> selected;
    std::vector<std::string> clicked;
    navigation.SubscribeToSelected(
        {Testing::Owner(), [&](ViewModels::Viewable& viewable) {
             const auto button = Cast<ViewModels::GUI::GUIButton>(&viewable);
             const auto view = button ? Cast<Views::ViewableView>(button->GetView()) : nullptr;
             const std::optional<Vector2> face =
                 view && view->GetGameObject() ? Testing::FaceOfButton(*view->GetGameObject()) : std::nullopt;
             selected.push_back({viewable.GetId(), button ? button->GetName() : "", face});
         }});
    navigation.SubscribeToClicked(
        {Testing::Owner(), [&](ViewModels::Viewable& viewable) { clicked.push_back(viewable.GetId()); }});
    RunSeconds(2);
    std::vector<std::string> faint;
    int moment = 0;
    const auto picture = [&] {
        return Testing::CapturePicture(Format("first-lab-{0}x{1}-keys-{2}", GetParam().x, GetParam().y, ++moment));
    };
    // Presses the key until what it chooses is the thing, or the button whose name ends so, then Return, which must
    // press it.
    const auto choose = [&](const std::string& idOrName, Kelvo::KeyCode key) {
        const auto isNamed = [&] {
            return !selected.empty() && (selected.back().Id == idOrName || selected.back().Name == idOrName ||
                                         selected.back().Name.ends_with(" " + idOrName));
        };
        for (int press = 0; press < 12 && !isNamed(); ++press) {
            const Kelvo::Image before = picture();
            const size_t selections = selected.size();
            PressOnKeyboard(key);
            RunSeconds(key == Kelvo::KeyCode::Tab ? 0.3 : 1);
            if (selected.size() > selections && selected.back().Face) {
                const Kelvo::Image after = picture();
                const auto x = static_cast<int>(selected.back().Face->x);
                const auto y = static_cast<int>(selected.back().Face->y);
                const float difference = Testing::ColorDifference(before.At(x, y).ToColor(), after.At(x, y).ToColor());
                if (difference < 30) {
                    faint.push_back(Format("{0} ({1:F0})", selected.back().Name, difference));
                }
            }
        }
        ASSERT_TRUE(isNamed()) << idOrName << " is never chosen";
        const size_t clicks = clicked.size();
        PressOnKeyboard(Kelvo::KeyCode::Return);
        RunSeconds(0.5);
        ASSERT_EQ(clicked.size(), clicks + 1) << "Return pressed nothing after " << idOrName << " was chosen";
        EXPECT_EQ(clicked.back(), selected.back().Id);
    };
    for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
        const std::string task = OpenTask();
        ASSERT_NO_FATAL_FAILURE(choose(id, Kelvo::KeyCode::RightArrow));
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 5)) << "Return on " << id << " left " << task;
    }
    ASSERT_EQ(OpenTask(), "Answer");
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(2);
    ASSERT_NO_FATAL_FAILURE(choose("100 mL", Kelvo::KeyCode::Tab));
    RunSeconds(1);
    ASSERT_NO_FATAL_FAILURE(choose("Continue", Kelvo::KeyCode::Tab));
    ASSERT_TRUE(RunUntil([] { return !Read<bool>("ActiveQuest.Missions.HasAvailableItems"); }, 5)) << OpenTask();
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(2);
    ASSERT_NO_FATAL_FAILURE(choose("Leave the lab", Kelvo::KeyCode::Tab));
    EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 5)) << "Leave the lab leaves nothing";
    EXPECT_THAT(faint, testing::IsEmpty()) << "chosen by Tab, these buttons hardly change their look";
}

/// By the window's own keys, whatever Return or Space presses stays chosen while it is still there, lit, and pressed
/// again by Return alone: the beaker poured into; and where what was pressed goes, into the hand, off the bench, with
/// a question's answers or with a notice, nothing shows chosen and Return presses nothing unseen, or what was chosen
/// before the notice is chosen again. After an answer one Tab chooses the Continue that took its place.
TEST_P(FirstLabByKeysWindowTest, WhatThePressedKeepsOfTheChoiceIsWhatShowsChosen) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(2);
    using Kelvo::KeyCode;
    const std::vector<Testing::KeyPress> road = {
        {KeyCode::None, "", KeyCode::Space},
        {KeyCode::Tab, "PutAwayButton", KeyCode::Return, false},
        {KeyCode::RightArrow, "Bench", KeyCode::None},
        {KeyCode::Tab, "Ok", KeyCode::Return, false, 1, "Bench", Testing::ShowANotice},
        {KeyCode::None, "Bench", KeyCode::Return, false},
        {KeyCode::RightArrow, "Jug", KeyCode::Return, false},
        {KeyCode::RightArrow, "Beaker", KeyCode::Return, true},
        {KeyCode::RightArrow, "JugSpot", KeyCode::Return, false},
        {KeyCode::Tab, "200 mL", KeyCode::Return, false},
        {KeyCode::Tab, "Continue", KeyCode::Return, false, 1},
        {KeyCode::Tab, "100 mL", KeyCode::Return, false},
        {KeyCode::Tab, "Continue", KeyCode::Return, false, 1},
    };
    EXPECT_THAT(Testing::PlayPresses(road, [this](KeyCode key) { PressOnKeyboard(key); }), testing::IsEmpty());
}

TEST_P(FirstLabByKeysWindowTest, TheCardSaysWhatToDoAtEachMomentOfTheQuestion) {
    ExpectTheCardToFollowTheQuestion("en_US");
}
TEST_P(FirstLabByKeysWindowTest, TheArabicCardSaysWhatToDoAtEachMomentOfTheQuestion) {
    ExpectTheCardToFollowTheQuestion("ar");
}

/// In a window of every shape, each card that the lab can show, put on the card at the bench, covers none of the
/// things on the bench that the cards name, whole or in their middle where they are clicked.
class FirstLabFramingTest : public FirstLabBenchTest {
protected:
    /// A key pressed for one frame, and the lab run on until the view has turned to what it chose and a little more.
    static void Press(Kelvo::KeyCode key) {
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Kelvo::InputFeed::SetKey(key, false);
        RunFrames(1);
        RunUntil([] { return !Accessibility::KeyboardNavigationController::GetInstance()->IsCameraAnimating(); }, 3);
        RunSeconds(0.6);
    }
    /// The rectangle of pixels that a thing's renderers fill, or a small square at the middle of an empty place.
    static Kelvo::Rect RectOfThing(const std::string& id) {
        std::optional<Kelvo::Bounds> bounds;
        for (const Ptr<Kelvo::Renderer>& renderer : ObjectOf(id).GetComponentsInChildren<Kelvo::Renderer>()) {
            if (!bounds) {
                bounds = renderer->GetBounds();
            } else {
                bounds->Encapsulate(renderer->GetBounds());
            }
        }
        if (!bounds) {
            const Vector2 middle = PixelOfThing(id);
            return {middle.x - 12, middle.y - 12, 24, 24};
        }
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 extent = bounds->Extents();
            const Vector2 pixel =
                PixelOf(bounds->Center + Vector3{corner & 1 ? extent.x : -extent.x, corner & 2 ? extent.y : -extent.y,
                                                 corner & 4 ? extent.z : -extent.z});
            low = Vector2::Min(low, pixel);
            high = Vector2::Max(high, pixel);
        }
        return Kelvo::Rect::FromMinMax(low, high);
    }
    /// Where `id` is drawn in the picture: around the points that what is drawn of it lies within, which the boxes
    /// of `RectOfThing` overstate for a slanted or a round thing.
    static Kelvo::Rect RectOfWhatIsDrawn(const std::string& id) {
        std::vector<Vector3> outline;
        for (const Ptr<Kelvo::Renderer>& renderer : ObjectOf(id).GetComponentsInChildren<Kelvo::Renderer>()) {
            renderer->AddOutline(outline);
        }
        if (outline.empty()) {
            return RectOfThing(id);
        }
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        for (const Vector3 point : outline) {
            const Vector2 pixel = PixelOf(point);
            low = Vector2::Min(low, pixel);
            high = Vector2::Max(high, pixel);
        }
        return Kelvo::Rect::FromMinMax(low, high);
    }
    /// Where the card is drawn over the scene, by the camera that draws it.
    static Kelvo::Rect RectOfTheCard() {
        const Kelvo::GameObject& card = ObjectOf("TaskCard");
        const Kelvo::Camera& camera =
            *Kelvo::UICamera::FindCameraForLayer(card.GetLayer())->GetGameObject().GetComponent<Kelvo::Camera>();
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        for (const Ptr<Kelvo::UIWidget>& widget : card.GetComponentsInChildren<Kelvo::UIWidget>()) {
            for (const Vector3 corner : widget->GetWorldCorners()) {
                const Vector3 pixel = camera.WorldToScreenPoint(corner);
                low = Vector2::Min(low, {pixel.x, pixel.y});
                high = Vector2::Max(high, {pixel.x, pixel.y});
            }
        }
        return Kelvo::Rect::FromMinMax(low, high);
    }
    /// Puts each card of the lab's tasks up in turn, those of a question's reply too, and hands it over with where it
    /// is drawn.
    static void ForEachCard(const std::function<void(const std::string&, Kelvo::Rect)>& check) {
        auto& instructions = CastOrThrow<ViewModels::GUI::GUILabel>(*GetEngine().GetLookup()->Find("Instructions"));
        auto& dialogue = CastOrThrow<ViewModels::GUI::GUIDialogue>(*GetEngine().GetLookup()->Find("Dialogue"));
        const auto& tasks = *CastOrThrow<ViewModels::Quest>(*GetEngine().GetLookup()->Find("Quest"))
                                 .GetMissions()
                                 ->GetItem(0)
                                 ->GetTasks();
        const std::string shown = instructions.GetText();
        std::set<std::string> checked;
        for (const bool isReplyShown : {false, true}) {
            dialogue.SetNextButton(isReplyShown);
            RunFrames(1);
            for (int task = 0; task < tasks.GetCount(); ++task) {
                const std::string card = tasks.GetItem(task)->GetInstructionsDisplay();
                if (checked.insert(card).second) {
                    instructions.SetText(card);
                    RunFrames(2);
                    check(card, RectOfTheCard());
                }
            }
        }
        dialogue.SetNextButton(false);
        instructions.SetText(shown);
        RunFrames(2);
    }
    static bool AreOverlapping(Kelvo::Rect a, Kelvo::Rect b) {
        return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
    }
    /// The rectangle of the pixels that the tablet changes, frame and all, seen with the card put away: the picture
    /// with the tablet against the one without it.
    Kelvo::Rect WhereTheTabletIsDrawn() {
        const Kelvo::Rect drawn =
            Testing::BoxWhereItIsDrawn(ObjectOf("Tablet"), ObjectOf("TaskCard"), [this] { return Draw(); });
        RunFrames(2);
        return drawn;
    }
    /// Raised, the tablet stands whole in the view, frame and all, under no card of the lab: each card, put on the card
    /// in turn, leaves every pixel of the tablet in view, by mouse and by keys, whose cards are longer, in each
    /// language that the lab ships.
    void ExpectNoCardOverTheRaisedTablet(const std::string& language) {
        const std::filesystem::path settings =
            Testing::TempFolder() / (IsByKeys() ? "first-lab-keys-window" : "first-lab-bench") / "Settings.xml";
        File::Write(settings.string(), Text::Replace(File::ReadAllText(settings.string()), R"(Language="en_US")",
                                                     "Language=\"" + language + "\""));
        ASSERT_TRUE(OpenTheLab());
        RunSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
        ASSERT_NO_FATAL_FAILURE(RaiseTheLoweredTablet());
        Picture(Format("raised-framing-{0}-{1}", IsByKeys() ? "keys" : "mouse", language));
        const Kelvo::Rect tablet = WhereTheTabletIsDrawn();
        ASSERT_GT(tablet.width * tablet.height, 0) << "the raised tablet is not drawn";
        ForEachCard([&](const std::string& card, Kelvo::Rect shown) {
            EXPECT_FALSE(AreOverlapping(shown, tablet)) << "the card \"" << card << "\" at " << shown.ToString()
                                                        << " covers the raised tablet drawn at " << tablet.ToString();
        });
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabFramingTest,
                         testing::Values(Vector2{800, 600}, Vector2{960, 540}, Vector2{1024, 768}, Vector2{1280, 720},
                                         Vector2{1280, 800}, Vector2{1366, 768}, Vector2{1280, 1024},
                                         Vector2{1440, 900}, Vector2{1920, 1080}),
                         Testing::NameOfWindowSize);

/// The right hand rests whole in the window from the first frame that the lab shows, whatever the window's shape, and
/// again in each shape that the window is then given, empty and with the jug that it takes: its rest pose is made for
/// 16:9, and in windows narrower than that it stood half out of the picture at the right.
TEST_P(FirstLabFramingTest, TheRestingHandAndTheJugItHoldsShowWholeInAWindowOfEveryShape) {
    ASSERT_TRUE(OpenTheLab());
    RunFrames(1);
    const Kelvo::GameObject& hand = ObjectOf("RightHand");
    EXPECT_TRUE(Testing::IsShownInTheWindow(Testing::DrawnRectOfTheHandItself(hand), "at the first frame, the hand"));
    Picture("hand-first-frame");
    const auto inEveryWindow = [&](const std::string& moment) {
        Testing::ExpectTheHandShownInEveryWindow(GetWindow(), GetParam(), hand, moment,
                                                 [](const std::string& shown) { Picture("hand-" + shown); });
    };
    inEveryWindow("empty");
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
    Kelvo::InputFeed::MoveMouse({4, 4});
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5));
    RunSeconds(0.5);
    ASSERT_TRUE(Testing::DrawnRectOfWhatTheHandHolds(hand)) << "the jug is not in the hand";
    inEveryWindow("holding-the-jug");
}

/// Raised with the question, in a window of every shape that learners have, the tablet leaves the bench drawn level
/// beside it, as the learner stood at it, and the free right hand whole in the window and off the tablet, by the
/// pointer and by the keys, whose choices turn the view on the way: the turn that brought what the question asks about
/// beside the tablet at 4:3 and 21:9 turned the view aside while it looked down on the bench, which then ran across the
/// picture at a slant of 13 degrees, and the free hand, kept off the tablet, was kept where its rest pose has it, half
/// out of a window narrower than 16:9. The hand that holds the tablet shows whole or not at all: at 1024x768 the edge
/// of its glove stood as a sliver at the picture's left edge.
class FirstLabQuestionFramingTest : public FirstLabBenchTest {
protected:
    void PlayToTheQuestion() {
        std::string chosen;
        if (IsByKeys()) {
            Accessibility::KeyboardNavigationController::GetInstance()->SubscribeToSelected(
                {Testing::Owner(), [&chosen](ViewModels::Viewable& viewable) { chosen = viewable.GetId(); }});
        }
        RunSeconds(1);
        for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
            if (!IsByKeys()) {
                ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
                continue;
            }
            const std::string task = OpenTask();
            for (int press = 0; press < 8 && chosen != id; ++press) {
                PressOnKeyboard(Kelvo::KeyCode::RightArrow);
                RunSeconds(1);
            }
            ASSERT_EQ(chosen, id) << "the keys never choose it";
            PressOnKeyboard(Kelvo::KeyCode::Return);
            ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 5)) << "Return on " << id << " left " << task;
            RunSeconds(0.5);
        }
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
        // The tablet rises, and the view makes room beside it.
        RunSeconds(3);
    }
    void ExpectTheQuestionFramed() {
        ASSERT_TRUE(OpenTheLab());
        ASSERT_NO_FATAL_FAILURE(PlayToTheQuestion());
        Picture(IsByKeys() ? "question-framed-keys" : "question-framed");
        // The slant at which a learner sees the bench tilted.
        constexpr float MostSlant = 5;
        EXPECT_LE(Testing::SlantOfALevelLineAcross(ObjectOf("Bench")), MostSlant) << "the bench is drawn tilted";
        // Where the tablet leaves too little room beside it, the lower edge may cut the hand as it would a hand held
        // low, down to its last quarter, but not the sides.
        const Kelvo::GameObject& free = ObjectOf("RightHand");
        const std::optional<Kelvo::Rect> whole = Testing::DrawnRectOfTheHandItself(free);
        ASSERT_TRUE(whole) << "the free hand is not drawn";
        const std::optional<Kelvo::Rect> hand = Testing::ShownRectOfTheHandItself(free);
        // Or, where the room beside the tablet is too narrow even for that, out of the window.
        if (!hand) {
            ExpectEachHandWholeOrOut();
            return;
        }
        ASSERT_TRUE(Testing::IsShownInTheWindow(hand, "what shows of the free hand"));
        EXPECT_GE(hand->height, 0.25f * whole->height) << "the free hand shows only at " << hand->ToString();
        const Kelvo::Rect tablet =
            Testing::BoxWhereItIsDrawn(ObjectOf("Tablet"), ObjectOf("TaskCard"), [this] { return Draw(); });
        EXPECT_FALSE(hand->x < tablet.Max().x && tablet.x < hand->Max().x && hand->y < tablet.Max().y &&
                     tablet.y < hand->Max().y)
            << "the free hand drawn at " << hand->ToString() << " lies over the tablet drawn at " << tablet.ToString();
        ExpectEachHandWholeOrOut();
    }
    /// Each hand, the one that holds the tablet too, whole in the picture or out of it, and no sliver of it at an
    /// edge. Looked at last, as it draws the picture without each glove.
    void ExpectEachHandWholeOrOut() {
        for (const char* id : {"LeftHand", "RightHand"}) {
            EXPECT_TRUE(Testing::IsWholeOrOutOfThePicture(ObjectOf(id), id));
        }
    }
};
using FirstLabQuestionFramingByKeysTest = ByKeys<FirstLabQuestionFramingTest>;

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabQuestionFramingTest, testing::ValuesIn(Testing::WindowsOfLearners()),
                         Testing::NameOfWindowSize);
INSTANTIATE_TEST_SUITE_P(Windows, FirstLabQuestionFramingByKeysTest, testing::ValuesIn(Testing::WindowsOfLearners()),
                         Testing::NameOfWindowSize);

/// Shapes between and beyond those of the list, where the turn and the hand's room are found otherwise: 3:2, 1:1,
/// 2:1, a window short of its screen's height, and at 3440x1440 a picture wider than 21:9, where the bench was drawn
/// at a slant of 5.7 degrees.
const std::vector<Kelvo::Vector2> WindowsBetween{{1440, 960},  {1200, 800}, {1000, 1000}, {2160, 1080},
                                                 {1920, 1000}, {1366, 912}, {1100, 600},  {3440, 1440}};
INSTANTIATE_TEST_SUITE_P(Between, FirstLabQuestionFramingTest, testing::ValuesIn(WindowsBetween),
                         Testing::NameOfWindowSize);
INSTANTIATE_TEST_SUITE_P(Between, FirstLabQuestionFramingByKeysTest, testing::ValuesIn(WindowsBetween),
                         Testing::NameOfWindowSize);

TEST_P(FirstLabQuestionFramingTest, TheQuestionLeavesTheBenchLevelAndTheFreeHandWholeBesideTheTablet) {
    ExpectTheQuestionFramed();
}
TEST_P(FirstLabQuestionFramingByKeysTest, TheQuestionLeavesTheBenchLevelAndTheFreeHandWholeBesideTheTablet) {
    ExpectTheQuestionFramed();
}

/// Raised, the tablet lies whole in the picture in a window of every shape that learners have, from 800x600 to
/// 1920x1200 at 4:3, 5:4, 16:10 and 16:9: each edge of what is drawn of it, frame and all, within the window, on each
/// page that it shows on the way, the greeting, the question and the end.
class FirstLabRaisedTabletTest : public FirstLabBenchTest {
protected:
    void ExpectTheRaisedTabletWholeInEveryWindow(const std::string& page) {
        for (const Vector2 size : {Vector2{800, 600}, Vector2{1024, 768}, Vector2{1600, 1200}, Vector2{1280, 1024},
                                   Vector2{1280, 800}, Vector2{1440, 900}, Vector2{1680, 1050}, Vector2{1920, 1200},
                                   Vector2{960, 540}, Vector2{1280, 720}, Vector2{1366, 768}, Vector2{1920, 1080}}) {
            GetWindow().Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            RunFrames(3);
            const std::optional<Kelvo::Rect> drawn = Testing::DrawnRectOf(ObjectOf("Tablet"));
            ASSERT_TRUE(drawn) << size.ToString() << ": the raised tablet is not drawn";
            Picture("raised-" + page);
            constexpr float Pixel = 0.5f;
            EXPECT_TRUE(drawn->x >= -Pixel && drawn->y >= -Pixel && drawn->Max().x <= size.x + Pixel &&
                        drawn->Max().y <= size.y + Pixel)
                << Format("{0}x{1}", size.x, size.y) << ", " << page << ": the raised tablet drawn at "
                << drawn->ToString() << " runs off the window";
        }
        GetWindow().Resize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        RunFrames(3);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabRaisedTabletTest, testing::Values(Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

TEST_P(FirstLabRaisedTabletTest, TheRaisedTabletLiesWholeInAWindowOfEveryShape) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    ASSERT_NO_FATAL_FAILURE(RaiseTheLoweredTablet());
    ASSERT_NO_FATAL_FAILURE(ExpectTheRaisedTabletWholeInEveryWindow("greeting"));
    ClickWidget(ObjectOf("PutAwayButton"));
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 5));
    for (const char* id : {"Jug", "Beaker", "JugSpot"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5)) << OpenTask();
    RunSeconds(1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheRaisedTabletWholeInEveryWindow("question"));
}

TEST_P(FirstLabFramingTest, NoCardCoversAThingOfTheBench) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    RunSeconds(1);
    // The lab fills the window, whatever its shape, with no bars above, below or beside it.
    EXPECT_THAT(Testing::BlackBandsOf(Picture("framing")), testing::IsEmpty());
    ForEachCard([](const std::string& card, Kelvo::Rect shown) {
        for (const char* id : {"Jug", "Beaker", "JugSpot"}) {
            const Kelvo::Rect thing = RectOfThing(id);
            EXPECT_FALSE(AreOverlapping(shown, thing)) << "the card \"" << card << "\" at " << shown.ToString()
                                                       << " covers the " << id << " at " << thing.ToString();
        }
    });
}

/// The same by keys: each card that the lab shows with `--accessibility`, put on the card at the bench and again in
/// each view that choosing a thing there with Right turns to, covers none of the things on the bench.
using FirstLabFramingByKeysTest = ByKeys<FirstLabFramingTest>;

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabFramingByKeysTest,
                         testing::Values(Vector2{800, 600}, Vector2{960, 540}, Vector2{1024, 768}, Vector2{1280, 720},
                                         Vector2{1280, 800}, Vector2{1366, 768}, Vector2{1280, 1024},
                                         Vector2{1440, 900}, Vector2{1920, 1080}),
                         Testing::NameOfWindowSize);

TEST_P(FirstLabFramingByKeysTest, NoCardCoversAThingOfTheBenchInAnyViewThatTheKeysTurnTo) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    Press(Kelvo::KeyCode::RightArrow);
    Press(Kelvo::KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return OpenTask() != "GoToBench"; }, 10)) << "not at the bench by keys";
    RunSeconds(1);
    const auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
    const size_t listed = navigation.GetNavigatableElements().size();
    ASSERT_GE(listed, 2u);
    for (size_t view = 0; view <= listed; ++view) {
        ForEachCard([view](const std::string& card, Kelvo::Rect shown) {
            for (const char* id : {"Jug", "Beaker", "JugSpot"}) {
                const Kelvo::Rect thing = RectOfThing(id);
                EXPECT_FALSE(AreOverlapping(shown, thing))
                    << "by keys, after " << view << " presses of Right, the card \"" << card << "\" at "
                    << shown.ToString() << " covers the " << id << " at " << thing.ToString();
            }
        });
        Press(Kelvo::KeyCode::RightArrow);
    }
}

/// Where a thing has nothing to be called by, as the place that the jug was taken from would have if the lab gave it no
/// label, no empty card shows beside it when the card asks to put the jug back there.
TEST_P(FirstLabBenchTest, AThingWithoutANameShowsNoLabel) {
    const std::string document = (Testing::TempFolder() / "first-lab-bench" / "Engine_FirstLab.xml").string();
    const std::string named = File::ReadAllText(document);
    ASSERT_TRUE(Text::Contains(named, R"( Tooltip="Place of the jug")"));
    File::Write(document, Text::Replace(named, R"( Tooltip="Place of the jug")", ""));
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    Kelvo::InputFeed::MoveMouse(PixelOfThing("Jug"));
    RunSeconds(1.5);
    EXPECT_EQ(ShownTooltips().size(), 1);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
    // Until the water is poured the place is hidden, and nothing at all could show there.
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Beaker"));
    ASSERT_TRUE(CastOrThrow<ViewModels::Placeholder>(*GetEngine().GetLookup()->Find("JugSpot")).IsHologramVisible());
    Kelvo::InputFeed::MoveMouse(PixelOfThing("JugSpot"));
    RunSeconds(1.5);
    Picture("jug-spot");
    for (const Ptr<Kelvo::UILabel>& label : ShownTooltips()) {
        ADD_FAILURE() << "a label saying \"" << label->GetText() << "\" shows at the jug's place";
    }
}

using Accessibility::KeyboardNavigationController;
using Accessibility::ScreenReaderVoiceManager;
using Kelvo::KeyCode;

/// The lab in accessibility mode, played by keys alone, headless: ray casts, bounds and the tablet's moves are real.
class FirstLabKeyboardTest : public Testing::SceneTest {
protected:
    void SetUp() override {
        PrepareTheProgramFor("first-lab-keys", true);
        Kelvo::Application::SetHeadless(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static KeyboardNavigationController& Navigation() { return *KeyboardNavigationController::GetInstance(); }
    static ViewModels::Hand& LeftHand() {
        return CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
    }

    void StartLab() {
        ASSERT_TRUE(OpenTheLab());
        Navigation().SubscribeToSelected({Testing::Owner(), [this](ViewModels::Viewable& viewable) {
                                              Selected.push_back(viewable.GetId());
                                              Place.NoteChosen(viewable);
                                              Testing::NoteWhereReturnDoesNothing(viewable, OpenTask(), DoingNothing);
                                              const auto button = Cast<ViewModels::GUI::GUIButton>(&viewable);
                                              Names.push_back(button ? button->GetName() : "");
                                              NoteTheWords(ScreenReaderVoiceManager::ExtractText(viewable), Words,
                                                           "chosen " + viewable.GetId());
                                              // A press is said as what was pressed was named, whatever the press does
                                              // to its words.
                                              WordsOfAPress = ScreenReaderVoiceManager::ExtractClickText(viewable);
                                          }});
        Navigation().SubscribeToClicked(
            {Testing::Owner(), [this](ViewModels::Viewable& viewable) {
                 const bool isTheChoice = !Selected.empty() && Selected.back() == viewable.GetId();
                 Clicked.push_back(viewable.GetId());
                 NoteTheWords(isTheChoice ? WordsOfAPress : ScreenReaderVoiceManager::ExtractClickText(viewable),
                              ClickWords, "pressed " + viewable.GetId());
             }});
        Speech.Run(3);
    }
    /// What the screen reader is to say, as it cleans the text; what has nothing to say is noted.
    void NoteTheWords(const std::string& text, std::vector<std::string>& words, const std::string& what) {
        const std::optional<std::string> cleaned = ScreenReaderVoiceManager::PreProcessPhrase(text);
        words.push_back(cleaned.value_or(""));
        if (!cleaned) {
            Wordless.push_back(what);
        }
    }
    /// A key pressed for one frame, and the lab run on. A listening learner first waits for the voice of what the
    /// keys can reach to have come, and then hears what the key chose and what it pressed said.
    void Press(KeyCode key, double seconds = 1) {
        if (IsListening) {
            Speech.AwaitFetches();
        }
        const size_t selections = Selected.size();
        const size_t clicks = Clicked.size();
        const size_t spoken = Speech.GetSpoken().size();
        Kelvo::InputFeed::SetKey(key, true);
        RunFrames(1);
        Speech.Listen();
        Kelvo::InputFeed::SetKey(key, false);
        Speech.Run(seconds);
        if (!IsListening) {
            return;
        }
        const auto expectToHear = [&](const std::string& what, const std::string& words) {
            if (!Speech.AwaitSpoken(words, spoken)) {
                Unheard.push_back(what + ": " + words);
            }
        };
        if (Selected.size() > selections) {
            expectToHear("chosen " + Selected.back(), Words.back());
        }
        if (Clicked.size() > clicks) {
            expectToHear("pressed " + Clicked.back(), ClickWords.back());
        }
    }
    /// Does the bench by the arrows and Return, each thing as its card asks for it, until the question comes;
    /// `onEachCard` is told before each choice.
    void DoTheBenchByKeys(const std::function<void()>& onEachCard = {}) {
        for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
            const std::string task = OpenTask();
            if (onEachCard) {
                onEachCard();
            }
            ASSERT_NO_FATAL_FAILURE(Choose(id, KeyCode::RightArrow, 0.5));
            ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 5)) << id;
        }
    }
    /// Once the tablet has risen and its page has been said, chooses the answer by Tab and presses Continue.
    void AnswerByKeys(const std::string& answer) {
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        Speech.Run(2);
        ASSERT_NO_FATAL_FAILURE(Choose(answer, KeyCode::Tab, 0.3));
        ASSERT_NO_FATAL_FAILURE(Choose("NextButton", KeyCode::Tab, 0.3));
    }
    /// Once the last question is answered, leaves the lab by Tab and Return from the tablet that the end raises, and
    /// asks that each thing chosen or pressed on the way had words and was heard.
    void LeaveByKeysHavingHeardEachThing() {
        ASSERT_TRUE(RunUntil([] { return !Read("ActiveQuest.Missions.HasAvailableItems").As<bool>(); }, 5))
            << OpenTask();
        ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
        Speech.Run(2);
        ASSERT_NO_FATAL_FAILURE(Choose("LeaveButton", KeyCode::Tab, 0.3));
        EXPECT_THAT(Wordless, testing::IsEmpty());
        EXPECT_THAT(Unheard, testing::IsEmpty()) << testing::PrintToString(Speech.GetSpoken());
    }
    /// Presses the key until the thing is named, or anything at all for an empty text, then Return, which must press
    /// what was named last. A button on the tablet may be given by the end of its name: the options of a question come
    /// in an order of their own.
    void Choose(const std::string& idOrOption, KeyCode key, double pause) {
        const size_t before = Selected.size();
        const auto isNamed = [&] {
            if (Selected.size() == before) {
                return false;
            }
            if (idOrOption.empty()) {
                return true;
            }
            return Selected.back() == idOrOption || IsOption(Names.back(), idOrOption);
        };
        const size_t clicks = Clicked.size();
        const bool isArrow = key == KeyCode::RightArrow || key == KeyCode::LeftArrow;
        if (isArrow && !IsAnythingChosen()) {
            const std::string task = OpenTask();
            const bool hasAPlace = Place.IsKnown();
            const Testing::ArrowFromThePlace place = Place;
            Press(FirstArrow, pause);
            if (hasAPlace) {
                ++ArrowsFromThePlace;
                if (const auto fault = place.JudgeFirst(FirstArrow, before, Selected)) {
                    FromThePlace.push_back(Format("at {0} {1}", task, *fault));
                }
            } else if (++FirstArrows; !isNamed()) {
                FirstChoices.push_back(Format("at {0} the first {1} chose {2}, not {3}", task,
                                              FirstArrow == KeyCode::LeftArrow ? "Left" : "Right",
                                              Selected.size() == before ? "nothing" : Selected.back(), idOrOption));
            }
        }
        for (int press = 0; press < 200 && !isNamed(); ++press) {
            Press(key, pause);
        }
        ASSERT_TRUE(isNamed()) << "Named " << testing::PrintToString(Selected) << "; listed " << Listed()
                               << "; on the tablet " << ListedOnTheTablet();
        const std::string named = Selected.back();
        // The learner hears the name before pressing Return.
        RunSeconds(1);
        // And sees what was chosen in the room named beside it, as the card names it: a thing without a label of
        // its own shows nothing that the keys chose it.
        if (Names.back().empty() && ShownTooltips().empty()) {
            Unlabelled.push_back(named);
        }
        Press(KeyCode::Return, 0.5);
        ASSERT_EQ(Clicked.size(), clicks + 1) << "Return pressed nothing after " << named << " was named";
        EXPECT_EQ(Clicked.back(), named);
        RunSeconds(0.5);
        if (isArrow) {
            ExpectTheChoiceToStay(named);
        }
    }
    /// Once the hands and the view rest after a Return, what it pressed is still chosen and lit, for the next Return,
    /// wherever it can still be chosen: listed, shown and at its place, not taken into a hand, nor the bench walked to.
    void ExpectTheChoiceToStay(const std::string& id) {
        RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating() && !Navigation().IsCameraAnimating(); }, 5);
        const auto& element = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id));
        const bool isListed = std::ranges::any_of(Navigation().GetNavigatableElements(),
                                                  [&](const auto& listed) { return listed.Get() == &element; });
        if (!isListed || !element.IsVisibleInHierarchy() || Is<ViewModels::Hand>(element.GetParentElement().Get()) ||
            element.IsFocused() || LeftHand().IsKivtabEnlarged()) {
            return;
        }
        if (Selected.back() != id || !element.IsTooltipShown()) {
            LostChoices.push_back(Format("{0} at {1}: {2}", id, OpenTask(),
                                         Selected.back() != id ? "chosen " + Selected.back() : std::string("dark")));
        }
    }
    void PressQuickly(KeyCode key, int times) {
        for (const std::string& fault : Testing::PressArrowQuickly(key, times)) {
            LostArrows.push_back(Format("at {0}: {1}", OpenTask(), fault));
        }
    }
    /// Whether the keys have a thing of the room chosen, lit with its label up.
    static bool IsAnythingChosen() {
        return std::ranges::any_of(Navigation().GetNavigatableElements(), [](const auto& element) {
            return element && element->IsTooltipShown() && !element->IsFocused();
        });
    }
    /// A translation may keep a number with its unit by a space that does not break.
    /// Presses the key until what it chooses comes round to the first thing it chose again: every stop that the key
    /// reaches at this step is chosen once, and its words noted.
    void VisitEveryStop(KeyCode key) {
        const size_t before = Selected.size();
        const auto stop = [&](size_t index) { return Selected[index] + "/" + Names[index]; };
        for (int press = 0; press < 40; ++press) {
            Press(key, 0.3);
            if (Selected.size() > before + 1 && stop(Selected.size() - 1) == stop(before)) {
                return;
            }
        }
        ADD_FAILURE() << "the key never came round at " << OpenTask() << ": "
                      << testing::PrintToString(std::vector(Selected.begin() + before, Selected.end()));
    }
    static bool IsOption(const std::string& name, const std::string& option) {
        const std::string plain = Text::Replace(name, "\u00A0", " ");
        return plain == option || plain.ends_with(" " + option);
    }
    static std::string ListedOnTheTablet() {
        std::string ids;
        for (const auto& button : Navigation().GetNavigatableKivtabButtons()) {
            ids += (button ? button->GetId() + (button->IsVisibleInHierarchy() ? "" : "(hidden)") : "(gone)") + " ";
        }
        return ids + Format("at {0}", Navigation().GetSelectedKivtabIndex());
    }
    static std::string Listed() {
        std::string ids;
        for (const auto& element : Navigation().GetNavigatableElements()) {
            ids += (element ? element->GetId() : "(gone)") + " ";
        }
        return ids;
    }
    static Value Read(const std::string& path) {
        return GetEngine().GetMarkupExtensionFactory()->CreateBindingFromPath(&GetEngine(), path)->GetValue();
    }
    static std::string OpenTask() {
        return Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id").As<std::string>();
    }

    /// The first arrow pressed where nothing is chosen and the learner has no place at the bench yet, and each time
    /// that it chose another thing than the card names.
    KeyCode FirstArrow = KeyCode::RightArrow;
    int FirstArrows = 0;
    std::vector<std::string> FirstChoices;
    /// Where the learner stands at the bench, and how the first arrow from there went where nothing was chosen.
    Testing::ArrowFromThePlace Place;
    int ArrowsFromThePlace = 0;
    std::vector<std::string> FromThePlace;
    std::vector<std::string> Selected;
    /// What the keys chose in the room that Return would do nothing on, at which step, and why.
    std::vector<std::string> DoingNothing;
    /// The name of each button selected, as it was then.
    std::vector<std::string> Names;
    std::vector<std::string> Clicked;
    /// What the screen reader is to say of each choice and each press, in their order.
    std::vector<std::string> Words;
    std::vector<std::string> ClickWords;
    std::string WordsOfAPress;
    /// What the keys chose or pressed that the screen reader has no words for.
    std::vector<std::string> Wordless;
    /// What the keys chose in the room that showed no label beside it.
    std::vector<std::string> Unlabelled;
    /// What Return pressed that could still be chosen but was no longer chosen and lit for the next Return; what quick
    /// arrows chose that was not one place on from the press before.
    std::vector<std::string> LostChoices;
    std::vector<std::string> LostArrows;
    /// Whether the test hears what the screen reader says, and what it did not hear said.
    bool IsListening = false;
    std::vector<std::string> Unheard;
    Testing::SpeechService Speech;
    const Testing::FailedActions Failed;
    const Testing::LogCapture Log;
};

TEST_F(FirstLabKeyboardTest, IsPlayedToItsEndByKeysAndReturnPressesWhatWasNamedLast) {
    StartLab();
    // Raised before the first question, the tablet holds only its Put away, which lowers it again.
    Press(KeyCode::Space, 1);
    ASSERT_TRUE(LeftHand().IsKivtabEnlarged());
    ASSERT_NO_FATAL_FAILURE(Choose("PutAwayButton", KeyCode::Tab, 0.1));
    EXPECT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
    RunSeconds(1);
    // What the card says the learner reads, in this mode with the keys that it has.
    std::vector<std::string> cards;
    const auto readTheCard = [&] {
        cards.push_back(
            Read("ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.InstructionsDisplay").As<std::string>());
    };
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys(readTheCard));
    EXPECT_THAT(Unlabelled, testing::IsEmpty());
    EXPECT_THAT(FirstChoices, testing::IsEmpty());
    EXPECT_THAT(FromThePlace, testing::IsEmpty());
    EXPECT_THAT(LostChoices, testing::IsEmpty());
    // The question raises the tablet. A learner who presses Tab at once, while it rises, hears an answer only when
    // Return would press it.
    ASSERT_EQ(OpenTask(), "Answer");
    readTheCard();
    for (const std::string& card : cards) {
        const std::string lower = Text::ToLower(card);
        EXPECT_FALSE(Text::Contains(lower, "click") || Text::Contains(lower, "drag") || Text::Contains(lower, "mouse"))
            << "the card asks for a mouse: " << card;
    }
    EXPECT_TRUE(Text::Contains(cards.front(), "Return")) << cards.front();
    ASSERT_NO_FATAL_FAILURE(Choose("", KeyCode::Tab, FrameLength));
    const bool isRight = IsOption(Names.back(), "100 mL");
    ASSERT_NO_FATAL_FAILURE(Choose("NextButton", KeyCode::Tab, 0.1));
    if (!isRight) {
        ASSERT_NO_FATAL_FAILURE(Choose("100 mL", KeyCode::Tab, 0.1));
        ASSERT_NO_FATAL_FAILURE(Choose("NextButton", KeyCode::Tab, 0.1));
    }
    EXPECT_TRUE(RunUntil([] { return !Read("ActiveQuest.Missions.HasAvailableItems").As<bool>(); }, 5)) << OpenTask();
    // The card is gone with the last task, so what the learner is told at the end stands on the raised tablet: it
    // names the keys that leave the lab, and doing as it says leaves it.
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(2);
    std::vector<std::string> told;
    const auto tablet = Cast<Views::ViewableView>(
        CastOrThrow<ViewModels::Viewable>(*GetEngine().GetLookup()->Find("Tablet")).GetView());
    ASSERT_TRUE(tablet && tablet->GetGameObject());
    for (const Ptr<Kelvo::UILabel>& label : tablet->GetGameObject()->GetComponentsInChildren<Kelvo::UILabel>()) {
        if (label->GetGameObject().IsActiveInHierarchy() && label->IsEnabled() && !label->GetText().empty()) {
            told.push_back(label->GetText());
        }
    }
    EXPECT_THAT(told, testing::Contains(testing::AllOf(testing::HasSubstr("Tab"), testing::HasSubstr("Return"),
                                                       testing::HasSubstr("Leave the lab"))));
    ASSERT_FALSE(Kelvo::Application::IsQuitRequested());
    ASSERT_NO_FATAL_FAILURE(Choose("LeaveButton", KeyCode::Tab, 0.5));
    EXPECT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 5)) << "Leave the lab leaves nothing";
    // Each step of the lab's own scripts on the way did what it was written for.
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
    // The screen reader has words for each thing and button that the keys chose and pressed, and so wants none.
    EXPECT_THAT(Wordless, testing::IsEmpty());
    EXPECT_THAT(Log.WarningsSaying("to read out"), testing::IsEmpty());
}

/// Every stop that the keys reach at every step of the lab has words for the screen reader: each thing of the room and
/// of the bench that the arrows come to before each press, each answer, Continue and Put away of the raised tablet,
/// and Leave the lab at the end, each chosen in turn all the way round, and none gives a warning of nothing to read.
TEST_F(FirstLabKeyboardTest, EveryStopOfEveryStepHasWordsToReadOut) {
    StartLab();
    std::vector<std::string> steps;
    Press(KeyCode::Space, 1);
    ASSERT_TRUE(LeftHand().IsKivtabEnlarged());
    ASSERT_NO_FATAL_FAILURE(VisitEveryStop(KeyCode::Tab));
    Press(KeyCode::Space, 1);
    ASSERT_TRUE(RunUntil([] { return !LeftHand().IsKivtabEnlarged(); }, 2));
    RunSeconds(1);
    // A notice of the player's over the room, with each of its buttons.
    using Model::Enums::MessageDialogButtons;
    GetEngine().GetMessageDialog()->Show(
        "A notice", "Any of its buttons puts it away.",
        MessageDialogButtons::Yes | MessageDialogButtons::No | MessageDialogButtons::Cancel, {});
    RunSeconds(1);
    ASSERT_NO_FATAL_FAILURE(VisitEveryStop(KeyCode::Tab));
    Press(KeyCode::Return, 1);
    ASSERT_FALSE(Read("MessageDialog.IsVisible").As<bool>());
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys([&] {
        steps.push_back(OpenTask());
        VisitEveryStop(KeyCode::RightArrow);
    }));
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(2);
    // The question, with each answer; a wrong one, and its reply with Continue; the right one, and its reply.
    steps.push_back(OpenTask());
    ASSERT_NO_FATAL_FAILURE(VisitEveryStop(KeyCode::Tab));
    for (const char* answer : {"200 mL", "100 mL"}) {
        ASSERT_NO_FATAL_FAILURE(Choose(answer, KeyCode::Tab, 0.3));
        RunSeconds(1);
        ASSERT_NO_FATAL_FAILURE(VisitEveryStop(KeyCode::Tab));
        ASSERT_NO_FATAL_FAILURE(Choose("NextButton", KeyCode::Tab, 0.3));
        RunSeconds(1);
    }
    ASSERT_TRUE(RunUntil([] { return !Read("ActiveQuest.Missions.HasAvailableItems").As<bool>(); }, 5)) << OpenTask();
    ASSERT_TRUE(RunUntil([] { return LeftHand().IsKivtabEnlarged(); }, 5));
    RunSeconds(2);
    ASSERT_NO_FATAL_FAILURE(VisitEveryStop(KeyCode::Tab));
    EXPECT_THAT(steps, testing::ElementsAre("GoToBench", "TakeJug", "Pour", "ReturnJug", "Answer"));
    EXPECT_GE(std::set<std::string>(Selected.begin(), Selected.end()).size(), 8u) << testing::PrintToString(Selected);
    EXPECT_THAT(Wordless, testing::IsEmpty());
    EXPECT_THAT(Log.WarningsSaying("to read out"), testing::IsEmpty());
}

/// The bench's road by keys in a window of each shape that learners have, where the learner reads the tablet and puts
/// it away, and then presses Right four times quickly, before each thing that the card names is chosen: each press
/// moves the choice one place, and what Return pressed stays chosen and lit for the next Return while it can still be
/// chosen, the tablet read or not.
class FirstLabKeyboardRoadTest : public FirstLabKeyboardTest, public testing::WithParamInterface<Vector2> {};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabKeyboardRoadTest,
                         testing::Values(Vector2{800, 600}, Vector2{1024, 768}, Vector2{1280, 720}),
                         Testing::NameOfWindowSize);

TEST_P(FirstLabKeyboardRoadTest, EveryQuickArrowMovesOncePlaceAndEveryPressedThingStaysChosen) {
    Kelvo::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    StartLab();
    // Before each step the learner reads the tablet and puts it away, and then presses the arrows quickly.
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys([this] {
        if (const auto fault = Testing::ReadTheTabletAndPutItAway()) {
            LostChoices.push_back(Format("at {0}: {1}", OpenTask(), *fault));
        }
        PressQuickly(KeyCode::RightArrow, 4);
    }));
    EXPECT_EQ(Kelvo::Screen::GetWidth(), static_cast<int>(GetParam().x));
    EXPECT_THAT(LostArrows, testing::IsEmpty());
    EXPECT_THAT(LostChoices, testing::IsEmpty());
    EXPECT_THAT(Failed.Get(), testing::IsEmpty());
}

/// Where nothing is chosen, the first arrow either way goes on from where the learner's last choice at the bench stood,
/// as after each Return, to the first thing beyond it that way across the screen; where the learner has no place at the
/// bench yet, as on coming to it, it chooses what the card names. The walk above holds it of Right, and this of Left.
TEST_F(FirstLabKeyboardTest, TheFirstLeftAtEachStepGoesOnFromTheLastChoiceOrToWhatTheCardNames) {
    StartLab();
    FirstArrow = KeyCode::LeftArrow;
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys());
    // Each step but the last begins with nothing chosen: the beaker poured into stays chosen for the jug's place. The
    // room and the bench are come to with no place there.
    EXPECT_EQ(FirstArrows, 2);
    EXPECT_EQ(ArrowsFromThePlace, 1);
    EXPECT_THAT(FirstChoices, testing::IsEmpty());
    EXPECT_THAT(FromThePlace, testing::IsEmpty());
}

/// By keys, at each step of the bench, each thing that the arrows choose, either way all the way round from the first
/// arrow of the step, is one that Return acts on: never the jug held in the hand, while the card asks for the beaker or
/// for the jug's place, nor anything hidden; and Return on what the card names does what the card asks.
class FirstLabEveryChoiceByKeysTest : public FirstLabKeyboardTest, public testing::WithParamInterface<KeyCode> {};

TEST_P(FirstLabEveryChoiceByKeysTest, EveryArrowAtEveryStepChoosesWhatReturnActsOn) {
    const KeyCode arrow = GetParam();
    FirstArrow = arrow;
    StartLab();
    std::vector<std::string> steps;
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys([&] {
        steps.push_back(OpenTask());
        VisitEveryStop(arrow);
    }));
    EXPECT_THAT(steps, testing::ElementsAre("GoToBench", "TakeJug", "Pour", "ReturnJug"));
    EXPECT_THAT(DoingNothing, testing::IsEmpty());
    EXPECT_THAT(FromThePlace, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EitherWay, FirstLabEveryChoiceByKeysTest,
                         testing::Values(KeyCode::RightArrow, KeyCode::LeftArrow),
                         [](const testing::TestParamInfo<KeyCode>& key) {
                             return key.param == KeyCode::RightArrow ? "Right" : "Left";
                         });

/// A learner who cannot see the lab hears each thing and button that the keys choose named, and each one pressed said,
/// from the bench to Leave the lab, in the voice of the speech service that the settings name.
/// A quick learner's keys come to what a learner who waits comes to: Return sends the view to the bench and Backspace
/// back to the room, and keys that come while the view moves each take their turn; the view rests where the last
/// sent it, with no move under way, the same thing chosen and the same things pressed. Each share of an order of keys
/// is a test of its own.
class FirstLabKeysDuringMovesTest : public FirstLabKeyboardTest, public testing::WithParamInterface<int> {};

TEST_P(FirstLabKeysDuringMovesTest, KeysPressedWhileTheViewMovesComeToWhatTheyComeToAtRest) {
    StartLab();
    EXPECT_THAT(Testing::CompareKeysDuringMovesWithKeysAtRest("Bench", GetParam()), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Orders, FirstLabKeysDuringMovesTest, testing::Range(0, Testing::KeySharesDuringMoves));

TEST_F(FirstLabKeyboardTest, EachThingAndButtonThatTheKeysChooseOrPressIsSpoken) {
    IsListening = true;
    StartLab();
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys());
    ASSERT_NO_FATAL_FAILURE(AnswerByKeys("100 mL"));
    ASSERT_NO_FATAL_FAILURE(LeaveByKeysHavingHeardEachThing());
    EXPECT_THAT(Speech.GetSpoken(), testing::Contains("A clear jug for water."));
    EXPECT_THAT(Speech.GetSpoken(), testing::Contains("Clicked Continue"));
    EXPECT_THAT(Log.WarningsSaying("to read out"), testing::IsEmpty());
}

/// Whether a text that the screen reader says holds a word of Latin letters other than the names of keys and units that
/// the translation keeps as they are.
bool HasAnUntranslatedWord(const std::string& text) {
    static const Kit::Regex word{R"(\p{Latin}+)"};
    for (const Kit::RegexMatch& match : word.Matches(text)) {
        const std::string& found = match.Value;
        if (found != "mL" && found != "Tab" && found != "Return") {
            return true;
        }
    }
    return false;
}

/// In Arabic, to which the lab is translated, the learner who listens hears each thing and button that the keys choose
/// or press in Arabic, the presses of the tablet's buttons and of the things on the bench among them.
TEST_F(FirstLabKeyboardTest, InArabicEachChoiceAndPressIsSpokenInArabic) {
    SetTheLanguageOf("first-lab-keys", "ar");
    IsListening = true;
    StartLab();
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys());
    // A wrong answer first, so that the answer that the question comes back with is pressed too.
    ASSERT_NO_FATAL_FAILURE(AnswerByKeys("200 mL"));
    ASSERT_NO_FATAL_FAILURE(AnswerByKeys("100 mL"));
    ASSERT_NO_FATAL_FAILURE(LeaveByKeysHavingHeardEachThing());
    std::vector<std::string> english;
    for (const std::string& words : Speech.GetSpoken()) {
        if (HasAnUntranslatedWord(words)) {
            english.push_back(words);
        }
    }
    EXPECT_THAT(english, testing::IsEmpty()) << "of all that was said: " << testing::PrintToString(Speech.GetSpoken());
    EXPECT_THAT(Speech.GetSpoken(), testing::Contains("إبريق شفاف للماء."));
}

/// In Arabic, what each vessel holds is shown in Arabic as it is spoken: the line of the water poured into the beaker
/// and the jug's line of what is left, where the box under the Arabic name read "200 mL Water solution".
TEST_F(FirstLabKeyboardTest, InArabicWhatEachVesselHoldsIsShownInArabic) {
    SetTheLanguageOf("first-lab-keys", "ar");
    StartLab();
    ASSERT_NO_FATAL_FAILURE(DoTheBenchByKeys());
    // The markup and the breaks between the lines are no words.
    static const Kit::Regex markup{R"(\[[^\]]*\]|\\n)"};
    for (const char* id : {"Beaker", "Jug"}) {
        const std::string shown = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id)).GetTooltip();
        ASSERT_THAT(shown, HasSubstr("mL")) << id << " shows nothing of what it holds";
        EXPECT_FALSE(HasAnUntranslatedWord(markup.Replace(shown, ""))) << id << " shows: " << shown;
    }
}

/// By keys, a notice over the bench, here of a language that the lab is not translated into, says which keys put it
/// away, since the arrows and Return that the card names do not reach past it; and those keys put it away.
TEST_F(FirstLabKeyboardTest, ANoticeOverTheBenchSaysWhichKeysPutItAway) {
    SetTheLanguageOf("first-lab-keys", "de_DE");
    StartLab();
    ASSERT_TRUE(Read("MessageDialog.IsVisible").As<bool>()) << "no notice of the language";
    const auto notice = Cast<Views::ViewableView>(
        CastOrThrow<ViewModels::Viewable>(GetEngine().GetLookup()->Find("Message")).GetView());
    ASSERT_TRUE(notice && notice->GetGameObject());
    std::vector<std::string> told;
    for (const Ptr<Kelvo::UILabel>& label : notice->GetGameObject()->GetComponentsInChildren<Kelvo::UILabel>()) {
        if (label->GetGameObject().IsActiveInHierarchy() && label->IsEnabled() && !label->GetText().empty()) {
            told.push_back(label->GetText());
        }
    }
    EXPECT_THAT(told, testing::Contains(testing::AllOf(HasSubstr("Tab"), HasSubstr("Return"))));
    // What the card says does nothing while the notice is up.
    Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    EXPECT_EQ(OpenTask(), "GoToBench");
    ASSERT_NO_FATAL_FAILURE(Choose("", KeyCode::Tab, 0.5));
    EXPECT_TRUE(RunUntil([] { return !Read("MessageDialog.IsVisible").As<bool>(); }, 2)) << "Return left it up";
    ASSERT_NO_FATAL_FAILURE(Choose("Bench", KeyCode::RightArrow, 0.5));
    EXPECT_TRUE(RunUntil([] { return OpenTask() == "TakeJug"; }, 5)) << OpenTask();
}

/// The jug's place, chosen by keys while the jug is held, has only its spoken text "Place Jug of water here" and no
/// name to show: no empty card shows beside it, as none does for the pointer.
TEST_F(FirstLabKeyboardTest, ThePlaceOfAThingHeldChosenByKeysShowsNoEmptyLabel) {
    StartLab();
    for (const char* id : {"Bench", "Jug", "Beaker"}) {
        const std::string task = OpenTask();
        ASSERT_NO_FATAL_FAILURE(Choose(id, KeyCode::RightArrow, 0.5));
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 5)) << id;
    }
    ASSERT_EQ(OpenTask(), "ReturnJug");
    for (int press = 0; press < 20 && (Selected.empty() || Selected.back() != "JugSpot"); ++press) {
        Press(KeyCode::RightArrow, 0.5);
    }
    ASSERT_EQ(Selected.back(), "JugSpot") << "listed " << Listed();
    RunSeconds(1.5);
    const auto& place = CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("JugSpot"));
    EXPECT_THAT(place.GetExtendedTooltip(), HasSubstr("Jug of water")) << "the place has nothing to be read out by";
    for (const Ptr<Kelvo::UILabel>& label : ShownTooltips()) {
        EXPECT_FALSE(Text::TrimView(label->GetText()).empty()) << "an empty card shows while the jug's place is chosen";
    }
    // Return puts the jug back there.
    Press(KeyCode::Return, 2);
    EXPECT_FALSE(CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("Jug")).IsHolding());
}

/// A thing chosen by keys is lit and named as the pointer would light and name it; when the mode is switched off,
/// nothing chooses it any more, and it must not stay lit and named until the pointer happens to pass over it.
TEST_F(FirstLabKeyboardTest, AThingChosenByKeysIsNamedUntilTheModeIsSwitchedOff) {
    StartLab();
    for (int press = 0; press < 20 && (Selected.empty() || Selected.back() != "Bench"); ++press) {
        Press(KeyCode::RightArrow, 0.5);
    }
    ASSERT_FALSE(Selected.empty());
    ASSERT_EQ(Selected.back(), "Bench");
    RunSeconds(1);
    // The lab's translation names it.
    const auto& bench = CastOrThrow<ViewModels::Element>(GetEngine().GetLookup()->Find("Bench"));
    EXPECT_TRUE(bench.IsMouseOver());
    EXPECT_TRUE(bench.IsTooltipShown());
    EXPECT_TRUE(ShownTooltipSaying("Lab bench"));

    GetEngine().GetSetup()->SetIsAccessibilityMode(false);
    RunSeconds(1);
    ASSERT_FALSE(KeyboardNavigationController::GetInstance());
    EXPECT_FALSE(bench.IsMouseOver());
    EXPECT_FALSE(bench.IsTooltipShown());
    EXPECT_FALSE(ShownTooltipSaying("Lab bench"));
}

} // namespace

/// What the learner pours shows: the water stands in the beaker that it was poured into, in a window of every shape.
/// The beaker's pixels are compared before and after the pour, below its rim.
TEST_P(FirstLabWindowTest, ThePouredWaterShowsInTheBeaker) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    // Off the things, so that nothing is lit or named.
    Kelvo::InputFeed::MoveMouse({4, 4});
    RunSeconds(1);
    const Kelvo::Image before = Testing::CapturePicture(
        Format("first-lab-{0}x{1}-beaker-empty", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    // The beaker's glass, from its foot to its rim, as the eye at the bench sees it.
    const Kelvo::Bounds glass = ObjectOf("Beaker").GetComponentInChildren<Kelvo::Renderer>()->GetBounds();
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high = -low;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 extent = glass.Extents() * 0.6f;
        const Vector2 pixel =
            PixelOf(glass.Center + Vector3{corner & 1 ? extent.x : -extent.x, corner & 2 ? extent.y : -extent.y,
                                           corner & 4 ? extent.z : -extent.z});
        low = Vector2::Min(low, pixel);
        high = Vector2::Max(high, pixel);
    }
    for (const char* id : {"Jug", "Beaker", "JugSpot"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    Kelvo::InputFeed::MoveMouse({4, 4});
    RunSeconds(1);
    const Kelvo::Image after = Testing::CapturePicture(
        Format("first-lab-{0}x{1}-beaker-filled", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    int changed = 0;
    int counted = 0;
    for (int y = Kelvo::Mathf::FloorToInt(low.y); y <= Kelvo::Mathf::FloorToInt(high.y); ++y) {
        for (int x = Kelvo::Mathf::FloorToInt(low.x); x <= Kelvo::Mathf::FloorToInt(high.x); ++x) {
            if (x < 0 || y < 0 || x >= before.Width || y >= before.Height) {
                continue;
            }
            const Kelvo::Color32 a = before.At(x, y);
            const Kelvo::Color32 b = after.At(x, y);
            const int difference = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            ++counted;
            changed += difference > 24 ? 1 : 0;
        }
    }
    // Filled, it is still named: what it holds comes under its name.
    const std::string tooltip = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find("Beaker")).GetTooltip();
    EXPECT_THAT(tooltip, HasSubstr("Beaker"));
    EXPECT_THAT(tooltip, HasSubstr("200 mL Water"));
    ASSERT_GT(counted, 100) << "the beaker is not on the screen";
    EXPECT_GT(changed, counted / 3) << "of " << counted << " pixels of the beaker below its rim, " << changed
                                    << " look other for the water poured into it";
}

/// Raised, the tablet is read whole: no card that the lab can show lies over its screen, in a window of every shape.
TEST_P(FirstLabFramingTest, NoCardCoversTheRaisedTablet) {
    ExpectNoCardOverTheRaisedTablet("en_US");
}
TEST_P(FirstLabFramingTest, NoArabicCardCoversTheRaisedTablet) {
    ExpectNoCardOverTheRaisedTablet("ar");
}
TEST_P(FirstLabFramingByKeysTest, NoCardCoversTheRaisedTablet) {
    ExpectNoCardOverTheRaisedTablet("en_US");
}
TEST_P(FirstLabFramingByKeysTest, NoArabicCardCoversTheRaisedTablet) {
    ExpectNoCardOverTheRaisedTablet("ar");
}

namespace {

/// How far two pictures part within a rectangle of pixels: the mean difference of red, green and blue, 0 to 765.
float Difference(const Kelvo::Image& a, const Kelvo::Image& b, Kelvo::Rect within) {
    double sum = 0;
    int counted = 0;
    for (int y = std::max(0, Kelvo::Mathf::FloorToInt(within.y));
         y < std::min(a.Height, Kelvo::Mathf::CeilToInt(within.Max().y)); ++y) {
        for (int x = std::max(0, Kelvo::Mathf::FloorToInt(within.x));
             x < std::min(a.Width, Kelvo::Mathf::CeilToInt(within.Max().x)); ++x) {
            const Kelvo::Color32 p = a.At(x, y);
            const Kelvo::Color32 q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++counted;
        }
    }
    return counted == 0 ? 0 : static_cast<float>(sum / counted);
}

} // namespace

/// The jug taken into the hand shows there, in a window of every shape, and its place shows where it goes back only
/// when the card asks to put it there: at rest the held jug lies in the picture from side to side, with at least half
/// of what is drawn of it; while the card asks to pour, its place shows no copy of it, as if it had never moved; then
/// the outline shows there.
TEST_P(FirstLabFramingTest, TheJugTakenShowsInTheHandAndItsPlaceOnlyWhenItGoesBack) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    const Kelvo::Rect place = RectOfThing("Jug");
    // The jug standing at its place, unlit, for how much the jug itself stands out from the bench there.
    Kelvo::InputFeed::MoveMouse({4, 4});
    RunSeconds(0.5);
    const Kelvo::Image standing = Draw();
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
    // Off the things, so that nothing is lit or named.
    Kelvo::InputFeed::MoveMouse({4, 4});
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5));
    RunSeconds(0.5);
    Testing::CapturePicture(
        Format("first-lab-{0}x{1}-jug-held", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    const Kelvo::Rect held = RectOfWhatIsDrawn("Jug");
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    EXPECT_GE(held.x, 0) << "the jug held at " << held.ToString() << " is cut off at the left";
    EXPECT_LE(held.Max().x, width) << "the jug held at " << held.ToString() << " is cut off at the right";
    const float shown = std::max(std::min(held.Max().x, width) - std::max(held.x, 0.0f), 0.0f) *
                        std::max(std::min(held.Max().y, height) - std::max(held.y, 0.0f), 0.0f);
    EXPECT_GE(shown, held.width * held.height / 2) << "of the jug held at " << held.ToString() << " show " << shown
                                                   << " of " << held.width * held.height << " pixels";
    const auto& spot = CastOrThrow<ViewModels::Placeholder>(*GetEngine().GetLookup()->Find("JugSpot"));
    ASSERT_EQ(OpenTask(), "Pour");
    EXPECT_FALSE(spot.IsHologramVisible()) << "while the card asks to pour, the jug's place shows a copy of it";

    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Beaker"));
    ASSERT_EQ(OpenTask(), "ReturnJug");
    Kelvo::InputFeed::MoveMouse({4, 4});
    ASSERT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsHandsAnimating(); }, 5));
    RunSeconds(0.5);
    const Kelvo::Image outlined = Testing::CapturePicture(
        Format("first-lab-{0}x{1}-jug-place-outlined", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    // The bench as it would be without the outline.
    const Ptr<Kelvo::Transform> outline = ObjectOf("JugSpot").GetTransform().Find("Hologram");
    ASSERT_TRUE(outline) << "the jug's place shows nothing of where it goes back";
    const Ptr<Kelvo::Renderer> drawn = outline->GetGameObject().GetComponent<Kelvo::Renderer>();
    ASSERT_TRUE(drawn && drawn->IsEnabled()) << "the jug's place shows nothing of where it goes back";
    drawn->SetEnabled(false);
    RunFrames(1);
    const Kelvo::Image empty = Testing::CapturePicture(
        Format("first-lab-{0}x{1}-jug-place-empty", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()));
    drawn->SetEnabled(true);
    const float outlineItself = Difference(outlined, empty, place);
    EXPECT_GT(outlineItself, 3) << "the outline at the jug's place does not show";
    const float jugItself = Difference(standing, empty, place);
    // An outline, fainter than the jug: one that stands out from the bench as much as the jug did, or more, reads as
    // the jug still standing there.
    EXPECT_LT(outlineItself, jugItself) << "the outline at the jug's place stands out by " << outlineItself
                                        << ", the jug itself by " << jugItself;
}

/// A jug taken goes back only when the card asks for it: before the water is poured, clicks at its place leave it in
/// the hand and the card asking to pour; once poured, a click there puts it back.
TEST_P(FirstLabWindowTest, TheJugGoesBackOnlyWhenTheCardAsksForIt) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    const Vector2 place = PixelOfThing("JugSpot");
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
    const auto& jug = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find("Jug"));
    for (int click = 0; click < 3; ++click) {
        ClickAt(place);
        RunSeconds(1.5);
        EXPECT_TRUE(jug.IsHolding()) << "a click at its place put the jug back before the water was poured";
        EXPECT_EQ(OpenTask(), "Pour");
    }
    ASSERT_TRUE(jug.IsHolding());
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Beaker"));
    ASSERT_EQ(OpenTask(), "ReturnJug");
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("JugSpot"));
    EXPECT_FALSE(jug.IsHolding());
}

/// At each step of the lab's road, each thing of the bench that shows a label shows it read as its own: beside it,
/// nearer to it than to anything else, whole in the picture and over none of the other things, by the pointer resting
/// on the thing and by the keys choosing it.
class FirstLabLabelTest : public FirstLabFramingTest {
protected:
    /// The one label shown, if any, is read as the thing's and covers none of the others; returns whether one showed.
    bool ExpectTheLabelReadAs(const std::string& id, const std::string& when) const {
        const std::vector<Kelvo::Rect> labels = Testing::ShownLabelRects();
        if (labels.empty()) {
            return false;
        }
        Picture(Format("label-{0}-{1}-{2}", IsByKeys() ? "keys" : "mouse", when, id));
        EXPECT_EQ(labels.size(), 1u) << when << ": labels shown for the " << id;
        const Kelvo::Rect& label = labels[0];
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        EXPECT_TRUE(label.x >= 0 && label.y >= 0 && label.Max().x <= width && label.Max().y <= height)
            << when << ": the label of the " << id << " is cut off at " << label.ToString();
        EXPECT_THAT(Testing::WhyNotReadAsItsThings(label, id, RectOfThing(id), ObjectOf(id)), testing::IsEmpty())
            << when;
        for (const char* other : {"Jug", "Beaker", "JugSpot"}) {
            const auto& element = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(other));
            const bool isOfTheSame = ObjectOf(other).GetTransform().IsChildOf(ObjectOf(id).GetTransform()) ||
                                     ObjectOf(id).GetTransform().IsChildOf(ObjectOf(other).GetTransform());
            // Each thing as the learner sees it, by the outline of what it draws: the box around it stands off a
            // round glass, and a label beside the glass may reach beside its box's corner.
            const std::optional<Kelvo::Rect> drawn = Testing::DrawnRectOf(ObjectOf(other));
            if (!isOfTheSame && element.IsClickEnabled() && element.IsVisibleInHierarchy() && drawn) {
                EXPECT_FALSE(AreOverlapping(label, *drawn))
                    << when << ": the label of the " << id << " at " << label.ToString() << " covers the " << other
                    << " at " << drawn->ToString();
            }
        }
        return true;
    }
    static std::string Chosen() {
        const auto& navigation = *Accessibility::KeyboardNavigationController::GetInstance();
        const auto& listed = navigation.GetNavigatableElements();
        const int index = navigation.GetSelectedIndex();
        const Ptr<ViewModels::Element> element =
            index >= 0 && index < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(index)].Get() : nullptr;
        return element ? element->GetId() : "";
    }
    /// By keys, Right through every thing listed, looking at the label of each; returns how many showed one.
    int SweepByKeys(const std::string& when) const {
        const size_t listed =
            Accessibility::KeyboardNavigationController::GetInstance()->GetNavigatableElements().size();
        int seen = 0;
        for (size_t step = 0; step <= listed; ++step) {
            Press(Kelvo::KeyCode::RightArrow);
            const std::string id = Chosen();
            seen += !id.empty() && ExpectTheLabelReadAs(id, when) ? 1 : 0;
        }
        return seen;
    }
    /// By the pointer, resting on each thing of the bench that takes a click; returns how many showed a label.
    int SweepByThePointer(const std::string& when) const {
        int seen = 0;
        for (const char* id : {"Jug", "Beaker", "JugSpot"}) {
            const auto& element = CastOrThrow<ViewModels::Element>(*GetEngine().GetLookup()->Find(id));
            if (!element.IsClickEnabled() || !element.IsVisibleInHierarchy() || !IsOnScreen(PixelOfThing(id))) {
                continue;
            }
            Kelvo::InputFeed::MoveMouse(PixelOfThing(id));
            RunSeconds(1);
            RunFrames(1);
            seen += ExpectTheLabelReadAs(id, when) ? 1 : 0;
            Kelvo::InputFeed::MoveMouse({2, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
            RunSeconds(0.5);
        }
        return seen;
    }
    /// By keys, Right until the thing is chosen, and Return, until the open task ends. Right is pressed once at least:
    /// what the list holds first is chosen only by a press.
    static void DoByKeys(const std::string& id) {
        const std::string task = OpenTask();
        int step = 0;
        do {
            Press(Kelvo::KeyCode::RightArrow);
        } while (Chosen() != id && ++step < 8);
        ASSERT_EQ(Chosen(), id);
        Press(Kelvo::KeyCode::Return);
        ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 10)) << id;
        RunSeconds(1);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabLabelTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

TEST_P(FirstLabLabelTest, EachLabelThatThePointerShowsAtEachStepIsReadAsItsThings) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Bench"));
    RunSeconds(1);
    int seen = SweepByThePointer("at-the-bench");
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Jug"));
    seen += SweepByThePointer("with-the-jug-taken");
    ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds("Beaker"));
    seen += SweepByThePointer("with-the-water-poured");
    EXPECT_GE(seen, 4);
}

using FirstLabLabelByKeysTest = ByKeys<FirstLabLabelTest>;

INSTANTIATE_TEST_SUITE_P(Windows, FirstLabLabelByKeysTest, ThreeWindowShapes(), Testing::NameOfWindowSize);

TEST_P(FirstLabLabelByKeysTest, EachLabelThatTheKeysShowAtEachStepIsReadAsItsThings) {
    ASSERT_TRUE(OpenTheLab());
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(DoByKeys("Bench"));
    int seen = SweepByKeys("at-the-bench");
    ASSERT_NO_FATAL_FAILURE(DoByKeys("Jug"));
    seen += SweepByKeys("with-the-jug-taken");
    ASSERT_NO_FATAL_FAILURE(DoByKeys("Beaker"));
    seen += SweepByKeys("with-the-water-poured");
    EXPECT_GE(seen, 4);
}

/// From now on notes, at each frame, the card shown while the hands move, with its step: the lab takes no click and no
/// Return then, so a card shown asks for what the lab refuses.
std::shared_ptr<std::vector<std::string>> WatchTheCardWhileTheHandsMove() {
    auto seen = std::make_shared<std::vector<std::string>>();
    ViewModels::Engine::GetDefault().EngineUpdate +=
        {Testing::Owner(), [seen](double) {
             auto& engine = ViewModels::Engine::GetDefault();
             const auto player = engine.GetPlayer();
             const auto label = Cast<ViewModels::GUI::GUILabel>(engine.GetLookup()->Find("Instructions"));
             if (!player || !label || !player->IsHandsAnimating() || !label->IsVisibleInHierarchy() ||
                 label->GetText().empty()) {
                 return;
             }
             const std::string card = label->GetText();
             if (std::ranges::find(*seen, card) == seen->end()) {
                 seen->push_back(card);
             }
         }};
    return seen;
}

/// While the hands move no card asks for a click: at every frame of the road by mouse, to the bench, taking the
/// jug, pouring and putting it back, in windows of each shape, the card is put away until the hands rest.
TEST_P(FirstLabLabelTest, NoCardAsksForAClickWhileTheHandsMove) {
    ASSERT_TRUE(OpenTheLab());
    const auto cards = WatchTheCardWhileTheHandsMove();
    RunSeconds(0.5);
    for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
        ASSERT_NO_FATAL_FAILURE(ClickUntilTheTaskEnds(id));
    }
    EXPECT_EQ(OpenTask(), "Answer");
    EXPECT_THAT(*cards, testing::IsEmpty());
}

/// The same by keys.
TEST_P(FirstLabLabelByKeysTest, NoCardAsksForAReturnWhileTheHandsMove) {
    ASSERT_TRUE(OpenTheLab());
    const auto cards = WatchTheCardWhileTheHandsMove();
    RunSeconds(0.5);
    for (const char* id : {"Bench", "Jug", "Beaker", "JugSpot"}) {
        ASSERT_NO_FATAL_FAILURE(DoByKeys(id));
    }
    EXPECT_EQ(OpenTask(), "Answer");
    EXPECT_THAT(*cards, testing::IsEmpty());
}
