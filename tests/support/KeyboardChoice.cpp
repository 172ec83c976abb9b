/*
 * Plays keys into the running scene and tells in words where the keyboard's choice goes wrong; an
 * empty list or no value means that no fault was found. The controller's selected and clicked
 * events say what a key did, and LitByTheKeys says what the player sees chosen. PlayPresses holds
 * the two against each other step by step, while PressArrowQuickly checks the order of choices
 * made without waiting for the camera. The functions that play keys need the navigation controller
 * to exist already.
 */
#include "support/KeyboardChoice.h"

#include <algorithm>

#include "accessibility/KeyboardNavigationController.h"
#include "engine/managers/MessageDialog.h"
#include "kit/text/Format.h"
#include "kit/text/Text.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/controls/UIButton.h"
#include "support/SceneTest.h"
#include "support/Testing.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/scene/base/ViewableView.h"

namespace Testing {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;

// A button counts as lit by its hover state and goes by its object's name, listed once however
// many share it. An element counts by its tooltip and goes by its id. Buttons come first, and
// without a navigation controller they are all there is.
std::vector<std::string> LitByTheKeys() {
    std::vector<std::string> lit;
    for (const Ptr<Kelvo::UIButton>& button : Kelvo::FindObjectsOfType<Kelvo::UIButton>()) {
        const std::string& name = button->GetGameObject().GetName();
        if (button->GetGameObject().IsActiveInHierarchy() && button->GetState() == Kelvo::ButtonState::Hover &&
            std::ranges::count(lit, name) == 0) {
            lit.push_back(name);
        }
    }
    if (const auto navigation = KeyboardNavigationController::GetInstance()) {
        for (const Ptr<ViewModels::Element> element : navigation->GetNavigatableElements()) {
            if (element && element->IsTooltipShown()) {
                lit.push_back(element->GetId());
            }
        }
    }
    return lit;
}

// Must spell a thing just as LitByTheKeys does, since PlayPresses compares the two. A button
// without a view or object gives an empty name.
std::string NameWhenLit(const ViewModels::Viewable& viewable) {
    if (Is<ViewModels::GUI::GUIButton>(viewable)) {
        const auto view = Cast<Views::ViewableView>(viewable.GetView());
        return view && view->GetGameObject() ? view->GetGameObject()->GetName() : std::string();
    }
    return viewable.GetId();
}

bool IsStillThereToPress(const ViewModels::Viewable& viewable) {
    const auto navigation = KeyboardNavigationController::GetInstance();
    if (const auto button = Cast<ViewModels::GUI::GUIButton>(&viewable)) {
        // The keys reach the tablet's buttons only while it stands raised.
        const bool isOnTheTablet = button->GetParent<ViewModels::Hand>() != nullptr;
        return button->IsVisibleInHierarchy() && button->IsClickable() &&
               (!isOnTheTablet || (navigation && navigation->IsKivtabRaised()));
    }
    // Being visible is not enough for an element: the arrows must also still list it.
    return viewable.IsVisibleInHierarchy() && navigation &&
           std::ranges::any_of(navigation->GetNavigatableElements(),
                               [&](const Weak<ViewModels::Element>& listed) { return listed.Get() == &viewable; });
}

namespace {

/// A viewable as the keys met it: its id, and a button's name then.
struct Met {
    std::string Id;
    std::string Name;
    // Held weakly, as a press may do away with the thing; the id and name above are copies that
    // outlast it.
    Weak<ViewModels::Viewable> Viewable;

