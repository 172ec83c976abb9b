#include "viewmodels/scene/elements/Element.h"

#include "engine/IEngine.h"
#include "engine/managers/ClickCounter.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::ViewModels {
namespace {

/// Nearest first.
std::vector<Ptr<Element>> GetAncestorsExceptSurfaces(const Base& viewModel) {
    std::vector<Ptr<Element>> ancestors;
    for (Ptr<Element> ancestor = viewModel.GetParentElement(); ancestor; ancestor = ancestor->GetParentElement()) {
        if (Is<Surface>(ancestor)) {
            continue;
        }
        Element::AddWithCheck(ancestors, *ancestor);
    }
    return ancestors;
}

} // namespace

void Element::OnGameObjectClick(Model::HandType handType, bool saveInPlayHistory) {
    OnGameObjectClick(handType, saveInPlayHistory, false);
}

void Element::OnGameObjectClick(Model::HandType handType, bool saveInPlayHistory, bool ignoreClickEnabled) {
    if (IsClickIntercepted(handType, saveInPlayHistory)) {
        return;
    }
    GetEngineRoot()->GetClickCounter()->IncreaseElementClicks();
    Element& target = FindValidElementForClickEvent();
    // Its click triggers would drop this click, so it is refused before it counts or is recorded: a replay of the
    // record would otherwise run every click that the learner saw come to nothing.
    const bool isDrop = static_cast<bool>(GetEngineRoot()->GetPlayerHoldingElement(handType));
    const bool canClick = CanClick(target, ignoreClickEnabled);
    const bool isAnswering = canClick && !isDrop && target.IsStillAnsweringAClick();
    const bool isAllowed = canClick && !isAnswering;
    if (saveInPlayHistory && (isAllowed || IsPositionMarkerClick())) {
        RecordClickOn(target);
    }
    // A click that goes on waits for its triggers once: each trigger lets go of one wait when it has run, so a second
    // wait would keep the element waiting for good. A refused click, whatever refused it, runs no trigger and so
    // starts no wait: nothing would ever end it.
    if (isAllowed) {
        target.SubscribeToTriggerCompletion(Model::Enums::Event::Click);
        target.RaiseClickEvent(*Make<Triggers::ElementClickEventArgs>(handType, target));
    }
}

bool Element::IsClickIntercepted(Model::HandType handType, bool saveInPlayHistory) const {
    const Ptr<IEngine> engine = GetEngineRoot();
    if (engine->GetPauseManager()->GetState() != Helpers::PauseState::Play ||
        engine->GetPouringManager()->IsPouringModeActive()) {
        return true;
    }
    const std::vector<bool> answers = PriorityClickActions.AskAll(handType, saveInPlayHistory);
    return std::count(answers.begin(), answers.end(), true) > 0;
}

bool Element::IsPositionMarkerClick() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    return IsPositionMarkerVisible() && !(player && player->IsKivtabEnlarged());
}

void Element::RecordClickOn(Element& target) const {
    if (const auto recorder = GetEngineRoot()->GetPlayHistoryRecorder()) {
        recorder->RecordClick(target);
    }
    DebugHelper::LogFormat(LogCategory::PlayHistory, "Recording user action[{0}] on target [{1}].", ToString(),
                           target.GetFullId());
}

bool Element::IsStillAnsweringAClick() const {
    bool hasClickTrigger = false;
    if (const auto triggers = GetIfMade(TriggersProperty)) {
        for (const Ptr<Triggers::Trigger> trigger : *triggers) {
            const auto eventTrigger = Cast<Triggers::EventTrigger>(trigger);
            if (!eventTrigger || eventTrigger->GetEvent() != Model::Enums::Event::Click) {
                continue;
            }
            hasClickTrigger = true;
            if (const Ptr<Actions::CompositeAction> list = eventTrigger->GetActionsIfMade();
                !list || !list->IsRunning()) {
                return false;
            }
        }
    }
    return hasClickTrigger;
}

bool Element::CanClick(const Element& target, bool ignoreClickEnabled) const {
    const Ptr<IEngine> engine = GetEngineRoot();
    return (target.IsClickEnabled() || ignoreClickEnabled) && !engine->IsPlayerHandsAnimating() &&
           !engine->GetMediaCenter()->IsCameraFading();
}

Element& Element::FindValidElementForClickEvent() {
    // A click on a part goes to the object that the learner would first have to come to, by focusing it. Walking, the
    // learner comes to it on foot: nothing is focused by a click, and a focusable object takes no click at all, so a
    // click handed up to it would be lost, and every thing on a focusable bench would be out of the learner's hands.
    if (IsWalking()) {
        return *this;
    }
    const Ptr<Focusable> focused = FocusThatAClickIsJudgedFrom();
    if (GetFocusableParent() == focused || GetParent<Player>()) {
        return *this;
    }
    const Ptr<Element> shared = FindSharedParent(focused);
    const Ptr<Element> parent = Cast<Element>(GetFocusableParent());
    if (parent == this) {
        throw ElementException(this, "GetFocusableParent() returns self. It will cause a stack overflow.");
    }
    if (shared == parent || (focused && focused->GetFocusableParent() == parent)) {
        return *this;
    }
    if (!parent) {
        throw ElementException(this, "There is no focusable parent for Element '{0}' when it is needed.", GetId());
    }
    return parent->FindValidElementForClickEvent();
}

