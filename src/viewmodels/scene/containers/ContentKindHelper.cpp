/*
 * Lets containers be handled alike whether they hold mixtures in layers or simple contents. Each
 * operation asks ContainsMixture and then works on the layers itself or hands over to the
 * container's own logic for simple contents. A pour is decided in steps: whether the target
 * accepts the source, how much may go, then the transfer, in which a cut function chooses the
 * layers and an action moves each piece. Refusals come back as a reason text or through a
 * callback, while a target without a top mixture throws.
 */
#include "viewmodels/scene/containers/ContentKindHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "localization/labels/Notifications.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/scene/containers/ContentCollection.h"

#include <cmath>
#include <ranges>

namespace Zemra::Zarar::ViewModels {

using Helpers::ContainerNotification;
using Substances::Mixture;
using Substances::MixtureCollection;

namespace {

/// Sums of layers carry rounding noise, which must not count as room or as content.
double RoundVolume(double volume) {
    return Number::Round(volume, 10);
}

} // namespace

// Takes the same fraction of each layer: layers of 30 and 10 with a cut of 20 give 15 and 5. A cut
// above the total takes everything. The total is read before the first cut, since cutAction
// changes the volumes.
void Container::ContentKindHelper::EvenlyGoThruMixtures(Container& container, double totalCut,
                                                        const CutAction& cutAction) {
    const double totalVolume = container.GetMixtures()->GetTotalVolume();
    const double fraction = totalVolume < totalCut ? 1 : totalCut / totalVolume;
    for (const Ptr<Mixture> mixture : container.GetMixtures()->ToVector()) {
        // The comparison also skips the NaN that comes from a cut of 0 on an empty container.
        if (const double part = fraction * mixture->GetVolume(); part > 0) {
            cutAction(*mixture, part);
        }
    }
}

// Empties one layer before it goes on to the next, starting from the end of the collection. With
// layers of 30 and 10 and a cut of 25, the last gives its 10 and the first gives 15. What exceeds
// all layers together is dropped without notice to the caller.
void Container::ContentKindHelper::CutFromTopMixturesToBottom(Container& container, double totalCut,
                                                              const CutAction& cutAction) {
    const std::vector<Ptr<Mixture>> layers = container.GetMixtures()->ToVector();
    for (const Ptr<Mixture> mixture : layers | std::views::reverse) {
        // The part is fixed before cutAction runs, because the layer's volume is no longer the
        // same afterwards.
        if (const double part = std::min(mixture->GetVolume(), totalCut); part > 0) {
            cutAction(*mixture, part);
            totalCut -= part;
        }
    }
}

bool Container::ContentKindHelper::ContainsSimpleContents(const Container& container) {
    // The absolute value makes an amount below zero count as content too, once it is large enough.
    return std::abs(container.GetContents()->GetAmount()) >= MinimumAmount;
}

bool Container::ContentKindHelper::ContainsNothing(const Container& container) {
    return !container.ContainsMixture() && !ContainsSimpleContents(container);
}

// A mixture takes precedence: while there is one, simple contents are not added to the result.
double Container::ContentKindHelper::GetAmount(const Container& container) {
    return container.ContainsMixture() ? container.GetMixtures()->GetTotalVolume()
                                       : container.GetContents()->GetAmount();
}

bool Container::ContentKindHelper::CanAcceptContentFrom(const Container& from, const Container& to,
                                                        std::string& reason) {
    // Mixtures skip the checks on type and room here, and room is looked at in GetTransferAmout.
    // The reason is written only when the result is false.
    if (from.ContainsMixture()) {
        return true;
    }
    if (const Ptr<Content> content = to.FindUnacceptableContent(from)) {
        reason = Format(to.GetNotificationFormat(ContainerNotification::ContentNotAcceptable), content->GetTypeName());
        return false;
    }
    if (!to.HasRoomForTypesOf(from)) {
        reason = to.GetNotificationFormat(ContainerNotification::CantTakeContent);
        return false;
    }
    return true;
}

// Past types tell a used container from one that was never filled, which is just as empty but has
// nothing left in it to contaminate.
bool Container::ContentKindHelper::IsEmptiedAfterUse(const Container& to) {
    return to.GetContents()->GetAmount() < MinimumAmount && !to.GetContents()->GetPastContentTypes().empty();
}

// Has to run before the pour: once the target holds an amount again, IsEmptiedAfterUse is false
// and nothing is raised.
void Container::ContentKindHelper::HandleContamitation(const Container& from, Container& to,
                                                       Triggers::DropEventArgs& args) {
    if (from.ContainsMixture() || !IsEmptiedAfterUse(to)) {
        return;
    }
    // The types must match as a whole, in any order. If the target has held A and B, pouring B and
    // A is fine, but pouring A alone raises the event.
    if (!std::ranges::is_permutation(to.GetContents()->GetPastContentTypes(),
                                     from.GetContents()->GetCurrentContentTypes())) {
        to.OnContaminated(args);
    }
}

// For a mixture the amount starts as everything available and is lowered in turn by the target's
// room, the source's drop amount and the residue that must stay behind. A result of 0 for a
// mixture means that refuse has been called with the reason.
double Container::ContentKindHelper::GetTransferAmout(Container& from, Container& to, const Refusal& refuse) {
    if (!from.ContainsMixture()) {
        return from.GetTransferAmout(to);
    }
    const double available = GetAmount(from);
    double amount = available;
    // A negative maximum stands for no limit, so the room is not checked at all.
    if (to.GetMaxAmount() >= 0) {
        const double room = RoundVolume(to.GetMaxAmount() - GetAmount(to));
        if (room <= 0) {
            refuse(to.GetNotificationFormat(ContainerNotification::CantAddIsFull), to, Helpers::AudioId::ContainerFull);
            return 0;
        }
        amount = std::min(amount, room);
    }
    // A drop amount of 0 or less sets no limit on a single pour.
    if (from.GetDropAmount() > 0) {
        amount = std::min(amount, from.GetDropAmount());
    }

    // With 100 available, 95 to pour and a minimum of 10, only 5 would stay, so 5 are missing and
    // the pour shrinks to 90. If the source has less than its minimum, the amount falls below 0
    // and is refused further down.
    const double missingResidue = std::max(from.GetActualMinimumAmount() - (available - amount), 0.0);
    amount = RoundVolume(amount - missingResidue);
    // What would stay behind is rounding noise: all of it goes, as a pour by tilting takes it, where a cut short of
    // the whole by that noise would leave a trace of every layer that shows as a film of liquid.
    if (amount > 0 && RoundVolume(available - amount) <= 0) {
        // Returns the unrounded volume, so that the cut fraction comes out as exactly 1.
        return available;
    }
    if (amount <= 0) {
        refuse(from.GetNotificationFormat(ContainerNotification::CantPickupContent), from, std::nullopt);
        return 0;
    }
    return amount;
}

// The sound is used only for simple contents, the cut function and transferredMixtures only for
// mixtures.
void Container::ContentKindHelper::TransferContentTo(Container& from, Container& to, const std::string& soundId,
                                                     double amount, MixturesCutFunction cut,
                                                     Ptr<MixtureCollection> transferredMixtures) {
    if (from.ContainsMixture()) {
        TransferMixturesTo(from, to, amount, cut, transferredMixtures);
    } else {
        from.TransferContentTo(to, soundId, amount);
    }
}

void Container::ContentKindHelper::TransferMixturesTo(Container& from, Container& to, double amount,
                                                      MixturesCutFunction cut,
                                                      Ptr<MixtureCollection> transferredMixtures) {
    ResetDisbalancedFlag(*from.GetMixtures());
    ResetDisbalancedFlag(*to.GetMixtures());
    const Ptr<Mixture> top = to.GetMixtures()->GetTopMixture();
    const Ptr<Mixture> transferredTop = transferredMixtures ? transferredMixtures->GetTopMixture() : nullptr;
    // Checked before the cut, so that a target without a layer to receive the liquid fails while
    // the source is still untouched.
    if (!top) {
        throw PlatformException("Cannot identify top mixture for destination container [{0}].",
                                DebugHelper::GetDisplayName(to));
    }

    // Pieces from all layers end up in the one top mixture of the target. If transferredMixtures
    // has a top mixture, the same pieces are added there as well, which gives the caller a record
    // of what was poured.
    cut(from, amount, [&](Mixture& mixture, double volume) {
        const Substances::MixtureShare piece = mixture.TakeShare(volume);
        piece.AddTo(*top);
        if (transferredTop) {
            piece.AddTo(*transferredTop);
        }
    });
    // Waits until the cut is done, since the target's top mixture may itself be empty until the
    // first piece arrives.
    from.GetMixtures()->EnsureNoEmptyMixtures();
    to.GetMixtures()->EnsureNoEmptyMixtures();
    from.ResetTooltip();
    to.ResetTooltip();
}

void Container::ContentKindHelper::ResetDisbalancedFlag(MixtureCollection& mixtures) {
    for (const Ptr<Mixture> mixture : mixtures) {
        mixture->SetIsDisbalanced(false);
    }
}

} // namespace Zemra::Zarar::ViewModels
