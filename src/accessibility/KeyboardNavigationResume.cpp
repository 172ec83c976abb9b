#include "accessibility/KeyboardNavigationController.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "model/EngineModel.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/events/UICamera.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Accessibility {
namespace {

constexpr std::string_view AdditionRequest = "Add";
constexpr std::string_view RemovalRequest = "Remove";

Ref<List<std::string>> IdsOf(const std::vector<Weak<ViewModels::Viewable>>& viewables) {
    Ref<List<std::string>> ids;
    for (const Ptr<ViewModels::Viewable> viewable : viewables) {
        if (viewable) {
            if (!ids) {
                ids = Make<List<std::string>>();
            }
            ids->Add(viewable->GetId());
        }
    }
    return ids;
}

Model::EngineModel& ModelOf(Interfaces::IEngine& engine) {
    return CastOrThrow<ViewModels::Base>(&engine).GetModel<Model::EngineModel>();
}

} // namespace

// The rebuilds that wait

void KeyboardNavigationController::RequestRebuildIn(double seconds, bool isFromSave) {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    if (!engine) {
        return;
    }
    _pendingRebuilds.push_back({++_lastRebuildSerial, seconds, isFromSave});
    engine->StartCoroutine(DelayedRebuild(_lastRebuildSerial));
}

Routine KeyboardNavigationController::DelayedRebuild(uint64_t serial) {
    const auto pending = [this, serial] {
        return std::ranges::find(_pendingRebuilds, serial, &PendingRebuild::Serial);
    };
    // The lab's time counts for it while the lab goes on, as it counts for the content's actions that asked for it: a
    // resumed lab that opens behind its loader, or makes a hand's move again, waits with it.
    while (pending() != _pendingRebuilds.end() && pending()->Seconds >= _stepSeconds / 2) {
        co_yield WaitForFixedUpdate{};
        const Ptr<Interfaces::IEngine> engine = _engineRoot;
        if (engine && engine->IsLabGoingOn() && pending() != _pendingRebuilds.end()) {
            pending()->Seconds -= _stepSeconds;
        }
    }
    // A controller that was torn down meanwhile has no engine, and acts no more.
    if (const auto due = pending(); due != _pendingRebuilds.end() && _engineRoot) {
        if (due->IsFromSave) {
            TakeUpHeldRequests();
        }
        _pendingRebuilds.erase(due);
        RequestRebuild();
    }
}

// Builds the list now that waiting rebuilds asked for, and tells whether there were any. A resume's own rebuild keeps
// its time.
bool KeyboardNavigationController::TakeUpWaitingRebuilds() {
    if (std::erase_if(_pendingRebuilds, [](const PendingRebuild& pending) { return !pending.IsFromSave; }) == 0) {
        return false;
    }
    RequestRebuild();
    return true;
}

// Saving and resuming

void KeyboardNavigationController::WriteSave() {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    if (!engine) {
        return;
    }
    Model::EngineModel& model = ModelOf(*engine);
    model.AddedNavigatables = IdsOf(_appliedAdditions);
    model.RemovedNavigatables = IdsOf(_appliedRemovals);
    model.NavigatableRequests = nullptr;
    std::vector<NavigatableRequest> requests = _heldRequests;
    requests.insert(requests.end(), _requestsSinceRebuild.begin(), _requestsSinceRebuild.end());
    for (const NavigatableRequest& request : requests) {
        if (const Ptr<Viewable> target = request.Target) {
            if (!model.NavigatableRequests) {
                model.NavigatableRequests = Make<List<std::string>>();
            }
            model.NavigatableRequests->Add(
                Format("{0} {1}", request.IsAddition ? AdditionRequest : RemovalRequest, target->GetId()));
        }
    }
    model.NavigatableRebuildSeconds.clear();
    for (const PendingRebuild& rebuild : _pendingRebuilds) {
        model.NavigatableRebuildSeconds.push_back(std::max(rebuild.Seconds, 0.0));
    }
    const Ptr<Element> chosen = _lastSelectedElement;
    model.IsNothingChosenByKeys = _selectedIndex == NothingSelected;
    model.KeyboardChoiceId = chosen && !model.IsNothingChosenByKeys ? OptionalText(chosen->GetId()) : OptionalText();
    // Behind the raised tablet nothing is chosen; what is to be chosen again once it is put away is kept.
    if (const Ptr<Element> covered = _choiceBehindTheTablet; covered && model.IsNothingChosenByKeys) {
        model.KeyboardChoiceId = OptionalText(covered->GetId());
    }
    const Ptr<Element> place = _placeOfLastChoice;
    model.KeyboardPlaceId = place ? OptionalText(place->GetId()) : OptionalText();
    // Inside a machine that Return focused, the keys choose among its buttons, which a resumed lab lists only once it
    // has focused the machine again; until then it keeps the choice for its own saves.
    const Ptr<GUIButton> current = _currentGUIButton;
    const bool isListed =
        current && std::ranges::any_of(_navigatableGUIButtons,
                                       [&current](const Weak<GUIButton>& entry) { return entry == current; });
    model.KeyboardChoiceButton = _resumedMachineButton >= 0                                   ? _resumedMachineButton
                                 : _isInsideMachineUI && (model.KeyboardChoiceId || isListed) ? _buttonIndex
                                                                                              : -1;
    // The tablet's and a popup's lists are made again as the resumed lab opens, so the choice is kept by its id.
    const Ptr<GUIButton> button = GetChosenKivtabButton();
    model.KeyboardChoiceButtonId = button ? OptionalText(button->GetId()) : OptionalText();
}

