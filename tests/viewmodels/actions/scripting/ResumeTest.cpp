#include "support/CatalogueTest.h"

#include <regex>

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

/// A game saved while something runs, resumed, saved again and resumed once more, plays on as the game that was never
/// saved: the same things happen in the same order, against a beat that a list of its own keeps, and it ends in the
/// same state.
class ResumeTest : public Testing::CatalogueTest {
protected:
    /// Every quarter of a second from the start, up to `seconds`, a beat in the trace.
    static std::string Beat(double seconds) {
        std::string actions;
        for (int beat = 0; beat * 0.25 <= seconds; ++beat) {
            actions += Note(std::to_string(beat)) + R"(<Wait Duration="0.25"/>)";
        }
        return Format(R"(<Trigger><Conditions>{0}</Conditions><Actions>{1}</Actions></Trigger>)", Flag("A"), actions);
    }

    /// The saved game without what runs on by itself, the clock and the times by it, and without the identities
    /// that each new game draws.
    static std::string Timeless(const std::string& saved) {
        static const std::regex times{
            R"re( (CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|ElapsedTime)="[^"]*")re"};
        static const std::regex drawn{R"re( Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re"};
        return std::regex_replace(std::regex_replace(saved, times, ""), drawn, "");
    }

    /// The first line in which two saved games differ, or nothing.
    static std::string FirstTimelessDifference(const std::string& first, const std::string& second) {
        return FirstDifference(Timeless(first), Timeless(second));
    }
};

TEST_F(ResumeTest, AGameSavedWhileAnythingRunsPlaysOnAsTheGameThatWasNotSaved) {
    const struct {
        const char* Name;
        /// In the element "Box", which holds the triggers.
        std::string Inside;
        /// What the game must come to, in order, between the beats.
        std::vector<std::string> Words;
    } cases[] = {
        {"nested lists, a wait at each depth",
         "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + Note("a") + R"(<CompositeAction>)" +
             Note("b") + R"(<Wait Duration="0.6"/><CompositeAction><Wait Duration="0.45"/>)" + Note("c") +
             R"(</CompositeAction>)" + Note("d") + R"(</CompositeAction><Wait Duration="0.3"/>)" + Note("e") +
             "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"a", "b", "c", "d", "e"}},
        {"a state whose elements run a list, left by the list that entered it",
         R"(<StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States><State Id="Closed" IsDefault="true"/>
            <State Id="Dripping"><Elements><Element Id="Drop"><Triggers><Trigger><Actions>)" +
             Note("in") + R"(<Wait Duration="0.5"/>)" + Note("out") +
             R"(</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup></StateGroups>
            <Triggers><Trigger><Conditions>)" +
             Flag("A") +
             R"(</Conditions><Actions><Wait Duration="0.1"/><GotoState TargetElement="Box" StateId="Dripping"/>
            <Wait Duration="0.9"/><GotoState TargetElement="Box" StateId="Closed"/>)" +
             Note("closed") + "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"in", "out", "closed"}},
        {"a timer counting down",
         R"(<Triggers><Trigger><Conditions><TimerCondition Time="0.6"/></Conditions><Actions>)" + Note("timer") +
             "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"timer"}},
        {"a condition whose value changes step by step",
         "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" +
             R"(<Setter Target="{Binding Value, ElementId=Level}" Value="1"/><Wait Duration="0.3"/>
                <Setter Target="{Binding Value, ElementId=Level}" Value="2"/><Wait Duration="0.3"/>
                <Setter Target="{Binding Value, ElementId=Level}" Value="3"/><Wait Duration="0.3"/>
                <Setter Target="{Binding Value, ElementId=Level}" Value="4"/>)" +
             R"(</Actions></Trigger><Trigger><Conditions><CompositeCondition Match="All">)" + Flag("A") +
             R"(<DataCondition Target="{Binding Value, ElementId=Level}" Comparison="GreaterThanOrEqual" Value="3"/>
                </CompositeCondition></Conditions><Actions>)" +
             Note("level") + R"(<WaitForCondition><Conditions><DataCondition Target="{Binding Value, ElementId=Level}"
                Value="4"/></Conditions></WaitForCondition>)" +
             Note("top") + "</Actions></Trigger>" + Beat(2) + "</Triggers>",
         {"level", "top"}},
        {"a timer that ran out, left with its state and entered again",
         R"(<StateGroups><StateGroup Id="Tap" TransitionDuration="0"><States><State Id="Closed" IsDefault="true"/>
            <State Id="Open"><Elements><Element Id="Clock"><Triggers><Trigger><Conditions>
            <TimerCondition Time="0.3"/></Conditions><Actions>)" +
             Note("rang") + R"(</Actions></Trigger></Triggers></Element></Elements></State></States></StateGroup>
            </StateGroups><Triggers><Trigger><Conditions>)" +
             Flag("A") + R"(</Conditions><Actions><GotoState TargetElement="Box" StateId="Open"/>
            <Wait Duration="1.1"/><GotoState TargetElement="Box" StateId="Closed"/><Wait Duration="0.2"/>)" +
             Note("again") + R"(<GotoState TargetElement="Box" StateId="Open"/></Actions></Trigger>)" + Beat(2) +
             "</Triggers>",
         {"rang", "again", "rang"}},
        {"waits in a loop of two lists that start each other, and a wait of no length",
         "<Triggers><Trigger><Conditions>" + Flag("A") +
             R"(</Conditions><Actions><Setter Target="{Binding Value, ElementId=Level}" Value="1"/></Actions>
            </Trigger><Trigger><Conditions><DataCondition Target="{Binding Value, ElementId=Level}" Value="1"/>
            </Conditions><Actions><Wait Duration="0.35"/>)" +
             Note("p") + R"(<Wait Duration="0"/><Setter Target="{Binding Value, ElementId=Level}" Value="2"/>
            </Actions></Trigger><Trigger><Conditions><DataCondition Target="{Binding Value, ElementId=Level}"
            Value="2"/></Conditions><Actions><Wait Duration="0.2"/>)" +
             Note("q") + R"(<Setter Target="{Binding Value, ElementId=Level}" Value="1"/></Actions></Trigger>)" +
             Beat(2) + "</Triggers>",
         {"p", "q", "p", "q", "p"}},
    };
    constexpr double Seconds = 2.5;
    for (const auto& test : cases) {
        const std::string document = Fields() + Format(R"(<Scenes><Scene Id="Lab"><Elements>
            <Element Id="Box" DataContext="Box">{0}</Element></Elements></Scene></Scenes>)",
                                                       test.Inside);
        Start(document);
        Raise("A");
        RunFor(Seconds);
        const std::string played = GetTrace();
        const std::string playedSave = Save();
        std::size_t from = 0;
        for (const std::string& word : test.Words) {
            from = played.find(";" + word, from);
            ASSERT_NE(from, std::string::npos) << test.Name << ": " << word << " is missing from " << played;
        }
        for (const double moment : {0.02, 0.12, 0.36, 0.5, 0.64, 0.8, 1.0, 1.2}) {
            SCOPED_TRACE(Format("{0}, saved after {1} s", test.Name, moment));
            Start(document);
            Raise("A");
            RunFor(moment);
            Resume();
            Resume();
            // The resumes took their steps as they opened.
            RunFor(Seconds - moment - 2 * FixedStep);
            EXPECT_EQ(GetTrace(), played);
            EXPECT_EQ(FirstTimelessDifference(playedSave, Save()), "");
        }
    }
}

