#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "support/Command.h"
#include "support/FirstLabFolder.h"
#include "support/SampleLabRun.h"

#include <gmock/gmock.h>
#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <set>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::string Fixtures = QUINTOR_SOURCE_DIR "/tests/app/fixtures/";
const std::string FirstLabWalkthrough = QUINTOR_SOURCE_DIR "/samples/first-lab/walkthrough.xml";
const std::string TitrationWalkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// A lab of one mission whose steps each save as they end, on the first lab's bench: the engine's own part in keeping
/// a learner's steps, whatever a sample declares.
constexpr const char* OneMissionQuest = R"(<Quests>
    <Quest Id="Quest">
      <Missions>
        <Mission Id="Steps">
          <Tasks>
            <Task Id="GoToBench">
              <CompletedWhen><DataCondition Target="{Binding IsFocused, ElementId=Bench}" Value="true"/></CompletedWhen>
              <CompletedActions><Save/></CompletedActions>
            </Task>
            <Task Id="TakeJug">
              <CompletedWhen><DataCondition Target="{Binding IsHolding, ElementId=Jug}" Value="true"/></CompletedWhen>
              <CompletedActions><Save/></CompletedActions>
            </Task>
            <Task Id="Pour">
              <CompletedWhen>
                <DataCondition Target="{Binding Mixtures.0.Volume, ElementId=Beaker}" Comparison="GreaterThan" Value="0.1"/>
              </CompletedWhen>
              <CompletedActions><Save/></CompletedActions>
            </Task>
            <Task Id="ReturnJug">
              <CompletedWhen><DataCondition Target="{Binding IsHolding, ElementId=Jug}" Value="false"/></CompletedWhen>
            </Task>
            <Task Id="Leave">
              <CompletedWhen><DataCondition Target="{Binding Id, ElementId=Engine}" Value="-"/></CompletedWhen>
            </Task>
          </Tasks>
        </Mission>
      </Missions>
    </Quest>
  </Quests>)";

enum class Lab { FirstLab, Titration, OneMission };

/// How the learner leaves the lab in the middle.
enum class Way {
    /// The window's close button, in a window on a screen.
    CloseTheWindow,
    /// A signal that asks the program to stop, as Ctrl+C or a log-out sends.
    Signal,
};

/// A task of a lab, and whether the learner plays it: a step that a walkthrough plays by clicks alone waits for the
/// learner, where the lab goes on with a walk to the next bench, a film or a question answered by the replay without
/// one, faster than a quit can land in a run that plays as fast as the machine allows.
struct Step {
    std::string Task;
    bool IsPlayed = true;
};

/// The steps of a lab in the order in which they open.
std::vector<Step> StepsOf(Lab lab) {
    if (lab == Lab::OneMission) {
        return {{"GoToBench"}, {"TakeJug"}, {"Pour"}, {"ReturnJug"}, {"Leave"}};
    }
    // The walkthrough plays the tasks in their order; the titration's plays every task but the last, which ends the
    // lab as it opens.
    const std::string history = File::ReadAllText(lab == Lab::FirstLab ? FirstLabWalkthrough : TitrationWalkthrough);
    std::vector<Step> steps;
    const std::string_view replay = R"(<Replay Task=")";
    for (std::size_t at = history.find(replay); at != std::string::npos; at = history.find(replay, at)) {
        at += replay.size();
        const std::string task = history.substr(at, history.find('"', at) - at);
        const std::size_t end = history.find("</Replay>", at);
        steps.push_back({task, history.substr(at, end - at).find("<Click ") != std::string::npos});
    }
    if (steps.back().Task != "Finish") {
        steps.push_back({"Finish", false});
    }
    return steps;
}

struct QuitMoment {
    Lab Lab;
    /// The step that is open when the learner quits: every one before it is done.
    std::size_t Open;
    Way Way;
};

std::string NameOf(const testing::TestParamInfo<QuitMoment>& moment) {
    constexpr std::array labs{"FirstLab", "Titration", "OneMission"};
    constexpr std::array ways{"ClosingTheWindow", "BySignal"};
    return Format("{0}At{1}{2}", labs.at(static_cast<std::size_t>(moment.param.Lab)),
                  StepsOf(moment.param.Lab).at(moment.param.Open).Task,
                  ways.at(static_cast<std::size_t>(moment.param.Way)));
}

