/*
 * Walks, lights and presses the buttons of a machine's screens, of popups and of the tablet by
 * keyboard, along with the links and videos in the tablet's content. Buttons are gathered from the
 * view models, filtered by visibility and by what covers them, and kept as weak lists with an
 * index and a current choice. Popups and the tablet share one list, so a popup with buttons takes
 * it over until the task is evaluated again. One-shot watchers on hidden buttons and on tables
 * trigger that evaluation. Choices and presses reach the outside through events, after the
 * platform objects have been sent hover or click messages.
 */
#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReaderVoiceManager.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/bindings/Nodes.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/popups/GUIImageViewer.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/common/SceneRoots.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Accessibility {

namespace Nodes = Core::MarkupExtensions::Bindings::Nodes;
using Helpers::Logging::DebugHelper::Log;
using Kelvo::Vector3;
using ViewModels::GUI::GUIDialogue;
using ViewModels::GUI::GUIImageViewer;
using ViewModels::GUI::GUIMarkdown;
using ViewModels::GUI::GUIPage;
using ViewModels::GUI::GUIPopup;
using ViewModels::GUI::GUIScreen;
using ViewModels::GUI::GUITable;

namespace {

// Gives null for a view that is not a ViewableView, so callers must check the result before they
// use the object.
Ptr<Kelvo::GameObject> ObjectOfView(const Ptr<Views::IView>& view) {
    const Ptr<Views::ViewableView> viewable = Cast<Views::ViewableView>(view);
    return viewable ? viewable->GetGameObject() : nullptr;
}

Ptr<Kelvo::GameObject> ButtonObject(const ViewModels::GUI::GUIButton& button) {
    return ObjectOfView(button.GetView());
}

// Order counts: the same two buttons in swapped places make the lists differ, and the caller then
// rebuilds its list.
template <class T>
bool SameItems(const std::vector<Weak<T>>& a, const std::vector<Weak<T>>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const Weak<T>& x, const Weak<T>& y) { return x.Get() == y.Get(); });
}

bool HasClickTrigger(const ViewModels::GUI::GUIButton& button) {
    const auto triggers = button.GetTriggers();
    if (!triggers) {
        return false;
    }
    // Looks only for a trigger on the Click event; a button whose triggers all answer other events
    // does not qualify.
    return std::ranges::any_of(*triggers, [](const auto& trigger) {
        const auto eventTrigger = Cast<ViewModels::Triggers::EventTrigger>(trigger);
        return eventTrigger && eventTrigger->GetEvent() == Model::Enums::Event::Click;
    });
}

/// The scene screen that holds the button's GUI screen.
Ptr<ViewModels::Screen> SceneScreenOf(const ViewModels::GUI::GUIButton& button) {
    const auto gui = button.GetParent<GUIScreen>();
    return gui ? gui->GetScreen() : nullptr;
}

// The button's own image goes before its view image, and a button with neither gives an empty
// string. SelectNextKivtabObject uses that to pass over buttons with nothing to name them.
std::string AltTextOf(const ViewModels::GUI::GUIButton& button) {
    Ptr<ViewModels::Image> image = button.TryGetImage();
    if (!image) {
        image = button.TryGetViewImage();
    }
    return image ? image->GetAltText() : std::string();
}

} // namespace

// GUI buttons

bool KeyboardNavigationController::VerifyGUIButton(Ptr<GUIButton> button) {
    if (!button) {
        return false;
    }
    // Checking has a side effect: a hidden button is watched, so that its appearing later leads to
    // a new look at the current task. Callers that merely count or filter buttons set up these
    // watches too.
    if (!button->IsVisibleInHierarchy()) {
        WatchGUIButton(*button);
    }
    // Being visible and clickable is not enough; the button must also do something, through a
    // click trigger or a command.
    return button->IsActive() && button->IsVisibleInHierarchy() && button->IsClickable() &&
           (HasClickTrigger(*button) || !button->GetCommand().empty());
}

void KeyboardNavigationController::WatchGUIButton(GUIButton& button) {
    button.AddHandler(GUIButton::IsVisibleInHierarchyProperty,
                      {this, &KeyboardNavigationController::OnWatchedGUIButtonChanged});
    _watchedGUIButtons.emplace_back(&button);
}

// Fires once per watch. The handler and the entry go before CheckCurrentTask, so that a check
// which finds the button hidden again can watch it anew without this watch still in place.
void KeyboardNavigationController::OnWatchedGUIButtonChanged(Core::DependencyObject& sender,
                                                             const Core::DependencyPropertyChangedEventArgs&) {
    sender.RemoveHandler(GUIButton::IsVisibleInHierarchyProperty,
                         {this, &KeyboardNavigationController::OnWatchedGUIButtonChanged});
    std::erase_if(_watchedGUIButtons, [&](const Weak<GUIButton>& entry) { return entry.Get() == &sender; });
    CheckCurrentTask();
}

void KeyboardNavigationController::ClearWatchedGUIButtons() {
    // The list is swapped out first and the loop runs over the old content, so the member is
    // already empty while handlers are being removed. Buttons that no longer exist are skipped.
    for (const Ptr<GUIButton> button : std::exchange(_watchedGUIButtons, {})) {
        if (button) {
            button->RemoveHandler(GUIButton::IsVisibleInHierarchyProperty,
                                  {this, &KeyboardNavigationController::OnWatchedGUIButtonChanged});
        }
    }
}

void KeyboardNavigationController::ClearWatchedTables() {
    for (const Ptr<Tirnel::CollectionBase> items : std::exchange(_watchedTables, {})) {
        if (items) {
            items->OnChanged -= {this, &KeyboardNavigationController::OnWatchedTableChanged};
        }
    }
}

void KeyboardNavigationController::OnWatchedTableChanged(Tirnel::CollectionBase& sender, Tirnel::ChangedItems,
                                                         Tirnel::ChangedItems) {
    // Like the button watch, this serves one change only; ExtractActiveButtonsFromGuiPopup
    // subscribes again when the popup is next examined.
    sender.OnChanged -= {this, &KeyboardNavigationController::OnWatchedTableChanged};
    std::erase_if(_watchedTables, [&](const Weak<Tirnel::CollectionBase>& entry) { return entry.Get() == &sender; });
    CheckCurrentTask();
}

