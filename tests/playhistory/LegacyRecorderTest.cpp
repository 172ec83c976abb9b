/*
 * Tests the recorder that turns play into a history of replayable records, and the task copies
 * made from it. Most tests make a recorder of their own beside the engine's, feed it clicks, waits
 * and changes by hand, and read the result as XML with generated ids masked. Click records first
 * and then performs the click, which decides the task that a record is filed under. A separate
 * test with a parameter watches the engine's own recorder through the objects it keeps alive.
 */
#include "core/Deserializer.h"
#include "kit/text/Text.h"
#include "model/actions/InteractionActionModels.h"
#include "model/conditions/ConditionModels.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "model/progression/QuestModels.h"
#include "playhistory/recording/PlayHistoryRecorder.h"
#include "playhistory/recording/RecordingHelper.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/progression/library/PlayHistory.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Two tasks: ringing the bell, then opening the cupboard. The bench has two screens, the second with a button.
constexpr char Lab[] = R"(<Scenes><Scene Id="Lab"><Elements>
        <Element Id="Bell"/><Element Id="Cupboard"/><Element Id="Lamp"/>
        <Element Id="Bench"><Screens><Screen Id="Lid"><GUIScreen Id="Blank"><GUIPage Id="Plain"/></GUIScreen></Screen><Screen Id="Face"><GUIScreen Id="Display">
            <GUIPage Id="Front"><GUIImage/><GUIImage/><GUIButton Id="Start"/></GUIPage>
        </GUIScreen></Screen></Screens></Element>
        <Element/><Element Id="EventConversation"/><Placeholder Id="Shelf"><CurrentElement Id="Jar"/></Placeholder>
    </Elements></Scene></Scenes>
    <GUI><GUIPanel><GUISlider Id="Heat"><Foreground/><Thumb/></GUISlider></GUIPanel></GUI>
    <Player><Hands><Hand Id="RightHand" HandType="Primary"/><Hand Id="LeftHand" HandType="Secondary"/></Hands></Player>
    <Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
        <Task Id="Ring"><CompletedWhen><DataCondition Target="{Binding ClickCount, ElementId=Bell}" Value="1"/>
            </CompletedWhen></Task>
        <Task Id="Open"><CompletedWhen><DataCondition Target="{Binding ClickCount, ElementId=Cupboard}" Value="1"/>
            </CompletedWhen></Task>
    </Tasks></Mission></Missions></Quest></Quests>)";

// A text with n occurrences splits into n + 1 pieces, so two commas in "a,b,c" give three pieces
// and a count of 2.
int CountOf(const std::string& text, const std::string& part) {
    return static_cast<int>(Text::Split(text, part).size()) - 1;
}

/// The legacy recorder on its own, as every member of it can be called.
class LegacyRecorderTest : public Testing::EngineFixture {
protected:
    // The settings come before Start and the recorder after it, because it is made for an engine
    // that already runs the lab.
    void SetUp() override {
        SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
        Start(Lab);
        Recorder = Make<PlayHistoryRecorder>(nullptr, GetEngine());
    }

    // The fixture made this recorder itself and so ends it itself.
    void TearDown() override { Recorder->Destroy(); }

    // The click is recorded before the element hears of it, while the task that it may complete is
    // still open. The step afterwards lets the engine complete that task, so swapping the calls
    // could move the record to another task.
    void Click(const std::string& id) {
        Recorder->RecordClick(Find<ViewModels::Base>(id));
        Find<ViewModels::Element>(id).OnGameObjectClick(Model::HandType::Primary, false);
        Step();
    }

    // Advances only the recorder's own clock; the engine does not step here.
    void Steps(int count) {
        for (int step = 0; step < count; ++step) {
            Recorder->Update(FixedStep);
        }
    }

