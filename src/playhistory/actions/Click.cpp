/*
 * Replays a click on an element or a GUI button. InternalUpdate looks for the target on each
 * update and passes it to the engine's clicker, whose callback FinishClick completes the step.
 * While the step is active, a handler on the followed player copies the primary hand into Hand,
 * which decides the hand used for the press. The two tablet clicks reuse this path: one overrides
 * TryFindTarget to supply an element, the other puts a button into Target and finds no element on
 * purpose.
 */
#include "playhistory/actions/Click.h"

#include "engine/IEngine.h"
#include "engine/services/IPlayHistoryClicker.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/InteractionActionModels.h"
#include "playhistory/actions/ButtonSearch.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

// Whatever the left hand holds is taken as the tablet; its type is not checked. Null without a
// player, a left hand or a held element.
Ptr<Element> TabletOf(const IEngine& engine) {
    const Ptr<Player> player = engine.GetPlayer();
    return player && player->GetLeftHand() ? player->GetLeftHand()->GetCurrentElement() : nullptr;
}

} // namespace

const Property<Model::HandType> Click::HandProperty{
    {.Default = Model::HandType::Primary, .Flags = Flag::NonPersistent}};

void Click::Describe(TypeBuilder<Click>& type) {
    type.Property("Hand", HandProperty).Member("IsClickDone", &Click::IsClickDone);
}

void Click::Init(Model::Actions::ClickModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

std::string Click::GetTargetInfo() const {
    return GetComments().empty() ? GetTargetBindingString() : GetComments();
}

std::string Click::GetHeldElementInfo() const {
    return GetHeldElement() ? GetHeldElement()->GetId() : "nothing";
}

std::string Click::GetInfo() const {
    return Format("Clicking {0}, while holding {1}; {2}", GetTargetInfo(), GetHeldElementInfo(), GetId());
}

// Explains a pending click: the target was not found, or it was found and the reasons that still
// block it are listed one per line. Once the click is done, only the base text remains.
std::string Click::ToString() const {
    if (!_targetElement) {
        return Format("Target: {0} is not found", GetTargetBindingString());
    }
    if (_isClickDone) {
        return Super::ToString();
    }
    std::string reasons;
    const auto add = [&](const std::string& reason) { reasons += (reasons.empty() ? "" : "\n") + reason; };
    if (_currentHeldElement && _currentHeldElement->IsTriggerActionInvoking()) {
        add("Held element trigger is not done");
    }
    if (_targetElement->IsTriggerActionInvoking()) {
        add(Format("Target element({0}) trigger is not done", _targetElement->GetId()));
    }
    if (!_targetElement->IsClickEnabled()) {
        add(_targetElement->ClickEnabledReasons());
    }
    return Super::ToString() + Format("\n{0} click is not finished.\nBecause: \n{1}", _targetElement->GetId(), reasons);
}

bool Click::IsSkippableByPlayHistory() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    // Compares with the left hand itself, not with what it holds.
    const bool isOnLeftHand = player && player->GetLeftHand() && GetTarget().GetObject() == player->GetLeftHand();
    return isOnLeftHand || Super::IsSkippableByPlayHistory();
}

void Click::Activate() {
    Super::Activate();
    // Stored before the handler is added, because the handler reads it. Deactivate then detaches
    // from this same player, even if the engine has another one by that time.
    _followedPlayer = GetEngineRoot()->GetPlayer();
    if (_followedPlayer) {
        _followedPlayer->AddHandlerAndInvokeOnce(Player::PrimaryHandProperty,
                                                 {this, &Click::PrimaryHandChangedHandler});
    }
}

void Click::Deactivate() {
    if (_followedPlayer) {
        _followedPlayer->RemoveHandler(Player::PrimaryHandProperty, {this, &Click::PrimaryHandChangedHandler});
    }
    Super::Deactivate();
}

void Click::DoInvoke() {
    // An action can be invoked again, so the counter and both press flags start afresh here.
    _updatesWithoutClick = 0;
    _isButtonPressAsked = false;
    _isElementPressAsked = false;
    Super::DoInvoke();
}