    bool Is(const std::string& thing) const {
        // A name's non-breaking spaces are read as plain ones. A thing may be given by the end of
        // the name from a space on: "Door" meets "Open Door" but not "Trapdoor". An empty thing
        // meets nothing.
        const std::string name = Text::Replace(Name, "\u00A0", " ");
        return !thing.empty() && (Id == thing || name == thing || name.ends_with(" " + thing));
    }
};

bool IsInAHand(const ViewModels::Viewable& viewable) {
    const auto element = Cast<ViewModels::Element>(&viewable);
    // Only the direct parent counts: a part of a held thing is not itself in a hand.
    return element && Is<ViewModels::Hand>(element->GetParentElement().Get());
}

bool AnswersAClick(const ViewModels::Element& element) {
    const auto triggers = element.GetTriggers();
    return triggers && std::ranges::any_of(*triggers, [](const Ptr<ViewModels::Triggers::Trigger>& trigger) {
               const auto onEvent = Cast<ViewModels::Triggers::EventTrigger>(trigger);
               return onEvent && onEvent->GetEvent() == Zemra::Zarar::Model::Enums::Event::Click;
           });
}

Met MeetingOf(ViewModels::Viewable& viewable) {
    const auto button = Cast<ViewModels::GUI::GUIButton>(&viewable);
    return {viewable.GetId(), button ? button->GetName() : "", &viewable};
}

std::string Joined(const std::vector<std::string>& names) {
    return names.empty() ? std::string("nothing") : Text::Join(", ", names);
}

} // namespace

void ShowANotice() {
    ViewModels::Engine::GetDefault().GetMessageDialog()->Show("A notice", "Ok puts it away.",
                                                              Model::Enums::MessageDialogButtons::Ok, {});
    // Gives the dialog a second of the scene's time before the caller goes on.
    SceneTest::RunSeconds(1);
}

// Each step chooses a thing, presses it, and then checks what was clicked, whether it is still
// there, and what is lit. A thing never chosen or a wrong press ends the play, as later steps
// would start from the wrong place; other faults are noted and the play goes on.
std::vector<std::string> PlayPresses(const std::vector<KeyPress>& presses,
                                     const std::function<void(Kelvo::KeyCode)>& press) {
    KeyboardNavigationController& navigation = *KeyboardNavigationController::GetInstance();
    std::vector<Met> selected;
    std::vector<Met> clicked;
    navigation.SubscribeToSelected(
        {Owner(), [&](ViewModels::Viewable& viewable) { selected.push_back(MeetingOf(viewable)); }});
    navigation.SubscribeToClicked(
        {Owner(), [&](ViewModels::Viewable& viewable) { clicked.push_back(MeetingOf(viewable)); }});
    const auto pressAndWait = [&](Kelvo::KeyCode key) {
        press(key);
        // The camera may turn towards a choice, so its turn is waited out, up to three seconds,
        // before the scene settles. Tab gets a shorter rest than the other keys.
        SceneTest::RunUntil([&] { return !navigation.IsCameraAnimating(); }, 3);
        SceneTest::RunSeconds(key == Kelvo::KeyCode::Tab ? 0.4 : 1);
    };
    std::vector<std::string> faults;
    for (const KeyPress& step : presses) {
        if (step.Before) {
            step.Before();
        }
        const std::string what = step.Thing.empty() ? Format("{0}", step.Pressing) : step.Thing;
        int choices = 0;
        // A button's words may go with its press, as an answer's do: what is pressed is known by what was chosen.
        std::string chosen;
        if (step.Choosing != Kelvo::KeyCode::None) {
            // A choice left from an earlier step may be the very thing asked for, so the list must
            // grow before its last entry counts. A thing met at the first press leaves `choices`
            // at 1; after 16 presses without it the search gives up.
            const size_t before = selected.size();
            for (; choices < 16 && (selected.size() == before || !selected.back().Is(step.Thing)); ++choices) {
                pressAndWait(step.Choosing);
            }
            if (selected.size() == before || !selected.back().Is(step.Thing)) {
                faults.push_back(what + " is never chosen");
                return faults;
            }
            chosen = selected.back().Id;
            // A step whose Choices is 0 does not mind how many presses it took.
            if (step.Choices > 0 && choices != step.Choices) {
                faults.push_back(Format("{0} took {1} presses of {2} to choose, not {3}", what, choices, step.Choosing,
                                        step.Choices));
            }
        }
        // A step that only chooses ends here, without the checks on what is lit.
        if (step.Pressing == Kelvo::KeyCode::None) {
            continue;
        }
        const size_t clicks = clicked.size();
        // Both are read before the press, which may move the thing into a hand or out of it.
        // Without a choosing key this is the last choice of an earlier step, if there was one.
        const Ptr<ViewModels::Viewable> chosenThing = selected.empty() ? nullptr : selected.back().Viewable.Get();
        const bool wasInAHand = chosenThing && IsInAHand(*chosenThing);
        pressAndWait(step.Pressing);
        // A step that names no thing expects its press to click nothing. Otherwise the click must
        // have the id chosen above, or, where the step chose nothing, answer to the thing's name.
        if (step.Thing.empty()) {
            if (clicked.size() != clicks) {
                faults.push_back(Format("{0} pressed {1}", what, clicked.back().Id));
            }
        } else if (clicked.size() == clicks ||
                   (chosen.empty() ? !clicked.back().Is(step.Thing) : clicked.back().Id != chosen)) {
            faults.push_back(Format("{0} pressed {1} where {2} was to be pressed", step.Pressing,
                                    clicked.size() == clicks ? std::string("nothing") : clicked.back().Id, what));
            return faults;
        }
        const Ptr<ViewModels::Viewable> thing = step.Thing.empty() ? nullptr : clicked.back().Viewable.Get();
        // A thing that the press took up into a hand, or set down from one, is the keys' to choose anew where it went.
        const bool isThere = thing && IsStillThereToPress(*thing) && IsInAHand(*thing) == wasInAHand;
        // With no thing named, `isThere` is false.
        if (isThere != step.IsStillChosen) {
            faults.push_back(Format("{0} is {1}there to press once pressed", what, isThere ? "" : "no longer "));
        }
        std::vector<std::string> shouldBeLit;
        // LitAfter, where given, takes the place of the pressed thing. Without it, a thing no
        // longer there leaves nothing to be lit.
        if (!step.LitAfter.empty()) {
            shouldBeLit.push_back(step.LitAfter);
        } else if (isThere) {
            shouldBeLit.push_back(NameWhenLit(*thing));
        }
        const std::vector<std::string> lit = LitByTheKeys();
        // The whole lists are compared, so a second thing left lit is a fault as much as a missing
        // one.
        if (lit != shouldBeLit) {
            faults.push_back(Format("after {0} was pressed, {1} showed chosen where {2} should", what, Joined(lit),
                                    Joined(shouldBeLit)));
        }
    }
    return faults;
}

// Presses follow a quarter of a second apart, whether or not the camera has come to rest, and each
// choice must still be the neighbour of the one before. At least one press is needed, as the last
// choice is read at the end.
std::vector<std::string> PressArrowQuickly(Kelvo::KeyCode key, int times) {
    KeyboardNavigationController& navigation = *KeyboardNavigationController::GetInstance();
    const auto listed = [&navigation] {
        std::vector<std::string> ids;
        for (const Ptr<ViewModels::Element> element : navigation.GetNavigatableElements()) {
            // An entry that is gone keeps its place as an empty id, so that the count and the
            // positions stay those of the list.
            ids.push_back(element ? element->GetId() : "");
        }
        return ids;
    };
    // Each choice with the list that the arrows walked as it was made: a place that began to show meanwhile joins it.
    std::vector<std::pair<std::string, std::vector<std::string>>> choices;
    // The handler is kept under a name because the same one is handed back to unsubscribe, before
    // the locals that it writes to go.
    const Ref<Object> owner = Make<Object>();
    const KeyboardNavigationController::ViewableHandler noter{
        owner, [&](ViewModels::Viewable& chosen) { choices.emplace_back(chosen.GetId(), listed()); }};
    navigation.SubscribeToSelected(noter);
    for (int press = 0; press < times; ++press) {
        Kelvo::InputFeed::SetKey(key, true);
        // The key is down for one frame and then let go, so that the next round is a new press and
        // not a key held.
        SceneTest::RunFrames(1);
        Kelvo::InputFeed::SetKey(key, false);
        SceneTest::RunSeconds(0.25);
    }
    // Choices may lag behind the presses, so up to eight seconds are given for them all to arrive
    // and the camera to stop.
    SceneTest::RunUntil([&] { return choices.size() >= static_cast<size_t>(times) && !navigation.IsCameraAnimating(); },
                        8);
    // Half a second more lets a surplus choice show itself and be counted.
    SceneTest::RunSeconds(0.5);
    navigation.UnsubscribeToSelected(noter);
    std::vector<std::string> faults;
    if (choices.size() != static_cast<size_t>(times)) {
        faults.push_back(Format("{0} presses chose {1} times", times, choices.size()));
        return faults;
    }
    // Any key but the right arrow is taken to walk backwards.
    const int step = key == Kelvo::KeyCode::RightArrow ? 1 : -1;
    for (size_t i = 1; i < choices.size(); ++i) {
        const auto& [id, list] = choices[i];
        const auto count = static_cast<int>(list.size());
        const auto at = [&list](const std::string& thing) {
            // A thing that is not in the list gets the list's size, one past the last position.
            return static_cast<int>(std::ranges::find(list, thing) - list.begin());
        };
        const int before = at(choices[i - 1].first);
        // The walk wraps round: of five, right from 4 gives (4 + 1 + 5) % 5 = 0, and left from 0
        // gives (0 - 1 + 5) % 5 = 4. Adding `count` keeps the remainder from going negative. The
        // test for a missing predecessor comes first and also catches an empty list, which would
        // otherwise divide by zero.
        if (before == count || (before + step + count) % count != at(id)) {
            faults.push_back(Format("{0} then {1} of {2}", choices[i - 1].first, id, Text::Join(" ", list)));
        }
    }
    std::vector<std::string> lit;
    for (const Ptr<ViewModels::Element> element : navigation.GetNavigatableElements()) {
        if (element && element->IsTooltipShown()) {
            lit.push_back(element->GetId());
        }
    }
    if (lit != std::vector<std::string>{choices.back().first}) {
        faults.push_back(Format("lit {0} after the presses chose {1}", Text::Join(" ", lit), choices.back().first));
    }
    return faults;
}

// Space both raises the tablet and puts it away, and the choice in the room must be the same
// afterwards. The value returned is the first thing that went wrong.
std::optional<std::string> ReadTheTabletAndPutItAway() {
    KeyboardNavigationController& navigation = *KeyboardNavigationController::GetInstance();
    const auto chosenInTheRoom = [&navigation] {
        std::vector<std::string> lit;
        for (const Ptr<ViewModels::Element> element : navigation.GetNavigatableElements()) {
            if (element && element->IsTooltipShown()) {
                lit.push_back(element->GetId());
            }
        }
        return lit;
    };
    const auto space = [] {
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Space, true);
        SceneTest::RunFrames(1);
        Kelvo::InputFeed::SetKey(Kelvo::KeyCode::Space, false);
    };
    const std::vector<std::string> before = chosenInTheRoom();
    space();
    // Waits for the keys to have gone over to the tablet, not just for it to be raised, as the
    // second Space is meant for that state.
    if (!SceneTest::RunUntil([&] { return navigation.IsKivtabNavigationMode(); }, 5)) {
        return "Space raised no tablet";
    }
    SceneTest::RunSeconds(1);
    space();
    // The camera must have come to rest as well, so that the choice is read once the view is back.
    if (!SceneTest::RunUntil([&] { return !navigation.IsKivtabRaised() && !navigation.IsCameraAnimating(); }, 5)) {
        return "Space left the tablet up";
    }
    SceneTest::RunSeconds(1);
    if (const std::vector<std::string> after = chosenInTheRoom(); after != before) {
        return Format("chosen {0} before the tablet went up and {1} once it was down", Text::Join(" ", before),
                      Text::Join(" ", after));
    }
    return std::nullopt;
}

// No value means only that neither reason holds, not that Return will do something. What is not an
// element, such as a button, gets no reason here.
std::optional<std::string> WhyReturnDoesNothingOn(const ViewModels::Viewable& chosen) {
    const auto element = Cast<ViewModels::Element>(&chosen);
    if (!element) {
        return std::nullopt;
    }
    if (!element->IsVisibleInHierarchy()) {
        return "it is hidden";
    }
    // A held thing still answers Return where it has a trigger on a click.
    if (IsInAHand(*element) && !AnswersAClick(*element)) {
        return "it is in the hand";
    }
    return std::nullopt;
}

void NoteWhereReturnDoesNothing(const ViewModels::Viewable& chosen, const std::string& step,
                                std::vector<std::string>& doingNothing) {
    if (const auto why = WhyReturnDoesNothingOn(chosen)) {
        // Adds to the caller's list, so that one list can gather a whole walk: step "3" on a
        // hidden "lamp" adds "at 3 lamp: it is hidden".
        doingNothing.push_back(Format("at {0} {1}: {2}", step, chosen.GetId(), *why));
    }
}

} // namespace Testing