// A lab that fetches its content takes frames to open, and what it scripts does not go on in them, behind the loader:
// the learner finds a resumed lab where it was saved, with a wait as far from its end, whatever was left of it.
TEST_F(ResumeTest, AResumedLabIsTheSavedOneWhenItHasOpened) {
    IsKelvoAvailable = true;
    const std::string triggers = "<Triggers><Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + Note("a") +
                                 R"(<Wait Duration="0.28"/>)" + Note("b") +
                                 R"(<CompositeAction><Wait Duration="0.1"/>)" + Note("c") +
                                 "</CompositeAction></Actions></Trigger></Triggers>";
    const struct {
        const char* Name;
        std::string Document;
    } labs[] = {
        {"in the scene", Format(R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box">{0}</Element>
            </Elements></Scene></Scenes>)",
                                triggers)},
        {"on the tablet", Format(R"(<GUI><GUIPanel Id="Tablet" DataContext="Box">{0}</GUIPanel></GUI>)", triggers)},
    };
    for (const auto& lab : labs) {
        for (int moment = 0; moment <= 22; ++moment) {
            SCOPED_TRACE(Format("a list {0}, saved {1} steps after it began", lab.Name, moment));
            Start(Fields() + lab.Document);
            Raise("A");
            Step(moment);
            const std::string saved = Save();
            ResumeNextStart();
            Load(saved);
            GetEngine().StartInitialize();
            int frames = 0;
            for (; !GetEngine().IsInitialized() && frames < 100; ++frames) {
                Step();
            }
            ASSERT_TRUE(GetEngine().IsInitialized());
            ASSERT_GT(frames, 0) << "The lab opened without a frame, so that nothing could go on while it opened";
            // The clock begins in the frame in which the lab opens.
            static const std::regex clock{R"re( SecondsSinceIteration="[^"]*")re"};
            EXPECT_EQ(
                FirstTimelessDifference(std::regex_replace(saved, clock, ""), std::regex_replace(Save(), clock, "")),
                "");
        }
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Actions