Ptr<KeyboardNavigationController::GUIButton> KeyboardNavigationController::GetChosenKivtabButton() const {
    // A resumed lab that has not yet lit its choice again keeps it for its own saves.
    if (const Ptr<GUIButton> resumed = _resumedButtonChoice) {
        return resumed;
    }
    const Ptr<GUIButton> button = _currentKivtabButton;
    return (IsKivtabRaised() || IsUIPopupNavigationMode()) && button && button->IsVisibleInHierarchy() ? button
                                                                                                       : nullptr;
}

// The tablet's list is made once it stands raised and a popup's as the task is looked at; the resumed lab makes them
// again as it takes up its save, which leaves nothing chosen. So the choice is lit again whenever its list holds it and
// it is not lit, until the learner's first key, which goes on from it.
void KeyboardNavigationController::TakeUpTheResumedButtonChoice() {
    TakeUpTheResumedMachineButton();
    const Ptr<GUIButton> button = _resumedButtonChoice;
    if (!button) {
        return;
    }
    // Lit before its view stands, it would show nothing.
    const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(button->GetView());
    if (!button->IsVisibleInHierarchy() || !view || !view->GetGameObject()) {
        return;
    }
    if (!IsKivtabNavigationMode() && !_isPopupUIDialogActive) {
        return;
    }
    if (IsKivtabNavigationMode() && _navigatableKivtabButtons.empty()) {
        EnsureValidKivtabNavigatables();
    }
    const auto& list = _navigatableKivtabButtons;
    const auto at = std::ranges::find_if(list, [&](const Weak<GUIButton>& entry) { return entry == button; });
    const int index = static_cast<int>(at - list.begin());
    if (at != list.end() && (_currentKivtabButton != button || _selectedKivtabIndex != index)) {
        ResetPreviousKivtabObjectHighlighting(false);
        ChooseKivtabButton(index);
    }
}

// A focused machine's screen wakes, and its buttons are listed, once the resumed lab has focused it again: its choice
// is lit then, as it was, and again after the resume's own rebuilds, until the learner's first key, which goes on from
// it.
void KeyboardNavigationController::TakeUpTheResumedMachineButton() {
    const int index = _resumedMachineButton;
    if (index < 0 || index >= static_cast<int>(_navigatableGUIButtons.size())) {
        return;
    }
    const Ptr<GUIButton> button = _navigatableGUIButtons[static_cast<size_t>(index)];
    const Ptr<Views::ViewableView> view = button ? Cast<Views::ViewableView>(button->GetView()) : nullptr;
    if (!button || !button->IsVisibleInHierarchy() || !view || !view->GetGameObject()) {
        return;
    }
    if (_currentGUIButton != button || !_isInsideMachineUI) {
        _buttonIndex = index;
        SelectCurrentGUIButton();
        return;
    }
    // Lit while the machine's screen still slept, it shows nothing once the screen wakes. Once the pointer has the
    // say, what it lies on is lit alone.
    if (Kelvo::UICamera::GetCurrentScheme() == Kelvo::ControlScheme::Mouse) {
        return;
    }
    const Ptr<Kelvo::GameObject> object = ButtonObject(*button);
    const auto widgets = object ? object->GetComponentsInChildren<Kelvo::UIButton>()
                                : decltype(object->GetComponentsInChildren<Kelvo::UIButton>()){};
    if (std::ranges::any_of(widgets, [](const auto& widget) {
            return widget->GetGameObject().IsActiveInHierarchy() && widget->GetState() != Kelvo::ButtonState::Hover;
        })) {
        PerformGUIButtonHover(button, true);
    }
}

