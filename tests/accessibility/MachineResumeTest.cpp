#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "engine/managers/FocusManager.h"
#include "platform/input/KeyCode.h"
#include "platform/widgets/controls/UIButton.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/scene/base/ViewableView.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;

const std::vector<std::string> Buttons = {"Start", "Stop", "Reset"};

/// A stirrer whose screen holds three buttons, focused by Return in accessibility mode, and a lamp beside it. In
/// this lab a machine's screen wakes only while the machine is focused.
class MachineResumeTest : public Testing::AccessibleLabTest {
protected:
    MachineResumeTest() {
        // The buttons need objects of their own for a click to reach them.
        SceneRoots::Current().Prepare(false);
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
    }

    void StartMachineLab() {
        std::string buttons;
        for (const std::string& id : Buttons) {
            buttons += Format(R"(<GUIButton Id="{0}" Text="{0}"><Triggers><EventTrigger Event="Click"><Actions>
                <Debug Message="pressed {0}"/></Actions></EventTrigger></Triggers></GUIButton>)",
                              id);
        }
        StartLab({{"Stirrer", 0, 1.5f, 0.4f}, {"Lamp", -0.5f, 1.5f}},
                 Format(R"(<Element Id="Stirrer" GameObjectId="Stirrer" Tooltip="Stirrer" IsFocusable="true">
                   <Screens><Screen Id="StirrerScreen" GameObjectId="Display"><GUIScreen Id="StirrerGUI">
                   <GUIPage Id="StirrerPage" IsDefault="true">{0}</GUIPage></GUIScreen></Screen></Screens>
                   </Element><Element Id="Lamp" GameObjectId="Lamp" Tooltip="Lamp"/>)",
                        buttons));
    }

    /// Chooses the stirrer by Right, focuses it by Return, and chooses its button of that index by keys.
    void FocusAndChoose(int button, KeyCode key) {
        Press(KeyCode::RightArrow, 2);
        for (int press = 0; press < 4 && (Selected.empty() || Selected.back() != "Stirrer"); ++press) {
            Press(KeyCode::RightArrow, 2);
        }
        ASSERT_EQ(Selected.back(), "Stirrer") << "the keys never reach the machine";
        Press(KeyCode::Return, 3);
        ASSERT_EQ(GetEngine().GetFocusManager()->GetFocusedObject(), &Find<ViewModels::Element>("Stirrer"));
        const int presses = key == KeyCode::RightArrow ? button + 1 : static_cast<int>(Buttons.size()) - button;
        for (int press = 0; press < presses; ++press) {
            Press(key, 1);
        }
        ASSERT_EQ(Selected.back(), Buttons.at(static_cast<size_t>(button)));
    }

    /// Where the learner stands and what looks chosen: the focused element, and each button drawn lit.
    std::vector<std::string> WhatShows() {
        std::vector<std::string> shown;
        const auto focused = Cast<ViewModels::Element>(GetEngine().GetFocusManager()->GetFocusedObject());
        shown.push_back("focused " + (focused ? focused->GetId() : std::string("(none)")));
        for (const std::string& id : Buttons) {
            const auto view = Cast<Views::ViewableView>(Find<ViewModels::GUI::GUIButton>(id).GetView());
            const Ptr<Kelvo::UIButton> widget = view && view->GetGameObject()
                                                    ? view->GetGameObject()->GetComponentInChildren<Kelvo::UIButton>()
                                                    : nullptr;
            if (widget && widget->GetState() == Kelvo::ButtonState::Hover) {
                shown.push_back("lit " + id);
            }
        }
        return shown;
    }

    /// What the key does next: what it chooses, and the buttons that it presses, as their actions tell.
    std::vector<std::string> WhatTheKeyDoes(KeyCode key) {
        Selected.clear();
        const size_t before = Log.Messages(Kelvo::LogType::Log).size();
        Press(key, 1);
        std::vector<std::string> done;
        for (const std::string& id : Selected) {
            done.push_back("chose " + id);
        }
        const auto lines = Log.Messages(Kelvo::LogType::Log);
        for (size_t line = before; line < lines.size(); ++line) {
            if (const auto at = lines[line].find("pressed "); at != std::string::npos) {
                done.push_back(lines[line].substr(at));
            }
        }
        return done;
    }
};