// Gathers the usable buttons screen by screen: first those found in the GUI screen, then manual
// additions, then manual removals. Since the removals come last, they win over both other sources.
// The result holds each button once, in the order found, even if several screens lead to it.
std::vector<Ptr<ViewModels::GUI::GUIButton>> KeyboardNavigationController::GetFocusableButtons(
    const std::vector<Ptr<ViewModels::Screen>>& screens) {
    std::vector<Ptr<GUIButton>> result;
    const auto add = [&result](const Ptr<GUIButton>& button) {
        if (std::ranges::find(result, button) == result.end()) {
            result.push_back(button);
        }
    };
    for (const auto& screen : screens) {
        const auto gui = screen ? screen->GetGUIScreen() : nullptr;
        std::vector<Ptr<GUIButton>> found;
        if (gui) {
            for (const auto& button : gui->FindChildrenRecursively<GUIButton>()) {
                // When the task names its buttons, only those count; otherwise all buttons of the
                // screen do. The usability check still runs before this flag is looked at, so
                // hidden buttons outside the task's list are watched as well.
                const bool isListed =
                    !_isNavigatablesSpecifiedFromTask ||
                    std::ranges::any_of(_currentTaskRelatedGUIButtons,
                                        [&](const Weak<GUIButton>& entry) { return entry == button; });
                if (VerifyGUIButton(button) && isListed) {
                    found.push_back(button);
                }
            }
        }
        // The predicate does two jobs: its return value says whether the entry leaves the list of
        // manual additions, while a usable button of this screen is added to found on the way.
        // Entries that are gone, have no view or fail the check are dropped; entries that belong
        // to another screen stay for that screen's turn.
        std::erase_if(_manuallyAddedNavigatables, [&](const Weak<Viewable>& entry) {
            if (!entry || !entry->GetView()) {
                return true;
            }
            const Ptr<GUIButton> button = Cast<GUIButton>(entry.Get());
            if (!button || SceneScreenOf(*button) != screen ||
                std::ranges::any_of(_navigatableGUIButtons, [&](const Weak<GUIButton>& b) { return b == button; })) {
                return false;
            }
            if (!VerifyGUIButton(button)) {
                return true;
            }
            found.push_back(button);
            return false;
        });
        // A removal stays in force for later calls; it is dropped only when its object or view is
        // gone.
        std::erase_if(_manuallyRemovedNavigatables, [&](const Weak<Viewable>& entry) {
            if (!entry || !entry->GetView()) {
                return true;
            }
            if (const Ptr<GUIButton> button = Cast<GUIButton>(entry.Get());
                button && SceneScreenOf(*button) == screen) {
                std::erase(found, button);
            }
            return false;
        });
        for (const auto& button : found) {
            add(button);
        }
    }
    return result;
}

// Puts the element's own buttons first and then those of its children, depth first, leaving out
// buttons already listed. The order of the result is the order in which the keys walk them.
std::vector<Ptr<ViewModels::GUI::GUIButton>> KeyboardNavigationController::GetElementFocusableButtonsRecursively(
    Element& element) {
    std::vector<Ptr<GUIButton>> result = GetFocusableButtons(element.GetUIScreens());
    for (const auto& child : element.GetChildElements()) {
        if (child) {
            for (const auto& button : GetElementFocusableButtonsRecursively(*child)) {
                if (std::ranges::find(result, button) == result.end()) {
                    result.push_back(button);
                }
            }
        }
    }
    return result;
}

// Counts the element's own screens without its children. It runs the full gathering, so it also
// watches hidden buttons and prunes the manual lists.
int KeyboardNavigationController::CountFocusableButtons(Element& element) {
    return static_cast<int>(GetFocusableButtons(element.GetUIScreens()).size());
}

bool KeyboardNavigationController::UpdateFocusableButtons(Ptr<Element> element, bool recursive) {
    if (!element) {
        return false;
    }
    const auto buttons =
        recursive ? GetElementFocusableButtonsRecursively(*element) : GetFocusableButtons(element->GetUIScreens());
    // The new list is gathered before the old one is touched, so an element without usable buttons
    // leaves the present list, choice and shortcuts as they were.
    if (buttons.empty()) {
        return false;
    }
    ClearGUIButtons();
    for (const auto& button : buttons) {
        _navigatableGUIButtons.emplace_back(button);
    }
    RegisterShortcuts(_navigatableGUIButtons);
    return true;
}

void KeyboardNavigationController::ClearGUIButtons() {
    if (_navigatableGUIButtons.empty()) {
        return;
    }
    // Shortcuts are taken back while the list still names the buttons they belong to. Clearing the
    // choice along with the index makes the next forward step start at the first button.
    UnregisterShortcuts(_navigatableGUIButtons);
    _navigatableGUIButtons.clear();
    _buttonIndex = 0;
    _currentGUIButton = nullptr;
}

bool KeyboardNavigationController::SelectNextGUIButton() {
    if (_navigatableGUIButtons.empty()) {
        return false;
    }
    // The first move among a machine's buttons selects the first one; else a machine's only button is unreachable.
    if (!_currentGUIButton) {
        _buttonIndex = 0;
        SelectCurrentGUIButton();
        return true;
    }
    // The walk does not wrap: with three buttons and index 2 it returns false and leaves the
    // choice alone, so the caller can tell that the end was reached.
    if (_buttonIndex >= static_cast<int>(_navigatableGUIButtons.size()) - 1) {
        return false;
    }
    ++_buttonIndex;
    SelectCurrentGUIButton();
    return true;
}

bool KeyboardNavigationController::SelectPreviousGUIButton() {
    if (_navigatableGUIButtons.empty() || _buttonIndex <= 0) {
        return false;
    }
    --_buttonIndex;
    SelectCurrentGUIButton();
    return true;
}

// Moves the light and the recorded choice to the button at _buttonIndex. Callers set the index
// first. Without the platform the choice is still recorded and announced, and only hover and
// pointer handling are left out.
void KeyboardNavigationController::SelectCurrentGUIButton() {
    if (_buttonIndex < 0 || _buttonIndex >= static_cast<int>(_navigatableGUIButtons.size())) {
        return;
    }
    const bool isAvailable = Helpers::KelvoHelper::IsKelvoAvailable();
    // The old button is unlit before the new one is looked up, and only if it is still usable.
    if (isAvailable && VerifyGUIButton(_currentGUIButton.Get())) {
        PerformGUIButtonHover(_currentGUIButton.Get(), false);
    }
    const Ptr<GUIButton> button = _navigatableGUIButtons[static_cast<size_t>(_buttonIndex)];
    if (!button || button == _currentGUIButton) {
        return;
    }
    _currentGUIButton = button;
    if (isAvailable) {
        TakeOverFromThePointer();
        // The element chosen before, the focused machine among them, would keep its label up beside the button.
        // Entering a machine from the room lets the machine's label fade on its own a moment later.
        if (!_isEnteringMachine && _lastSelectedElement) {
            PerformElementHover(_lastSelectedElement.Get(), false);
        }
        PerformGUIButtonHover(button, true);
    }
    // Set before the announcement, so that handlers of the selection already find the navigation
    // inside the machine.
    _isInsideMachineUI = true;
    RaiseSelected(*button);
}

bool KeyboardNavigationController::ClickCurrentGUIButton() {
    // The button may have been hidden or disabled since it was chosen, so it is checked again
    // right before the press.
    if (_navigatableGUIButtons.empty() || !VerifyGUIButton(_currentGUIButton.Get())) {
        return false;
    }
    PerformGUIButtonClick(*_currentGUIButton);
    // A press can change which buttons are on offer, so the lists are refreshed at once instead of
    // keeping what was valid before it.
    UpdateNavigatables();
    return true;
}

// Sends the platform object a click as from the primary hand, and afterwards tells the listeners
// of _clicked. A button without an object gets neither.
void KeyboardNavigationController::PerformGUIButtonClick(GUIButton& button) {
    const Ptr<Kelvo::GameObject> object = ButtonObject(button);
    if (!object) {
        return;
    }
    object->SendMessage("OnClick", Model::HandType::Primary);
    if (_clicked.HasHandlers()) {
        _clicked(button);
    }
}

