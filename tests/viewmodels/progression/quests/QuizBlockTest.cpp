/*
 * Plays quiz blocks in a lab built from small XML fragments and checks what becomes of them. A
 * test loads quizzes into a block reference, starts the block with an action, answers through the
 * shared dialogue, and then reads the block, the score, the trace of actions or the save. Quizzes
 * have to be loaded before the block starts and before the maximum score is counted, since both
 * work on what is there by then. In the last fixture a loopback server hands out the block, so
 * those tests wait for the fetch before they answer.
 */
#include "content/documents/IQuizBlockLoader.h"
#include "engine/analytics/AnalyticsEventManager.h"
#include "engine/managers/ConversationManager.h"
#include "support/CatalogueTest.h"
#include "support/LoopbackServer.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Both references play in the one GUIDialogue, so its conversation id tells which quiz is on show,
// whichever block runs. First notes "done" in the trace when its completed actions run; Second has
// no such actions.
class QuizBlockTest : public Testing::CatalogueTest {
protected:
    // The blocks start out empty: a test fills them with LoadBlock, and one that is started
    // without quizzes completes at once. A quiz without a MaxPoint is worth the 10 points of
    // DefaultQuizMaxPoint, the figure behind the expected scores.
    void SetUp() override {
        SettingsAttributes = R"(SendEvents="Minimum")";
        Start(Fields() + Dialogue() + R"(<ScoreManager DefaultQuizMaxPoint="10"/><QuizBlockReferences>
            <QuizBlockReference Id="First" GUIDialogueId="Dialogue"><CompletedActions>)" +
              Note("done") + R"(</CompletedActions></QuizBlockReference>
            <QuizBlockReference Id="Second" GUIDialogueId="Dialogue"/></QuizBlockReferences>)");
    }

    // The option order is fixed, so the wrong answer is item 1 and the right one item 2 of the
    // dialogue's options, which a test below relies on. The attributes go in as raw XML and must
    // not repeat one that is already written here.
    static std::string Quiz(const std::string& id, const std::string& attributes = "") {
        return Format(R"(<Quiz Id="{0}" Sentence="Why?" RandomizeOptionOrder="false" {1}><Options>
            <Option Sentence="No"/><Option Sentence="Yes" IsCorrectAnswer="true"/></Options></Quiz>)",
                      id, attributes);
    }
    // Loads into the reference that the document already has, so that actions naming its id find
    // the quizzes. The attributes are those of the block itself, such as TimeLimit, and not of its
    // quizzes.
    QuizBlockReference& LoadBlock(const std::string& id, const std::string& quizzes,
                                  const std::string& attributes = "") {
        auto& reference = Find<QuizBlockReference>(id);
        reference.LoadFromXml(
            XmlDocument::Parse(Format("<QuizBlock {0}>{1}</QuizBlock>", attributes, quizzes)).GetRoot());
        return reference;
    }
    // The step after each action lets the lab act on it before the next one runs. After a wrong
    // answer the same quiz comes back, so a quiz that is first answered wrongly takes a second
    // call.
    void AnswerAndGoOn(bool isCorrect = true) {
        Run(Format(R"(<AnswerQuiz GUIDialogueId="Dialogue" IsCorrectAnswer="{0}"/>)", isCorrect ? "true" : "false"));
        Step();
        Run("<EndQuiz/>");
        Step();
    }
    GUI::GUIDialogue& GetDialogue() const { return Find<GUI::GUIDialogue>("Dialogue"); }
    std::optional<std::string> GetCurrentId() const {
        return GetEngine().GetQuizBlockReferences()->GetCurrentQuizBlockId();
    }
};

