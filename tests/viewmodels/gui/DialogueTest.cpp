#include "viewmodels/gui/GUIFixture.h"

#include "engine/analytics/AnalyticsEventManager.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/MessageDialog.h"
#include "foundation/text/StringExtensions.h"
#include "support/LoopbackServer.h"
#include "support/ScriptedVoice.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

#include <regex>

namespace Zemra::Zarar::ViewModels::GUI {

using Dialogue::Conversation;
using Dialogue::MultipleChoiceQuiz;

/// A dialogue with a Next button and a table of answer buttons, as content builds it.
class DialogueTest : public GUIFixture {
protected:
    void StartDialogue(const std::string& conversations, const std::string& rest = {}) {
        StartGUI(
            R"(<GUIDialogue Id="Dialogue" DataContext="Dialogue" IsVisible="false" IsNotificationPopup="false" IsAutoHide="true" MarkdownId="Theory">
                <GUIButton Id="Next" Command="NextConversationCommand"/>
                <GUITable Id="Rows" ItemSource="{Binding Options}"><GUIItemTemplate>
                    <GUIButton Id="Answer" Command="NextConversationCommand"/></GUIItemTemplate></GUITable></GUIDialogue>
            <GUIDialogue Id="Aside" IsVisible="false"/>
            <GUIPopup Id="Reader" IsVisible="false"><GUIMarkdown Id="Theory"/></GUIPopup>)",
            "<Conversations>" + conversations + "</Conversations>" + rest);
    }

    GUIDialogue& Popup() const { return Find<GUIDialogue>("Dialogue"); }
    void Show(const std::string& id) {
        GetEngine().GetConversationManager()->StartConversation("Dialogue", id, "", false, nullptr, true);
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const Ptr<ConversationOption> option : *Popup().GetOptions()) {
            rows.push_back(option->GetSentenceDisplay());
        }
        return rows;
    }

    void Choose(const std::string& sentence) {
        for (const Ptr<GUIPanel> row : *Find<GUITable>("Rows").GetItems()) {
            if (CastOrThrow<ConversationOption>(row->GetDataContext()).GetSentence() == sentence) {
                Click(row->GetGUIChildren()->GetItem(0)->GetId());
                return;
            }
        }
        ADD_FAILURE() << sentence << " is not on offer";
    }

    /// Plays `lines` by `act` up to and with the one at `savedAt` and resumes the lab from a save made then; saved and
    /// resumed once more as the resumed lab opens where `isSavedAgain`.
    void ResumeAfterLine(std::size_t savedAt, const std::vector<std::string>& lines,
                         const std::function<void(const std::string&)>& act, bool isSavedAgain) {
        for (std::size_t line = 0; line <= savedAt; ++line) {
            act(lines[line]);
        }
        Resume(Save());
        if (isSavedAgain) {
            Resume(Save());
        }
        RunFor(0.3);
    }

    /// The lines of a save but the ids that each lab draws, as a bare sentence's, and the times that run on with the
    /// clock while a resumed lab opens; and but the clicks counted, for a learner who clicked otherwise.
    static std::vector<std::string> LinesToCompare(const std::string& saved, bool isClickedOtherwise) {
        static const std::regex drawn{R"re([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})re"};
        static const std::regex clock{
            R"re( (CurrentTime|StartTime|EndTime|SecondsSinceIteration|LayerOrderSeconds|LayerMergeSeconds)="[^"]*")re"};
        static const std::regex clicks{R"re( ElementClicks="[^"]*")re"};
        const std::string timeless = std::regex_replace(std::regex_replace(saved, drawn, "(drawn)"), clock, "");
        return Text::Split(isClickedOtherwise ? std::regex_replace(timeless, clicks, "") : timeless, '\n');
    }

    /// The resumed lab saves what the lab that went on saved, as far as `LinesToCompare` keeps of each.
    static void ExpectSavedAlike(const std::string& resumed, const std::string& played, bool isClickedOtherwise) {
        const std::vector<std::string> resumedSave = LinesToCompare(resumed, isClickedOtherwise);
        const std::vector<std::string> playedSave = LinesToCompare(played, isClickedOtherwise);
        const auto [line, playedLine] = std::ranges::mismatch(resumedSave, playedSave);
        EXPECT_TRUE(line == resumedSave.end() && playedLine == playedSave.end())
            << (line == resumedSave.end() ? "" : *line) << "\nwhere the lab that went on saved\n"
            << (playedLine == playedSave.end() ? "" : *playedLine);
    }
};

TEST_F(DialogueTest, AChainOfConversationsPlaysToItsEnd) {
    StartDialogue(R"(<Conversation Id="Hello" Sentence="Hello." NextConvId="Ask" ImageId="Cell"/>
        <Conversation Id="Ask" Sentence="Ready?" NextConvId="Bye"><Options><Option Sentence="Yes"/>
            <Option Sentence="or" IsClickable="false"/><Option Sentence="No" NextConvId="Hello"/></Options></Conversation>
        <Conversation Id="Bye" Sentence="Bye."/>)",
                  R"(<Images><Image Id="Cell" Title="A cell" URL="cell.png"/></Images>)");
    Show("Hello");
    EXPECT_TRUE(Popup().IsVisible() && Popup().GetNextButton() && Find<Image>("Cell").IsUnlocked());
    EXPECT_EQ(Popup().GetImageTitle(), "A cell");
    Click("Next");
    EXPECT_THAT(Rows(), ElementsAre("Ready?", "a)  Yes", "or", "b)  No"));
    EXPECT_EQ(Popup().GetSentence(), "");
    EXPECT_FALSE(Popup().GetNextButton());
    Choose("No");
    EXPECT_EQ(Popup().GetSentence(), "Hello.");
    Click("Next");
    Choose("Yes");
    EXPECT_THAT(Notifications, IsEmpty());
    Click("Next");
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_THAT(Notifications, ElementsAre("PopupClosed Bye"));
    EXPECT_THAT(GetEngine().GetConversationManager()->GetShownConversations(), ElementsAre("Hello", "Ask", "Bye"));
}