void Click::InternalUpdate(double) {
    // Updates during a hand animation are skipped entirely and do not count towards the timeout.
    if (GetEngineRoot()->IsPlayerHandsAnimating()) {
        return;
    }
    // Cleared ahead of the press, so that a FinishClick running within this same update still
    // leaves it true.
    _isClickDone = false;
    if (const Ptr<Element> element = TryFindTarget()) {
        _targetElement = element;
        if (CanClick(*element)) {
            // The exchange returns the old flag, so only the first clickable update sends the
            // press. Later updates wait for the callback.
            if (!std::exchange(_isElementPressAsked, true)) {
                PrepareToClickElement(*element, GetHand());
            }
        } else if (static_cast<float>(++_updatesWithoutClick) > GetMinimumTimeout()) {
            // The limit is compared with a number of updates: at a minimum timeout of 3, the
            // fourth unclickable update ends the step without a click. A clickable update in
            // between does not reset the count.
            Complete();
        }
    } else if (const auto button = Cast<GUI::GUIButton>(GetTarget()); button && !_isButtonPressAsked) {
        // Set before the press so that following updates do not repeat it. A button goes straight
        // to the clicker, without the CanClick test or the timeout.
        _isButtonPressAsked = true;
        ClickTarget(*button, GetHand(), {this, &Click::FinishClick}, false);
    }
}

bool Click::CanClick(const Element& element) const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    const auto tabletHand = player ? player->GetHandHoldingKivtab() : nullptr;
    // A visible position marker makes up for a disabled click, except while the tablet is
    // enlarged. Without a player or a hand holding the tablet, the marker alone is enough.
    return element.IsClickEnabled() ||
           (element.IsPositionMarkerVisible() && !(tabletHand && tabletHand->IsKivtabEnlarged()));
}

void Click::PrepareToClickElement(Element& element, Model::HandType hand) {
    if (!element.IsFocusableAdjusted()) {
        _currentHeldElement = GetEngineRoot()->GetPlayerHoldingElement(hand);
        // The comparison is with the exact type: a plain Placeholder skips the subscriptions, a
        // class derived from it does not.
        if (_currentHeldElement && element.RuntimeType() != TypeOf<Placeholder>()) {
            // Subscribed before the press is sent, since the press itself may cause the drop.
            _currentHeldElement->SubscribeToTriggerCompletion(Model::Enums::Event::PreviewDrop);
            _currentHeldElement->SubscribeToTriggerCompletion(Model::Enums::Event::Drop);
        }
    }
    // A clicker that waits until nothing covers the element presses it later: the step ends with that press, so that
    // the next one cannot come first.
    ClickTarget(element, hand, {this, &Click::FinishClick}, true);
}

void Click::ClickTarget(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
                        bool rotateTowards) {
    if (GetEngineRoot()->GetReplayMode()) {
        DebugHelper::Log(LogCategory::Platform, GetInfo());
    }
    GetEngineRoot()->GetPlayHistoryRecorder()->GetPlayHistoryClicker()->Click(clickable, hand, onFinished,
                                                                              rotateTowards);
}

void Click::FinishClick() {
    _isClickDone = true;
    // The callback may arrive after the step has ended, for instance through the timeout. Then
    // only the flag changes and Complete is not called twice.
    if (IsRunning()) {
        Complete();
    }
}

void Click::PrimaryHandChangedHandler() {
    // Without a primary hand, Hand keeps its last value.
    if (const auto hand = _followedPlayer->GetPrimaryHand()) {
        SetHand(hand->GetHandType());
    }
}

void ShowKivtabClick::Init(Ptr<IViewModel> parent) {
    Super::Init(*Make<Model::Actions::ClickModel>(), parent);
}

// Ignores Target and looks at the left hand on each call, so a tablet picked up later is still
// found.
Ptr<Element> ShowKivtabClick::TryFindTarget() {
    return TabletOf(*GetEngineRoot());
}

void HideKivtabClick::Init(Ptr<IViewModel> parent) {
    Super::Init(*Make<Model::Actions::ClickModel>(), parent);
}

void HideKivtabClick::Activate() {
    Super::Activate();
    const Ptr<Element> tablet = TabletOf(*GetEngineRoot());
    const Ptr<Screen> screen = tablet ? tablet->GetScreens()->GetItem(0) : nullptr;
    const auto page = screen && screen->GetGUIScreen() ? screen->GetGUIScreen()->GetGUIPages()->GetItem(0) : nullptr;
    // TryFindTarget returns null in this class, which sends InternalUpdate to its button branch.
    // The button is looked up once per activation, and a hidden one is accepted. If the tablet,
    // screen or page is null, Target becomes null and no press is sent.
    SetTarget(page ? Core::PlayHistory::FindButton(*page, ShrinkKivtabCommand, false) : nullptr);
}

} // namespace Zemra::Zarar::ViewModels::Actions