void KeyboardNavigationController::PerformGUIButtonHover(Ptr<GUIButton> button, bool hoverState) const {
    // A hidden button receives no hover message in either direction, so unlighting one that has
    // just been hidden does nothing.
    const Ptr<Kelvo::GameObject> object = button && button->IsVisibleInHierarchy() ? ButtonObject(*button) : nullptr;
    if (!object) {
        return;
    }
    const auto widgets = object->GetComponentsInChildren<Kelvo::UIButton>(true);
    // Widgets are switched on only when every one of them is disabled. A single enabled widget is
    // enough to leave the others in the state they have.
    if (!widgets.empty() && std::ranges::none_of(widgets, [](const auto& widget) { return widget->IsEnabled(); })) {
        for (const auto& widget : widgets) {
            widget->SetEnabled(true);
        }
    }
    object->SendMessage("OnHover", hoverState);
}

// Serves links and videos, which have no view model: the message carries no hand, and _clicked is
// not raised as it is for GUI buttons.
void KeyboardNavigationController::PerformUIButtonClick(Ptr<Kelvo::UIButton> button) {
    if (button) {
        button->GetGameObject().SendMessage("OnClick");
    }
}

void KeyboardNavigationController::PerformUIButtonHover(Ptr<Kelvo::UIButton> button, bool hoverState) {
    if (button) {
        button->GetGameObject().SendMessage("OnHover", hoverState);
    }
}

bool KeyboardNavigationController::IsInButtonOperateRange(Ptr<Viewable> viewable) const {
    // Without the platform there are no positions to measure, so everything counts as within
    // reach.
    if (!Helpers::KelvoHelper::IsKelvoAvailable()) {
        return true;
    }
    if (!viewable || !viewable->GetView()) {
        return false;
    }
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    const Ptr<Kelvo::GameObject> object = ObjectOfView(viewable->GetView());
    // A missing camera or object gives the largest float as the distance, so that what cannot be
    // measured counts as too far away. The limit itself is still in range.
    const float distance =
        camera && object ? Vector3::Distance(camera->GetTransform().GetPosition(), object->GetTransform().GetPosition())
                         : std::numeric_limits<float>::max();
    return distance <= ButtonOperateRange;
}

// Popups

void KeyboardNavigationController::OnPopupVisibilityChanged(Core::DependencyObject& sender,
                                                            const Core::DependencyPropertyChangedEventArgs& change) {
    const Ptr<GUIPopup> popup = Cast<GUIPopup>(&sender);
    // Popups held by a hand belong to the tablet and do not take the keys over as modal ones do.
    if (!popup || popup->GetParent<ViewModels::Hand>()) {
        return;
    }
    // A popup that hides goes straight to the task check. One that appears is first tried as the
    // new owner of the keys, and the task is checked only if it has no visible buttons to offer.
    if (!change.NewValue.As<bool>() || !CalculateIsPopupShown(popup)) {
        CheckCurrentTask();
    }
}

// Answers whether a popup holds the keys, and hands them over on the way: CheckGUIPopup replaces
// the shared list when it finds buttons. Given null, it takes the first watched popup that is
// visible and not held by a hand.
bool KeyboardNavigationController::CalculateIsPopupShown(Ptr<GUIPopup> popup) {
    if (!popup) {
        for (const Ptr<GUIPopup> watched : _watchedGUIPopups) {
            if (watched && watched->IsVisibleInHierarchy() && !watched->GetParent<ViewModels::Hand>()) {
                popup = watched;
                break;
            }
        }
    }
    _isPopupUIDialogActive = CheckGUIPopup(popup);
    return _isPopupUIDialogActive;
}

bool KeyboardNavigationController::CheckGUIPopup(Ptr<GUIPopup> popup) {
    if (!popup) {
        return false;
    }
    const auto active = ExtractActiveButtonsFromGuiPopup(*popup);
    // Nothing has been taken over up to here, so a popup without visible buttons leaves the
    // current choice and list intact.
    if (active.empty()) {
        return false;
    }
    RemoveAllElementHovers();
    // Remembered so that ShowTheRoomChoiceAgainOnceThePopupIsGone can bring back the room's
    // highlight, which was removed just above.
    _isRoomChoiceHiddenByPopup = true;
    ResetPreviousKivtabObjectHighlighting(true);
    ClearKivtabButtons();
    for (const auto& button : active) {
        _navigatableKivtabButtons.emplace_back(button);
    }
    CheckIfKivtabButtonsAreBlocked(_navigatableKivtabButtons);
    // With -1 as the index, the first forward step lands on button 0 and the first backward step
    // on the last one.
    _selectedKivtabIndex = -1;
    // The popup's buttons are the list the keys now walk: whoever speaks them hears of them before the first Tab.
    RaiseKivtabButtonsChanged();
    return true;
}

std::vector<Ptr<ViewModels::GUI::GUIButton>> KeyboardNavigationController::ExtractActiveButtonsFromGuiPopup(
    GUIPopup& popup) {
    // Collects from the popup itself and from the panels in its tables, then removes duplicates,
    // since a button may be found both ways. Each table's items and each hidden button is watched,
    // because either can change what the popup offers after this snapshot.
    std::vector<Ptr<GUIButton>> all = popup.FindChildrenRecursively<GUIButton>();
    for (const auto& table : popup.FindChildrenRecursively<GUITable>()) {
        if (const auto items = table->GetItems()) {
            for (const auto& panel : *items) {
                const auto more = panel->FindChildrenRecursively<GUIButton>();
                all.insert(all.end(), more.begin(), more.end());
            }
            items->OnChanged += {this, &KeyboardNavigationController::OnWatchedTableChanged};
            _watchedTables.emplace_back(Ptr<Tirnel::CollectionBase>(items));
        }
    }
    std::vector<Ptr<GUIButton>> result;
    for (const auto& button : all) {
        if (!button || std::ranges::find(result, button) != result.end()) {
            continue;
        }
        if (button->IsVisibleInHierarchy()) {
            result.push_back(button);
        } else {
            WatchGUIButton(*button);
        }
    }
    return result;
}

// Blocking

bool KeyboardNavigationController::CheckBlockedButton(const Kelvo::Camera& camera, Kelvo::Transform& button,
                                                      bool useRootCamera) const {
    const Ptr<Kelvo::Collider> own = button.GetGameObject().GetComponent<Kelvo::Collider>();
    // The ray is aimed at the collider's centre, as the object's position may lie away from the
    // area that can be hit. Without a collider the position has to serve.
    const Vector3 centre = own ? own->GetBounds().Center : button.GetPosition();
    const Vector3 screen = camera.WorldToScreenPoint(centre);
    const Vector3 origin = camera.ScreenToWorldPoint({screen.x, screen.y, useRootCamera ? -1.0f : 0.0f});
    const float length = Vector3::Distance(origin, button.GetPosition());
    const Kelvo::Ray ray = useRootCamera ? Kelvo::Ray{origin, (button.GetPosition() - origin).Normalized()}
                                         : camera.ScreenPointToRay({screen.x, screen.y});
    // The ray ends at the button's own distance, so that things behind the button cannot count as
    // covering it.
    if (const auto hit = Kelvo::Physics::Raycast(ray, length, Kelvo::Layers::AllMask)) {
        const Ptr<Kelvo::Collider> first = hit->Collider;
        // Hitting the button's own collider means the way is free. The collider of a scroll area
        // is passed over as well, unless it is a trigger, in which case it blocks like anything
        // else.
        if (first && first != own &&
            (!first->GetGameObject().GetComponent<Components::UIScrollWheelView>() || first->IsTrigger())) {
            Log(LogCategory::Platform, "GUIButton '" + button.GetGameObject().GetName() + "' is blocked by '" +
                                           first->GetGameObject().GetName() + "'.");
            return true;
        }
    }
    // Page blockers are compared by local depth, where the smaller z lies in front: a blocker at
    // -5 covers a button at 0, while one at 5 does not. The list is the one left by the latest run
    // of CheckIfKivtabButtonsAreBlocked.
    for (const Ptr<Kelvo::GameObject> blocker : PageBlockerObjects) {
        if (blocker && blocker->GetTransform().GetLocalPosition().z < button.GetLocalPosition().z) {
            Log(LogCategory::Platform,
                "GUIButton '" + button.GetGameObject().GetName() + "' is blocked by page blocker.");
            return true;
        }
    }
    return false;
}

