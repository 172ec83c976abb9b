/*
 * Compares which buttons the scene draws lit with what simulated presses and clicks reach, and
 * returns each mismatch as a sentence, so that an empty list means agreement. The caller's
 * callbacks move and press the pointer, while SceneTest runs the frames in which the scene
 * answers. Clicks are heard by subscribing to the event cameras, and button states are read by
 * searching the scene. WhatAMoveWhereItWentFailsToAimAt clicks where the pointer was left, so it
 * is called after WhatClicksGoingOnWhereItWentReach.
 */
#include "support/RisenUnderThePointer.h"

#include <algorithm>
#include <set>

#include "kit/text/Format.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/SceneTest.h"
#include "support/Testing.h"
#include "views/player/input/ExtendedUICamera.h"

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
        // The insertion stands last, so a component in another state does not use up its object:
        // with one component hovered and one not, a search for Hover still lists the object, once.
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
    // Each call keeps its own set of seen objects, so an object with one component hovered and
    // another pressed is listed twice.
    std::ranges::copy(ButtonsDrawn(Kelvo::ButtonState::Pressed), std::back_inserter(lit));
    return lit;
}

std::vector<std::string> WhatClicksInPlaceReach(const std::function<void(bool isPressed)>& hold, int clicks,
                                                double pause) {
    // The handlers are not removed here, so they share ownership of the list: a click that comes
    // after the return still writes to a living vector.
    auto reached = std::make_shared<std::vector<std::string>>();
    for (const auto& camera : Kelvo::FindObjectsOfType<Zemra::Zarar::Components::ExtendedUICamera>()) {
        camera->OnClick += {Owner(), [reached](Ptr<Kelvo::GameObject> target) {
                                if (target) {
                                    reached->push_back(target->GetName());
                                }
                            }};
    }
    // A frame with the button down lets the scene see the press before the release. The pause also
    // follows the last click, so what it sets off late is still in the list returned.
    for (int click = 0; click < clicks; ++click) {
        hold(true);
        SceneTest::RunFrames(1);
        hold(false);
        SceneTest::RunSeconds(pause);
    }
    return *reached;
}

std::vector<std::string> WhatClicksGoingOnWhereItWentReach(const ClickedAway& button) {
    button.Click();
    // A button that has not gone within three seconds leaves no empty place to click on, so the
    // stream is skipped and this is the one fault given.
    if (!SceneTest::RunUntil(button.HasGone, 3)) {
        return {Format("the aimed click on {0} did nothing", button.Name)};
    }
    std::vector<std::string> faults;
    for (const std::string& reached : WhatClicksInPlaceReach(button.Hold)) {
        if (reached != button.Name) {
            faults.push_back(Format("a click in place where {0} went reached {1}", button.Name, reached));
        }
    }
    SceneTest::RunSeconds(2);
    return faults;
}

std::vector<std::string> WhatAMoveWhereItWentFailsToAimAt(const ClickedAway& button) {
    button.Nudge();
    SceneTest::RunFrames(2);
    // Where the event camera points: the mouse, or the crosshair that it steers.
    const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::GetEventHandler();
    // Looked up before the click, which may itself change what lies there. Without an event camera
    // or a reachable collider there is nothing to miss, and the result is empty.
    const Ptr<Kelvo::Collider> there =
        events ? Kelvo::UICamera::FindReachableAt(events->GetLastInputPosition()) : nullptr;
    if (!there) {
        return {};
    }
    const std::vector<std::string> reached = WhatClicksInPlaceReach(button.Hold, 1);
    if (std::ranges::find(reached, there->GetGameObject().GetName()) == reached.end()) {
        return {Format("a click moved a pixel onto {0}, where {1} went, did not reach it",
                       there->GetGameObject().GetName(), button.Name)};
    }
    return {};
}

std::optional<Kelvo::Vector2> PixelOverTheRoomBehind(const Kelvo::Rect& widget, const Kelvo::Transform& hand) {
    constexpr int Steps = 6;
    // Samples the 25 inner crossings of a grid of sixths and leaves out the edges: a widget at x
    // 100 and 60 wide is tried at 110, 120, 130, 140 and 150.
    for (int row = 1; row < Steps; ++row) {
        for (int column = 1; column < Steps; ++column) {
            const Kelvo::Vector2 pixel{widget.x + widget.width * static_cast<float>(column) / Steps,
                                       widget.y + widget.height * static_cast<float>(row) / Steps};
            for (const Kelvo::RaycastHit& hit :
                 Kelvo::Physics::RaycastAll(Kelvo::Camera::GetMain()->ScreenPointToRay(pixel))) {
                const Ptr<Kelvo::Collider> collider = hit.Collider.Get();
                // Hits on the hand and what it holds are passed over, so one collider outside it
                // anywhere along the ray is enough.
                if (collider && !collider->GetTransform().IsChildOf(hand)) {
                    return pixel;
                }
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> LitWhileThePointerRests() {
    std::vector<std::string> faults;
    const float restFrom = Kelvo::Time::GetRealtimeSinceStartup();
    std::set<std::string> litAtRest;
    while (Kelvo::Time::GetRealtimeSinceStartup() - restFrom < Rest) {
        SceneTest::RunFrames(1);
        for (const std::string& lit : ButtonsDrawnLit()) {
            // A button that stays lit is reported once, with the time of the first frame that
            // showed it.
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
    // A press in place is already held down here, so it needs just the release; after a move the
    // press is still to come. Both ways make a single click.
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