TEST_F(QuizBlockTest, RunsTheUnansweredQuizzesAndThenItsActions) {
    // Q1 counts as answered from the start, so the block opens at Q2, whose index is 1 as indexes
    // count from 0. Q1 still adds its 10 points to the maximum but earns none: two right answers
    // give 20 of 30.
    const auto& block = LoadBlock("First", Quiz("Q1", R"(QuizHasBeenAnswered="true")") + Quiz("Q2") + Quiz("Q3"));
    GetEngine().GetScoreManager()->SetMaxScore();
    Run(R"(<StartQuizBlock TargetQuizBlock="First" Wait="true"/>)" + Note("next"));
    EXPECT_EQ(GetDialogue().GetConversationId(), "Q2");
    EXPECT_EQ(block.GetCurrentQuizIndex(), 1);

    AnswerAndGoOn();
    EXPECT_EQ(GetDialogue().GetConversationId(), "Q3");
    EXPECT_EQ(GetTrace(), "");

    AnswerAndGoOn();
    EXPECT_TRUE(block.IsCompleted());
    // The list that waits for the block goes on after the block's own completed actions, hence
    // done before next.
    EXPECT_EQ(GetTrace(), ";done;next");
    EXPECT_EQ(GetCurrentId(), std::nullopt);
    EXPECT_EQ(GetEngine().GetScoreManager()->GetScoreStatus(), "20 / 30");
}

// A quiz plays in the dialogue as a conversation does, but it is not one of the plain conversations that the
// voice-overs read out and the authoring tool lists, nor one that the document's conversations keep.
TEST_F(QuizBlockTest, AQuizIsFoundAsAConversationButListedAmongNeitherThePlainNorTheDocumentsOnes) {
    LoadBlock("First", Quiz("Q1"));
    const auto& manager = *GetEngine().GetConversationManager();
    // The lookup by id has to succeed first, as the two absences below would also hold for a quiz
    // that had not been loaded.
    ASSERT_TRUE(manager.GetConversation("Q1"));
    const auto ids = [](const auto& conversations) {
        std::vector<std::string> found;
        for (const auto conversation : conversations.ToVector()) {
            found.push_back(conversation->GetId());
        }
        return found;
    };
    EXPECT_THAT(ids(*manager.GetConversationsWithoutQuizzes()), testing::Not(testing::Contains("Q1")));
    EXPECT_THAT(ids(*GetEngine().GetConversations()), testing::Not(testing::Contains("Q1")));
}

/// What a teacher's analytics hear of a block: which quiz is shown, each answer with the points that it earned and the
/// score before it, and the end of the block.
TEST_F(QuizBlockTest, ReportsEachQuizAndAnswerWithItsPointsAndTheScoreBeforeIt) {
    std::vector<std::string> sent;
    using Manager = Core::AnalyticsEventManager;
    // Subscribed before the block starts, or the record of its start would be missing from the
    // list.
    CastOrThrow<Manager>(GetEngine().GetAnalyticsManager()).Sent +=
        {Testing::Owner(), [&](const Manager::Record& record) {
             sent.push_back(Format("{0}/{1} {2}", record.At("category"), record.At("type"), record.GetOr("data")));
         }};
    // The ids of the options equal their sentences, so the expected text of an answer can use one
    // word for both.
    const std::string options = R"(<Options><Option Id="No" Sentence="No"/>
        <Option Id="Yes" Sentence="Yes" IsCorrectAnswer="true"/></Options>)";
    LoadBlock("First", R"(<Quiz Id="Q1" MaxPoint="10" PointReduction="4" RandomizeOptionOrder="false">)" + options +
                           R"(</Quiz><Quiz Id="Q2" RandomizeOptionOrder="false">)" + options + "</Quiz>");
    GetEngine().GetScoreManager()->SetMaxScore();
    Run(R"(<StartQuizBlock TargetQuizBlock="First"/>)");
    // The wrong answer earns 0 and brings Q1 up again. The right one then earns 10 - 4 = 6 because
    // of PointReduction, and Q2 the default 10, which makes 16 of 20.
    AnswerAndGoOn(false);
    AnswerAndGoOn();
    AnswerAndGoOn();

    // The caller passes the id with its quotes, because the last of these records has a bare null
    // in that place.
    const auto quiz = [](const std::string& id) { return R"(400/650 {"Quiz":)" + id + R"(, "QuizBlock":"First"})"; };
    const auto answer = [](const std::string& quiz, const std::string& option, int score, int total) {
        return R"(500/650 {"QuizBlock":"First", "Quiz":")" + quiz + R"(", "Option":")" + option + R"(", "Sentence":")" +
               option + R"(", "Score":")" + ToText(score) + R"(", "TotalScore":")" + ToText(total) + R"("})";
    };
    // TotalScore is 0 for both answers to Q1 and 6 for the one to Q2. The end of the block shows
    // as two records, one with a null quiz and one with a null block.
    EXPECT_THAT(sent, ElementsAre(R"(400/600 {"QuizBlock":"First"})", quiz(R"("Q1")"), answer("Q1", "No", 0, 0),
                                  quiz(R"("Q1")"), answer("Q1", "Yes", 6, 0), quiz(R"("Q2")"),
                                  answer("Q2", "Yes", 10, 6), quiz("null"), R"(400/600 {"QuizBlock":null})"));
    EXPECT_EQ(GetEngine().GetScoreManager()->GetScoreStatus(), "16 / 20");
}