    /// The history as its file holds it, with every generated id written as "#".
    std::string History() const {
        const std::string xml =
            Deserializer<Model::PlayHistoryModel>::GetSerializer().Serialize(GetEngine().GetPlayHistory()->GetModel());
        std::string text;
        for (std::size_t at = 0; at < xml.size();) {
            const std::size_t id = xml.find("Id=\"", at);
            // An id counts as generated by its length alone: 36 characters between the quotes, so
            // the closing quote stands 40 after the start of the match. Shorter and longer ids,
            // such as "Lab", are copied as they are. When the text ends exactly at that place,
            // indexing a const string at its size gives a null character, which is not a quote.
            if (id == std::string::npos || xml.size() < id + 40 || xml[id + 40] != '"') {
                text += xml.substr(at, id == std::string::npos ? std::string::npos : id + 4 - at);
                at = id == std::string::npos ? xml.size() : id + 4;
                continue;
            }
            text += xml.substr(at, id + 4 - at) + "#";
            // Goes on at the closing quote, which is then copied with the text that follows.
            at = id + 40;
        }
        return text;
    }

    Ref<PlayHistoryRecorder> Recorder;
};

TEST_F(LegacyRecorderTest, EachRecordCountsTheStepsSinceTheOneBeforeAndGoesToItsTask) {
    Recorder->RecordTimeLapsed(2.1);
    Steps(4);
    Recorder->RecordWaitCompletion(0);
    Recorder->RecordWaitCompletion(-1);
    Recorder->RecordWaitCompletion(0.5f);
    Click("Bell");
    Click("Cupboard");
    const std::string history = History();
    // A lapse of 2.1 is rounded up to 3 iterations.
    EXPECT_THAT(history, HasSubstr(R"(<LapseTime Id="#" Iteration="3" />)"));
    // Four steps since the record before give a timeout of 5, one more than the steps. The waits
    // of 0 and -1 in between did not restart the count, or the timeout would be smaller.
    EXPECT_THAT(history, HasSubstr(R"(<ExtendFrame Id="#" ConditionTimeout="5" Duration="0.5" />)"));
    EXPECT_EQ(CountOf(history, "<ExtendFrame"), 1) << "waits of no length are not recorded";

    // The click that completed the first task still belongs to it; the next task's replay starts after it.
    const std::vector<std::string> replays = Text::Split(history, "<Replay ");
    // The first piece is the text before any replay, so three pieces mean one replay for each of
    // the two tasks.
    ASSERT_EQ(replays.size(), 3u) << history;
    EXPECT_THAT(replays[1], HasSubstr(R"(Task="Ring")"));
    EXPECT_THAT(replays[1], HasSubstr("Target: Zemra.Zarar.ViewModels.Element - Bell"));
    EXPECT_THAT(replays[1], HasSubstr(R"(Target="{Binding Elements.1, ElementId=Lab}")")) << "the cupboard";
    // The tag closes at once, so the second task's replay holds no records: even the cupboard's
    // click is filed with the first task.
    EXPECT_THAT(replays[2], HasSubstr(R"(Task="Open" />)"));
}

/// The copy of each task carries its records to play again: a single one as it is, several in one sequence, in order.
TEST_F(LegacyRecorderTest, EachTaskCopyPlaysItsRecordsInOneSequence) {
    Click("Lamp");
    Click("Lamp");
    Click("Bell");
    // The first record to find the next task open is still filed with the task before.
    Click("Lamp");
    Click("Cupboard");
    // Gives the click targets inside a sequence, or an empty list for an action that is not a
    // sequence. A step of another kind than a click throws and fails the test.
    const auto targetsOf = [](const Model::Actions::ActionModel& action) {
        std::vector<std::string> targets;
        const auto composite = Cast<Model::Actions::CompositeActionModel>(action);
        for (const auto step : composite ? *composite->Actions : List<Model::Actions::ActionModel>{}) {
            targets.push_back(CastOrThrow<Model::Actions::ClickModel>(step).Target.value_or(""));
        }
        return targets;
    };
    const auto& tasks = *Recorder->GetQuestModelWithSkipActions()->Missions->At(0)->Tasks;
    ASSERT_EQ(tasks.GetCount(), 2);
    const auto& ring = *tasks.At(0)->AutoPlayActions->Actions;
    ASSERT_EQ(ring.GetCount(), 1);
    const std::string lamp = "{Binding Elements.2, ElementId=Lab}";
    // Targets are named by their place in the scene, counted from zero: Bell is 0, Cupboard 1 and
    // Lamp 2. The fourth click came after the bell had completed the task and is still in this
    // task's sequence.
    EXPECT_THAT(targetsOf(*ring.At(0)), testing::ElementsAre(lamp, lamp, "{Binding Elements.0, ElementId=Lab}", lamp));
    const auto& open = *tasks.At(1)->AutoPlayActions->Actions;
    // A single record stands here as a plain click without a sequence around it.
    ASSERT_EQ(open.GetCount(), 1);
    EXPECT_EQ(CastOrThrow<Model::Actions::ClickModel>(open.At(0)).Target, "{Binding Elements.1, ElementId=Lab}");
}

TEST_F(LegacyRecorderTest, AClickWaitsForWhatWasSeenBeforeItAndUsesItUp) {
    Recorder->RecordPropertyValueChange(Find<ViewModels::Viewable>("Lamp"), ViewModels::Viewable::IsVisibleProperty);
    Recorder->RecordSceneChange("Lab");
    // The hand's own change is given to the recorder like the lamp's, but it must leave no trace
    // in the first click.
    Recorder->RecordPropertyValueChange(Find<ViewModels::Hand>("RightHand"), ViewModels::Viewable::IsVisibleProperty);
    Click("Bell");
    Click("Cupboard");
    const std::string history = History();
    const std::size_t bell = history.find("Element - Bell");
    const std::size_t cupboard = history.find("Element - Cupboard");
    ASSERT_NE(cupboard, std::string::npos);
    // Cuts the history from the first click's name to the second's, so that the conditions of each
    // click can be checked apart. This relies on a record's conditions being written after its
    // name.
    const std::string first = history.substr(bell, cupboard - bell);
    EXPECT_THAT(first, HasSubstr(R"(Target="{Binding IsVisible, ElementId=Lamp}" Value="True")"));
    EXPECT_THAT(first, HasSubstr(R"(Target="{Binding Scenes.CurrentScene.Id, ElementId=Engine}" Value="Lab")"));
    EXPECT_THAT(first, HasSubstr(R"(Target="{Binding HasElement, RelativeSource=PrimaryHand}" Value="False")"));
    EXPECT_THAT(first, Not(HasSubstr("RightHand"))) << "a hand's own changes are not waited for";
    const std::string second = history.substr(cupboard);
    EXPECT_THAT(second, Not(HasSubstr("ElementId=Lamp"))) << "the facts went with the first click";
    // The state of the hand is written for every click, unlike the facts that a click uses up.
    EXPECT_THAT(second, HasSubstr("RelativeSource=PrimaryHand"));
}

TEST_F(LegacyRecorderTest, AChangeThatAnotherRunCouldNotNameIsNotWaitedFor) {
    // An element without an id gets a generated one.
    const std::vector<Ptr<ViewModels::Base>> unnamed = {Find<ViewModels::Element>("Lab").GetElements()->GetItem(4),
                                                        &Find<ViewModels::Base>("EventConversation"),
                                                        &Find<ViewModels::Base>("Jar")};
    // These are the nameless fifth element of the scene, the EventConversation element and the jar
    // that lies in a placeholder.
    for (const Ptr<ViewModels::Base> viewModel : unnamed) {
        Recorder->RecordPropertyValueChange(*viewModel, ViewModels::Viewable::IsVisibleProperty);
    }
    Click("Bell");
    const std::string history = History();
    for (const Ptr<ViewModels::Base> viewModel : unnamed) {
        // Masking in History does not hide such an id: it replaces only what follows Id and an
        // opening quote, while a binding writes ElementId without one.
        EXPECT_THAT(history, Not(HasSubstr("ElementId=" + viewModel->GetId()))) << viewModel->GetId();
    }
}

/// The engine's own recorder, in a lab that records a history and in one that does not.
class RecorderFactsTest : public Testing::EngineFixture, public testing::WithParamInterface<bool> {};

// The facts that the next record waits for (the states that elements show, the tasks completed) are kept while a
// history is recorded, and not at all in a lab played without one, where nothing would ever read them.
TEST_P(RecorderFactsTest, AreKeptOnlyWhileAHistoryIsRecorded) {
    const bool isRecording = GetParam();
    if (isRecording) {
        SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
    }
    // The "#" is replaced by a number to make three boxes with ids of their own. Each starts in
    // the state Closed.
    const std::string box = R"(<Element Id="Box#"><StateGroups><StateGroup Id="Lid"><States>
            <State Id="Closed" IsDefault="true"/><State Id="Open"/></States></StateGroup></StateGroups></Element>)";
    std::string lab = Lab;
    // Replacing a length of zero inserts the boxes before the lamp. That shifts the places of the
    // elements after them, so this test finds its elements by id.
    lab.replace(lab.find("<Element Id=\"Lamp\"/>"), 0,
                Text::Replace(box, "#", "1") + Text::Replace(box, "#", "2") + Text::Replace(box, "#", "3"));
    Start(lab);
    // The facts are counted among all live objects, so one that is kept anywhere is found without
    // asking the recorder.
    const auto count = [](auto isFact) {
        return std::ranges::count_if(GetLiveObjects(), [&](const Ref<Object>& object) { return isFact(*object); });
    };
    const auto stateFacts = [&] {
        return count([](const Object& object) {
            const auto fact = Cast<Model::Conditions::DataConditionModel>(&object);
            // The lab's own tasks hold data conditions too, on ClickCount. Looking for
            // "ActiveStates" leaves them out, so that a lab without a recording can count zero.
            return fact && fact->Target.value_or("").find("ActiveStates") != std::string::npos;
        });
    };
    const auto taskFacts = [&] {
        // The lab itself has no condition of this type, so one that is found stands for the
        // completed task.
        return count([](const Object& object) { return Is<Model::Conditions::TaskCompletedModel>(&object); });
    };
    for (const char* id : {"Box1", "Box2", "Box3"}) {
        // Each box leaves its default state, which makes one state fact per box, three in all.
        Find<ViewModels::Element>(id).GotoState("Open");
    }
    // One click completes the first task, and the step lets the engine notice it before the facts
    // are counted.
    Find<ViewModels::Element>("Bell").OnGameObjectClick(Model::HandType::Primary, false);
    Step();
    EXPECT_EQ(stateFacts(), isRecording ? 3 : 0);
    EXPECT_EQ(taskFacts(), isRecording ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, RecorderFactsTest, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "Recording" : "NotRecording"; });

TEST_F(LegacyRecorderTest, SliderMovesInARowMakeOneSetterRoundedUp) {
    auto& slider = Find<ViewModels::GUI::GUISlider>("Heat");
    Click("Bell");
    slider.SetSliderValue(0.1f);
    Recorder->RecordSliderValueChange(slider);
    slider.SetSliderValue(1.0f / 3);
    // Nothing else is recorded between the two moves, so they merge into one setter that keeps the
    // later value.
    Recorder->RecordSliderValueChange(slider);
    Steps(2);
    Recorder->RecordTimeLapsed(1);
    const std::string history = History();
    EXPECT_EQ(CountOf(history, "SliderValue"), 1) << history;
    // A third is written with five decimals and rounded up, 0.33334 and not 0.33333, so the
    // replayed value does not fall short of the recorded one.
    EXPECT_THAT(history, HasSubstr(R"(Value="0.33334" Target="{Binding SliderValue, ElementId=Heat}")"));
    // The lapse of exactly 1 stays one iteration, and the two steps before it give a timeout of 3.
    EXPECT_THAT(history, HasSubstr(R"(<LapseTime Id="#" ConditionTimeout="3" Iteration="1" />)"));
}

TEST_F(LegacyRecorderTest, AButtonOnAScreenIsNamedByItsPlaceUnderTheElement) {
    const auto& button = Find<ViewModels::Base>("Start");
    // The path counts from zero at each level: the bench is element 3, Face its screen 1, Front
    // page 0, and the button comes third on the page after two images. The GUIScreen has no
    // number, as a screen holds just one.
    EXPECT_EQ(RecordingHelper::GetClickTargetPath(button),
              "{Binding Elements.3.Screens.1.GUIScreen.GUIPages.0.GUIChildren.2, ElementId=Lab}")
        << "from the scene, which is the first ancestor without a place in a parent";
    // Asking for a setter of the element's total mass fails with a message and is not passed over
    // in silence.
    EXPECT_THAT(Testing::FailureOf([&] {
                    Recorder->RecordSetterForDependencyPropertyValue(Find<ViewModels::Base>("Bell"),
                                                                     ViewModels::Element::TotalMassProperty);
                }),
                HasSubstr("No setter can be recorded!"));
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory
