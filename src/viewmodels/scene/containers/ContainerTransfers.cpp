// What happens when one container is dropped on another.

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "kit/text/Text.h"
#include "localization/labels/Notifications.h"
#include "model/scene/ContainerModels.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/containers/ContentArithmetic.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/containers/ContentKindHelper.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Assistant.h"

#include <ranges>

namespace Zemra::Zarar::ViewModels {

using Helpers::AudioId;
using Helpers::ContainerNotification;
using Model::Enums::ClosureFacing;

namespace {

// The sound follows the direction of the flow: this one when the dropped container fills itself
// from its target, `PourSound` when it gives to the target.
constexpr const char* PickupSound = "ContentPickup";
constexpr const char* PourSound = "ContentDrop";

} // namespace

std::string Container::GetNotificationFormat(ContainerNotification notification) const {
    return Helpers::Notifications::Container::Get(notification);
}

// Shows the message even when the engine has no audio center. With one, "Cancel" plays for each
// refusal, and `sound` follows through the assistant only where the caller named one.
void Container::Refuse(const std::string& message, Element& at, std::optional<AudioId> sound) const {
    const Ptr<Interfaces::IAudioCenter> audio = GetEngineRoot()->GetAudioCenter();
    if (audio) {
        audio->Play("Cancel");
    }
    GetEngineRoot()->GetConversationManager()->ShowHelperMessage(message, at);
    if (audio && sound) {
        audio->Play(ToText(*sound), Assistant::GetInstance(), true, false, Model::Enums::AudioType::Sound);
    }
}

// The result holds a bare pointer to this container, so it must not be kept longer than the
// container lives.
Container::Refusal Container::GetRefusal() const {
    return std::bind_front(&Container::Refuse, this);
}

// A handled drop is left alone, and so is a container dropped on itself. Any other target that is
// a container starts a transfer, and `Element::OnDrop` then waits until the content has moved (see
// `FinishPour`).
void Container::OnDrop(Triggers::DropEventArgs& args) {
    if (args.Handled) {
        return;
    }
    const Ptr<Container> target = Cast<Container>(args.Target);
    if (!target) {
        Super::OnDrop(args);
    } else if (target != this) {
        DropNormally(args, *target);
    }
}

/// A pipette, which opens downwards, reaches into an upright beaker.
bool Container::CanReachInto(const Container& target) const {
    const ClosureFacing facing = target.GetClosureFacing();
    // A target without a facing can be reached from any side. One that opens upwards needs this
    // container to open downwards, and one that opens downwards is out of reach.
    return facing == ClosureFacing::Irrelevant ||
           (facing == ClosureFacing::Up && GetClosureFacing() == ClosureFacing::Down);
}

// Decides who gives. What the dropped container holds comes first: it pours if it has anything,
// and only an empty one picks up from the target. A mixture on either side sends the drop to
// `OnDropMixture`, because the calls below handle simple contents only.
void Container::DropNormally(Triggers::DropEventArgs& args, Container& target) {
    if (ContainsMixture() || target.ContainsMixture()) {
        OnDropMixture(args, target);
    } else if (ContentKindHelper::ContainsSimpleContents(*this)) {
        // A target that opens downwards takes nothing, and the drop ends without a message.
        if (target.GetClosureFacing() != ClosureFacing::Down) {
            StartTranferringContentTo(target, true, args, PourSound);
        }
    } else if (!ContentKindHelper::ContainsSimpleContents(target)) {
        Refuse(GetNotificationFormat(ContainerNotification::Empty), *this, AudioId::NothingToPickupOrDrop);
    } else if (CanReachInto(target)) {
        // The roles swap here: the target is now the giver, so its pickup switch, transfer tags
        // and drop amount count. `args` still describes the learner's original drop.
        target.StartTranferringContentTo(*this, true, args, PickupSound);
    }
}

// Reached when at least one side holds a mixture, so the other may be empty or hold simple
// contents. Whether the two kinds go together is left to `AdvancedStartTranferringContentTo`.
void Container::OnDropMixture(Triggers::DropEventArgs& args, Container& target) {
    if (ContentKindHelper::ContainsAnything(*this)) {
        if (target.GetClosureFacing() != ClosureFacing::Down) {
            AdvancedStartTranferringContentTo(target, true, args, PourSound, GetRefusal());
        } else {
            Refuse(GetNotificationFormat(ContainerNotification::CantPourContentToContainer), target,
                   AudioId::CannotTransferContent);
        }
    } else if (ContentKindHelper::ContainsAnything(target) && CanReachInto(target)) {
        target.AdvancedStartTranferringContentTo(*this, true, args, PickupSound, GetRefusal());
    } else {
        Refuse(GetNotificationFormat(ContainerNotification::Empty), *this, AudioId::NothingToPickupOrDrop);
    }
}

// Called on the giver. The first rule that fails picks the message, which appears at the giver
// even when the receiver is the one that is closed. False means that the learner has already been
// told, so callers just return.
bool Container::CheckMayGiveTo(Container& to, const Refusal& refuse) {
    if (!GetAllowContentPickup()) {
        refuse(GetNotificationFormat(ContainerNotification::CantPickupContent), *this, AudioId::CannotPickupContent);
    } else if (!to.GetAllowContentTransfer()) {
        refuse(GetNotificationFormat(ContainerNotification::CantTakeContent), *this, AudioId::CannotAddMore);
    } else if (!_transferChecker.AllowTransferTo(to)) {
        refuse(GetNotificationFormat(ContainerNotification::CantPourContentToContainer), *this,
               AudioId::CannotTransferContent);
    } else {
        return true;
    }
    return false;
}

// Called on the receiver. It counts the types that it would hold afterwards, so shared types count
// once: with water and salt here and salt and sugar in `from`, 2 + 0 + 1 = 3, which needs a
// `MaxContentType` of at least 3.
bool Container::HasRoomForTypesOf(const Container& from) const {
    int typeCount = GetContents()->GetCount();
    for (const Ptr<Content> content : *from.GetContents()) {
        typeCount += !GetContents()->ContainsContent(*content->GetActualType());
    }
    return typeCount <= GetMaxContentType();
}

// A single content whose viscosity is not 1 makes this false. Empty contents give true, so callers
// test for emptiness first.
bool Container::IsAllViscous() const {
    return !GetContents()->AnyItem([](Ptr<Content> content) { return content->GetViscosity() != 1; });
}

// Runs on the giver. All the checks come before the contamination step and the amount, so a
// refused transfer raises no contamination and moves nothing.
void Container::StartTranferringContentTo(Container& to, bool animate, Triggers::DropEventArgs& args,
                                          const std::string& soundId) {
    // This throws instead of refusing, so the learner gets no message from here.
    if (IsInfiniteSourceContainer() && to.IsInfiniteSourceContainer()) {
        throw ElementException(this, "Cannot transfer from Infinite container to another Infinite container");
    }
    if (!CheckMayGiveTo(to, GetRefusal())) {
        return;
    }
    if (const Ptr<Content> content = to.FindUnacceptableContent(*this)) {
        Refuse(Format(GetNotificationFormat(ContainerNotification::ContentNotAcceptable), content->GetTypeName()), to,
               AudioId::CannotAddMore);
        return;
    }
    if (!to.HasRoomForTypesOf(*this)) {
        Refuse(GetNotificationFormat(ContainerNotification::CantTakeContent), *this, AudioId::CannotAddMore);
        return;
    }
    if (GetContents()->IsEmpty()) {
        return;
    }
    // Only a receiver that is emptied after use goes through this step for simple contents. A
    // handler that marks the drop as handled stops the transfer before anything has moved.
    if (ContentKindHelper::IsEmptiedAfterUse(to)) {
        ContentKindHelper::HandleContamitation(*this, to, args);
        if (args.Handled) {
            return;
        }
    }

    // No else is needed: `GetTransferAmout` has told the learner why when the amount is not above
    // 0.
    if (const double amount = GetTransferAmout(to); amount > 0) {
        PerformTransfer(to, animate, args, HandMove::Pour, soundId, amount);
    }
    GetEngineRoot()->GetFocusManager()->ExitExamineModeIfNoInteraction();
}

// Follows the same order as `StartTranferringContentTo`, but asks `ContentKindHelper` wherever the
// answer depends on the kind of content, and reports through `refuse`, so the caller decides how a
// refusal is shown.
void Container::AdvancedStartTranferringContentTo(Container& to, bool animate, Triggers::DropEventArgs& args,
                                                  const std::string& soundId, const Refusal& refuse) {
    if (IsInfiniteSourceContainer() && to.IsInfiniteSourceContainer()) {
        throw ElementException(this, "Cannot transfer from an Infinite container to another Infinite container");
    }
    if (!CheckMayGiveTo(to, refuse)) {
        return;
    }
    if (std::string reason; !ContentKindHelper::CanAcceptContentFrom(*this, to, reason)) {
        refuse(reason, to, AudioId::CannotAddMore);
        return;
    }
    if (ContentKindHelper::ContainsNothing(*this)) {
        return;
    }
    // Unchecked, the receiver would hold mixtures and simple contents at once, which no later reading survives.
    if (ContentKindHelper::ContainsAnything(to) && to.ContainsMixture() != ContainsMixture()) {
        refuse(GetNotificationFormat(ContainerNotification::CantTakeContent), *this, AudioId::CannotAddMore);
        return;
    }
    ContentKindHelper::HandleContamitation(*this, to, args);
    if (args.Handled) {
        return;
    }
    // A giver in a hand leaves the rest to the pouring manager: no amount is worked out here, no
    // hand move starts and `args` is not passed on. The checks and the contamination step above
    // have already run by then.
    if (IsPouringMode() && GetParent<Hand>()) {
        GetEngineRoot()->GetPouringManager()->EnterPouringMode(*this, to);
        return;
    }

    if (const double amount = ContentKindHelper::GetTransferAmout(*this, to, refuse); amount > 0) {
        PerformTransfer(to, animate, args, HandMove::PourMixtures, soundId, amount);
    }
    GetEngineRoot()->GetFocusManager()->ExitExamineModeIfNoInteraction();
}

// Without `animate` the content moves before this returns, and `Element::OnDrop` is not called.
void Container::PerformTransfer(Container& to, bool animate, Triggers::DropEventArgs& args, HandMove pour,
                                const std::string& soundId, double amount) {
    if (animate) {
        StartPour(to, pour, soundId, amount, args);
    } else {
        Pour(to, pour, soundId, amount);
    }
}

void Container::StartPour(Container& to, HandMove pour, const std::string& soundId, double amount,
                          Triggers::DropEventArgs& args) {
    // The callback runs after this call has returned, so it holds the drop itself but only a weak
    // reference to the receiver. The amount is the one fixed at the drop and is not worked out
    // again on arrival.
    const auto onPour = [this, receiver = Weak<Container>(to), drop = Ref<Triggers::DropEventArgs>(args), pour, soundId,
                         amount] {
        // A script may have destroyed either while the hand was on its way.
        if (IsDestroyed() || !receiver || receiver->IsDestroyed()) {
            return;
        }
        FinishPour(*receiver, pour, soundId, amount, *drop);
    };
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    // Notes the same giver, receiver, amount and sound that the move uses, and of the drop only
    // its target element.
    player->BeginPourUnderWay(*this, to, pour, soundId, amount, Cast<Element>(args.Target));
    player->PourContent(this, to, {this, onPour});
}

// `PourMixtures` comes from the advanced path, which may carry simple contents too, so
// `ContentKindHelper` sorts out the kind. Any other move takes the path for simple contents.
void Container::Pour(Container& to, HandMove pour, const std::string& soundId, double amount) {
    if (pour == HandMove::PourMixtures) {
        ContentKindHelper::TransferContentTo(*this, to, soundId, amount, &ContentKindHelper::EvenlyGoThruMixtures);
    } else {
        TransferContentTo(to, soundId, amount);
    }
}

void Container::FinishPour(Container& to, HandMove pour, const std::string& soundId, double amount,
                           Triggers::DropEventArgs& args) {
    Pour(to, pour, soundId, amount);
    // Names the base class on purpose: a plain `OnDrop` would land in the container's own override
    // and start another transfer. It comes after `Pour`, so handlers of the drop find the content
    // already moved.
    Element::OnDrop(args);
}

// Gives the smallest of what is here, what still fits and the drop amount. With 50 here and 70 of
// 100 in the receiver, 30 fit; a drop amount of 10 makes that 10, and one of 0 leaves it at 30.
// The result can be 0 or negative, so callers test for above 0.
double Container::GetTransferAmout(Container& to) {
    if (GetContents()->IsEmpty()) {
        return 0;
    }
    if (IsAllViscous()) {
        Refuse(GetNotificationFormat(ContainerNotification::CantPickupContent), *this);
        return 0;
    }

    const double capacity = to.GetCapacityForContents();
    const double room = capacity - to.GetContents()->GetAmount();
    const double available = GetContents()->GetAmount();
    // With a capacity of -1 `room` means nothing, so only what is available limits the amount.
    const double amount = capacity >= 0 ? std::min(available, room) : available;
    if (amount > 0) {
        return GetDropAmount() > 0 ? std::min(amount, GetDropAmount()) : amount;
    }
    if (room <= 0) {
        Refuse(GetNotificationFormat(ContainerNotification::CantAddIsFull), to, AudioId::ContainerFull);
    } else {
        Refuse(GetNotificationFormat(ContainerNotification::CantPickupContent), *this);
    }
    return amount;
}

/// The contents keep the capacity that they were first weighed against and cut whatever rises above it, so a capacity
/// raised later must not let in more than they keep. -1 is an infinite source.
double Container::GetCapacityForContents() const {
    const double own = GetMaxAmount();
    const double kept = GetContents()->GetMaxAmount();
    if (own < 0) {
        return kept;
    }
    // A -1 must drop out before the comparison, since `std::min` would prefer it to a real limit:
    // 200 and -1 give 200, while 200 and 100 give 100.
    return kept < 0 ? own : std::min(own, kept);
}

// Tests emptiness and viscosity again because an animated pour gets here some time after the
// amount was set, and the contents may have changed meanwhile.
void Container::TransferContentTo(Container& to, const std::string& soundId, double transferAmount) {
    if (GetContents()->IsEmpty()) {
        return;
    }
    if (const Ptr<Interfaces::IAudioCenter> audio = GetEngineRoot()->GetAudioCenter(); audio && !soundId.empty()) {
        audio->Play(soundId);
    }
    if (IsAllViscous()) {
        Refuse(GetNotificationFormat(ContainerNotification::CantPickupContent), *this);
        return;
    }
    if (transferAmount <= 0) {
        Refuse(GetNotificationFormat(ContainerNotification::CantAddIsFull), to, AudioId::ContainerFull);
        return;
    }

    // Only what was really removed comes back, and just that is added to the receiver, with
    // `MinAmount` passed along as the part that stays.
    const Ref<Model::ContentsModel> removed = GetContents()->RemoveContentEvenly(transferAmount, GetMinAmount());
    const std::vector<Ptr<Model::ContentModel>> entries = removed->List->ToVector();
    Collections::ContentCollection& receiver = *to.GetContents();
    std::vector<std::string> moved;
    ContentArithmetic::RunInBatch(receiver, [&] {
        // Goes from last to first, and `moved` keeps that order: water and salt removed become
        // salt, water. `AnnounceTransfer` relies on this when it turns the list round again.
        for (const Ptr<Model::ContentModel> entry : entries | std::views::reverse) {
            const ContentType& type = receiver.GetContentType(*entry->Type);
            moved.push_back(type.GetDisplayName());
            receiver.AddContent(type, entry->Amount);
        }
    });
    AnnounceTransfer(to, moved);
}

/// `moved` holds the names of what has moved, last first. A head text of the author's lists them, rather than what is
/// left here: that is nothing at all once the move has emptied this container.
void Container::AnnounceTransfer(Container& to, const std::vector<std::string>& moved) {
    const auto listMoved = [&] { return Text::Join("\n", std::vector(moved.rbegin(), moved.rend())); };
    std::string names = Text::Join(", ", moved);
    // When the player holds the giver this is a pour, announced at the receiver. Otherwise content
    // was picked up from this container, and the message appears here.
    const bool isPour = IsCursorElement();
    // When pouring, the receiver's own head text wins over the giver's. The plain comma-separated
    // names remain only where neither applies.
    if (isPour && to.GetContentsTooltip() != DefaultContentsTooltip) {
        names = FormatContentsTooltip(to.GetContentsTooltip(), listMoved);
    } else if (GetContentsTooltip() != DefaultContentsTooltip) {
        names = FormatContentsTooltip(GetContentsTooltip(), listMoved);
    }

    std::string message;
    if (!isPour) {
        // Without an original tooltip the source counts as unnamed, so its title is left out of
        // the message.
        const std::string sourceTitle = GetOriginalTooltip().empty() ? "" : GetTitle();
        message = Format(GetNotificationFormat(ContainerNotification::PickupContent), names, sourceTitle);
    } else if (const std::string targetName = to.GetOriginalTooltip(); targetName.empty()) {
        message = Format(GetNotificationFormat(ContainerNotification::AddedContent), names);
    } else {
        message = Format(GetNotificationFormat(ContainerNotification::AddedContentIn), names, targetName);
    }
    if (!message.empty()) {
        GetEngineRoot()->GetConversationManager()->ShowHelperMessage(message, isPour ? to : *this);
    }
}

// Unlike `Pour`, this takes the layers from the top instead of evenly, and itself plays no sound,
// shows no message and raises no drop.
void Container::TransferContentInPouringMode(Container& to, double transferAmount,
                                             Ptr<Substances::MixtureCollection> transferredMixtures) {
    ContentKindHelper::TransferMixturesTo(*this, to, transferAmount, &ContentKindHelper::CutFromTopMixturesToBottom,
                                          transferredMixtures);
}

} // namespace Zemra::Zarar::ViewModels