// Works in two passes, because the page blockers must all be known before any button is judged
// against them. Without a player camera the list stays unfiltered.
void KeyboardNavigationController::CheckIfKivtabButtonsAreBlocked(std::vector<Weak<GUIButton>>& buttons) {
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    if (!camera) {
        return;
    }
    PageBlockerObjects.clear();
    std::erase_if(buttons, [this](const Weak<GUIButton>& entry) {
        if (!entry || !entry->IsVisibleInHierarchy()) {
            return false;
        }
        // The id is lowered and searched for each name as a part, so the names must be in lower
        // case to match. A matching button is noted as a blocker and is itself taken off the list.
        const std::string id = Text::ToLower(entry->GetId());
        const bool isBlocker = std::ranges::any_of(
            PageBlockerButtonNames, [&id](std::string_view name) { return id.find(name) != std::string::npos; });
        if (isBlocker) {
            PageBlockerObjects.emplace_back(ButtonObject(*entry));
        }
        return isBlocker;
    });
    const Ptr<Kelvo::Camera> guiCamera = SceneRoots::Current().MainGUICamera;
    std::erase_if(buttons, [&](const Weak<GUIButton>& entry) -> bool {
        // Gone and hidden entries are kept here on purpose of the walk, which skips them itself; a
        // hidden button can thus become reachable without the list being rebuilt.
        if (!entry || !entry->IsVisibleInHierarchy()) {
            return false;
        }
        const Ptr<Kelvo::GameObject> object = ButtonObject(*entry);
        if (!object) {
            return false;
        }
        // Buttons inside a GUI screen are seen through the player's camera and others through the
        // GUI camera. If there is no GUI camera, the player's camera is used for both, with its
        // own way of building the ray.
        const bool onScreen = entry->GetParent<GUIScreen>() != nullptr;
        const Ptr<Kelvo::Camera> used = onScreen || !guiCamera ? camera : guiCamera;
        return CheckBlockedButton(*used, object->GetTransform(), !onScreen && guiCamera != nullptr);
    });
}

void KeyboardNavigationController::CheckOtherButtonsAreBlocked(std::vector<Weak<Kelvo::UIButton>>& buttons) const {
    const Ptr<Kelvo::Camera> camera = GetPlayerCamera();
    if (!camera) {
        return;
    }
    // Unlike the filter for GUI buttons, this one also drops entries whose object is gone.
    std::erase_if(buttons, [&](const Weak<Kelvo::UIButton>& entry) {
        return !entry || CheckBlockedButton(*camera, entry->GetTransform(), false);
    });
}

// The tablet

void KeyboardNavigationController::ClearKivtabButtons() {
    // Leaves the index and the current choice alone, so callers that start over must reset those
    // themselves.
    UnregisterShortcuts(_navigatableKivtabButtons);
    _navigatableKivtabButtons.clear();
}

void KeyboardNavigationController::RaiseSelected(Viewable& chosen) {
    // The words that a button shows tell its choice apart where ids do not, as the options of a question; they stand
    // on the choice's own line.
    const auto button = Cast<GUIButton>(&chosen);
    const std::string shown =
        button ? Text::Replace(ScreenReaderVoiceManager::ShownWordsOf(*button), "\n", " ") : std::string();
    const std::string words = shown.empty() ? "" : " \"" + shown + "\"";
    Log(LogCategory::Platform, "Keyboard navigation chose [" + chosen.GetId() + "]" + words);
    if (_selected.HasHandlers()) {
        _selected(chosen);
    }
}

void KeyboardNavigationController::OnHandViewOnEnlargingKivtabMovementFinished() {
    // The tablet stands raised, or is put away: the keys go to its buttons, or to the room.
    Log(LogCategory::Platform, IsKivtabRaised() ? "Kivtab raised" : "Kivtab put away");
    if (IsKivtabRaised()) {
        _selectedKivtabIndex = -1;
        _frameCounter = -30;
        // A tablet that has just been raised starts its walk from the beginning, so a place
        // remembered from before must not steer the first Tab.
        _buttonsBeforeTheGoneChoice.clear();
        ResetPreviousKivtabObjectHighlighting(true);
        ClearKivtabButtons();
        // A modal popup shown while the tablet rose keeps the keys: its buttons, not the tablet's, are walked.
        if (_isPopupUIDialogActive) {
            // Null makes it look for the visible popup itself and fill the list that was just
            // emptied. If none is found, the popup flag goes back to false.
            CalculateIsPopupShown(nullptr);
        }
    }
    _isKivtabInTransition = false;
}