/// Every step that the learner plays in each lab, but the first, which nothing was done before.
std::vector<QuitMoment> EveryLabMomentAndWay() {
    std::vector<QuitMoment> table;
    for (const Lab lab : {Lab::FirstLab, Lab::Titration, Lab::OneMission}) {
        const std::vector<Step> steps = StepsOf(lab);
        for (std::size_t open = 1; open + 1 < steps.size(); ++open) {
            for (const Way way : {Way::CloseTheWindow, Way::Signal}) {
                if (steps[open].IsPlayed) {
                    table.push_back({lab, open, way});
                }
            }
        }
    }
    return table;
}

/// What a save holds of a lab that a learner sees or that decides what comes next, by where it stands in the lab: the
/// state of each task, mission and question, the fields, the plotted curve and the score, each element that the
/// document names with what is saved of it, and what each vessel holds. The time that a hand's move or a liquid's
/// refresh has run is left out: it tells the frame at which the save was taken, which the two labs compared here come
/// to a step or two apart.
std::map<std::string, std::map<std::string, std::string>> FactsOf(const std::string& saved) {
    std::map<std::string, std::map<std::string, std::string>> facts;
    const auto isNamed = [](const std::string& id) { return !id.empty() && !(id.size() == 36 && id[8] == '-'); };
    const std::function<void(const XmlElement&, const std::string&)> walk = [&](const XmlElement& element,
                                                                                const std::string& where) {
        const std::string* found = element.FindAttribute("Id");
        const std::string id = found ? *found : "";
        const std::string here = isNamed(id) ? where + "/" + id : where;
        const auto keep = [&](const std::string& key, std::initializer_list<const char*> names, const char* unset) {
            for (const char* name : names) {
                const std::string* value = element.FindAttribute(name);
                facts[key][name] = value ? *value : unset;
            }
        };
        const std::string& name = element.GetName();
        if (name == "Task") {
            keep("Task " + id, {"IsUnlocked", "IsCompleting", "IsCompleted", "IsSkipped"}, "false");
        } else if (name == "Mission") {
            keep("Mission " + id, {"IsUnlocked", "IsCompleted"}, "false");
        } else if (name == "QuizBlockReference") {
            keep("Question " + id, {"IsCompleted"}, "false");
        } else if (name == "Field") {
            keep("Field " + id, {"Value"}, "");
        } else if (name == "DataPoint") {
            keep("Curve " + id, {"History"}, "");
        } else if (name == "ScoreManager") {
            keep("Score", {"Score"}, "");
        } else if (name == "Mixture") {
            const std::string* comments = element.FindAttribute("Comments");
            std::string key = "Vessel " + here + " holds " + (comments ? *comments : "");
            for (int more = 2; facts.contains(key); ++more) {
                key = Format("Vessel {0} holds {1}#{2}", here, comments ? *comments : "", more);
            }
            for (const XmlElementPtr& substance : element.GetDescendants("Substance")) {
                facts[key][substance->GetAttribute("Type")] = substance->GetAttribute("Moles");
            }
            return;
        } else if (isNamed(id) &&
                   (name == "Hand" || name == "Element" || name == "CurrentElement" || name == "Placeholder")) {
            for (const XmlAttribute& attribute : element.GetAttributes()) {
                if (attribute.Name != "Id" && attribute.Name != "MoveSeconds" &&
                    attribute.Name != "LiquidRefreshWaited") {
                    facts["Element " + here][attribute.Name] = attribute.Value;
                }
            }
        }
        for (const XmlElement* child = element.GetFirstElement(); child; child = child->GetNextElement()) {
            walk(*child, here);
        }
    };
    walk(XmlDocument::Parse(saved).GetRoot(), "");
    return facts;
}

