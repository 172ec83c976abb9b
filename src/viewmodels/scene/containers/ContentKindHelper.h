#pragma once

#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels {

/// The steps of a transfer, for a container whatever it holds.
class Container::ContentKindHelper {
public:
    using CutAction = std::function<void(Substances::Mixture& mixture, double volume)>;
    /// Decides how much of a total each layer gives.
    using MixturesCutFunction = void (*)(Container& container, double totalCut, const CutAction& cutAction);

    static void EvenlyGoThruMixtures(Container& container, double totalCut, const CutAction& cutAction);
    static void CutFromTopMixturesToBottom(Container& container, double totalCut, const CutAction& cutAction);

    static bool ContainsSimpleContents(const Container& container);
    static bool ContainsNothing(const Container& container);
    static bool ContainsAnything(const Container& container) { return !ContainsNothing(container); }
    static double GetAmount(const Container& container);

    static bool CanAcceptContentFrom(const Container& from, const Container& to, std::string& reason);
    /// Whether `to` is empty, but has held something before.
    static bool IsEmptiedAfterUse(const Container& to);
    static void HandleContamitation(const Container& from, Container& to, Triggers::DropEventArgs& args);
    static double GetTransferAmout(Container& from, Container& to, const Refusal& refuse);

    static void TransferContentTo(Container& from, Container& to, const std::string& soundId, double amount,
                                  MixturesCutFunction cut,
                                  Ptr<Substances::MixtureCollection> transferredMixtures = nullptr);
    /// Everything lands in the receiver's top layer; separating it again is left to the rules.
    static void TransferMixturesTo(Container& from, Container& to, double amount, MixturesCutFunction cut,
                                   Ptr<Substances::MixtureCollection> transferredMixtures = nullptr);
    static void ResetDisbalancedFlag(Substances::MixtureCollection& mixtures);
};

} // namespace Zemra::Zarar::ViewModels
