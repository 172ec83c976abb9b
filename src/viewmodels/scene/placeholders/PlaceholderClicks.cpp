/*
 * Turns clicks and drops on a placeholder into moves between it and the learner's hands.
 * RaiseClickEvent compares the placeholder with the clicking hand: an empty hand at a filled
 * placeholder leads to PickUp, a full hand at an empty one to Receive, which chooses by behaviour.
 * Picking up, dropping in and throwing away ask the player for the move and finish in a callback,
 * so code after the request must not assume that the element has already changed place. A dragged
 * element needs no such move and is transferred at once.
 */
#include "viewmodels/scene/placeholders/Placeholder.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "foundation/text/StringExtensions.h"
#include "localization/labels/Notifications.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels {

using Model::Enums::Behaviour;

void Placeholder::Raise(const ItemEvent& event, Ptr<Element> element) {
    event(*this, *Make<Triggers::ElementEventArgs>(element));
}

// Passes a click on as if the placeholder itself had been clicked. One already marked handled
// stops here, and so does one without ElementClickEventArgs, as RaiseClickEvent needs the hand
// that they name.
void Placeholder::CurrentElementClickHandler(Viewable&, Triggers::ClickEventArgs& args) {
    if (const auto click = Cast<Triggers::ElementClickEventArgs>(args); click && !click->Handled) {
        RaiseClickEvent(*click);
    }
}

// Two full sides or two empty ones move nothing. The base class gets the click whether or not a
// move was started, and also when there is no player.
void Placeholder::RaiseClickEvent(Triggers::ElementClickEventArgs& args) {
    if (const Ptr<Player> player = GetEngineRoot()->GetPlayer()) {
        const Ptr<Element> held = player->GetHoldingElement(args.Hand);
        if (HasElement() && !held && CanBePickedUpFrom()) {
            PickUp(args);
        } else if (!HasElement() && held && Accepts(*held)) {
            Receive(*held, args);
        }
    }
    Super::RaiseClickEvent(args);
}

// The behaviour must be Normal, so a click does not take an element out of a Duplicate or Drop
// placeholder. The element and the placeholder must both allow the pick-up. The hand is not looked
// at here; RaiseClickEvent has done that.
bool Placeholder::CanBePickedUpFrom() const {
    const Ptr<Element> element = GetCurrentElement();
    return element && !element->IsFocusableAdjusted() && GetPlaceholderBehaviour() == Behaviour::Normal &&
           element->IsPickUpAllowed() && IsPickUpAllowed() && element->IsClickable();
}

void Placeholder::PickUp(Triggers::ElementClickEventArgs& args) {
    SubscribeToTriggerCompletion(Model::Enums::Event::PreviewItemPickup);
    PreviewItemPickup(*this, args);
    // Read again after the preview, as its handlers may have refused the move, hidden the
    // placeholder or emptied it.
    const Ref<Element> element = GetCurrentElement();
    if (args.Handled || !IsShowing() || !element) {
        return;
    }
    // The callback keeps its own reference to the element and a copy of the hand, as it may run
    // after `args` has gone. The click counts as handled once the move is asked for, not when the
    // hand arrives.
    GetEngineRoot()->GetPlayer()->PickupElement(
        args.Hand, element,
        {this, [this, element, hand = args.Hand] { OnHandArrived(HandMove::PickUp, *element, hand); }});
    GetEngineRoot()->GetFocusManager()->ExitExamineModeIfNoInteraction();
    args.Handled = true;
}

// Expects an empty placeholder that accepts `held`, as RaiseClickEvent has checked. ShowMessage
// leaves the element in the hand.
void Placeholder::Receive(Element& held, Triggers::ElementClickEventArgs& args) {
    switch (GetPlaceholderBehaviour()) {
    case Behaviour::Trash:
        ThrowAway(held);
        break;
    case Behaviour::Replace:
        Replace(held, args.Hand);
        break;
    case Behaviour::ShowMessage:
        GetEngineRoot()->GetConversationManager()->ShowHelperMessage(
            Helpers::Extensions::StringExtensions::Localize(GetMessageToShow()), this);
        break;
    case Behaviour::Normal:
    case Behaviour::Duplicate:
    case Behaviour::Drop:
        DropIn(held, args);
        break;
    }
}