TEST_F(QuizBlockTest, GivesUpTheRestAtTheTimeLimit) {
    const auto& block = LoadBlock("First", Quiz("Q1") + Quiz("Q2"), R"(TimeLimit="2")");
    // No quiz is answered while the run of 3 outlasts the limit of 2. The index then lies beyond
    // the last quiz, whose index is 1, and the completed actions run as they do after a block that
    // was played.
    Run(R"(<StartQuizBlock TargetQuizBlock="First"/>)");
    RunFor(3);
    EXPECT_EQ(block.GetCurrentQuizIndex(), 3);
    EXPECT_EQ(GetTrace(), ";done");
}

TEST_F(QuizBlockTest, HandsOverToABlockThatStartsMeanwhile) {
    const auto& first = LoadBlock("First", Quiz("Q1"));
    const auto& second = LoadBlock("Second", Quiz("Q2"));
    // Neither start waits, so the second comes while Q1 is still open. Starting Second deactivates
    // First, and the save names the block that took over.
    Run(R"(<StartQuizBlock TargetQuizBlock="First"/><StartQuizBlock TargetQuizBlock="Second"/>)");
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(GetCurrentId(), "Second");
    EXPECT_THAT(Save(), HasSubstr(R"(CurrentQuizBlockId="Second")"));

    GetEngine().GetQuizBlockReferences()->SkipCurrentQuizBlock();
    EXPECT_FALSE(second.IsActive());
}

TEST_F(QuizBlockTest, OnlyWarnsWhenACompletedBlockIsStartedAgain) {
    Testing::ExpectLogged("Trying to activate a completed quizblock First, please check XML");
    // First has no quizzes here, so its first start completes it at once. The second start logs
    // the warning, yet it still runs the completed actions and lets the waiting list go on, as the
    // second done and the next show.
    Run(R"(<StartQuizBlock TargetQuizBlock="First" Wait="true"/><StartQuizBlock TargetQuizBlock="First" Wait="true"/>)" +
        Note("next"));
    EXPECT_EQ(GetTrace(), ";done;done;next");
    EXPECT_TRUE(Log.Contains("Trying to activate a completed quizblock First"));
}

TEST_F(QuizBlockTest, CountsAGroupOfQuizzesAsOne) {
    Interfaces::IScoreManager& score = *GetEngine().GetScoreManager();
    // Q1 gives the default 10, Q2 its own 5, Q3 nothing because of NoScore, and Q4 with Q5
    // together 10 as one group: 10 + 5 + 0 + 10 = 25.
    LoadBlock("First", Quiz("Q1") + Quiz("Q2", R"(MaxPoint="5")") + Quiz("Q3", R"(NoScore="true")") +
                           Quiz("Q4", R"(QuizGroup="G")") + Quiz("Q5", R"(QuizGroup="G")"));
    score.SetMaxScore();
    EXPECT_EQ(score.GetMaxScore(), 25);

    // A grouped quiz with a MaxPoint of its own makes the count fail. The maximum of 25 from the
    // count before must survive that.
    LoadBlock("Second", Quiz("Q6", R"(QuizGroup="H" MaxPoint="3")"));
    EXPECT_THAT(Testing::FailureOf([&] { score.SetMaxScore(); }), HasSubstr("QuizModel 'Q6' is part of QuizGroup"));
    EXPECT_EQ(score.GetMaxScore(), 25);
}