/// Whether two saved values are the same: numbers, alone or in lists, to a millionth, other words exactly. A place or
/// an angle is saved as a float, whose last digit two labs may come to apart.
bool IsSameValue(const std::string& first, const std::string& second) {
    const std::vector<std::string> firsts = Text::Split(Text::Replace(first, ";", " "), ' ');
    const std::vector<std::string> seconds = Text::Split(Text::Replace(second, ";", " "), ' ');
    if (firsts.size() != seconds.size()) {
        return false;
    }
    for (std::size_t index = 0; index < firsts.size(); ++index) {
        double one = 0;
        double other = 0;
        const std::string& a = firsts[index];
        const std::string& b = seconds[index];
        const bool areNumbers = std::from_chars(a.data(), a.data() + a.size(), one).ptr == a.data() + a.size() &&
                                std::from_chars(b.data(), b.data() + b.size(), other).ptr == b.data() + b.size();
        if (areNumbers ? std::abs(one - other) > 1e-6 * (1 + std::max(std::abs(one), std::abs(other))) : a != b) {
            return false;
        }
    }
    return true;
}

/// What the facts of two saves differ in, a line each; empty when they are the same. `only` keeps the facts whose key
/// begins with one of its words.
std::string DifferenceOf(const std::string& wentOn, const std::string& resumed,
                         const std::vector<std::string>& only = {}) {
    const auto first = FactsOf(wentOn);
    const auto second = FactsOf(resumed);
    std::set<std::string> keys;
    for (const auto* facts : {&first, &second}) {
        for (const auto& [key, values] : *facts) {
            if (only.empty() ||
                std::ranges::any_of(only, [&](const std::string& word) { return key.starts_with(word); })) {
                keys.insert(key);
            }
        }
    }
    std::string difference;
    const std::map<std::string, std::string> none;
    for (const std::string& key : keys) {
        const auto& one = first.contains(key) ? first.at(key) : none;
        const auto& other = second.contains(key) ? second.at(key) : none;
        std::set<std::string> names;
        for (const auto* values : {&one, &other}) {
            for (const auto& [name, value] : *values) {
                names.insert(name);
            }
        }
        for (const std::string& name : names) {
            const auto a = one.find(name);
            const auto b = other.find(name);
            if (a == one.end() || b == other.end() || !IsSameValue(a->second, b->second)) {
                difference += Format("{0} {1}: {2} in the lab that went on, {3} resumed\n", key, name,
                                     a == one.end() ? "none" : a->second, b == other.end() ? "none" : b->second);
            }
        }
    }
    return difference;
}

/// A learner who plays a lab some steps and leaves it in the middle, by closing its window or by a signal, finds it on
/// `--resume` at the step they had come to, with the steps before it done, as the lab that went on had it there.
class QuitAndResumeTest : public testing::TestWithParam<QuitMoment> {
protected:
    /// A fresh copy of the lab, without a save.
    std::filesystem::path MakeLab() const {
        switch (GetParam().Lab) {
        case Lab::FirstLab:
            return Testing::MakeTheFirstLab("first-lab");
        case Lab::Titration:
            return Testing::CopySampleLab();
        case Lab::OneMission: {
            const std::filesystem::path lab = Testing::MakeTheFirstLab("one-mission");
            const std::string document = (lab / "Engine_FirstLab.xml").string();
            const std::string text = File::ReadAllText(document);
            const std::size_t from = text.find("<Quests>");
            const std::size_t to = text.find("</Quests>");
            EXPECT_NE(to, std::string::npos);
            File::Write(document, text.substr(0, from) + OneMissionQuest + text.substr(to + 9));
            return lab;
        }
        }
        return {};
    }

    std::string Walkthrough() const {
        return GetParam().Lab == Lab::Titration ? TitrationWalkthrough : FirstLabWalkthrough;
    }

    const std::vector<std::string> Tasks = [] {
        std::vector<std::string> tasks;
        for (const Step& step : StepsOf(GetParam().Lab)) {
            tasks.push_back(step.Task);
        }
        return tasks;
    }();
    const std::string& Open = Tasks.at(GetParam().Open);