void Placeholder::ThrowAway(Element& held) {
    const Ptr<IEngine> engine = GetEngineRoot();
    if (!held.GetAllowTrashing()) {
        engine->GetAudioCenter()->Play("Cancel");
        engine->GetConversationManager()->ShowHelperMessage(
            Helpers::Notifications::Container::Get(Helpers::ContainerNotification::CantThrowAway), this);
        return;
    }
    // Asked before the drop: once the element has left the hand, HandHoldingElement would answer
    // Unknown.
    const Model::HandType hand = engine->GetPlayer()->HandHoldingElement(held);
    engine->GetPlayer()->DropHoldingElement(held, this, true, {this, [this, element = Ref<Element>(held), hand] {
                                                                   OnHandArrived(HandMove::Trash, *element, hand);
                                                               }});
}

// The hand matters for a drop alone, where it goes into new click arguments; the other moves
// ignore it.
void Placeholder::OnHandArrived(HandMove move, Element& element, Model::HandType hand) {
    switch (move) {
    case HandMove::PickUp:
        Raise(ItemPickup, element);
        break;
    case HandMove::Drop:
        OnDropHoldingElement(element, *Make<Triggers::ElementClickEventArgs>(hand, this));
        break;
    case HandMove::Trash:
        TrashElement(element);
        break;
    case HandMove::Pour:
    case HandMove::PourMixtures:
        throw ElementException(this, "A hand pours at containers, not at a placeholder.");
    }
}

// The event comes before Discard, so that handlers still meet the element as it was.
void Placeholder::TrashElement(Element& element) {
    Raise(ItemTrashed, element);
    element.Discard();
    GetEngineRoot()->GetAudioCenter()->Play(Model::Enums::SoundIds::Trash);
}

// The old element must leave the hand before the replacement is picked up into that same hand. No
// callback is passed, so neither ItemTrashed nor ItemDropped is raised from here.
void Placeholder::Replace(Element& held, Model::HandType hand) {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    player->DropHoldingElement(held, nullptr, true);
    held.Discard();
    const Ref<Element> replacement = InstantiateViewModel(GetReplacementItemId(), "", true);
    replacement->Show();
    player->PickupElement(hand, replacement);
}

void Placeholder::DropIn(Element& held, Triggers::ElementClickEventArgs& args) {
    SubscribeToTriggerCompletion(Model::Enums::Event::PreviewItemDrop);
    // The preview has arguments of its own that name the held element, so a refusal is read from
    // them and not from the click. The click is marked handled below even when the drop is
    // refused.
    const auto preview = Make<Triggers::ElementClickEventArgs>(args.Hand, held);
    PreviewItemDrop(*this, *preview);
    if (!preview->Handled) {
        const auto complete = [this, element = Ref<Element>(held), click = Ref<Triggers::ElementClickEventArgs>(args)] {
            OnDropHoldingElement(*element, *click);
        };
        GetEngineRoot()->GetPlayer()->DropHoldingElement(held, this, false, {this, complete});
        GetEngineRoot()->GetFocusManager()->ExitExamineModeIfNoInteraction();
    }
    args.Handled = true;
}

// An element that answers true has dealt with the drop itself, and ItemDropped is not raised. The
// sound plays either way.
void Placeholder::OnDropHoldingElement(Element& element, const Triggers::ElementClickEventArgs& args) {
    if (ItemDropped.HasHandlers() && !element.RaiseOnDropOnPlaceholder(args)) {
        Raise(ItemDropped, element);
    }
    GetEngineRoot()->GetAudioCenter()->Play(Model::Enums::SoundIds::Drop);
}

// A false answer means that nothing was changed. The element must come from another placeholder,
// since TransferElement empties that one as it fills this one.
bool Placeholder::OnDropDraggingElement() {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    const Ptr<Element> dragged = player ? Cast<Element>(player->GetDraggingItem()) : nullptr;
    if (!dragged || HasElement() || !Accepts(*dragged)) {
        return false;
    }
    const Behaviour behaviour = GetPlaceholderBehaviour();
    const Ptr<Placeholder> source = dragged->GetParent<Placeholder>();
    if (!source || behaviour == Behaviour::Trash || behaviour == Behaviour::Replace ||
        behaviour == Behaviour::ShowMessage) {
        return false;
    }
    TransferElement(source, this, dragged);
    OnDropHoldingElement(*dragged, *Make<Triggers::ElementClickEventArgs>(Model::HandType::Primary, this));
    return true;
}

} // namespace Zemra::Zarar::ViewModels