// Brings the lists of videos and buttons into line with what the tablet shows now. Lists that have
// not changed are left alone, which keeps the indices valid and avoids announcing the same buttons
// again.
void KeyboardNavigationController::EnsureValidKivtabNavigatables() {
    // While a modal popup is shown over the raised tablet the list holds the popup's buttons, which the tablet's own
    // would replace behind it; the popup's going re-evaluates the task and hands the list back.
    if (_isPopupUIDialogActive) {
        return;
    }
    const Ptr<ViewModels::Hand> hand = GetKivtabHand();
    const Ptr<GUIScreen> screen = hand ? hand->GetKivtabGuiScreen() : nullptr;
    if (const Ptr<Kelvo::GameObject> root = screen ? ObjectOfView(screen->GetView()) : nullptr) {
        std::vector<Weak<Kelvo::UIButton>> videos;
        for (const auto& binding : root->GetComponentsInChildren<Helpers::Ploma::ExternalVideoBinding>()) {
            Kelvo::GameObject& object = binding->GetGameObject();
            const auto texture = object.GetComponent<Kelvo::UITexture>();
            const auto button = object.GetComponent<Kelvo::UIButton>();
            // A video counts only if its object bears this exact name, has an enabled texture and
            // carries a button to press.
            if (object.GetName() == "Video" && texture && texture->IsEnabled() && button) {
                videos.emplace_back(button);
            }
        }
        CheckOtherButtonsAreBlocked(videos);
        // The flag follows every look, while the list and its index are replaced only when the set
        // of videos differs, so an unchanged page does not restart the walk through them.
        _isMarkdownVideoNavigatable = !videos.empty();
        if (!SameItems(videos, _kivtabMarkdownVideoButtons)) {
            _kivtabMarkdownVideoButtons.clear();
            _selectedMarkdownVideoIndex = -1;
            if (!videos.empty()) {
                _kivtabMarkdownVideoButtons = videos;
                std::vector<std::string> names;
                for (const Ptr<Kelvo::UIButton> video : videos) {
                    names.push_back(video->GetGameObject().GetName());
                }
                if (_otherButtonsChanged.HasHandlers()) {
                    _otherButtonsChanged(names);
                }
            }
        }
    }
    std::vector<Weak<GUIButton>> found;
    if (screen && screen->GetGUIPages()) {
        for (const auto& page : *screen->GetGUIPages()) {
            for (const auto& button : page->FindChildrenRecursively<GUIButton>()) {
                if (button->IsClickable()) {
                    found.emplace_back(button);
                }
            }
        }
    }
    CheckIfKivtabButtonsAreBlocked(found);
    // Must come before the list is cleared below: the place of a vanished choice can be worked out
    // only while the old list still holds its neighbours.
    if (const Ptr<GUIButton> current = _currentKivtabButton;
        current && std::ranges::none_of(found, [&](const Weak<GUIButton>& entry) { return entry == current; })) {
        KeepThePlaceOfTheGoneChoice(*current);
    }
    if (!SameItems(found, _navigatableKivtabButtons) ||
        static_cast<int>(_navigatableKivtabButtons.size()) < _selectedKivtabIndex) {
        ClearKivtabButtons();
    }
    // A list that is still filled at this point matches what was found, so there is nothing to
    // register or announce.
    if (!_navigatableKivtabButtons.empty()) {
        return;
    }
    _selectedKivtabIndex = -1;
    _navigatableKivtabButtons = found;
    // A page that changed around the chosen button keeps it chosen where it stays: Tab goes on from it.
    if (const Ptr<GUIButton> current = _currentKivtabButton) {
        const auto at = std::ranges::find_if(found, [&](const Weak<GUIButton>& entry) { return entry == current; });
        if (at != found.end()) {
            // If the chosen button now stands at position 2, the index becomes 2 and the next Tab
            // goes to 3, whatever position it had before.
            _selectedKivtabIndex = static_cast<int>(at - found.begin());
        }
    }
    RegisterShortcuts(_navigatableKivtabButtons);
    if (!_navigatableKivtabButtons.empty()) {
        // Documents are hooked before the announcement, so that listeners who react to the new
        // buttons find the document events already connected.
        ProcessTheoryPageCallbacks(_navigatableKivtabButtons);
        RaiseKivtabButtonsChanged();
    }
}

void KeyboardNavigationController::RaiseKivtabButtonsChanged() {
    if (_navigatableKivtabButtons.empty() || !_navigatablesChanged.HasHandlers()) {
        return;
    }
    Viewables list;
    for (const Ptr<GUIButton> button : _navigatableKivtabButtons) {
        if (button) {
            list.emplace_back(button);
        }
    }
    _navigatablesChanged(list);
}

// Moves the choice by one press through the shared list and, where there are videos, through those
// after the buttons. An index of -1 means that nothing is chosen, and -2 that the walk is among
// the videos. Buttons that cannot be chosen are stepped over within the same press.
void KeyboardNavigationController::SelectNextKivtabObject(bool reverse) {
    const bool isPopupOnRaisedKivtab = IsKivtabNavigationMode() && IsUIPopupNavigationMode();
    // Only the light goes out here; the current references stay, since whether a button is still
    // chosen decides where the walk starts.
    ResetPreviousKivtabObjectHighlighting(false);
    // The buttons of a tablet just raised are listed a second after it stands; a press before that lists them now,
    // so that each press moves the choice once.
    if (_navigatableKivtabButtons.empty()) {
        EnsureValidKivtabNavigatables();
    }
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    if (engine && engine->IsKelvoAvailable() && _selectedKivtabIndex == -2 && _isMarkdownVideoNavigatable &&
        SelectNextMarkdownVideo(false)) {
        return;
    }
    const int count = static_cast<int>(_navigatableKivtabButtons.size());
    // From index 2, Tab starts at 3 and Backspace at 1. Both special values lead forward to 0, as
    // -2 + 1 is raised to 0.
    int start = reverse ? _selectedKivtabIndex - 1 : std::max(_selectedKivtabIndex + 1, 0);
    if (const std::optional<int> place = StartAtThePlaceOfTheGoneChoice(reverse)) {
        start = *place;
    }
    // Going back from -1 gives -2, which means nothing was chosen, so the walk begins at the last
    // button. Going back from 0 gives -1 and is left to the loop, which handles running off the
    // list.
    if (reverse && start <= -2) {
        start = count - 1;
    }
    _selectedKivtabIndex = start;
    for (int k = 0; k < count; ++k) {
        int candidate = reverse ? start - k : start + k;
        if (candidate >= count || candidate < 0) {
            // Running off either end enters the videos from their start instead of wrapping. The
            // index is set to -2 first, because that is what sends the nested call into the video
            // walk.
            if (_isMarkdownVideoNavigatable) {
                _selectedMarkdownVideoIndex = -1;
                _selectedKivtabIndex = -2;
                SelectNextKivtabObject(false);
                return;
            }
            // Without videos the list wraps: of five buttons, candidate 5 becomes 0 and candidate
            // -1 becomes 4.
            candidate = candidate >= count ? candidate - count : candidate + count;
        }
        const Ptr<GUIButton> button = _navigatableKivtabButtons[static_cast<size_t>(candidate)];
        if (!button) {
            continue;
        }
        // With a popup over the raised tablet, visible buttons without a name are passed over,
        // even if they have an alternative text.
        if (isPopupOnRaisedKivtab && button->IsVisibleInHierarchy() && button->GetName().empty()) {
            continue;
        }
        // Outside popups a button needs a name or an alternative text to be chosen. In a popup
        // that is not over the raised tablet, a nameless one can still be reached.
        if (!button->IsVisibleInHierarchy() ||
            (!IsUIPopupNavigationMode() && button->GetName().empty() && AltTextOf(*button).empty())) {
            continue;
        }
        ChooseKivtabButton(candidate);
        return;
    }
}

// The index must point at a live entry, as the button is used without a further check;
// SelectNextKivtabObject makes sure of that before the call.
void KeyboardNavigationController::ChooseKivtabButton(int index) {
    const Ptr<GUIButton> button = _navigatableKivtabButtons[static_cast<size_t>(index)];
    _selectedKivtabIndex = index;
    _buttonsBeforeTheGoneChoice.clear();
    // A hyperlink or video chosen earlier would otherwise stay the target of Return.
    _currentHyperlinkButton = nullptr;
    _currentMarkdownVideoButton = nullptr;
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        TakeOverFromThePointer();
        PerformGUIButtonHover(button, true);
    }
    _currentKivtabButton = button;
    _selectedKivtabObjectName = button->GetName();
    RaiseSelected(*button);
}