Ptr<Element> Element::FindSharedParent(Ptr<Focusable> focusable) const {
    if (!focusable) {
        return nullptr;
    }
    const std::vector<Ptr<Element>> own = GetAncestorsExceptSurfaces(*this);
    const auto shared = std::ranges::find_first_of(own, GetAncestorsExceptSurfaces(*focusable));
    return shared == own.end() ? nullptr : *shared;
}

void Element::AddWithCheck(std::vector<Ptr<Element>>& list, Element& element) {
    if (std::ranges::count(list, &element) > 0) {
        throw PlatformException("The list already contains element [{0}].",
                                DebugHelper::GetDisplayName(Ptr<Element>(element)));
    }
    list.emplace_back(element);
}

void Element::RaiseClickEvent(Triggers::ElementClickEventArgs& args) {
    if (args.Handled) {
        CancelEvent();
        return;
    }
    OnPreviewClick(args);
    if (args.Handled) {
        return;
    }
    const Ref<Triggers::ElementClickEventArgs> outcome = ReceiveHeldElement(args);
    if (IsFocusableAdjusted() && !outcome->Handled) {
        Focus();
        outcome->Handled = true;
    }
    SetClickCount(GetClickCount() + 1);
    if (IsShowing()) {
        OnClick(*outcome);
    }
}

/// Gives the arguments that the click goes on with: those of the drop, if it turns out to be one.
Ref<Triggers::ElementClickEventArgs> Element::ReceiveHeldElement(Triggers::ElementClickEventArgs& args) {
    const Ptr<IEngine> engine = GetEngineRoot();
    const Ptr<Element> held = IsFocusableAdjusted() ? nullptr : engine->GetPlayerHoldingElement(args.Hand);
    if (!held || engine->GetMediaCenter()->IsShowMedia()) {
        return args;
    }
    const auto drop = Make<Triggers::DropEventArgs>(args.Hand, this);
    held->OnPreviewDrop(*drop);
    if (!drop->Handled && IsShowing()) {
        held->OnDrop(*drop);
        drop->Handled = true;
    }
    if (drop->Handled) {
        held->CancelDropEvent();
    }
    return drop;
}

bool Element::RaiseOnDropOnPlaceholder(const Triggers::ElementClickEventArgs& args) {
    const auto drop = Make<Triggers::DropEventArgs>(args.Hand, args.Target);
    OnPreviewDrop(*drop);
    return drop->Handled;
}

void Element::OnGameObjectHover(bool isHovered) {
    if (GetEngineRoot()->GetPouringManager()->IsPouringModeActive()) {
        return;
    }
    Element& target = FindValidElementForClickEvent();
    GetEngineRoot()->SetPlayerHoveredItem(isHovered ? &target : nullptr);
    target.OnHover(isHovered);
}

void Element::OnHover(bool isHovered) {
    const auto args = Make<Triggers::ElementClickEventArgs>(Model::HandType::Primary, this);
    if (isHovered) {
        OnMouseEnter(*args);
    } else {
        OnMouseLeave(*args);
    }
    SetProtected(IsMouseOverProperty, isHovered);
}

void Element::SubscribeToTriggerCompletion(Model::Enums::Event eventType) {
    MakeTriggersThatWaitForAClick();
    if (const auto triggers = GetIfMade(TriggersProperty)) {
        for (const Ptr<Triggers::Trigger> trigger : *triggers) {
            if (const auto eventTrigger = Cast<Triggers::EventTrigger>(trigger);
                eventTrigger && eventTrigger->GetEvent() == eventType) {
                GetOccasional().InvokingTriggers.emplace_back(trigger);
                trigger->NoteAwaitedByElement();
            }
        }
    }
    SetIsTriggerActionInvoking(IsAwaitingTriggers());
}

void Element::RemoveInvokingTrigger(Triggers::Trigger& trigger) {
    if (!_occasional) {
        return;
    }
    std::vector<Weak<Triggers::Trigger>>& triggers = _occasional->InvokingTriggers;
    if (const auto position = std::find(triggers.begin(), triggers.end(), &trigger); position != triggers.end()) {
        triggers.erase(position);
        CheckInvokingTriggers();
    }
}

void Element::CheckInvokingTriggers() {
    if (!IsAwaitingTriggers()) {
        SetIsTriggerActionInvoking(false);
    }
}

void Element::CancelEvent() {
    if (_occasional) {
        _occasional->InvokingTriggers.clear();
    }
    SetIsTriggerActionInvoking(false);
}

void Element::SetIsTriggerActionInvoking(bool value) {
    _isTriggerActionInvoking = value;
    IsTriggerActionInvokingChanged();
}

} // namespace Zemra::Zarar::ViewModels