TEST_F(DialogueTest, ASuccessorMayLieElsewhereBeMissingOrBeTakenOver) {
    StartDialogue(
        R"(<Conversation Id="A" NextConvId="B"/><Conversation Id="B" Sentence="B." CurrentGUIDialogueId="Aside"/>
        <Conversation Id="Lost" NextConvId="None"/><Conversation Id="Odd" ImageId="Next"/>)");
    Show("A");
    Click("Next");
    EXPECT_EQ(Find<GUIDialogue>("Aside").GetSentence(), "B.");
    EXPECT_THAT(FailureOf([&] { Show("Odd"); }), HasSubstr("Id provided (Next) is not an image"));
    Show("Lost");
    EXPECT_THAT(FailureOf([&] { Click("Next"); }), HasSubstr("No conversation with ID 'None' exists."));

    std::string ended;
    Popup().OnNextConversation += {Owner(), [&] { Show("A"); }};
    Popup().ConversationEnded += {Owner(), [&](const std::string& id) { ended = id; }};
    Click("Next");
    EXPECT_EQ(Popup().GetConversationId(), "A");
    EXPECT_EQ(ended, "Lost");
}

TEST_F(DialogueTest, OnlyTheConversationBeingShownRefreshesThePopup) {
    StartDialogue(R"(<Conversation Id="A" Sentence="A." NextConvId="B"/><Conversation Id="B" Sentence="B."/>)");
    Show("A");
    Click("Next");
    Find<Conversation>("A").SetNextConvId("Elsewhere");
    EXPECT_EQ(Popup().GetSentence(), "B.");
    EXPECT_EQ(Popup().GetNextConvId(), "");
    Find<Conversation>("B").SetNextConvId("A");
    EXPECT_EQ(Popup().GetNextConvId(), "A");
}

TEST_F(DialogueTest, AResumedDialogueShowsItsConversationAgain) {
    StartDialogue(R"(<Conversation Id="A" NextConvId="B"/><Conversation Id="B" Sentence="B."/>)");
    Show("A");
    Click("Next");
    Resume();
    EXPECT_EQ(Popup().GetSentence(), "B.");
    EXPECT_TRUE(Popup().IsVisible() && Popup().GetNextButton());
}

// A lab saved at any line of a chain of conversations, opened by a list, shows that line again once resumed, and the
// learner goes on from it through the same lines as in the lab that went on, with the same options and buttons; the
// lists that wait for the chain and for what opens after it go on once, at the same click, and the last save is the
// same. So too when the resumed lab is saved and resumed again before the learner goes on.
TEST_F(DialogueTest, ALabSavedAtAnyLineOfAConversationShowsThatLineAgainAndGoesOnAsTheLabThatWentOn) {
    const std::string document =
        R"(<Fields><Field Id="Trace" Type="string" Value=""/><Field Id="Go" Type="bool" Value="false"/></Fields>
        <GUI><GUIDialogue Id="Dialogue" DataContext="Dialogue" IsVisible="false" IsNotificationPopup="false">
            <GUIButton Id="Next" Command="NextConversationCommand"/>
            <GUITable Id="Rows" ItemSource="{Binding Options}"><GUIItemTemplate>
                <GUIButton Id="Answer" Command="NextConversationCommand"/></GUIItemTemplate></GUITable></GUIDialogue>
        <GUIPanel Id="Script"><Triggers><Trigger><Conditions>
            <DataCondition Target="{Binding Value, ElementId=Go}" Value="true"/></Conditions><Actions>
            <OpenConversation Conversation="Hello" GUIDialogueId="Dialogue"/>
            <Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+opened"/>
            <StartConversation Conversation="Hello" GUIDialogueId="Dialogue" Wait="true"/>
            <Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+ended"/>
            <Wait Duration="0.1"/>
            <OpenConversation ConversationSentence="Well done." GUIDialogueId="Dialogue"/>
            <Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+praised"/>
        </Actions></Trigger></Triggers></GUIPanel></GUI>
        <Conversations><Conversation Id="Hello" Sentence="Hello." NextConvId="Ask"/>
            <Conversation Id="Ask" Sentence="Ready?" NextConvId="Bye"><Options><Option Sentence="Yes" NextConvId="Fact"/>
                <Option Sentence="or" IsClickable="false"/><Option Sentence="No" NextConvId="Hello"/></Options></Conversation>
            <Conversation Id="Fact" Sentence="Water boils at 100 degrees." NextConvId="Test"/>
            <Quiz Id="Test" Sentence="At how many degrees?" NextConvId="Bye" RandomizeOptionOrder="false"
                WrongMessage="Not quite." CorrectMessage="Right." MaxPoint="10" PointReduction="3"><Options>
                <Option Sentence="50"/><Option Sentence="100" IsCorrectAnswer="true"/></Options>
                <CorrectActions><Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+right"/></CorrectActions>
                <WrongActions><Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+wrong"/></WrongActions></Quiz>
            <Conversation Id="Bye" Sentence="Bye."/></Conversations>)";
    // What the learner does at each line; the first starts the list.
    const std::vector<std::string> lines{"Go", "Next", "No",  "Next", "Yes",  "Next",
                                         "50", "Next", "100", "Next", "Next", "Rest"};
    const auto act = [&](const std::string& what) {
        if (what == "Go") {
            Find<Field>("Go").SetValue(true);
        } else if (what == "Next") {
            Click("Next");
        } else if (what != "Rest") {
            Choose(what);
        }
        RunFor(0.3);
    };
    // What the learner sees, and what the lists have done.
    const auto seen = [&] {
        const GUIDialogue& popup = Popup();
        return Format("{0} | visible {1} | sentence \"{2}\" | rows {3} | next {4} | trace {5} | shown {6} | score {7}",
                      Helpers::Extensions::StringExtensions::IsGuid(popup.GetConversationId())
                          ? "(a sentence)"
                          : popup.GetConversationId(),
                      popup.IsVisible(), popup.GetSentence(), Text::Join(", ", Rows()), popup.GetNextButton(),
                      Find<Field>("Trace").GetComments(),
                      Text::Join(",", GetEngine().GetConversationManager()->GetShownConversations()),
                      GetEngine().GetScoreManager()->GetScore());
    };
    Start(document);
    std::vector<std::string> played;
    for (const std::string& line : lines) {
        act(line);
        played.push_back(seen());
    }
    const std::string playedXml = Save();
    ASSERT_THAT(played.back(), HasSubstr("sentence \"Well done.\""));
    ASSERT_THAT(played.back(), HasSubstr("trace ;opened;wrong;right;ended;praised"));

    ASSERT_THAT(played.back(), HasSubstr("score 7"));

    for (std::size_t savedAt = 0; savedAt + 1 < lines.size(); ++savedAt) {
        // A save keeps which conversation a dialogue shows, not the quiz's message over it: a dialogue saved while an
        // answer is told is as after the message's Next once resumed. Told "50" is wrong, the quiz was left, with its
        // wrong actions, and asks again; told "100" is right, it was left with its correct actions for what follows.
        std::vector<std::size_t> goOnWith;
        for (std::size_t line = savedAt + 1; line < lines.size(); ++line) {
            goOnWith.push_back(line);
        }
        std::string shownAgain = played[savedAt];
        if (lines[savedAt] == "50" || lines[savedAt] == "100") {
            shownAgain = played[savedAt + 1];
            goOnWith.erase(goOnWith.begin());
        }
        for (const bool isSavedAgain : {false, true}) {
            SCOPED_TRACE(Format("saved after \"{0}\" (line {1}){2}", lines[savedAt], savedAt,
                                isSavedAgain ? ", and again as the resumed lab opens" : ""));
            Start(document);
            ResumeAfterLine(savedAt, lines, act, isSavedAgain);
            EXPECT_EQ(seen(), shownAgain);
            for (const std::size_t line : goOnWith) {
                act(lines[line]);
                EXPECT_EQ(seen(), played[line]) << "after \"" << lines[line] << "\"";
            }
            // The learner clicked Next once fewer.
            const bool isToldAnswer = lines[savedAt] == "50" || lines[savedAt] == "100";
            ExpectSavedAlike(Save(), playedXml, isToldAnswer);
        }
    }
}