    /// A history of `steps`, then `open` that plays the open step, then a step of the next task, which never opens
    /// while the open one waits: the run waits there for as long as a quit may take to come.
    std::string Held(const std::string& steps, const std::string& open) const {
        const std::string path = (Testing::TempFolder() / "held.xml").string();
        File::Write(path, Format(R"({0}{1}    <Replay Task="{2}">
      <WaitForCondition Id="Never" ConditionTimeout="1000000000">
        <Conditions><DataCondition Target="{{Binding Id, ElementId=Engine}}" Value="-"/></Conditions>
      </WaitForCondition>
    </Replay>
  </Replays>
</PlayHistoryModel>
)",
                                 steps, open, Tasks.at(GetParam().Open + 1)));
        return path;
    }

    /// The walkthrough up to the open step, whose own clicks never come.
    std::string WalkthroughUntilOpen() const {
        const std::string history = File::ReadAllText(Walkthrough());
        const std::size_t open = history.find(Format(R"(    <Replay Task="{0}">)", Open));
        EXPECT_NE(open, std::string::npos) << Open;
        return history.substr(0, open);
    }

    /// The open step's own: the lab saved as it begins.
    std::string SaveAsTheStepBegins() const {
        return Format(
            R"(    <Replay Task="{0}"><Save Id="SaveAtTheStep"/><Debug Id="SavedAtTheStep" Message="{1}"/></Replay>
)",
            Open, SavedAtTheStep);
    }

    /// Plays `history` in `lab` headless, signalled to stop once the lab is saved as the open step begins; gives
    /// that save. A resumed run, given `--resume` in `more`, saves over the save that it resumed from.
    std::string SavedAsTheStepBegan(const std::filesystem::path& lab, const std::string& history,
                                    const std::vector<std::string>& more = {}) const {
        if (more.empty()) {
            std::filesystem::remove(lab / "autosave.xml");
        }
        const std::string log = (Testing::TempFolder() / "at-the-step.log").string();
        std::vector<std::string> command = {
            Fixtures + "stop-with-signal.sh",
            log,
            SavedAtTheStep,
            "TERM",
            Program,
            "--headless",
            "--data-dir",
            Data(),
            lab.string(),
        };
        command.insert(command.end(), more.begin(), more.end());
        command.insert(command.end(), {"--replay", history});
        const Testing::CommandOutcome outcome = Testing::RunCommand(command, 240);
        EXPECT_EQ(outcome.ExitCode, 0) << "the open step never began:\n" << outcome.Output;
        const std::filesystem::path saved = lab / "autosave.xml";
        EXPECT_TRUE(std::filesystem::exists(saved)) << outcome.Output;
        return std::filesystem::exists(saved) ? File::ReadAllText(saved.string()) : "";
    }

    /// Plays the lab until the open step begins, then quits it the moment's way; gives what the program printed.
    std::string PlayAndQuit(const std::filesystem::path& lab) const {
        const std::string log = (Testing::TempFolder() / "quit.log").string();
        const std::string opened = Format("Task Unlocked: TaskId: {0};", Open);
        std::vector<std::string> command;
        if (GetParam().Way == Way::CloseTheWindow) {
            command = {Fixtures + "on-a-screen.sh", "1280x720", Fixtures + "run-in-window.sh", log, opened, Program};
        } else {
            command = {Fixtures + "stop-with-signal.sh", log, opened, "TERM", Program, "--headless"};
        }
        command.insert(command.end(),
                       {"--data-dir", Data(), lab.string(), "--replay", Held(WalkthroughUntilOpen(), "")});
        const Testing::CommandOutcome outcome = Testing::RunCommand(command, 240);
        EXPECT_EQ(outcome.ExitCode, 0) << "the step never opened:\n" << outcome.Output;
        return outcome.Output;
    }

    std::string Data() const { return (Testing::TempFolder() / "data").string(); }

    static constexpr const char* SavedAtTheStep = "Saved as the open step began";
};

