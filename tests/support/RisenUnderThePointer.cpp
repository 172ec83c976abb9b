#include "support/RisenUnderThePointer.h"

#include <algorithm>
#include <set>

#include "kit/text/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/SceneTest.h"

namespace Testing {

namespace {

/// Longer than a learner who reads pauses before a press in place counts as aimed.
constexpr double Rest = 3;

std::vector<std::string> ButtonsDrawn(Kelvo::ButtonState wanted) {
    std::vector<std::string> drawn;
    // A button may colour its face and its words apart, each by a component of its own.
    std::set<const Kelvo::GameObject*> seen;
    for (const Ptr<Kelvo::UIButton>& button : Kelvo::FindObjectsOfType<Kelvo::UIButton>()) {
        const Kelvo::GameObject& object = button->GetGameObject();
        if (!object.IsActiveInHierarchy() || button->GetState() != wanted || !seen.insert(&object).second) {
            continue;
        }
        const Ptr<Kelvo::UILabel> label = object.GetComponentInChildren<Kelvo::UILabel>();
        drawn.push_back(label ? label->GetText() : object.GetName());
    }
    return drawn;
}

} // namespace

std::vector<std::string> ButtonsDrawnLit() {
    std::vector<std::string> lit = ButtonsDrawn(Kelvo::ButtonState::Hover);
    std::ranges::copy(ButtonsDrawn(Kelvo::ButtonState::Pressed), std::back_inserter(lit));
    return lit;
}

std::vector<std::string> LitWhileThePointerRests() {
    std::vector<std::string> faults;
    const float restFrom = Kelvo::Time::GetRealtimeSinceStartup();
    std::set<std::string> litAtRest;
    while (Kelvo::Time::GetRealtimeSinceStartup() - restFrom < Rest) {
        SceneTest::RunFrames(1);
        for (const std::string& lit : ButtonsDrawnLit()) {
            if (litAtRest.insert(lit).second) {
                faults.push_back(Format("\"{0}\" is drawn lit {1:F2} s into the rest, before any aim", lit,
                                        Kelvo::Time::GetRealtimeSinceStartup() - restFrom));
            }
        }
    }
    return faults;
}

std::vector<std::string> WhatDiffersFromWhatTakesAClick(const RisenUnderThePointer& risen, TakingAim aim) {
    std::vector<std::string> faults = LitWhileThePointerRests();
    if (risen.IsTaken()) {
        faults.emplace_back("what rose was taken at rest");
        return faults;
    }
    const char* how = aim == TakingAim::MovingByAPixel ? "a move by a pixel" : "a press in place";
    if (aim == TakingAim::MovingByAPixel) {
        risen.Nudge();
    } else {
        risen.Hold(true);
    }
    SceneTest::RunFrames(1);
    const std::vector<std::string> lit =
        ButtonsDrawn(aim == TakingAim::MovingByAPixel ? Kelvo::ButtonState::Hover : Kelvo::ButtonState::Pressed);
    if (lit.size() != 1) {
        faults.push_back(Format("{0} lights {1} buttons, where one lies under the pointer", how, lit.size()));
    }
    if (aim == TakingAim::MovingByAPixel) {
        risen.Hold(true);
    }
    risen.Hold(false);
    if (!SceneTest::RunUntil(risen.IsTaken, 3)) {
        faults.push_back(Format("the click after {0} is not taken", how));
    }
    return faults;
}

} // namespace Testing