/// The task that opened a conversation does not open it again when the game resumes: the dialogue is as the learner
/// left it, at the conversation they had reached, or closed.
TEST_F(DialogueTest, AResumedTaskLeavesItsDialogueAsTheLearnerLeftIt) {
    const auto quest = [](const std::string& before) {
        return R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
            <Task Id="Read"><StartActions>)" +
               before + R"(<StartConversation Conversation="A" GUIDialogueId="Dialogue"/></StartActions>
                <CompletedWhen><DataCondition Target="{Binding IsVisible, ElementId=Aside}" Value="true"/></CompletedWhen>
            </Task></Tasks></Mission></Missions></Quest></Quests>)";
    };
    const std::string conversations = R"(<Conversation Id="A" NextConvId="B"/><Conversation Id="B" Sentence="B."/>)";
    // Resumed once, or resumed again from a save that the resumed lab took at some moment of its opening.
    const std::vector<double> resavedAfter[] = {{}, {0}, {FixedStep}, {0.3}, {FixedStep, 0}, {0, 0.3}};
    for (const int clicks : {1, 2}) {
        for (const auto& resaves : resavedAfter) {
            SCOPED_TRACE(Format("{0} clicks, saved again {1} times", clicks, resaves.size()));
            StartDialogue(conversations, quest(""));
            RunFor(0.1);
            ASSERT_EQ(Popup().GetConversationId(), "A");
            for (int click = 0; click < clicks; ++click) {
                Click("Next");
            }
            Resume();
            for (const double seconds : resaves) {
                RunFor(seconds);
                Resume();
            }
            RunFor(0.1);
            EXPECT_TRUE(Find<Task>("Read").IsUnlocked());
            EXPECT_EQ(Popup().IsVisible(), clicks == 1);
            EXPECT_EQ(Popup().GetConversationId(), clicks == 1 ? "B" : "");
        }
    }

    // Start actions that the save cut short open the conversation when the resumed lab goes on with them.
    StartDialogue(conversations, quest(R"(<Wait Duration="1"/>)"));
    RunFor(0.3);
    EXPECT_FALSE(Popup().IsVisible());
    Resume();
    RunFor(1.5);
    EXPECT_TRUE(Popup().IsVisible());
    EXPECT_EQ(Popup().GetConversationId(), "A");
}

TEST_F(DialogueTest, ABareSentenceFadesAfterItsReadingTimeAndLetsTheLearnerExplore) {
    StartDialogue(R"(<Conversation Id="Stay"/><Conversation Id="Look" IsExplorable="true"/>)");
    GetEngine().GetPlayer()->SetIsFreeLook(false);
    std::vector<float> durations;
    Popup().OnStartCountdownTimer += {Owner(), [&](float seconds) { durations.push_back(seconds); }};
    Popup().UpdateConversationSentence("Short.");
    Popup().UpdateConversationSentence(Text::Repeat("é", 100));
    EXPECT_THAT(durations, ElementsAre(2, ::testing::FloatEq(6)));
    EXPECT_FALSE(Popup().GetNextButton());
    EXPECT_TRUE(Popup().GetExploreButton());
    Show("Stay");
    EXPECT_FALSE(Popup().GetExploreButton());
    Show("Look");
    EXPECT_TRUE(Popup().GetExploreButton());
}

