/*
 * Checks how the tool's modes steer the simulation and the recording of changes. Edit mode holds
 * the simulation paused and records nothing, while Record mode lets it run and opens a session
 * whose changes are taken back on the return to Edit mode. A task recording can be nested in that
 * session, and its changes outlive it until then. Some tests go through WorkFlowService, others
 * start sessions directly on RecorderService to see what enters their history. StartBuilder must
 * run before either service is used, since both belong to the builder.
 */
#include "authoring/services/WorkFlowService.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/protocol/Builder.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/clock/Time.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"

using namespace Zemra::Zarar;
using Builder::Core::BuilderMode;
using Builder::Core::Recording::RecordingSession;
using Builder::Core::Recording::TaskRecordingSession;
using Builder::Services::RecorderService;
using Builder::Services::WorkFlowService;
using Helpers::PauseState;

namespace {

class WorkFlowServiceTest : public Testing::EngineFixture {
protected:
    // The default scene holds one Cup titled "Cup", the value that tests expect back after a
    // recording. Tests that need more markup pass their own elements, and put what lies beside the
    // scene into rest.
    void StartBuilder(std::string_view elements = R"(<Element Id="Cup" Title="Cup"/>)", std::string_view rest = {}) {
        StartScene(elements, rest);
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
    }

    // A test may already have destroyed the builder and cleared the pointer, and then only the
    // engine is left to take down.
    void TearDown() override {
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    // These accessors look their object up at each call and keep nothing, so they follow a test
    // that starts a second engine. The first two need a builder, the others only a running engine.
    WorkFlowService& WorkFlow() const { return *_builder->GetWorkFlowService(); }
    RecorderService& Recorder() const { return *_builder->GetRecorderService(); }
    Interfaces::IPauseManager& PauseManager() const { return *GetEngine().GetPauseManager(); }
    ViewModels::Element& Cup() const { return Find<ViewModels::Element>("Cup"); }

    Ref<Builder::Core::Builder> _builder;
};

TEST_F(WorkFlowServiceTest, StartsInEditModeAndKeepsTheSimulationPausedButFreezable) {
    StartBuilder();
    EXPECT_TRUE(WorkFlow().IsEditMode());
    EXPECT_EQ(PauseManager().GetState(), PauseState::Pause);

    // The request for Play is answered with Pause in Edit mode, while the request for Freeze below
    // goes through unchanged.
    PauseManager().SetState(PauseState::Play);
    EXPECT_EQ(PauseManager().GetState(), PauseState::Pause);

    PauseManager().SetState(PauseState::Freeze);
    EXPECT_EQ(PauseManager().GetState(), PauseState::Freeze);
    WorkFlow().SwitchToRecordMode();
    EXPECT_TRUE(WorkFlow().IsRecordMode());
    EXPECT_EQ(PauseManager().GetState(), PauseState::Freeze) << "a mode change while frozen leaves the state alone";

    // Any request other than Freeze seems to end in the state of the mode: here Pause is asked for
    // in Record mode and Play results, the mirror of the Edit mode case above.
    PauseManager().SetState(PauseState::Pause);
    EXPECT_EQ(PauseManager().GetState(), PauseState::Play) << "outside Edit mode the simulation runs";
    WorkFlow().SwitchToEditMode();
    EXPECT_EQ(PauseManager().GetState(), PauseState::Pause);
}

// The title runs from Cup to Beaker in the outer session, then to Flask in the nested one, which
// also raises the mass from 0 to 3. One switch to Edit mode must undo all of it.
TEST_F(WorkFlowServiceTest, RecordModeTakesBackEveryChangeIncludingThoseOfANestedTaskRecording) {
    StartBuilder();
    WorkFlow().SwitchToRecordMode();
    ASSERT_TRUE(Recorder().IsRecording());
    Cup().SetTitle("Beaker");

    WorkFlow().StartTaskRecording();
    ASSERT_TRUE(Is<TaskRecordingSession>(Recorder().GetCurrentSession()));
    // Kept to compare identity: the second start must leave this very session current, not replace
    // it with another of the same type.
    const Ptr<RecordingSession> task = Recorder().GetCurrentSession();
    WorkFlow().StartTaskRecording();
    EXPECT_EQ(Recorder().GetCurrentSession(), task) << "a second task recording is not nested";
    Cup().SetTitle("Flask");
    Cup().SetMass(3);

    // Finishing the task session hands recording back to the outer one and keeps the new values,
    // so the title is still Flask.
    WorkFlow().FinishTaskRecording();
    EXPECT_FALSE(Is<TaskRecordingSession>(Recorder().GetCurrentSession()));
    // With no task recording left this call must do nothing. If it ended the outer session
    // instead, the later switch would have nothing to take back.
    WorkFlow().FinishTaskRecording();
    EXPECT_TRUE(Recorder().IsRecording()) << "finishing a task recording leaves the preparation session";
    EXPECT_EQ(Cup().GetTitle(), "Flask");

    WorkFlow().SwitchToEditMode();
    EXPECT_FALSE(Recorder().IsRecording());
    EXPECT_EQ(Cup().GetTitle(), "Cup");
    EXPECT_EQ(Cup().GetMass(), 0);

    Cup().SetTitle("Kept");
    // The mode is Edit already and no session is open, so switching again must not touch the
    // title.
    WorkFlow().SwitchToEditMode();
    EXPECT_EQ(Cup().GetTitle(), "Kept") << "Edit mode records nothing";
}

// Positions are not restored. The scene starts as Cup, Lid, Tray, and moving Lid to the front
// gives Lid, Cup, Tray. Taking back the insertion leaves Cup, Tray, and taking back the removal
// appends Lid at the end.
TEST_F(WorkFlowServiceTest, RecordModeTakesOutWhatEnteredACollectionAndAppendsWhatLeftIt) {
    StartBuilder(R"(<Element Id="Cup" Title="Cup"/><Element Id="Lid"/><Element Id="Tray"/>)");
    auto& elements = *Find<ViewModels::Element>("Lab").GetElements();
    const auto order = [&] {
        std::string ids;
        for (const Ptr<ViewModels::Element>& element : elements) {
            ids += element->GetId() + " ";
        }
        return ids;
    };
    WorkFlow().SwitchToRecordMode();
    // The Ref holds the element while it is in no collection, between the removal and the
    // insertion.
    const Ref<ViewModels::Element> lid = &Find<ViewModels::Element>("Lid");
    elements.RemoveBaseItem(lid);
    elements.InsertBaseItem(0, lid);
    ASSERT_EQ("Lid Cup Tray ", order());
    WorkFlow().SwitchToEditMode();
    EXPECT_EQ("Cup Tray Lid ", order()) << "the insertion is taken out, and the removed item comes back last";
}

TEST_F(WorkFlowServiceTest, LeavesWriteProtectedPropertiesAndTheScriptingOutOfTheRecording) {
    StartBuilder();
    auto session = Make<RecordingSession>();
    Recorder().Start(session);
    // Counted after Start, so the comparison measures just what the title change adds.
    const size_t before = session->GetChangeHistory().size();
    Cup().SetTitle("Beaker");
    ASSERT_EQ(session->GetChangeHistory().size(), before + 1);
    for (const Ref<Builder::Interfaces::IChange>& change : session->GetChangeHistory()) {
        // The cast gives null for a change of another kind, and the ASSERT then stops the test
        // before the pointer is used.
        const auto* property = dynamic_cast<const Builder::Core::DependencyPropertyChange*>(change.Get());
        ASSERT_NE(property, nullptr);
        EXPECT_FALSE(property->GetProperty().IsWriteProtected());
    }
    // A plain RecordingSession takes its changes back when it is finished, unlike the task
    // recording tested above, whose values stay.
    Recorder().FinishCurrentSession();
    EXPECT_EQ(Cup().GetTitle(), "Cup");
}

// The markup provides one object for each kind that recording must pass over. The test changes one
// property on each, and then ends with an element's title as the counterexample that must be
// recorded.
TEST_F(WorkFlowServiceTest, LeavesTheClockConditionsAndWhatScreensTriggersTooltipsAndTablesHoldOutOfTheRecording) {
    StartBuilder(R"(<Element Id="Cup" Title="Cup"><Triggers><EventTrigger Id="OnClick" Event="Click">
                      <Actions><Debug Id="Say" Message="-"/></Actions></EventTrigger></Triggers></Element>
                    <Element Id="Board"><Screens><Screen Id="Left" GUIScreenItem="Panel"/></Screens></Element>)",
                 R"(<GUIScreenItems><GUIScreen Id="Panel"><GUIPage Id="One"/>
                    </GUIScreen></GUIScreenItems>
                    <GUI><GUIPanel Id="Parts"><GUITable Id="Rows"><GUIItemTemplate Id="Row"/></GUITable></GUIPanel>
                      <GUITooltip3D Id="Tip"/></GUI>
                    <Quests><Quest Id="Quest"><Missions><Mission Id="M"><Tasks><Task Id="Pour"><CompletedWhen>
                      <DataCondition Id="Check" Target="{Binding Title, ElementId=Cup}" Value="Cup"/>
                    </CompletedWhen></Task></Tasks></Mission></Missions></Quest></Quests>)");
    // Reached through the screen Left, because the case is about what a screen holds.
    const auto page = [this]() -> DependencyObject& {
        return *Find<ViewModels::Screen>("Left").GetGUIScreen()->GetGUIPages()->GetItem(0);
    };
    // The result of FindProperty is dereferenced at once, so the name must be a property that the
    // target has.
    const auto set = [](DependencyObject& target, const std::string& property, Kit::Value value) {
        target.SetValueAnyType(*target.FindProperty(property), std::move(value));
    };
    struct Case {
        std::string What;
        std::function<void()> Change;
    };
    // The lambdas capture the locals by reference and look up their objects when called, which is
    // sound because they run in the loop below, within the same scope.
    const std::vector<Case> ignored = {
        {"a page on a screen", [&] { set(page(), "IsVisible", false); }},
        {"an event trigger", [&] { set(Find<DependencyObject>("OnClick"), "IsUsingDropTarget", true); }},
        {"an action of the trigger", [&] { set(Find<DependencyObject>("Say"), "Message", std::string("Hello")); }},
        {"a condition itself", [&] { set(Find<DependencyObject>("Check"), "Value", std::string("Jug")); }},
        {"a table", [&] { set(Find<DependencyObject>("Rows"), "Columns", 3); }},
        {"a 3D tooltip", [&] { set(Find<DependencyObject>("Tip"), "IsVisible", false); }},
        {"the clock's time within its day",
         [&] {
             auto& clock = CastOrThrow<DependencyObject>(*GetEngine().GetTime());
             set(clock, "CurrentTime", Kit::DateTime(2015, 1, 1, 9));
         }},
    };
    for (const Case& test : ignored) {
        // Each case gets a session of its own, so an entry made by one cannot be blamed on the
        // next.
        auto session = Make<RecordingSession>();
        Recorder().Start(session);
        test.Change();
        EXPECT_TRUE(session->GetChangeHistory().empty()) << test.What;
        Recorder().FinishCurrentSession();
    }
    auto session = Make<RecordingSession>();
    Recorder().Start(session);
    // Proves that the empty histories above are not simply a recorder that hears nothing. The
    // condition Check is bound to this title, yet the history holds one entry.
    Cup().SetTitle("Beaker");
    EXPECT_EQ(session->GetChangeHistory().size(), 1u) << "an element's own change is recorded";
    Recorder().FinishCurrentSession();
}

TEST_F(WorkFlowServiceTest, AModeChangeEmptiesTheUndoHistory) {
    StartBuilder();
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    commands.Execute(*Make<Builder::Commands::SetterCommand>(Cup(), ViewModels::Scopeable::TitleProperty,
                                                             Kit::Value(std::string("Beaker"))));
    ASSERT_EQ(commands.GetUndoCount(), 1);
    // The executed command is one undo step, and the switch alone brings the count from 1 to 0.
    WorkFlow().SwitchToRecordMode();
    EXPECT_EQ(commands.GetUndoCount(), 0);
}

// The inner catch checks the message and throws again. Without the second throw EXPECT_THROW would
// see no exception and fail.
TEST_F(WorkFlowServiceTest, RecorderRefusesANullSessionAndFinishingWithoutOne) {
    StartBuilder();
    EXPECT_THROW(
        try { Recorder().Start(nullptr); } catch (const Exception& failure) {
            EXPECT_NE(std::string(failure.what()).find("session can not be null"), std::string::npos);
            throw;
        },
        Exception);
    EXPECT_THROW(
        try { Recorder().FinishCurrentSession(); } catch (const Exception& failure) {
            EXPECT_STREQ(failure.what(), "There is no recording session active");
            throw;
        },
        Exception);
    // The builder is still in Edit mode here, so the call must open no session.
    WorkFlow().StartTaskRecording();
    EXPECT_FALSE(Recorder().IsRecording()) << "a task recording needs record mode";
}

} // namespace

