#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "support/KeyboardChoice.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/player/HandView.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Kelvo::KeyCode;

/// A button whose press the log tells.
std::string Button(const std::string& id, const std::string& name, const std::string& where = {}) {
    return Format(R"(<GUIButton Id="{0}" Name="{1}" Text="{1}" {2}><Triggers><EventTrigger Event="Click"><Actions>
        <Debug Message="pressed {0}"/></Actions></EventTrigger></Triggers></GUIButton>)",
                  id, name, where);
}

enum class Choice { TabletQuestion, Dialogue };

/// A lab with the two kinds of choice that the keys make among buttons outside the room: the options of a question on
/// the tablet and the choices of a dialogue in front of the lab. A flask stands ahead for the arrows.
class KeyboardChoiceResumeTest : public Testing::AccessibleLabTest {
protected:
    KeyboardChoiceResumeTest() {
        // The buttons need objects of their own for a click to reach them.
        SceneRoots::Current().Prepare(false);
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
    }

    void StartChoiceLab() {
        const std::string tablet = R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"><Screens>
            <Screen Id="PadScreen" GameObjectId="Display"><GUIScreen Id="PadGUI" Resolution="400,600">
              <GUIPage Id="Home" IsDefault="true" Position="-200,-300" Size="400,600">
                <GUIDialogue Id="Question" Position="0,50" Size="400,300">)" +
                                   Button("Acid", "An acid", R"(Position="50,20" Size="300,30")") +
                                   Button("Base", "A base", R"(Position="50,70" Size="300,30")") +
                                   Button("Salt", "A salt", R"(Position="50,120" Size="300,30")") +
                                   R"(</GUIDialogue></GUIPage></GUIScreen></Screen></Screens></CurrentElement>)";
        StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)", tablet,
                 R"(<GUI><GUIPopup Id="Dialogue" IsVisible="false">)" +
                     Button("Yes", "Yes", R"(Position="0,0" Size="100,40")") +
                     Button("No", "No", R"(Position="0,60" Size="100,40")") +
                     Button("Later", "Later", R"(Position="0,120" Size="100,40")") + "</GUIPopup></GUI>");
    }

    /// Brings the learner to the choice: the tablet raised by Space, or the dialogue shown.
    void Open(Choice choice) {
        switch (choice) {
        case Choice::TabletQuestion:
            RaiseTablet();
            break;
        case Choice::Dialogue:
            Find<ViewModels::GUI::GUIPopup>("Dialogue").SetIsVisible(true);
            Step(3);
            break;
        }
    }

    /// Raises the tablet by Space and waits for its list, 50 updates after it settled.
    void RaiseTablet() {
        auto& view = CastOrThrow<Views::HandView>(Find<ViewModels::Hand>("LeftHand").GetView());
        bool hasSettled = false;
        view.EnlargingKivtabMovementFinished += {Testing::Owner(), [&hasSettled] { hasSettled = true; }};
        Press(KeyCode::Space, 0);
        ASSERT_TRUE(RunUntil([&] { return hasSettled; }, 5));
        Step(60);
    }

    /// The buttons that show chosen by the keys.
    std::vector<std::string> LitButtons() const {
        std::vector<std::string> lit = Testing::LitByTheKeys();
        const std::vector<std::string> listed = ListedIds();
        std::erase_if(lit, [&](const std::string& name) { return std::ranges::count(listed, name) > 0; });
        return lit;
    }

    /// What the next Return does: the buttons that it presses, as their actions tell.
    std::vector<std::string> WhatReturnDoes() {
        const size_t before = Log.Messages(Kelvo::LogType::Log).size();
        Press(KeyCode::Return, 1);
        std::vector<std::string> pressed;
        const auto lines = Log.Messages(Kelvo::LogType::Log);
        for (size_t line = before; line < lines.size(); ++line) {
            if (const auto at = lines[line].find("pressed "); at != std::string::npos) {
                pressed.push_back(lines[line].substr(at + 8));
            }
        }
        return pressed;
    }
};