bool KeyboardNavigationController::SelectNextMarkdownVideo(bool reverse) {
    // -2 marks the videos as walked through. Returning false tells the caller to go on with the
    // buttons itself.
    if (_selectedMarkdownVideoIndex == -2) {
        return false;
    }
    const int count = static_cast<int>(_kivtabMarkdownVideoButtons.size());
    int index = _selectedMarkdownVideoIndex;
    while (true) {
        // With two videos, the index goes forward from -1 to 0, then 1, and then 2, which ends the
        // loop. Backwards, -1 starts at the last video, and stepping below 0 ends it.
        index = reverse ? (index == -1 ? count - 1 : index - 1) : index + 1;
        if (index < 0 || index >= count) {
            break;
        }
        const Ptr<Kelvo::UIButton> video = _kivtabMarkdownVideoButtons[static_cast<size_t>(index)];
        if (!video || !video->IsEnabled()) {
            continue;
        }
        _selectedMarkdownVideoIndex = index;
        _currentMarkdownVideoButton = video;
        _currentHyperlinkButton = nullptr;
        // Only one of link, video and button may be the current target, because
        // ClickCurrentKivtabObject presses the first it finds in that order.
        _currentKivtabButton = nullptr;
        TakeOverFromThePointer();
        PerformUIButtonHover(video, true);
        _selectedKivtabObjectName = video->GetGameObject().GetName();
        if (_otherButtonSelected.HasHandlers()) {
            _otherButtonSelected(_selectedKivtabObjectName);
        }
        return true;
    }
    // The videos are used up, so the same press moves on to the buttons: the index of -1 lets that
    // walk start afresh. The result is true because the press has been dealt with by the nested
    // call.
    _selectedMarkdownVideoIndex = -2;
    _selectedKivtabIndex = -1;
    _currentMarkdownVideoButton = nullptr;
    SelectNextKivtabObject(reverse);
    return true;
}

// Collects the enabled, uncovered buttons under objects named Hyperlink in the tablet's view. If
// they are the same as before, the index is kept and nothing is announced. If there are none, the
// old list is dropped without an announcement.
void KeyboardNavigationController::EnsureValidKivtabHyperlinks() {
    const Ptr<Kelvo::GameObject> root = ObjectOfView(_kivtabScreenView.Get());
    std::vector<Weak<Kelvo::UIButton>> links;
    if (root) {
        for (const auto& transform : root->GetComponentsInChildren<Kelvo::Transform>()) {
            if (transform->GetGameObject().GetName() != "Hyperlink") {
                continue;
            }
            for (const auto& button : transform->GetGameObject().GetComponentsInChildren<Kelvo::UIButton>()) {
                if (button->IsEnabled()) {
                    links.emplace_back(button);
                }
            }
        }
    }
    CheckOtherButtonsAreBlocked(links);
    _isHyperlinkNavigatable = !links.empty();
    if (SameItems(links, _hyperlinkButtons)) {
        return;
    }
    _hyperlinkButtons.clear();
    _selectedHyperlinkIndex = -1;
    if (links.empty()) {
        return;
    }
    _hyperlinkButtons = links;
    std::vector<std::string> names;
    for (const Ptr<Kelvo::UIButton> link : links) {
        const Ptr<Kelvo::UILabel> label = link->GetGameObject().GetComponentInChildren<Kelvo::UILabel>();
        names.push_back(label ? label->GetText() : std::string("Hyperlink"));
    }
    if (_otherButtonsChanged.HasHandlers()) {
        _otherButtonsChanged(names);
    }
}

void KeyboardNavigationController::SelectNextHyperlink(bool reverse, const std::function<void()>& onEndListReached) {
    // A document that asks for its links to be walked while it has none, as after a link led to a page that could
    // not be had, ends the walk at once: kept on, it would take every Tab and Backspace and say nothing.
    if (_selectedHyperlinkIndex == -2 || (!_isHyperlinkNavigatable && !onEndListReached)) {
        return;
    }
    ResetPreviousKivtabObjectHighlighting(false);
    // A count of 0 skips the loop, so a call with a callback goes straight to reporting the end.
    const int count = _isHyperlinkNavigatable ? static_cast<int>(_hyperlinkButtons.size()) : 0;
    int index = _selectedHyperlinkIndex;
    while (count > 0) {
        index = reverse ? (index == -1 ? count - 1 : index - 1) : index + 1;
        if (index < 0 || index >= count) {
            break;
        }
        const Ptr<Kelvo::UIButton> link = _hyperlinkButtons[static_cast<size_t>(index)];
        if (!link || !link->IsEnabled()) {
            continue;
        }
        _selectedHyperlinkIndex = index;
        _currentHyperlinkButton = link;
        _currentMarkdownVideoButton = nullptr;
        _currentKivtabButton = nullptr;
        TakeOverFromThePointer();
        PerformUIButtonHover(link, true);
        const Ptr<Kelvo::UILabel> label = link->GetGameObject().GetComponentInChildren<Kelvo::UILabel>();
        _selectedKivtabObjectName = label ? label->GetText() : std::string("Hyperlink");
        if (_otherButtonSelected.HasHandlers()) {
            _otherButtonSelected(_selectedKivtabObjectName);
        }
        return;
    }
    // The walks through videos and buttons are set back too, so that the next press after the
    // links starts them from the beginning.
    _selectedMarkdownVideoIndex = -1;
    _selectedKivtabIndex = -1;
    _currentHyperlinkButton = nullptr;
    if (onEndListReached) {
        // Reset before the callback runs, so the links can be walked again, even from within the
        // callback. Without a callback the index becomes -2, which makes further calls return at
        // once until a different set of links is found.
        _selectedHyperlinkIndex = -1;
        onEndListReached();
    } else {
        _selectedHyperlinkIndex = -2;
    }
}

void KeyboardNavigationController::ScrollUpCurrentKivtabObject() {
    if (IsUIPopupNavigationMode()) {
        return;
    }
    // The message goes to the whole object tree of the tablet's screen, so no single scroll area
    // has to be known here. A positive amount scrolls up and a negative one down; while a popup
    // has the keys, neither is sent.
    if (const Ptr<Kelvo::GameObject> root = ObjectOfView(_kivtabScreenView.Get())) {
        root->BroadcastMessage("OnScroll", VerticalScrollingMagnitude);
    }
}

void KeyboardNavigationController::ScrollDownCurrentKivtabObject() {
    if (IsUIPopupNavigationMode()) {
        return;
    }
    if (const Ptr<Kelvo::GameObject> root = ObjectOfView(_kivtabScreenView.Get())) {
        root->BroadcastMessage("OnScroll", -VerticalScrollingMagnitude);
    }
}

void KeyboardNavigationController::ClickCurrentKivtabObject() {
    if (const Ptr<Kelvo::UIButton> link = _currentHyperlinkButton) {
        PerformUIButtonClick(link);
        return;
    }
    if (const Ptr<Kelvo::UIButton> video = _currentMarkdownVideoButton) {
        PerformUIButtonClick(video);
        return;
    }
    const Ptr<GUIButton> button = _currentKivtabButton;
    if (!button) {
        return;
    }
    // Content may hide the chosen button before Return, as a page hides its Continue once it asks a question; a
    // pointer cannot press it then, and neither does the key.
    if (!button->IsVisibleInHierarchy()) {
        _currentKivtabButton = nullptr;
        return;
    }
    // What was pressed stays chosen, lit, and Return alone presses it again, as a pointer that rests on it: the
    // greeting's Continue on each of its pages, a tab. What the press takes away leaves nothing chosen, once it goes.
    PerformGUIButtonClick(*button);
    if (IsUIPopupNavigationMode()) {
        // The press may have closed the popup or changed its buttons, so the task decides anew who
        // owns the keys before the choice is examined below.
        CheckCurrentTask();
    }
    DropTheKivtabChoiceOnceGone();
    // Handlers of the press may have dropped the choice or made another one, so the light is put
    // back only if this button is still the chosen one.
    if (_currentKivtabButton == button && Helpers::KelvoHelper::IsKelvoAvailable()) {
        PerformGUIButtonHover(button, true);
    }
}

