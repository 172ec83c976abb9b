#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "kit/text/Text.h"
#include "platform/input/KeyCode.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/progression/clock/IEngineTimer.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;

/// A mission whose content puts elements on the arrows' list and takes them off, in accessibility mode.
class NavigationResumeTest : public Testing::AccessibleLabTest {
protected:
    /// The room holds three elements and a shelf whose jar and bottle the arrows reach only when content adds them.
    /// The first mission waits for "A", makes `change` as its second task starts and waits there for "B", then for
    /// "C"; the second mission begins with the arrows' list as its own rebuild finds it.
    void StartMission(const std::string& change) {
        const auto flag = [](const char* id) {
            return Format(R"(<DataCondition Target="{{Binding Value, ElementId={0}}}" Value="true"/>)", id);
        };
        StartLab({{"Burette", -0.4f, 2},
                  {"Flask", -0.1f, 2},
                  {"OtherBench", 0.2f, 2},
                  {"Shelf", 0.5f, 2.5f},
                  {.Id = "Jar", .X = 0.4f, .Z = 2.4f, .Size = 0.05f, .Parent = "Shelf"},
                  {.Id = "Bottle", .X = 0.6f, .Z = 2.4f, .Size = 0.05f, .Parent = "Shelf"}},
                 PutAwayByAClick("Burette") + PutAwayByAClick("Flask") + PutAwayByAClick("OtherBench", "Other bench") +
                     R"(<Element Id="Shelf" GameObjectId="Shelf" Tooltip="Shelf" IsFocusable="true"><Elements>
              <Element Id="Jar" GameObjectId="Jar" Tooltip="Jar"/>
              <Element Id="Bottle" GameObjectId="Bottle" Tooltip="Bottle"/></Elements></Element>)",
                 {},
                 R"(<Fields><Field Id="A" Type="bool" Value="false"/><Field Id="B" Type="bool" Value="false"/>
              <Field Id="C" Type="bool" Value="false"/><Field Id="D" Type="bool" Value="false"/></Fields>
            <Quests><Quest Id="Quest"><Missions>
              <Mission Id="Bench"><Tasks>
                <Task Id="Before"><CompletedWhen>)" +
                     flag("A") + R"(</CompletedWhen></Task>
                <Task Id="Change"><StartActions>)" +
                     change + "</StartActions><CompletedWhen>" + flag("B") + R"(</CompletedWhen></Task>
                <Task Id="After"><CompletedWhen>)" +
                     flag("C") + R"(</CompletedWhen></Task></Tasks></Mission>
              <Mission Id="Next"><Tasks><Task Id="Last"><CompletedWhen>)" +
                     flag("D") + R"(</CompletedWhen></Task></Tasks></Mission>
            </Missions></Quest></Quests>)");
    }

    /// An element of the room that a click puts away, so that the keys' choice goes with it.
    static std::string PutAwayByAClick(const std::string& id, const std::string& tooltip = {}) {
        return Format(R"(<Element Id="{0}" GameObjectId="{0}" Tooltip="{1}"><Triggers><EventTrigger Event="Click">
            <Actions><Setter Target="{{Binding IsVisible, ElementId={0}}}" Value="false"/></Actions>
            </EventTrigger></Triggers></Element>)",
                      id, tooltip.empty() ? id : tooltip);
    }

    void Raise(char flag) { Find<ViewModels::Field>(std::string(1, flag)).SetValue(true); }
    DateTime LabTime() const { return GetEngine().GetTime()->GetCurrentTime(); }

    /// What the arrows reach from here: the element chosen by each of seven Right Arrows and then three Left Arrows,
    /// a press every tenth of a second, so that a rebuild that content asked for comes in the middle of them.
    std::vector<std::string> Reach() {
        std::vector<std::string> chosen;
        for (int press = 0; press < 10; ++press) {
            Selected.clear();
            Press(press < 7 ? KeyCode::RightArrow : KeyCode::LeftArrow, 0.08);
            chosen.push_back(Selected.empty() ? "(none)" : Kit::Text::Join("+", Selected));
        }
        return chosen;
    }
};

/// What content does to the arrows' list as the second task starts.
struct Change {
    const char* Name;
    const char* Actions;
};

const Change Changes[] = {
    {"Removed", R"(<RemoveNavigatable NavigatableId="OtherBench"/>)"},
    {"Added", R"(<AddNavigatable NavigatableId="Jar"/>)"},
    {"AddedInItsOrder", R"(<AddNavigatable NavigatableId="Bottle"/><AddNavigatable NavigatableId="Jar"/>)"},
    {"RemovedAndAddedBack", R"(<RemoveNavigatable NavigatableId="Flask"/><Wait Duration="0.2"/>
        <AddNavigatable NavigatableId="Flask"/>)"},
    {"AddedAndRemoved", R"(<AddNavigatable NavigatableId="Jar"/><RemoveNavigatable NavigatableId="OtherBench"/>
        <Wait Duration="0.3"/><RemoveNavigatable NavigatableId="Jar"/>)"},
};

/// The moments of the mission at which the lab is saved: the steps that lead there from the start, and the seconds
/// that pass then.
struct Moment {
    const char* Name;
    const char* Flags;
    double Seconds;
    /// Whether the learner has chosen an element by keys before the save, and pressed Return on it, which leaves
    /// nothing chosen and the arrows to go on from where it stood.
    bool IsChosen = false;
    bool IsPressed = false;
};

