/*
 * Moves quest tasks, missions and elements and then reads back task order, parents and history
 * counts, before and after an undo. Start has to run before Move, because it loads the document
 * and makes the service that Move calls. Objects are looked up by id, and a mission's tasks are
 * compared as one string such as "ABC". The reparenting test makes its command itself and hands it
 * to the command service.
 */
#include "authoring/commands/MoveCommands.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/services/WorkFlowService.h"
#include "core/attached/AttachedProperties.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::MoveCommandCommunicationService;
using Builder::Models::Enums::MovementDirection;

namespace {

// Task ids are one letter each, so TasksOf can join them without a separator. Sealed lies between
// First and Second, so a task that leaves First has a mission to pass over.
constexpr std::string_view Procedure = R"(<Quests><Quest Id="Quest"><Missions>
      <Mission Id="First"><Tasks><Task Id="A"/><Task Id="B"/><Task Id="C"/></Tasks></Mission>
      <Mission Id="Sealed"><Tasks><Task Id="S"/></Tasks></Mission>
      <Mission Id="Second"><Tasks><Task Id="D"/></Tasks></Mission>
    </Missions></Quest></Quests>)";

class MoveCommandTest : public Testing::BuilderTest {
protected:
    void Start() {
        StartBuilder(R"(<Element Id="Cup" SourceId="cup"/>)", Procedure);
        _remote = Make<MoveCommandCommunicationService>(Ptr<Builder::Interfaces::IBuilder>(&GetBuilder()));
    }

    void Move(const std::string& id, MovementDirection direction) {
        _remote->Move(&Find<ViewModels::Base>(id), direction);
    }

    std::string TasksOf(const std::string& missionId) {
        std::string ids;
        for (const Ptr<ViewModels::Task>& task : *Find<ViewModels::Mission>(missionId).GetTasks()) {
            ids += task->GetId();
        }
        return ids;
    }

    void TearDown() override {
        // The service holds on to a builder pointer given in Start, so it is released before the
        // base class teardown runs.
        _remote = nullptr;
        BuilderTest::TearDown();
    }

private:
    Ref<MoveCommandCommunicationService> _remote;
};

TEST_F(MoveCommandTest, ATaskMovesWithinItsMissionAndUndoRestoresTheOrder) {
    Start();
    Move("B", MovementDirection::Down);
    EXPECT_EQ("ACB", TasksOf("First"));
    Commands().Undo();
    EXPECT_EQ("ABC", TasksOf("First"));
}

TEST_F(MoveCommandTest, TheLastTaskEntersTheNextMissionThatIsNotExternal) {
    Start();
    // With Sealed marked external, C passes it and enters Second in front of D, which gives "CD".
    Core::AttachedProperties::IsExternal.SetValue(Find<ViewModels::Mission>("Sealed"), true);
    Move("C", MovementDirection::Down);
    EXPECT_EQ("AB", TasksOf("First"));
    EXPECT_EQ("CD", TasksOf("Second"));
    Commands().Undo();
    EXPECT_EQ("ABC", TasksOf("First"));
    EXPECT_EQ("D", TasksOf("Second"));

    // D ends the last mission and A opens the first one, so neither has a place to go. The one
    // history entry counted below is the undone move of C.
    Move("D", MovementDirection::Down);
    Move("A", MovementDirection::Up);
    EXPECT_EQ("ABC", TasksOf("First"));
    EXPECT_EQ("D", TasksOf("Second"));
    EXPECT_EQ(1, Commands().GetUndoCount() + Commands().GetRedoCount());
}

TEST_F(MoveCommandTest, OtherObjectsAreNotMovedAndTheCallSucceeds) {
    Start();
    // Cup is no part of the procedure and First has no mission before it, so neither call adds an
    // undo step. Moving First down does.
    Move("Cup", MovementDirection::Up);
    Move("First", MovementDirection::Up);
    EXPECT_EQ(0, Commands().GetUndoCount());
    Move("First", MovementDirection::Down);
    EXPECT_EQ(1, Commands().GetUndoCount());
}

TEST_F(MoveCommandTest, AReparentedElementComesBackLastWithItsRotation) {
    StartBuilder(R"(<Element Id="Table" SourceId="t"><Elements><Element Id="Cup" SourceId="c" Rotation="20"/>
                    <Element Id="Jar" SourceId="j"/></Elements></Element><Element Id="Shelf" SourceId="s"/>)");
    auto& cup = Find<ViewModels::Element>("Cup");
    auto& table = Find<ViewModels::Element>("Table");
    const Ref<Builder::Commands::ChangeElementParentCommand> move =
        Make<Builder::Commands::ChangeElementParentCommand>(cup, Find<ViewModels::Element>("Shelf"));
    Commands().Execute(*move);
    EXPECT_EQ(&Find<ViewModels::Element>("Shelf"), cup.GetParentElement());
    // Set directly and not through a command, so only the undo of the reparenting can bring the 20
    // back.
    cup.SetRotation(90);
    Commands().Undo();
    EXPECT_EQ(&table, cup.GetParentElement());
    // Cup was at index 0 before Jar. The undo appends it, so it returns at index 1.
    EXPECT_EQ(1, table.GetElements()->IndexOf(&cup));
    EXPECT_EQ(20, cup.GetRotation());
}

} // namespace

namespace {

TEST_F(MoveCommandTest, AChangeOfTheBuilderModeEmptiesBothHistories) {
    Start();
    Move("B", MovementDirection::Down);
    Move("A", MovementDirection::Down);
    // One undo and one redo entry now exist, so the switch has both histories to empty. The order
    // stays "ACB", as emptying them takes no edit back.
    Commands().Undo();
    GetBuilder().GetWorkFlowService()->SwitchToRecordMode();
    EXPECT_EQ(0, Commands().GetUndoCount() + Commands().GetRedoCount());
    EXPECT_EQ("ACB", TasksOf("First"));
}

} // namespace