// Membership in the current list matters as well as visibility: a button that is still visible but
// has been replaced in the list, or whose tablet has been lowered with no popup shown, no longer
// counts as chosen.
bool KeyboardNavigationController::IsStillPressable(const GUIButton& button) const {
    if (!button.IsVisibleInHierarchy() || !button.IsClickable()) {
        return false;
    }
    const bool isListed = std::ranges::any_of(_navigatableKivtabButtons,
                                              [&](const Weak<GUIButton>& entry) { return entry.Get() == &button; });
    return isListed && (IsUIPopupNavigationMode() || IsKivtabRaised());
}

void KeyboardNavigationController::DropTheKivtabChoiceOnceGone() {
    const Ptr<GUIButton> chosen = _currentKivtabButton;
    if (!chosen || IsStillPressable(*chosen)) {
        return;
    }
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        PerformGUIButtonHover(chosen, false);
    }
    // Done before the choice is cleared and while the list still contains the button, because its
    // place is read from that list.
    KeepThePlaceOfTheGoneChoice(*chosen);
    _currentKivtabButton = nullptr;
    _selectedKivtabObjectName.clear();
    _selectedKivtabIndex = -1;
}

void KeyboardNavigationController::KeepThePlaceOfTheGoneChoice(const GUIButton& button) {
    const auto at = std::ranges::find_if(_navigatableKivtabButtons,
                                         [&](const Weak<GUIButton>& entry) { return entry.Get() == &button; });
    if (at != _navigatableKivtabButtons.end()) {
        // Stores the buttons in front of the gone one: if C vanishes from A, B, C, D, then A and B
        // are kept. For a button at the front nothing is stored, which later reads as no place
        // remembered. A button that is not listed leaves the earlier place unchanged.
        _buttonsBeforeTheGoneChoice.assign(_navigatableKivtabButtons.begin(), at);
    }
}

std::optional<int> KeyboardNavigationController::StartAtThePlaceOfTheGoneChoice(bool reverse) {
    // The remembered place applies only while nothing is chosen; a choice made in the meantime
    // decides the next step by its own index.
    if (_buttonsBeforeTheGoneChoice.empty() || _selectedKivtabIndex != -1 || _currentKivtabButton) {
        return std::nullopt;
    }
    // The place is after the last button before the gone one that is still listed, as the Continue that follows the
    // answers of a question stands after the tabs that stood before them.
    int after = 0;
    // Searches from the nearest neighbour outwards. With A and B remembered and A, D, E now
    // listed, B is not found and A is at 0, so the place is 1: Tab starts at D, and Backspace at
    // A.
    for (auto before = _buttonsBeforeTheGoneChoice.rbegin(); before != _buttonsBeforeTheGoneChoice.rend(); ++before) {
        const Ptr<GUIButton> button = *before;
        const auto at = std::ranges::find_if(_navigatableKivtabButtons,
                                             [&](const Weak<GUIButton>& entry) { return button && entry == button; });
        if (at != _navigatableKivtabButtons.end()) {
            after = static_cast<int>(at - _navigatableKivtabButtons.begin()) + 1;
            break;
        }
    }
    // Used once; the following press goes by the index of whatever this one chooses.
    _buttonsBeforeTheGoneChoice.clear();
    const int count = static_cast<int>(_navigatableKivtabButtons.size());
    if (reverse) {
        // When none of the remembered buttons is left, the place is 0: going back then starts at
        // the last button and going forward at the first. A place behind the last button also
        // leads forward to the first.
        return after > 0 ? after - 1 : count - 1;
    }
    return after < count ? after : 0;
}

void KeyboardNavigationController::ShowTheRoomChoiceAgainOnceThePopupIsGone() {
    if (!_isRoomChoiceHiddenByPopup || _isPopupUIDialogActive) {
        return;
    }
    // Cleared even if there turns out to be nothing to show again, so that one popup leads to one
    // attempt at most.
    _isRoomChoiceHiddenByPopup = false;
    if (_lastSelectedElement && _selectedIndex != NothingSelected && !_isInsideMachineUI) {
        KeepOrResetTheChoice();
    }
}

// Turns the light off on all three kinds of target, of which those not set are simply ignored.
// With true it also forgets them, so Return has nothing to press until a new choice is made.
void KeyboardNavigationController::ResetPreviousKivtabObjectHighlighting(bool nullCurrentButtons) {
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    if (engine && engine->IsKelvoAvailable()) {
        PerformGUIButtonHover(_currentKivtabButton.Get(), false);
        PerformUIButtonHover(_currentHyperlinkButton.Get(), false);
        PerformUIButtonHover(_currentMarkdownVideoButton.Get(), false);
    }
    if (nullCurrentButtons) {
        _currentKivtabButton = nullptr;
        _currentHyperlinkButton = nullptr;
        _currentMarkdownVideoButton = nullptr;
    }
}

// The theory page, documents and images

Ptr<ViewModels::GUI::GUIPage> KeyboardNavigationController::TryGetTheoryPage(GUIButton& button) {
    const Ptr<GUIPage> page = button.GetParent<GUIPage>();
    // Both the kind of track and the id must point to theory; the id is compared without regard to
    // case.
    if (page && page->GetTrackViewAs() == Model::Enums::TrackType::Theory &&
        Text::ToLower(page->GetId()).find("theory") != std::string::npos) {
        return page;
    }
    return nullptr;
}