TEST_F(DialogueTest, TheCountdownRestartsStopsAndTimesOut) {
    StartDialogue(R"(<Conversation Id="A" NextConvId="B"/><Conversation Id="B"/>)");
    Show("A");
    Popup().SetTimeLimit(2);
    RunFor(1.5);
    Popup().SetTimeLimit(3);
    RunFor(1);
    EXPECT_EQ(Popup().GetTimeLeft(), 2);
    Popup().SetTimeLimit(0);
    RunFor(5);
    EXPECT_EQ(Popup().GetTimeLeft(), 0);
    EXPECT_EQ(Popup().GetConversationId(), "A");
    Popup().SetTimeLimit(1);
    RunFor(1.2);
    EXPECT_EQ(Popup().GetConversationId(), "B");
}

TEST_F(DialogueTest, ReadingMoreHidesTheDialogueUntilTheTheoryCloses) {
    StartDialogue(R"(<Conversation Id="A" ReadMoreUrl="acids"/>)");
    Show("A");
    EXPECT_TRUE(Popup().GetReadMoreButton());
    EXPECT_EQ(Find<GUIMarkdown>("Theory").GetSlug(), "acids");
    EXPECT_FALSE(IsVisible("Reader"));

    Popup().SetWikiReferralDialog(true, nullptr);
    Popup().ReadMore();
    EXPECT_TRUE(IsVisible("Reader") && !Popup().IsVisible() && Find<Conversation>("A").IsViewTheoryClicked());
    EXPECT_EQ(GetEngine().GetMessageDialog()->GetTitle(), "This page is not available in your language");
    Find<GUIPopup>("Reader").ClosePopup();
    EXPECT_TRUE(Popup().IsVisible());
}

using Testing::ScriptedVoice;

TEST_F(DialogueTest, InFreeLookAConversationGoesOnAfterItsVoice) {
    const auto voice = Make<ScriptedVoice>();
    GetRegistry().RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(voice);
    StartGUI(R"(<GUIScreen><GUIDialogue Id="Dialogue"/></GUIScreen>)", R"(<Conversations>
        <Conversation Id="A" NextConvId="B"/><Conversation Id="B" NextConvId="C"/><Conversation Id="C" NextConvId="Ask"/>
        <Conversation Id="Ask" NextConvId="A"><Options><Option Sentence="Yes"/></Options></Conversation></Conversations>)");
    const auto afterVoice = [&](double seconds) {
        voice->Finish();
        RunFor(seconds);
        return Popup().GetConversationId();
    };
    Show("A");
    EXPECT_EQ(afterVoice(0.5), "A");
    EXPECT_EQ(afterVoice(0.2), "B");

    // A conversation that the learner leaves during the pause is not left a second time.
    afterVoice(0.3);
    Popup().NextConversation();
    RunFor(2);
    EXPECT_EQ(Popup().GetConversationId(), "C");

    GetEngine().GetAudioCenter()->SetIsVoiceEnabled(false);
    EXPECT_EQ(afterVoice(2), "C");
    GetEngine().GetAudioCenter()->SetIsVoiceEnabled(true);
    Show("Ask");
    EXPECT_EQ(afterVoice(2), "Ask");
}

// The voice manager hears of the end of a stopped voice only when a later voice ends, which may come long after.
TEST_F(DialogueTest, ADialogueClosedWhileItSpeaksDoesNotGoOnByItself) {
    const auto voice = Make<ScriptedVoice>();
    GetRegistry().RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(voice);
    StartGUI(R"(<GUIScreen><GUIDialogue Id="Dialogue" IsNotificationPopup="false"/></GUIScreen>)", R"(<Conversations>
        <Conversation Id="A" NextConvId="B"/><Conversation Id="B" NextConvId="C"/><Conversation Id="C"/></Conversations>)");
    for (const bool duringThePause : {false, true}) {
        Show("A");
        if (duringThePause) {
            voice->Finish();
            RunFor(0.3);
        }
        Popup().ClosePopup();
        voice->Finish();
        RunFor(2);
        EXPECT_FALSE(Popup().IsVisible()) << duringThePause;
        EXPECT_EQ(Popup().GetConversationId(), "") << duringThePause;
        EXPECT_THAT(Notifications, IsEmpty()) << duringThePause;
    }
    // Opened again, it speaks and goes on as before.
    Show("B");
    voice->Finish();
    RunFor(1);
    EXPECT_EQ(Popup().GetConversationId(), "C");
}

TEST_F(DialogueTest, TheQuestionLineAndQuizAnswersAreNoConversationChoices) {
    SettingsAttributes = R"(SendEvents="Verbose")";
    StartDialogue(R"(<Conversation Id="Ask" Sentence="Ready?"><Options><Option Sentence="Yes" NextConvId="Bye"/>
            </Options></Conversation><Conversation Id="Bye" Sentence="Bye."/>
        <Quiz Id="Q" Sentence="Which?"><Options><Option Sentence="Wrong"/><Option Sentence="Right" IsCorrectAnswer="true"/>
            </Options></Quiz>
        <Conversation Id="Unseen"><Options><Option Id="Stray" Sentence="Never offered"/></Options></Conversation>)");
    std::vector<std::string> sent;
    CastOrThrow<Core::AnalyticsEventManager>(GetEngine().GetAnalyticsManager()).Sent +=
        {Owner(), [&](const Core::AnalyticsEventManager::Record& record) {
             sent.push_back(Format("{0}/{1}", record.At("category"), record.At("type")));
         }};
    const auto choices = [&] { return std::count(sent.begin(), sent.end(), "500/550"); };

    Show("Ask");
    const int clicks = GetEngine().GetElementClicks();
    Choose("Ready?");
    EXPECT_EQ(Popup().GetConversationId(), "Ask");
    // The button counts its click, and the option counts it as well.
    EXPECT_EQ(GetEngine().GetElementClicks(), clicks + 2);
    EXPECT_EQ(choices(), 1);
    Choose("Yes");
    EXPECT_EQ(Popup().GetConversationId(), "Bye");
    EXPECT_EQ(choices(), 2);

    Show("Q");
    Choose("Wrong");
    RunFor(0.6);
    Choose("Right");
    EXPECT_EQ(choices(), 2);
    EXPECT_TRUE(Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered());

    EXPECT_EQ(FailureOf([&] { Find<ConversationOption>("Stray").NextConversation(); }),
              "PlatformException: Inaccesible property CurrentGUIDialogue. No GUIDialogue defined for option Stray.");
}