namespace {

// Edit mode silences the engine, and a freeze also sets its time scale to 0. Neither may carry
// over into the next engine, so the test loads the lab again after both a plain and a frozen edit
// and expects volume and time scale to be 1.
TEST_F(WorkFlowServiceTest, ALabLoadedAgainAfterEditingIsHeardAgainAndRuns) {
    IsKelvoAvailable = true;
    for (const bool isFrozen : {false, true}) {
        StartBuilder();
        if (isFrozen) {
            PauseManager().SetState(PauseState::Freeze);
            ASSERT_EQ(GetEngine().GetTimeScale(), 0);
        }
        ASSERT_EQ(GetEngine().GetAudioListenerVolume(), 0) << "nothing is heard while the lab is edited";

        // As the tool's switch to play mode does: the builder and its engine go, and the lab loads without one.
        _builder->Destroy();
        // Cleared so that TearDown does not destroy the builder a second time.
        _builder = nullptr;
        Stop();
        // No builder is made for this scene, so nothing holds it paused and the state is Play from
        // the start.
        StartScene(R"(<Element Id="Cup" Title="Cup"/>)");
        EXPECT_EQ(PauseManager().GetState(), PauseState::Play);
        EXPECT_EQ(GetEngine().GetAudioListenerVolume(), 1) << "frozen: " << isFrozen;
        EXPECT_EQ(GetEngine().GetTimeScale(), 1) << "frozen: " << isFrozen;
        // Ends the engine of this pass, as the next pass starts another in StartBuilder.
        Stop();
    }
}

} // namespace