TEST_P(QuitAndResumeTest, ALabQuitInTheMiddleResumesAtTheStepItWasLeftAt) {
    const std::filesystem::path lab = MakeLab();
    ASSERT_FALSE(HasFailure());
    // The same lab, played on past the step by the same learner.
    const std::filesystem::path wentOn = lab.string() + "-went-on";
    std::filesystem::copy(lab, wentOn, std::filesystem::copy_options::recursive);
    const std::string quit = PlayAndQuit(lab);
    ASSERT_FALSE(HasFailure());
    const std::filesystem::path autosave = lab / "autosave.xml";
    ASSERT_TRUE(std::filesystem::exists(autosave)) << "nothing was kept of the steps done:\n" << quit;
    const std::string kept = File::ReadAllText(autosave.string());
    const std::size_t open = GetParam().Open;

    // What was kept: every step before the open one done, the last of them ending as it saved, and nothing after.
    const auto saved = FactsOf(kept);
    for (std::size_t index = 0; index < Tasks.size(); ++index) {
        const std::string key = "Task " + Tasks[index];
        ASSERT_TRUE(saved.contains(key)) << key;
        const std::string state = index + 1 == open ? "IsCompleting" : "IsCompleted";
        EXPECT_EQ(saved.at(key).at(state), index < open ? "true" : "false") << key << " " << state;
        EXPECT_EQ(saved.at(key).at("IsUnlocked"), index < open ? "true" : "false") << key;
    }

    // Resumed and saved as the open step begins again: every step before it done, the open one begun, none after the
    // next one begun, and all that the lab that went on held as the step began there.
    const std::string resumed = SavedAsTheStepBegan(
        lab, Held("<PlayHistoryModel RandomSeed=\"1\"><Replays>\n", SaveAsTheStepBegins()), {"--resume"});
    const std::string there = SavedAsTheStepBegan(wentOn, Held(WalkthroughUntilOpen(), SaveAsTheStepBegins()));
    ASSERT_FALSE(HasFailure());
    const auto facts = FactsOf(resumed);
    for (std::size_t index = 0; index < Tasks.size(); ++index) {
        const std::string key = "Task " + Tasks[index];
        ASSERT_TRUE(facts.contains(key)) << key;
        if (index < open) {
            EXPECT_EQ(facts.at(key).at("IsCompleted"), "true") << key;
        } else if (index > open + 1) {
            EXPECT_EQ(facts.at(key).at("IsUnlocked"), "false") << key;
        }
    }
    EXPECT_EQ(facts.at("Task " + Open).at("IsUnlocked"), "true");
    // The lab that went on plays headless, by the same clock as a run stopped by a signal. A window's clock is the
    // wall's: a salt that dissolves on by itself has dissolved a few milligrammes more or less by the same step there.
    EXPECT_EQ(GetParam().Way == Way::Signal
                  ? DifferenceOf(there, resumed)
                  : DifferenceOf(there, resumed, {"Task", "Mission", "Question", "Field", "Curve", "Score", "Element"}),
              "");
    File::Write(autosave.string(), kept);

    // The resumed lab played on to its end by the rest of the walkthrough ends as the lab that went on ends: its own
    // checks of what was poured, dissolved and answered hold, and the tasks, fields, curve and score are the same.
    if (GetParam().Lab == Lab::OneMission) {
        return;
    }
    const Testing::CommandOutcome finished = Testing::RunCommand(
        {Program, lab.string(), "--headless", "--data-dir", Data(), "--resume", "--replay", Walkthrough()}, 240);
    EXPECT_EQ(finished.ExitCode, 0) << finished.Output;
    EXPECT_THAT(finished.Output, HasSubstr("Passed: "));
    const std::string resumedEnd = File::ReadAllText(autosave.string());
    std::filesystem::remove(wentOn / "autosave.xml");
    const Testing::CommandOutcome wentToTheEnd = Testing::RunCommand(
        {Program, wentOn.string(), "--headless", "--data-dir", Data(), "--replay", Walkthrough()}, 240);
    ASSERT_THAT(wentToTheEnd.Output, HasSubstr("Passed: "));
    EXPECT_EQ(DifferenceOf(File::ReadAllText((wentOn / "autosave.xml").string()), resumedEnd,
                           {"Task", "Mission", "Question", "Field", "Curve", "Score"}),
              "");
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitAndResumeTest, testing::ValuesIn(EveryLabMomentAndWay()), NameOf);

} // namespace