/// A kind of choice, the keys that choose among it, and the key that steps back one.
struct ChoiceKind {
    const char* Name;
    Choice Kind;
    KeyCode Choosing;
    KeyCode Back;
};

const ChoiceKind Kinds[] = {
    {"TabletQuestion", Choice::TabletQuestion, KeyCode::Tab, KeyCode::Backspace},
    {"Dialogue", Choice::Dialogue, KeyCode::Tab, KeyCode::Backspace},
};

/// When the save is taken: how many of the choosing keys were pressed, whether the learner stepped back one, and how
/// long the lab went on after.
struct SaveMoment {
    const char* Name;
    int Keys;
    bool IsSteppedBack;
    double Seconds;
};

const SaveMoment Moments[] = {
    {"BeforeAnyChoice", 0, false, 0.5},      {"AsTheFirstIsChosen", 1, false, 0},
    {"AsTheSecondIsChosen", 2, false, 0},    {"OnceTheListIsLookedAtAgain", 2, false, 1.2},
    {"SteppedBackToTheFirst", 2, true, 0.3},
};

class KeyboardChoiceResumeTableTest : public KeyboardChoiceResumeTest,
                                      public testing::WithParamInterface<std::tuple<ChoiceKind, SaveMoment>> {};

INSTANTIATE_TEST_SUITE_P(Table, KeyboardChoiceResumeTableTest,
                         testing::Combine(testing::ValuesIn(Kinds), testing::ValuesIn(Moments)),
                         [](const testing::TestParamInfo<std::tuple<ChoiceKind, SaveMoment>>& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
                         });

/// A lab saved while a choice among buttons is open, with a choice made by keys and not pressed yet, resumes with the
/// same button lit and nothing else, and the next Return presses what it presses in the lab that went on; so does the
/// lab resumed from the resumed lab's own save.
TEST_P(KeyboardChoiceResumeTableTest, AResumedLabLightsTheChoiceThatItsKeysMadeAndReturnPressesIt) {
    const auto& [kind, moment] = GetParam();
    const auto playToTheMoment = [&] {
        StartChoiceLab();
        Open(kind.Kind);
        for (int key = 0; key < moment.Keys; ++key) {
            Press(kind.Choosing, 0.1);
        }
        if (moment.IsSteppedBack) {
            Press(kind.Back, 0.1);
        }
        RunFor(moment.Seconds);
    };
    // As long as the resumed lab takes to open and show what it holds.
    constexpr double Settling = 1.5;
    playToTheMoment();
    if (HasFatalFailure()) {
        return;
    }
    ResumeLab(Save());
    RunFor(Settling);
    const std::vector<std::string> litResumed = LitButtons();
    const std::string again = Save();
    const std::vector<std::string> doneResumed = WhatReturnDoes();
    ResumeLab(again);
    RunFor(Settling);
    const std::vector<std::string> litTwice = LitButtons();
    const std::vector<std::string> doneTwice = WhatReturnDoes();

    CloseLab();
    playToTheMoment();
    RunFor(Settling);
    const std::vector<std::string> litWentOn = LitButtons();
    const std::vector<std::string> doneWentOn = WhatReturnDoes();
    if (moment.Keys > 0) {
        ASSERT_EQ(litWentOn.size(), 1u) << "the lab that went on shows no one choice: "
                                        << testing::PrintToString(litWentOn);
        ASSERT_EQ(doneWentOn.size(), 1u) << "Return presses nothing in the lab that went on";
    }
    EXPECT_EQ(litResumed, litWentOn) << "resumed";
    EXPECT_EQ(doneResumed, doneWentOn) << "resumed";
    EXPECT_EQ(litTwice, litWentOn) << "resumed twice";
    EXPECT_EQ(doneTwice, doneWentOn) << "resumed twice";
}

} // namespace