TEST_F(QuizBlockTest, ACompletionConditionFollowsItsBlock) {
    LoadBlock("First", Quiz("Q1"));
    // Puts the field back to false and lets an action set it to true under the condition, so the
    // field's value afterwards is the condition's answer. Without the reset, a true left by an
    // earlier case would be taken for it.
    const auto holds = [this](const char* attributes) {
        Raise("A", false);
        Run(Format(
            R"(<SetField FieldId="A" Value="true"><Conditions><QuizBlockCompleted {0}/></Conditions></SetField>)",
            attributes));
        return Find<Field>("A").GetValue() == Value(true);
    };
    // Before and After are the answers on either side of First's completion. Second is not
    // started, so its inverted condition holds both times. An id that no block has gives false
    // even when inverted, so a misspelt id does not pass as "not completed".
    const struct {
        const char* Attributes;
        bool Before, After;
    } cases[] = {
        {R"(QuizBlock="First")", false, true},
        {R"(QuizBlock="First" Invert="true")", true, false},
        {R"(QuizBlock="Second" Invert="true")", true, true},
        {R"(QuizBlock="Ghost" Invert="true")", false, false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(holds(test.Attributes), test.Before) << test.Attributes;
    }
    // The wait begins while the condition is still false, so it has to notice the completion later
    // and not just test the condition once.
    Run(R"(<WaitForCondition><Conditions><QuizBlockCompleted QuizBlock="First"/></Conditions></WaitForCondition>)" +
        Note("seen"));
    Run(R"(<StartQuizBlock TargetQuizBlock="First"/>)");
    AnswerAndGoOn();
    EXPECT_EQ(GetTrace(), ";done;seen");
    for (const auto& test : cases) {
        EXPECT_EQ(holds(test.Attributes), test.After) << test.Attributes;
    }
}

TEST_F(QuizBlockTest, MarksTheCorrectOptionWhileAnswersAreShown) {
    LoadBlock("First", Quiz("Q1")).Activate();
    const auto options = GetDialogue().GetOptions();
    // The reference points into the options held above, so the same option is read while the
    // setting goes on and off, and its display text has to follow without the quiz being shown
    // anew. GetItem counts from 1.
    const ConversationOption& correct = *options->GetItem(2);

    GetEngine().GetConversationManager()->SetIsCorrectAnswerShown(true);
    EXPECT_EQ(correct.GetSentenceDisplay(), "[b][i]" + correct.GetBullet() + "Yes");
    EXPECT_FALSE(options->GetItem(1)->IsCorrectAnswerShown());

    GetEngine().GetConversationManager()->SetIsCorrectAnswerShown(false);
    EXPECT_EQ(correct.GetSentenceDisplay(), correct.GetBullet() + "Yes");
}

/// A block that the server picks for a learning goal, fetched when a lab first starts it.
class LearningGoalTest : public Testing::CatalogueTest {
protected:
    void SetUp() override {
        // The served block has an id of its own, Picked, while the actions and the tests address
        // it through the reference Goal.
        Server.Serve("/goal/pH", R"(<QuizBlocks><QuizBlock Id="Picked"><Quiz Id="Q1" Sentence="Why?"><Options>
            <Option Sentence="Yes" IsCorrectAnswer="true"/></Options></Quiz></QuizBlock></QuizBlocks>)");
        Server.Serve("/answers", "{}");
        Server.Serve("/progress", "{}");
        // Format turns the doubled braces into {0}, which stays in the path as the place of the
        // learning goal, so that pH is asked for at goal/pH. The single {0} takes the server's
        // address.
        SettingsDocument = Format(R"(<Settings EngineXML="Engine_A.xml"><Server Url="{0}" Token="t">
            <ServerAPI Id="LearningGoalQuizBlock" Path="goal/{{0}}"/><ServerAPI Id="QuizStatistic" Path="answers"/>
            <ServerAPI Id="GameProgress" Path="progress"/></Server></Settings>)",
                                  Server.UrlOf());
        Start(Fields() + Dialogue() + R"(<ScoreManager DefaultQuizMaxPoint="10"/><QuizBlockReferences>
            <QuizBlockReference Id="Goal" GUIDialogueId="Dialogue" LearningGoal="pH"/></QuizBlockReferences>)");
    }

    Testing::LoopbackServer Server;
};