void KeyboardNavigationController::ProcessTheoryPageCallbacks(const std::vector<Weak<GUIButton>>& buttons) {
    const auto hook = [this](Core::DependencyObject& target, const Core::DependencyProperty& property, auto handler) {
        // Removing before adding leaves one handler however often the same document is processed.
        // The target is recorded once for DetachDocumentHandlers, even if several of its
        // properties are hooked.
        target.RemoveHandler(property, {this, handler});
        target.AddHandler(property, {this, handler});
        if (std::ranges::none_of(_hookedDocuments, [&](const auto& entry) { return entry.Get() == &target; })) {
            _hookedDocuments.emplace_back(&target);
        }
    };
    // The page is looked for only until one has been found, so its visibility handler is not added
    // again with each new list of buttons.
    if (!_theoryPage) {
        for (const Ptr<GUIButton> button : buttons) {
            if (const Ptr<GUIPage> page = button ? TryGetTheoryPage(*button) : nullptr) {
                _theoryPage = page;
                page->AddHandler(GUIPage::IsVisibleProperty,
                                 {this, &KeyboardNavigationController::OnTheoryPageVisibilityChanged});
                break;
            }
        }
    }
    std::vector<Ptr<GUIDialogue>> dialogues;
    std::vector<Ptr<GUIMarkdown>> documents;
    std::vector<Ptr<GUIImageViewer>> viewers;
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    for (const Ptr<GUIButton> button : buttons) {
        if (!button) {
            continue;
        }
        if (button->TryGetViewImage()) {
            if (const auto dialogue = button->GetParent<GUIDialogue>();
                dialogue && std::ranges::find(dialogues, dialogue) == dialogues.end()) {
                dialogues.push_back(dialogue);
            }
        }
        const std::string command = button->GetCommand();
        const auto parameter = button->GetCommandParameter();
        // Only a command given as a binding can lead to its document, and only for these two
        // commands without a parameter. The binding is resolved against the button's own data
        // context.
        if (engine && Helpers::Ploma::BindingHelper::IsBindingExpression(command) &&
            (command.find("ViewImageCommand") != std::string::npos ||
             command.find("IterateLinksCommand") != std::string::npos) &&
            (!parameter || parameter->empty())) {
            const auto binding = engine->GetMarkupExtensionFactory()->CreateBinding(button->GetDataContext(), command);
            const auto& nodes = binding ? binding->GetNodesForVisiting() : std::vector<Ref<Nodes::Node>>{};
            // The last node's target is the object the command is taken from. If it is not a
            // markdown document, the result is null and the button is passed over.
            const Ptr<GUIMarkdown> document =
                nodes.empty() ? nullptr : nodes.back()->GetTarget().TryAs<Ptr<GUIMarkdown>>().value_or(nullptr);
            if (document && std::ranges::find(documents, document) == documents.end()) {
                documents.push_back(document);
            }
            if (binding) {
                // The binding was made just to find the document, so it is taken down as soon as
                // its target has been read.
                binding->TearDown();
            }
        }
        if (button->TryGetImage()) {
            if (const auto viewer = button->GetParent<GUIImageViewer>();
                viewer && std::ranges::find(viewers, viewer) == viewers.end()) {
                viewers.push_back(viewer);
            }
        }
    }
    for (const auto& dialogue : dialogues) {
        hook(*dialogue, GUIDialogue::IsViewingImageProperty, &KeyboardNavigationController::OnIsViewingImageChanged);
    }
    for (const auto& document : documents) {
        hook(*document, GUIMarkdown::IsViewingImageProperty, &KeyboardNavigationController::OnIsViewingImageChanged);
        hook(*document, GUIMarkdown::IsIteratingHyperlinksProperty,
             &KeyboardNavigationController::OnIsIteratingHyperlinksChanged);
    }
    for (const auto& viewer : viewers) {
        hook(*viewer, GUIImageViewer::IsViewSingleItemProperty, &KeyboardNavigationController::OnIsViewingImageChanged);
    }
}

void KeyboardNavigationController::OnTheoryPageVisibilityChanged(bool isVisible) {
    _theoryPageVisible = isVisible;
    if (_theoryPageVisibilityChanged.HasHandlers()) {
        _theoryPageVisibilityChanged(isVisible);
    }
    if (!isVisible) {
        return;
    }
    const Ptr<Interfaces::IEngine> engine = _engineRoot;
    // The first time the page is shown, its document is found and subscribed to further down.
    // Later showings take this branch and announce the article that is selected.
    if (_theoryMarkdown) {
        const auto wikis = engine ? engine->GetWikis() : nullptr;
        if (!wikis) {
            return;
        }
        for (const auto& wiki : *wikis) {
            if (wiki->IsSelected()) {
                if (_selectedWikiChanged.HasHandlers()) {
                    _selectedWikiChanged(*wiki);
                }
                return;
            }
        }
        return;
    }
    const Ptr<GUIPage> page = _theoryPage;
    const auto documents = page ? page->FindChildrenRecursively<GUIMarkdown>() : std::vector<Ptr<GUIMarkdown>>{};
    if (documents.empty()) {
        return;
    }
    _theoryMarkdown = documents.front();
    // Unsubscribing first keeps the handlers single in case this document was already connected.
    documents.front()->OnWikiDownloaded -= {this, &KeyboardNavigationController::OnWikiDownloaded};
    documents.front()->OnWikiDownloaded += {this, &KeyboardNavigationController::OnWikiDownloaded};
    documents.front()->OnReadWiki -= {this, &KeyboardNavigationController::OnReadWiki};
    documents.front()->OnReadWiki += {this, &KeyboardNavigationController::OnReadWiki};
}

void KeyboardNavigationController::OnWikiDownloaded(const Helpers::Ploma::WikiDownloadEventArgs& article) {
    if (_markdownBindingOnWikiDownloaded.HasHandlers()) {
        _markdownBindingOnWikiDownloaded(article);
    }
}

void KeyboardNavigationController::OnReadWiki(const std::string& slug) {
    if (_theoryRead.HasHandlers()) {
        _theoryRead(slug);
    }
}

void KeyboardNavigationController::OnIsViewingImageChanged(Core::DependencyObject& sender,
                                                           const Core::DependencyPropertyChangedEventArgs& change) {
    if (_isViewingImageChanged.HasHandlers()) {
        _isViewingImageChanged(sender, change);
    }
    if (change.NewValue.As<bool>()) {
        return;
    }
    if (Is<GUIDialogue>(sender) || Is<GUIMarkdown>(sender) || Is<GUIImageViewer>(sender)) {
        // Once viewing ends, the handler for that property is taken off after the event has been
        // passed on; ProcessTheoryPageCallbacks puts it back when a new list of buttons is
        // processed.
        sender.RemoveHandler(change.Property, {this, &KeyboardNavigationController::OnIsViewingImageChanged});
    }
}

void KeyboardNavigationController::OnIsIteratingHyperlinksChanged(
    Core::DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs& change) {
    if (change.NewValue.As<bool>()) {
        // The document is noted before its links are gathered, because gathering them can raise an
        // event whose listeners may ask for it. The end of the iteration needs no action here.
        _markdownToIterateHyperlinks = Cast<GUIMarkdown>(&sender);
        EnsureValidKivtabHyperlinks();
    }
}

void KeyboardNavigationController::DetachDocumentHandlers() {
    for (const Ptr<Core::DependencyObject> target : std::exchange(_hookedDocuments, {})) {
        if (!target) {
            continue;
        }
        for (const auto* property : {&GUIDialogue::IsViewingImageProperty, &GUIMarkdown::IsViewingImageProperty,
                                     &GUIImageViewer::IsViewSingleItemProperty}) {
            // The targets are of several types and the list does not say which, so each property
            // is tested before its handler is removed.
            if (target->HasProperty(*property)) {
                target->RemoveHandler(*property, {this, &KeyboardNavigationController::OnIsViewingImageChanged});
            }
        }
        if (target->HasProperty(GUIMarkdown::IsIteratingHyperlinksProperty)) {
            target->RemoveHandler(GUIMarkdown::IsIteratingHyperlinksProperty,
                                  {this, &KeyboardNavigationController::OnIsIteratingHyperlinksChanged});
        }
    }
    // Emptying _theoryMarkdown also makes the next showing of the theory page look for its
    // document and subscribe afresh.
    if (const Ptr<GUIMarkdown> document = std::exchange(_theoryMarkdown, nullptr)) {
        document->OnWikiDownloaded -= {this, &KeyboardNavigationController::OnWikiDownloaded};
        document->OnReadWiki -= {this, &KeyboardNavigationController::OnReadWiki};
    }
}

} // namespace Zemra::Zarar::Accessibility