const Moment Moments[] = {
    {"BeforeTheChange", "", 0.5},
    {"AsTheChangeIsMade", "A", 0},
    {"WhileTheRebuildWaits", "A", 0.26},
    {"InsideTheSecondRequest", "A", 0.44},
    {"OnceRebuilt", "A", 1.2},
    {"OnceRebuiltWithAChoice", "A", 1.2, true},
    {"InTheNextTask", "AB", 1.2, true},
    {"InTheNextMission", "ABC", 1.2},
    {"OnceRebuiltAfterAReturn", "A", 1.2, true, true},
};

class NavigationResumeMomentTest : public NavigationResumeTest,
                                   public testing::WithParamInterface<std::tuple<Change, Moment>> {};

INSTANTIATE_TEST_SUITE_P(Table, NavigationResumeMomentTest,
                         testing::Combine(testing::ValuesIn(Changes), testing::ValuesIn(Moments)),
                         [](const testing::TestParamInfo<std::tuple<Change, Moment>>& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
                         });

/// Seed of the fault: the titration's bench task takes the other bench off the arrows' list, and a lab resumed from a
/// save in that mission let the arrows reach it again. What content put on or took off the list, in its order, the
/// requests whose rebuild was still to come and the learner's choice come back with a resume: from a save taken at any
/// of these moments, the arrows reach what they reach in the lab that went on, press by press.
TEST_P(NavigationResumeMomentTest, TheArrowsOfAResumedLabReachWhatTheyReachInTheLabThatWentOn) {
    const auto& [change, moment] = GetParam();
    const auto playToTheMoment = [&] {
        StartMission(change.Actions);
        if (moment.IsChosen) {
            // The learner's choice, from before the change, held through its rebuild.
            Press(KeyCode::RightArrow, 0.1);
            Press(KeyCode::RightArrow, 0.1);
        }
        if (moment.IsPressed) {
            // The flask, which its click puts away, between the burette and the other bench.
            for (int press = 0; press < 6 && Selected.back() != "Flask"; ++press) {
                Press(KeyCode::RightArrow, 0.1);
            }
            ASSERT_EQ(Selected.back(), "Flask");
            Press(KeyCode::Return, 0.1);
        }
        for (const char flag : std::string(moment.Flags)) {
            Raise(flag);
            Step();
        }
        RunFor(moment.Seconds);
    };
    playToTheMoment();
    // The resumed lab has played a few steps of its own by the time that it takes keys: the lab that went on plays as
    // many of the lab's time before it is asked.
    const auto resume = [this](const std::string& saved) {
        const DateTime savedAt = LabTime();
        ResumeLab(saved);
        const double ahead = (LabTime() - savedAt).GetTotalSeconds();
        EXPECT_LT(ahead, 0.2);
        return ahead;
    };
    const double ahead = resume(Save());
    const std::vector<std::string> resumed = Reach();
    const double aheadAgain = resume(Save());
    const std::vector<std::string> resumedAgain = Reach();

    CloseLab();
    playToTheMoment();
    RunFor(ahead);
    const std::vector<std::string> wentOn = Reach();
    ASSERT_THAT(wentOn, testing::Not(testing::Contains("(none)"))) << "The arrows reach nothing";
    EXPECT_EQ(resumed, wentOn);
    RunFor(aheadAgain);
    // And so does a lab resumed from the resumed lab's own save, taken as far on.
    EXPECT_EQ(resumedAgain, Reach()) << "Resumed twice";
}

class NavigationSaveOutsideAccessibilityTest : public Testing::EngineFixture {};

/// A lab resumed outside accessibility mode from a save that kept what the keys had reached writes none of it into its
/// own saves, taken after it has played on: a lab resumed from one of those in accessibility mode would take up the
/// lists and the choice of a mission left long before.
TEST_F(NavigationSaveOutsideAccessibilityTest, ASaveHoldsNoneOfWhatTheKeysKeptInTheSaveBefore) {
    Start(R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Jar"/><Element Id="Flask"/></Elements></Scene></Scenes>)");
    std::string saved = Save();
    const auto end = saved.rfind("</Engine>");
    ASSERT_NE(end, std::string::npos);
    saved.insert(end, R"(<AddedNavigatables><Id>Jar</Id></AddedNavigatables>
        <RemovedNavigatables><Id>Flask</Id></RemovedNavigatables>
        <NavigatableRequests><Request>Add Flask</Request></NavigatableRequests>)");
    const auto engine = saved.find("<Engine ");
    ASSERT_NE(engine, std::string::npos);
    saved.insert(engine + 8, R"(IsNothingChosenByKeys="true" KeyboardChoiceId="Jar" KeyboardChoiceButton="1" )"
                             R"(NavigatableRebuildSeconds="0.25" KeyboardPlaceId="Flask" )");
    Resume(saved);
    RunFor(0.5);
    const std::string again = Save();
    for (const char* kept :
         {"IsNothingChosenByKeys", "AddedNavigatables", "RemovedNavigatables", "NavigatableRequests",
          "KeyboardChoiceId", "KeyboardChoiceButton", "NavigatableRebuildSeconds", "KeyboardPlaceId"}) {
        EXPECT_EQ(again.find(kept), std::string::npos) << kept << " in " << again;
    }
}

} // namespace
