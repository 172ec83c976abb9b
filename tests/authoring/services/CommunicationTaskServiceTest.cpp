/*
 * Checks the lists of conversations and quiz blocks that the builder attaches to a task, each with
 * the actions and conditions that refer to it. StartTalk loads one task with nested actions and a
 * condition and one task with neither. The tests then change targets, load a quiz block, delete
 * and undo, or stop the builder, and read the attached properties again. The helpers turn those
 * properties into short lines of ids, so that order and grouping are compared together.
 */
#include "authoring/services/CommunicationTaskService.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/commands/DeleteCommands.h"
#include "authoring/protocol/BuilderAttachedProperties.h"
#include "authoring/protocol/TaskCommunicationItemReferences.h"
#include "kit/xml/XmlDocument.h"
#include "viewmodels/actions/conditions/ProgressConditions.h"
#include "viewmodels/actions/dialogue/ConversationActions.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"

using namespace Zemra::Zarar;
namespace Attached = Builder::Core::AttachedProperties;
using TaskViewModel = ViewModels::Task;

namespace {

class CommunicationTaskServiceTest : public Testing::BuilderTest {
protected:
    // Greet and Again point at Hello from inside a composite action. Direct points at Bye from the
    // task's own list, and Seen does so from a condition. Ask targets Block, which has no quiz
    // block until LoadBlock runs. Idle refers to nothing.
    void StartTalk() {
        StartBuilder("", R"(
            <Conversations><Conversation Id="Hello" Sentence="Hello"/><Conversation Id="Bye" Sentence="Bye"/>
            </Conversations>
            <QuizBlockReferences><QuizBlockReference Id="Block"/></QuizBlockReferences>
            <Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
                <Task Id="Idle"/>
                <Task Id="Talk"><CompletedActions>
                    <CompositeAction Id="Inner">
                        <StartConversation Id="Greet" Conversation="Hello"/>
                        <StartQuizBlock Id="Ask" TargetQuizBlock="Block"/>
                        <StartConversation Id="Again" Conversation="Hello"/>
                    </CompositeAction>
                    <StartConversation Id="Direct" Conversation="Bye"/>
                </CompletedActions>
                <FailedWhen><ConversationShown Id="Seen" Conversation="Bye"/></FailedWhen></Task>
            </Tasks></Mission></Missions></Quest></Quests>)");
    }

    /// Each reference as "conversation: action, action".
    std::vector<std::string> ConversationsOf(const std::string& taskId) const {
        std::vector<std::string> lines;
        const auto references = Attached::TaskConversationReferences.TryGetOwnValue(Find<TaskViewModel>(taskId));
        // A missing value reads as "none", while an attached but empty list would give no lines at
        // all. Tests that expect "none" therefore also require that the value itself is gone.
        if (!references) {
            return {"none"};
        }
        for (const auto& reference : *references) {
            lines.push_back(Describe(reference->GetConversation()->GetId(), reference->GetActionsAndConditions()));
        }
        return lines;
    }
    std::vector<std::string> QuizBlocksOf(const std::string& taskId) const {
        std::vector<std::string> lines;
        const auto references = Attached::TaskQuizBlockReferences.TryGetOwnValue(Find<TaskViewModel>(taskId));
        if (!references) {
            return {"none"};
        }
        for (const auto& reference : *references) {
            lines.push_back(Describe(reference->GetQuizBlock()->GetId(), reference->GetActionsAndConditions()));
        }
        return lines;
    }

    // Target "Hello" with the sources Greet and Again gives "Hello: Greet Again". The ids keep the
    // order of the sources, so a change of order fails a test.
    static std::string Describe(const std::string& target, const std::vector<Ref<ViewModels::Base>>& sources) {
        std::string line = target + ":";
        for (const auto& source : sources) {
            line += " " + source->GetId();
        }
        return line;
    }

    void LoadBlock() {
        // The loaded quiz block has the id Quizzes, and that is what the lines show, not the id
        // Block of the reference that holds it.
        Find<ViewModels::QuizBlockReference>("Block").LoadFromXml(
            Kit::XmlDocument::Parse(R"(<QuizBlock Id="Quizzes"><Quiz Id="Q" Sentence="Why?"/></QuizBlock>)").GetRoot());
    }
};

TEST_F(CommunicationTaskServiceTest, ListsWhatTheNestedActionsTalkWithInTheirOrder) {
    StartTalk();
    // Conditions are listed ahead of actions, although FailedWhen comes last in the XML. Seen
    // therefore puts Bye in front of Hello, even though Greet is the first action.
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"Bye: Seen Direct", "Hello: Greet Again"}))
        << "actions in the task's lists count, at any depth, and so do its conditions";
    EXPECT_EQ(QuizBlocksOf("Talk"), (std::vector<std::string>{"none"})) << "the block has no quiz block yet";
    EXPECT_EQ(ConversationsOf("Idle"), (std::vector<std::string>{"none"}));

    LoadBlock();
    // The block was filled after the builder had started, so the list has to follow the load
    // without a restart.
    EXPECT_EQ(QuizBlocksOf("Talk"), (std::vector<std::string>{"Quizzes: Ask"}));
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"Bye: Seen Direct", "Hello: Greet Again"}))
        << "a quiz-block start is never a conversation reference";
}

TEST_F(CommunicationTaskServiceTest, FollowsTheAuthorPointingActionsElsewhere) {
    StartTalk();
    auto& greet = Find<ViewModels::Actions::StartConversation>("Greet");
    greet.SetConversation(&Find<ViewModels::GUI::Dialogue::Conversation>("Bye"));
    // Greet takes its place by its position in the task, between Seen and Direct, and is not added
    // at the end. Hello keeps only Again.
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"Bye: Seen Greet Direct", "Hello: Again"}));

    for (const char* id : {"Greet", "Again", "Direct"}) {
        Find<ViewModels::Actions::StartConversation>(id).SetConversation(nullptr);
    }
    // With no action left on Hello its whole entry disappears, while Bye stays because the
    // condition still points at it.
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"Bye: Seen"}));
    Find<ViewModels::Conditions::ConversationShown>("Seen").SetConversation(nullptr);
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"none"}))
        << "pointing the last one at nothing removes the value";
}

TEST_F(CommunicationTaskServiceTest, DeletingTheWatchedActionsTakesTheirReferencesAndUndoBringsThemBack) {
    StartTalk();
    LoadBlock();
    // Deleting Inner takes Greet, Ask and Again with it, so these three commands remove every
    // reference of the task, the quiz block's included.
    for (const char* id : {"Inner", "Direct", "Seen"}) {
        Commands().Execute(*Builder::Commands::DeleteCommandCreator::Create(&Find<ViewModels::Base>(id)));
    }
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"none"}));
    EXPECT_EQ(QuizBlocksOf("Talk"), (std::vector<std::string>{"none"}));

    // One undo reverts only the last command, the deletion of Seen. The actions stay deleted,
    // which leaves a single source for Bye.
    Commands().Undo();
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"Bye: Seen"}));
}

TEST_F(CommunicationTaskServiceTest, ForgetsTheReferencesWhenTheBuilderStops) {
    StartTalk();
    // Without a loaded block the quiz list would be "none" from the start, and the last check
    // would prove nothing.
    LoadBlock();
    GetBuilder().Destroy();
    EXPECT_EQ(ConversationsOf("Talk"), (std::vector<std::string>{"none"}));
    EXPECT_EQ(QuizBlocksOf("Talk"), (std::vector<std::string>{"none"}));
}

} // namespace