/// A save taken with the machine focused and one of its buttons chosen by keys: which one, by which arrow, and the key
/// pressed next.
struct MachineMoment {
    int Button;
    KeyCode Choosing;
    KeyCode Next;
};

std::vector<MachineMoment> AllMoments() {
    std::vector<MachineMoment> moments;
    for (int button = 0; button < static_cast<int>(Buttons.size()); ++button) {
        for (const KeyCode choosing : {KeyCode::RightArrow, KeyCode::LeftArrow}) {
            for (const KeyCode next : {KeyCode::Return, KeyCode::RightArrow, KeyCode::LeftArrow}) {
                moments.push_back({button, choosing, next});
            }
        }
    }
    return moments;
}

std::string NameOfKey(KeyCode key) {
    return key == KeyCode::Return ? "Return" : key == KeyCode::RightArrow ? "Right" : "Left";
}

class MachineResumeTableTest : public MachineResumeTest, public testing::WithParamInterface<MachineMoment> {};

INSTANTIATE_TEST_SUITE_P(Table, MachineResumeTableTest, testing::ValuesIn(AllMoments()),
                         [](const testing::TestParamInfo<MachineMoment>& info) {
                             return Format("{0}By{1}Then{2}", Buttons.at(static_cast<size_t>(info.param.Button)),
                                           NameOfKey(info.param.Choosing), NameOfKey(info.param.Next));
                         });

/// A lab saved inside a focused machine, with one of its buttons chosen by keys and not pressed, resumes focused on
/// that machine with that button alone lit, and the next key chooses and presses what it does in the lab that went
/// on; so does the lab resumed from the resumed lab's own save.
TEST_P(MachineResumeTableTest, AResumedMachineKeepsItsFocusAndTheButtonThatTheKeysChose) {
    const MachineMoment& moment = GetParam();
    // As long as the resumed lab takes to open and show what it holds.
    constexpr double Settling = 1.5;
    StartMachineLab();
    ASSERT_NO_FATAL_FAILURE(FocusAndChoose(moment.Button, moment.Choosing));
    ResumeLab(Save());
    RunFor(Settling);
    const std::vector<std::string> shownResumed = WhatShows();
    const std::string again = Save();
    const std::vector<std::string> doneResumed = WhatTheKeyDoes(moment.Next);
    ResumeLab(again);
    RunFor(Settling);
    const std::vector<std::string> shownTwice = WhatShows();
    const std::vector<std::string> doneTwice = WhatTheKeyDoes(moment.Next);

    CloseLab();
    StartMachineLab();
    ASSERT_NO_FATAL_FAILURE(FocusAndChoose(moment.Button, moment.Choosing));
    RunFor(Settling);
    const std::vector<std::string> shownWentOn = WhatShows();
    const std::vector<std::string> doneWentOn = WhatTheKeyDoes(moment.Next);
    const std::string chosen = Buttons.at(static_cast<size_t>(moment.Button));
    ASSERT_THAT(shownWentOn, testing::ElementsAre("focused Stirrer", "lit " + chosen)) << "the lab that went on";
    ASSERT_FALSE(doneWentOn.empty()) << "the key does nothing in the lab that went on";
    EXPECT_EQ(shownResumed, shownWentOn) << "resumed";
    EXPECT_EQ(doneResumed, doneWentOn) << "resumed";
    EXPECT_EQ(shownTwice, shownWentOn) << "resumed twice";
    EXPECT_EQ(doneTwice, doneWentOn) << "resumed twice";
}

} // namespace