// The lists of the mission under way are made as the lab that went on last made them, with its choice; the requests
// that came after that rebuild wait for the rebuilds that waited at the save.
// What the resumed lab no longer holds takes no part.
void KeyboardNavigationController::TakeUpSave() {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    const auto lookup = engine ? engine->GetLookup() : nullptr;
    if (!lookup) {
        return;
    }
    const Model::EngineModel& model = ModelOf(*engine);
    const auto find = [&](const std::string& id) { return Cast<Viewable>(lookup->Find(id)); };
    const auto fill = [&](std::vector<Weak<Viewable>>& list, const Ref<List<std::string>>& ids) {
        list.clear();
        for (const std::string& id : ids ? *ids : List<std::string>()) {
            if (const Ptr<Viewable> viewable = find(id)) {
                list.emplace_back(viewable);
            }
        }
    };
    fill(_manuallyAddedNavigatables, model.AddedNavigatables);
    fill(_manuallyRemovedNavigatables, model.RemovedNavigatables);
    _resumedButtonChoice =
        model.KeyboardChoiceButtonId ? Cast<GUIButton>(find(*model.KeyboardChoiceButtonId)) : nullptr;
    _resumedMachineButton = model.KeyboardChoiceButton;
    _placeOfLastChoice = model.KeyboardPlaceId ? Cast<Element>(find(*model.KeyboardPlaceId)) : nullptr;
    if (model.IsNothingChosenByKeys) {
        _selectedIndex = NothingSelected;
        _lastSelectedElement = nullptr;
        _choiceBehindTheTablet = model.KeyboardChoiceId ? Cast<Element>(find(*model.KeyboardChoiceId)) : nullptr;
    } else if (model.KeyboardChoiceId) {
        _lastSelectedElement = Cast<Element>(find(*model.KeyboardChoiceId));
    }
    UpdateNavigatables();
    for (const std::string& request : model.NavigatableRequests ? *model.NavigatableRequests : List<std::string>()) {
        const auto space = request.find(' ');
        const std::string kind = request.substr(0, space);
        const Ptr<Viewable> target = space == std::string::npos ? nullptr : find(request.substr(space + 1));
        if (target && (kind == AdditionRequest || kind == RemovalRequest)) {
            _heldRequests.push_back({kind == AdditionRequest, target});
        }
    }
    for (const double seconds : model.NavigatableRebuildSeconds) {
        RequestRebuildIn(std::max(seconds, 0.0), true);
    }
    const Ptr<Element> chosen = _lastSelectedElement;
    if (!chosen || _selectedIndex == NothingSelected ||
        std::ranges::find(_navigatableElements, chosen, [](const Weak<Element>& entry) {
            return Ptr<Element>(entry);
        }) == _navigatableElements.end()) {
        return;
    }
    const Ptr<ViewModels::Player> player = engine->GetPlayer();
    if (player && player->IsKivtabEnlarged()) {
        return;
    }
    // The choice is lit as it was; a button of a machine is named again, as entering the machine named it.
    if (model.KeyboardChoiceButton >= 0 && UpdateFocusableButtons(chosen, false) &&
        model.KeyboardChoiceButton < static_cast<int>(_navigatableGUIButtons.size())) {
        _buttonIndex = model.KeyboardChoiceButton;
        _resumedMachineButton = -1;
        SelectCurrentGUIButton();
    } else {
        ClearGUIButtons();
        PerformElementHover(chosen, true);
    }
}

} // namespace Zemra::Zarar::Accessibility