class QuizTest : public DialogueTest {
protected:
    static std::string Quiz(const std::string& id, const std::string& attributes, const std::string& children = {}) {
        return Format(R"(<Quiz Id="{0}" Sentence="Which?" {1}><Options><Option Sentence="Wrong"/>
            <Option Sentence="Right" IsCorrectAnswer="true"/><Option Sentence="Worse"/></Options>{2}</Quiz>)",
                      id, attributes, children);
    }

    /// Shows the quiz "Q".
    void StartQuiz(const std::string& attributes, const std::string& children = {}, const std::string& others = {}) {
        StartDialogue(Quiz("Q", attributes, children) + others,
                      R"(<Attributes><Attribute Id="Praise"/><Attribute Id="Blame"/></Attributes>)");
        Show("Q");
    }

    void AnswerWrongly(int times) {
        for (int attempt = 0; attempt < times; ++attempt) {
            Choose("Wrong");
            RunFor(0.6);
        }
    }

    int Score() const { return GetEngine().GetScoreManager()->GetScore(); }
};

// A quiz of one, two or three attempts, saved at any of its lines and resumed, ends as in the lab that went on: with
// the same score, answered or not, with the same actions run and the same conversation next, whether its last answer
// is right or wrong. A message over the quiz is not saved, so a lab saved while one is told goes on as after its Next;
// so too one saved in the pause before a quiz that follows without a message. Where the resumed lab counted the
// attempts from none again, a quiz whose attempts had run out was asked again and again, and one saved before they ran
// out gave more of them.
TEST_F(QuizTest, AQuizSavedAtAnyOfItsLinesEndsOnceResumedAsInTheLabThatWentOn) {
    const auto trace = [](const std::string& what) {
        return R"(<Setter Target="{Binding Comments, ElementId=Trace}" Adjustment="+)" + what + R"("/>)";
    };
    const struct {
        const char* Name;
        /// The quiz's attributes, and what follows it.
        std::string Quiz;
        std::string Next;
        /// Whether each answer is told, so that the learner goes on with Next.
        bool IsTold;
    } styles[] = {
        {"told, then a conversation", R"(WrongMessage="Not quite." CorrectMessage="Right." NextConvId="Bye")",
         R"(<Conversation Id="Bye" Sentence="Bye."/>)", true},
        {"untold, then a quiz after a pause", R"(NextConvId="Second")",
         Quiz("Second", R"(RandomizeOptionOrder="false")"), false},
    };
    const struct {
        int MaxAttempts;
        std::vector<const char*> Answers;
    } quizzes[] = {
        {1, {"Wrong"}},
        {1, {"Right"}},
        {2, {"Wrong", "Worse"}},
        {2, {"Wrong", "Right"}},
        {3, {"Wrong", "Worse", "Wrong"}},
        {3, {"Worse", "Wrong", "Right"}},
        {0, {"Wrong", "Worse", "Right"}},
    };
    for (const auto& style : styles) {
        for (const auto& quiz : quizzes) {
            const std::string fields = R"(<Fields><Field Id="Trace" Type="string" Value=""/></Fields>)";
            const std::string conversations =
                Quiz("Q",
                     Format(R"(MaxPoint="10" PointReduction="3" MaxAttempts="{0}" RandomizeOptionOrder="false" )",
                            quiz.MaxAttempts) +
                         style.Quiz,
                     "<CorrectActions>" + trace("right") + "</CorrectActions><WrongActions>" + trace("wrong") +
                         "</WrongActions>") +
                style.Next;
            std::vector<std::string> lines{"Show"};
            for (const char* answer : quiz.Answers) {
                lines.emplace_back(answer);
                lines.emplace_back(style.IsTold ? "Next" : "Wait");
            }
            lines.emplace_back("Rest");
            const auto act = [&](const std::string& what) {
                if (what == "Show") {
                    Show("Q");
                } else if (what == "Next") {
                    Click("Next");
                } else if (what != "Wait" && what != "Rest") {
                    Choose(what);
                }
                RunFor(0.3);
            };
            const auto seen = [&] {
                const GUIDialogue& popup = Popup();
                return Format("{0} | visible {1} | sentence \"{2}\" | rows {3} | next {4} | trace {5} | score {6} | "
                              "answered {7}",
                              popup.GetConversationId(), popup.IsVisible(), popup.GetSentence(),
                              Text::Join(", ", Rows()), popup.GetNextButton(), Find<Field>("Trace").GetComments(),
                              Score(), Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered());
            };
            StartDialogue(conversations, fields);
            std::vector<std::string> played;
            for (const std::string& line : lines) {
                act(line);
                played.push_back(seen());
            }
            const std::string playedXml = Save();
            ASSERT_THAT(played.back(),
                        HasSubstr(std::string_view(quiz.Answers.back()) == "Right" ? "trace ;" : "wrong"));
            for (std::size_t savedAt = 0; savedAt + 1 < lines.size(); ++savedAt) {
                // An answer that is told, or whose pause runs, is as after the line that follows it.
                const bool isAnswer = lines[savedAt + 1] == "Next" || lines[savedAt + 1] == "Wait";
                for (const bool isSavedAgain : {false, true}) {
                    SCOPED_TRACE(Format("{0}, {1} attempts, answers {2}: saved after \"{3}\" (line {4}){5}", style.Name,
                                        quiz.MaxAttempts, Text::Join(" ", quiz.Answers), lines[savedAt], savedAt,
                                        isSavedAgain ? ", and again as the resumed lab opens" : ""));
                    StartDialogue(conversations, fields);
                    ResumeAfterLine(savedAt, lines, act, isSavedAgain);
                    const std::size_t shownAgain = isAnswer ? savedAt + 1 : savedAt;
                    EXPECT_EQ(seen(), played[shownAgain]);
                    for (std::size_t line = shownAgain + 1; line < lines.size(); ++line) {
                        act(lines[line]);
                        EXPECT_EQ(seen(), played[line]) << "after \"" << lines[line] << "\"";
                    }
                    ExpectSavedAlike(Save(), playedXml, isAnswer && style.IsTold);
                    if (HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// A save whose count of answers was edited by hand, to below none, above the attempts, beyond any count or to no
// number, resumes a quiz that ends within its attempts: one answer more at most where the count had reached them, never
// one that asks for good.
TEST_F(QuizTest, AQuizResumedWithAnyCountOfAnswersEndsWithinItsAttempts) {
    const struct {
        const char* Count;
        int WrongAnswersToEnd;
    } cases[] = {
        {"1", 1}, {"0", 2}, {"-5", 2}, {"-2147483648", 2}, {"2", 1}, {"7", 1}, {"2147483647", 1},
    };
    for (const auto& [count, wrongAnswersToEnd] : cases) {
        SCOPED_TRACE(Format("AttemptCount=\"{0}\"", count));
        StartQuiz(R"(MaxAttempts="2" RandomizeOptionOrder="false" NextConvId="Bye")", "",
                  R"(<Conversation Id="Bye" Sentence="Bye."/>)");
        AnswerWrongly(1);
        std::string saved = Save();
        const std::size_t at = saved.find(R"(AttemptCount="1")");
        ASSERT_NE(at, std::string::npos) << saved;
        saved.replace(at, 16, Format(R"(AttemptCount="{0}")", count));
        Resume(saved);
        RunFor(0.3);
        int wrongAnswers = 0;
        while (!Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered() && wrongAnswers < 10) {
            AnswerWrongly(1);
            ++wrongAnswers;
        }
        EXPECT_EQ(wrongAnswers, wrongAnswersToEnd);
        EXPECT_EQ(Popup().GetConversationId(), "Bye");
        EXPECT_GE(Find<MultipleChoiceQuiz>("Q").GetAttemptCount(), 1);
    }
    // A count that is no number is refused as any number of the save is, naming where it stands.
    StartQuiz(R"(MaxAttempts="2")");
    AnswerWrongly(1);
    std::string saved = Save();
    saved.replace(saved.find(R"(AttemptCount="1")"), 16, R"(AttemptCount="x")");
    EXPECT_THAT(FailureOf([&] { Resume(saved); }), HasSubstr("The attribute 'AttemptCount' of the element 'Quiz'"));
}

// A save whose told answer was edited to name no option, one of another quiz, or the other answer of its own, resumes
// a quiz that the learner still plays to its end, with answers shown in a drawn order; and one whose right answer
// leads into an exploration goes there and back as in the lab that went on.
TEST_F(QuizTest, AQuizResumedWithAnyToldAnswerIsPlayedToItsEnd) {
    const std::string scenes =
        R"(<Scenes CurrentSceneId="Lab"><Scene Id="Lab"/><ExplorationScene Id="Cell"/></Scenes>)";
    const std::string conversations =
        Quiz("Q", R"(MaxAttempts="2" WrongMessage="No." CorrectMessage="Yes." NextConvId="Bye")",
             R"(<CorrectActions><ShowExplorationScene SceneId="Cell"/></CorrectActions>)") +
        R"(<Conversation Id="Bye" Sentence="Bye."/>)" +
        R"(<Quiz Id="Other" Sentence="?"><Options><Option Sentence="Elsewhere" IsCorrectAnswer="true"/></Options></Quiz>)";
    const auto where = [&] {
        return Format("{0} {1} {2}", Popup().IsVisible() ? Popup().GetConversationId() : "(closed)",
                      GetEngine().GetScenes()->GetCurrentSceneId(),
                      Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered());
    };
    for (const char* told : {"Wrong", "Right"}) {
        StartDialogue(conversations, scenes);
        Show("Q");
        Choose(told);
        RunFor(0.3);
        const std::string saved = Save();
        const std::size_t at = saved.find(Format(R"(ChosenAnswer="{0}")", told));
        ASSERT_NE(at, std::string::npos);
        Click("Next");
        RunFor(1);
        const std::string wentOn = where();
        for (const char* edited : {told, "Nowhere", "Elsewhere", "Worse", "Right", "Wrong", ""}) {
            SCOPED_TRACE(Format("told {0}, saved as {1}", told, edited));
            std::string save = saved;
            save.replace(at, std::string_view(R"(ChosenAnswer="")").size() + std::string_view(told).size(),
                         Format(R"(ChosenAnswer="{0}")", edited));
            Resume(save);
            RunFor(1);
            if (std::string_view(edited) == told) {
                EXPECT_EQ(where(), wentOn);
            }
            // Whatever the save said, the learner gets out of the quiz by answering it.
            for (int answers = 0; answers < 3 && Popup().IsVisible() && Popup().GetConversationId() == "Q"; ++answers) {
                if (Popup().GetNextButton()) {
                    Click("Next");
                } else {
                    Choose("Right");
                }
                RunFor(1);
            }
            EXPECT_TRUE(Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered()) << where();
            EXPECT_NE(Popup().GetConversationId(), "Q") << where();
        }
    }
}

TEST_F(QuizTest, EachWrongAnswerLowersThePointsAlsoAcrossAResume) {
    const std::tuple<const char*, int, int> cases[] = {
        {R"(MaxPoint="10" PointReduction="3" MinPoint="2")", 0, 10},
        {R"(MaxPoint="10" PointReduction="3" MinPoint="2")", 1, 7},
        {R"(MaxPoint="10" PointReduction="3" MinPoint="2")", 4, 2},
        {R"(MaxPoint="10" PointReduction="5")", 2, 0},
        {R"(MaxPoint="10" NoScore="true")", 0, 0},
    };
    for (const auto& [points, wrongAnswers, expected] : cases) {
        for (const bool resumes : {false, true}) {
            StartQuiz(points);
            AnswerWrongly(wrongAnswers);
            if (resumes) {
                Resume();
            }
            Choose("Right");
            EXPECT_EQ(Score(), expected) << points << " after " << wrongAnswers << (resumes ? ", resumed" : "");
            EXPECT_FALSE(Popup().IsVisible());
        }
    }
}

TEST_F(QuizTest, PointsThatAreLeftOutComeFromTheScoreManager) {
    StartDialogue(Quiz("Q", ""),
                  R"(<ScoreManager DefaultQuizMaxPoint="8" DefaultQuizMinPoint="3" DefaultQuizPointReduction="4"/>)");
    Show("Q");
    AnswerWrongly(2);
    Choose("Right");
    EXPECT_EQ(Score(), 3);
}

TEST_F(QuizTest, AWrongAnswerNeverRaisesThePoints) {
    // The lab's least points for a quiz lie above what these quizzes give for a right first answer.
    const std::tuple<const char*, int, int> cases[] = {
        {R"(MaxPoint="2")", 1, 2},
        {R"(MaxPoint="3" PointReduction="1")", 2, 3},
        {R"(MaxPoint="9" PointReduction="3")", 2, 4},
    };
    for (const auto& [points, wrongAnswers, expected] : cases) {
        for (const bool resumes : {false, true}) {
            StartDialogue(Quiz("Q", points),
                          R"(<ScoreManager DefaultQuizMinPoint="4" DefaultQuizPointReduction="2"/>)");
            Show("Q");
            AnswerWrongly(wrongAnswers);
            if (resumes) {
                Resume();
            }
            Choose("Right");
            EXPECT_EQ(Score(), expected) << points << " after " << wrongAnswers << (resumes ? ", resumed" : "");
        }
    }
}

TEST_F(QuizTest, AnswersAreShuffledBelowTheQuestionAndLetteredAsShown) {
    StartQuiz("");
    const auto showWith = [&](int seed) {
        MultipleChoiceQuiz::SetShuffleSeed(seed);
        Show("Q");
        return Rows();
    };
    std::set<std::vector<std::string>> orders;
    for (int seed = 0; seed < 40; ++seed) {
        using ::testing::StartsWith;
        orders.insert(showWith(seed));
        EXPECT_THAT(Rows(), ElementsAre("Which?", StartsWith("a)  "), StartsWith("b)  "), StartsWith("c)  ")));
    }
    EXPECT_EQ(orders.size(), 6);
    EXPECT_EQ(showWith(3), showWith(3));
    Find<MultipleChoiceQuiz>("Q").SetRandomizeOptionOrder(false);
    EXPECT_THAT(showWith(3), ElementsAre("Which?", "a)  Wrong", "b)  Right", "c)  Worse"));
}

TEST_F(QuizTest, MessagesLeadOnAndSeveralActionsRunOnLeaving) {
    const auto twice = [](const std::string& id) {
        return Text::Repeat(R"(<Setter Target="{Binding Value, ElementId=)" + id + R"(}" Adjustment="1"/>)", 2);
    };
    StartQuiz(
        R"(CorrectMessage="Good." WrongMessage="No.")",
        "<CorrectActions>" + twice("Praise") + "</CorrectActions><WrongActions>" + twice("Blame") + "</WrongActions>");
    for (const int blame : {2, 4}) {
        Choose("Worse");
        EXPECT_EQ(Popup().GetSentence(), "No.");
        EXPECT_EQ(Popup().GetLastChosenOption(), "Worse");
        EXPECT_THAT(Rows(), IsEmpty());
        Click("Next");
        EXPECT_EQ(ValueOf("Blame"), blame);
    }
    Choose("Right");
    EXPECT_EQ(ValueOf("Praise"), 0);
    Click("Next");
    EXPECT_EQ(ValueOf("Praise"), 2);
    EXPECT_THAT(Notifications, ElementsAre("PopupClosed Q"));
}

TEST_F(QuizTest, WhenTheAttemptsRunOutTheNextQuizFollowsAfterAPause) {
    StartQuiz(R"(MaxPoint="10" MaxAttempts="2" NextConvId="Second")", "", Quiz("Second", ""));
    AnswerWrongly(1);
    Choose("Wrong");
    RunFor(0.4);
    EXPECT_TRUE(Rows().empty() && !Popup().GetNextButton());
    RunFor(0.2);
    EXPECT_EQ(Popup().GetConversationId(), "Second");

    Popup().ShowPreviousQuiz();
    Choose("Right");
    EXPECT_EQ(Score(), 0);
}

TEST_F(QuizTest, OnlyASurveyMayLackACorrectAnswer) {
    const auto start = [&](const char* attempts) {
        StartDialogue(
            Format(R"(<Quiz Id="Q" MaxAttempts="{0}"><Options><Option Sentence="Fine"/></Options></Quiz>)", attempts));
        Show("Q");
    };
    EXPECT_THAT(FailureOf([&] { start("0"); }), HasSubstr("Quiz Q has no correct option."));
    start("1");
    Choose("Fine");
    EXPECT_TRUE(Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered());
    EXPECT_EQ(Popup().GetLastChosenOption(), "");
}

TEST_F(QuizTest, AnAuthorsPreviewDoesNotCount) {
    StartQuiz(R"(MaxPoint="10")");
    Find<MultipleChoiceQuiz>("Q").SetAllowSendAnswerData(false);
    Choose("Right");
    EXPECT_EQ(Score(), 0);
    EXPECT_FALSE(Find<MultipleChoiceQuiz>("Q").GetQuizHasBeenAnswered());
}

TEST_F(QuizTest, EachAnswerIsPostedUntilTheQuizIsAnswered) {
    Testing::LoopbackServer server;
    server.Serve("/answers", "{}");
    server.Serve("/progress", "{}");
    SettingsDocument = Format(
        R"(<Settings EngineXML="Engine_A.xml" PlayCount="3"><Server Url="{0}" Token="t"><ServerAPI Id="QuizStatistic" Path="answers"/>
            <ServerAPI Id="GameProgress" Path="progress"/></Server></Settings>)",
        server.UrlOf());
    StartQuiz(R"(MaxPoint="10" PointReduction="3" WrongMessage="No." NextConvId="Second")", "",
              Quiz("Second", R"(MaxPoint="5")"));
    const auto postedFields = [&](std::size_t index) {
        RunUntil([&] { return server.RequestsTo("/answers").size() > index; });
        return Text::Split(server.RequestsTo("/answers").at(index).Body, '&');
    };
    GetEngine().GetScoreManager()->SetMaxScore(15);
    RunFor(1.5);
    Choose("Worse");
    EXPECT_THAT(postedFields(0), ElementsAre("PlayCount=3", "QuizId=Q", "LearningGoal=", "ChosenAnswer=Worse",
                                             "AnswerIndex=3", "IsCorrect=False", "AttemptCount=1",
                                             HasSubstr("StartTime=2024-03-0"), "CompletionTime=1.50", "Score=0",
                                             "MaxScore=10", "SimulationMaxScore=15", "isViewTheoryClicked=False"));
    Click("Next");
    Choose("Right");
    EXPECT_THAT(postedFields(1),
                ::testing::IsSupersetOf({"AnswerIndex=2", "IsCorrect=True", "AttemptCount=2", "Score=7"}));

    RunFor(0.6);
    Popup().ShowPreviousQuiz();
    Choose("Right");
    RunFor(0.6);
    Choose("Right");
    EXPECT_THAT(postedFields(2), Contains("QuizId=Second"));
    EXPECT_EQ(Score(), 12);
}

// Whether the learner read the theory while the quiz was asked is posted with the answer as in the lab that went on,
// however often the lab was saved and resumed meanwhile: a resume shows the same asking on, where it posted "False".
TEST_F(QuizTest, AnAnswerPostsWhetherTheTheoryWasReadAsInTheLabThatWentOnAcrossResumes) {
    const struct {
        const char* Name;
        std::vector<const char*> Lines;
    } cases[] = {
        {"not read", {"Show", "Wrong"}},
        {"read", {"Show", "Read", "Wrong"}},
        {"read, then asked again", {"Show", "Read", "Wrong", "Right"}},
        {"asked again, then read", {"Show", "Wrong", "Read", "Right"}},
        {"read twice", {"Show", "Read", "Read", "Wrong"}},
    };
    Testing::LoopbackServer server;
    server.Serve("/answers", "{}");
    server.Serve("/progress", "{}");
    server.Serve(
        "/wiki/acids",
        R"(<Article title="Acids"><Content><HTML><![CDATA[<p>Acids give protons.</p>]]></HTML></Content></Article>)");
    for (const auto& [name, lines] : cases) {
        std::vector<std::string> wentOn;
        for (int resumes = 0; resumes <= 2; ++resumes) {
            for (std::size_t savedAt = 0; savedAt < lines.size(); ++savedAt) {
                SCOPED_TRACE(Format("{0}: resumed {1} times after line {2}", name, resumes, savedAt));
                const std::size_t postedBefore = server.RequestsTo("/answers").size();
                SettingsDocument = Format(
                    R"(<Settings EngineXML="Engine_A.xml"><Server Url="{0}" Token="t"><ServerAPI Id="QuizStatistic" Path="answers"/>
                        <ServerAPI Id="GameProgress" Path="progress"/><ServerAPI Id="Wiki" Path="wiki/"/></Server></Settings>)",
                    server.UrlOf());
                StartDialogue(Quiz("Q", R"(ReadMoreUrl="acids" RandomizeOptionOrder="false")"));
                std::vector<std::string> posted;
                for (std::size_t line = 0; line < lines.size(); ++line) {
                    const std::string what = lines[line];
                    if (what == "Show") {
                        Show("Q");
                    } else if (what == "Read") {
                        Popup().ReadMore();
                        Find<GUIPopup>("Reader").ClosePopup();
                    } else {
                        Choose(what);
                        RunUntil([&] { return server.RequestsTo("/answers").size() > postedBefore + posted.size(); });
                        for (const std::string& field : Text::Split(server.RequestsTo("/answers").back().Body, '&')) {
                            if (field.starts_with("isViewTheoryClicked=")) {
                                posted.push_back(field);
                            }
                        }
                    }
                    RunFor(0.6);
                    if (resumes > 0 && line == savedAt) {
                        for (int resume = 0; resume < resumes; ++resume) {
                            Resume(Save());
                        }
                        RunFor(0.3);
                    }
                }
                if (resumes == 0) {
                    wentOn = posted;
                    break;
                }
                EXPECT_EQ(posted, wentOn);
            }
        }
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