/// Started again, as a repeated task starts it, the block is done at once, as any completed block is; fetching it
/// again could not load, as its quizzes' ids are taken, and the lab waited for it for good.
TEST_F(LearningGoalTest, ABlockStartedAgainIsNotFetchedAgainAndEndsAtOnce) {
    auto& reference = Find<QuizBlockReference>("Goal");
    Run(R"(<StartQuizBlock TargetQuizBlock="Goal" Wait="true"/>)" + Note("first"));
    // The quiz arrives from the server after some frames. The ASSERT ends the test if it does not
    // come, since the answer below needs an open quiz.
    ASSERT_TRUE(RunUntil([&] { return Find<GUI::GUIDialogue>("Dialogue").GetConversationId() == "Q1"; }, 10));
    // The test does not call SetMaxScore: the fetched quiz has been added to the maximum without
    // it.
    EXPECT_EQ(GetEngine().GetScoreManager()->GetScoreStatus(), "0 / 10");
    Run(R"(<AnswerQuiz GUIDialogueId="Dialogue" IsCorrectAnswer="true"/>)");
    Step();
    Run("<EndQuiz/>");
    Step();
    EXPECT_TRUE(reference.IsCompleted());
    EXPECT_EQ(GetTrace(), ";first");

    Testing::ExpectLogged("Trying to activate a completed quizblock Goal, please check XML");
    Run(R"(<StartQuizBlock TargetQuizBlock="Goal" Wait="true"/>)" + Note("again"));
    RunFor(1);
    EXPECT_EQ(GetTrace(), ";first;again");
    EXPECT_EQ(Server.RequestsTo("/goal/pH").size(), 1U);
    EXPECT_EQ(GetEngine().GetQuizBlockLoader()->LastActivatedLearningGoal, "pH");
    EXPECT_EQ(GetEngine().GetScoreManager()->GetScoreStatus(), "10 / 10");
}

/// A game saved in the middle of the block goes on with it, fetched anew, also when the task that started it starts it
/// again; it was ended at once with no quiz shown, and counted as completed.
TEST_F(LearningGoalTest, AResumedBlockIsFetchedAgainAndShown) {
    Run(R"(<StartQuizBlock TargetQuizBlock="Goal"/>)");
    ASSERT_TRUE(RunUntil([&] { return Find<GUI::GUIDialogue>("Dialogue").GetConversationId() == "Q1"; }, 10));
    // The first round resumes and nothing more. The second saves that resumed lab again, resumes
    // it and also starts the block, with a note behind the wait.
    for (const bool isStartedAgain : {false, true}) {
        Resume(Save());
        if (isStartedAgain) {
            Run(R"(<StartQuizBlock TargetQuizBlock="Goal" Wait="true"/>)" + Note("again"));
        }
        auto& reference = Find<QuizBlockReference>("Goal");
        ASSERT_TRUE(RunUntil([&] { return reference.GetCurrentQuiz() != nullptr; }, 10)) << isStartedAgain;
        EXPECT_FALSE(reference.IsCompleted());
        EXPECT_EQ(Find<GUI::GUIDialogue>("Dialogue").GetConversationId(), "Q1");
    }
    // The first start and the two resumes fetch once each, which makes 3; the start in the second
    // round adds no request.
    EXPECT_EQ(Server.RequestsTo("/goal/pH").size(), 3U);

    Run(R"(<AnswerQuiz GUIDialogueId="Dialogue" IsCorrectAnswer="true"/>)");
    Step();
    Run("<EndQuiz/>");
    Step();
    EXPECT_TRUE(Find<QuizBlockReference>("Goal").IsCompleted());
    // The wait of the second round ends when the quiz is answered, so its note stands here once
    // and was not written at the start.
    EXPECT_EQ(GetTrace(), ";again");
    EXPECT_EQ(GetEngine().GetScoreManager()->GetScoreStatus(), "10 / 10");
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
