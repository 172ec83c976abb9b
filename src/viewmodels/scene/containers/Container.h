#pragma once

#include "viewmodels/scene/containers/AudioId.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/HandMove.h"

#include <functional>
#include <memory>

namespace Zemra::Zarar::Helpers {
enum class ContainerNotification;
}

namespace Zemra::Zarar::Model {
class ContainerModel;
}

namespace Zemra::Zarar::ViewModels {

namespace Substances {
class MixtureCollection;
}

/// Which containers may receive content: "{Any}", or those with one of several tags, separated by ";".
class CanTransferContentToChecker {
public:
    explicit CanTransferContentToChecker(std::string_view text = {});

    bool AllowTransferTo(const Container& container) const;

private:
    bool _allowsAny;
    /// Made where the text names tags: most containers pour into any other.
    std::unique_ptr<const std::vector<std::string>> _tags;
};

/// An element that holds either simple contents or layers of mixtures, never both. Dropped on another
/// container, it picks up from that one or pours into it, or tells the learner why it cannot.
class Container : public Element {
    OBJECT(Container, Element)

public:
    class ContentKindHelper;
    /// Tells the learner, at an element and perhaps aloud, why nothing happens.
    using Refusal = std::function<void(const std::string& message, Element& at, std::optional<Helpers::AudioId> sound)>;

    static constexpr char AcceptableContentsSeparator = ';';
    /// An amount, mass or volume below this counts as nothing.
    static constexpr double MinimumAmount = 1e-6;
    static constexpr const char* ContentTypesPlaceholder = "{ContentTypes}";
    static constexpr const char* DefaultContentsTooltip = "Contains:";

    static const Property<Ref<Substances::MixtureCollection>> MixturesProperty;
    /// How many different types it may hold after a transfer.
    static const Property<int> MaxContentTypeProperty;
    /// When above 0, the most that one transfer takes out.
    static const Property<double> DropAmountProperty;
    static const Property<Ref<Collections::ContentCollection>> ContentsProperty;
    /// The names of the effects that are shown on it.
    static const Property<std::vector<std::string>> ImpactsProperty;
    /// Whether content may go in.
    static const Property<bool> AllowContentTransferProperty;
    /// Whether content may come out.
    static const Property<bool> AllowContentPickupProperty;
    static const Property<std::string> CanTransferContentToProperty;
    /// The share that it takes from each point of a flat container.
    static const Property<float> PickupRateProperty;
    /// The formula of what it leaves on a flat container.
    static const Property<std::string> DropoffRateProperty;
    static const Property<std::string> ContentsTooltipProperty;
    static const Property<float> SurfaceRadiusProperty;
    static const Property<float> SurfaceAreaMultiplierProperty;
    /// -1 for no limit.
    static const Property<double> MaxAmountProperty;
    /// The last excess that was cut off.
    static const Property<double> OverflowAmountProperty;
    /// Content type ids; empty accepts every type.
    static const Property<std::string> AcceptableContentsProperty;
    /// What stays when simple contents are taken out.
    static const Property<double> MinAmountProperty;
    /// The share of the capacity that stays when mixtures are taken out.
    static const Property<double> MinAmountPortionProperty;
    /// The fill level of the simple contents, from 0 to 1.
    static const Property<float> ContentHeightProperty;
    static const Property<double> ClosureSurfaceAreaProperty;
    static const Property<Weak<Base>> TooltipFormatterProperty;
    /// The learner pours from it by tilting it, rather than with one click.
    static const Property<bool> IsPouringModeProperty;

    static Ref<Container> Create(IViewModel& parent);

    void Init(Model::ContainerModel& model, Ptr<IViewModel> parent);

    Ptr<Substances::MixtureCollection> GetMixtures() const { return Get(MixturesProperty); }
    /// Null while the layers of a container that held none are still to be made, which they are when first read.
    Ptr<Substances::MixtureCollection> GetMixturesIfMade() const { return GetIfMade(MixturesProperty); }
    int GetMaxContentType() const { return Get(MaxContentTypeProperty); }
    void SetMaxContentType(int value) { Set(MaxContentTypeProperty, value); }
    double GetDropAmount() const { return Get(DropAmountProperty); }
    void SetDropAmount(double value) { Set(DropAmountProperty, value); }
    Ptr<Collections::ContentCollection> GetContents() const { return Get(ContentsProperty); }
    /// Null while an empty container's contents are still to be made, which they are when first read.
    Ptr<Collections::ContentCollection> GetContentsIfMade() const { return GetIfMade(ContentsProperty); }
    void SetContents(Ptr<Collections::ContentCollection> value) { Set(ContentsProperty, value); }
    std::vector<std::string> GetImpacts() const { return Get(ImpactsProperty); }
    void SetImpacts(const std::vector<std::string>& value) { Set(ImpactsProperty, value); }
    bool GetAllowContentTransfer() const { return Get(AllowContentTransferProperty); }
    void SetAllowContentTransfer(bool value) { Set(AllowContentTransferProperty, value); }
    bool GetAllowContentPickup() const { return Get(AllowContentPickupProperty); }
    void SetAllowContentPickup(bool value) { Set(AllowContentPickupProperty, value); }
    std::string GetCanTransferContentTo() const { return Get(CanTransferContentToProperty); }
    void SetCanTransferContentTo(const std::string& value) { Set(CanTransferContentToProperty, value); }
    float GetPickupRate() const { return Get(PickupRateProperty); }
    void SetPickupRate(float value) { Set(PickupRateProperty, value); }
    std::string GetDropoffRate() const { return Get(DropoffRateProperty); }
    void SetDropoffRate(const std::string& value) { Set(DropoffRateProperty, value); }
    std::string GetContentsTooltip() const { return Get(ContentsTooltipProperty); }
    void SetContentsTooltip(const std::string& value) { Set(ContentsTooltipProperty, value); }
    float GetSurfaceRadius() const { return Get(SurfaceRadiusProperty); }
    void SetSurfaceRadius(float value) { Set(SurfaceRadiusProperty, value); }
    float GetSurfaceAreaMultiplier() const { return Get(SurfaceAreaMultiplierProperty); }
    void SetSurfaceAreaMultiplier(float value) { Set(SurfaceAreaMultiplierProperty, value); }
    double GetMaxAmount() const { return Get(MaxAmountProperty); }
    void SetMaxAmount(double value) { Set(MaxAmountProperty, value); }
    double GetOverflowAmount() const { return Get(OverflowAmountProperty); }
    void SetOverflowAmount(double value) { Set(OverflowAmountProperty, value); }
    std::string GetAcceptableContents() const { return Get(AcceptableContentsProperty); }
    void SetAcceptableContents(const std::string& value) { Set(AcceptableContentsProperty, value); }
    double GetMinAmount() const { return Get(MinAmountProperty); }
    void SetMinAmount(double value) { Set(MinAmountProperty, value); }
    double GetMinAmountPortion() const { return Get(MinAmountPortionProperty); }
    void SetMinAmountPortion(double value) { Set(MinAmountPortionProperty, value); }
    float GetContentHeight() const { return Get(ContentHeightProperty); }
    void SetContentHeight(float value) { Set(ContentHeightProperty, value); }
    double GetClosureSurfaceArea() const { return Get(ClosureSurfaceAreaProperty); }
    void SetClosureSurfaceArea(double value) { Set(ClosureSurfaceAreaProperty, value); }
    Ptr<Base> GetTooltipFormatter() const { return Get(TooltipFormatterProperty); }
    void SetTooltipFormatter(Ptr<Base> value) { Set(TooltipFormatterProperty, value); }
    bool IsPouringMode() const { return Get(IsPouringModeProperty); }
    void SetIsPouringMode(bool value) { Set(IsPouringModeProperty, value); }

    /// Which way its opening points; irrelevant while it has no view.
    Model::Enums::ClosureFacing GetClosureFacing() const;
    const CanTransferContentToChecker& GetCanTransferContentToChecker() const { return _transferChecker; }
    const std::vector<std::string>& GetAcceptableContentsCollection() const;
    bool AcceptableContentsTypeId(const std::string& contentTypeId) const;
    bool IsInfiniteSourceContainer() const { return GetMaxAmount() == -1; }
    /// The player holds it.
    bool IsCursorElement() const;
    double GetActualMinimumAmount() const;
    float GetSurfaceRadiusNormalized() const { return GetSurfaceRadius() * GetSurfaceAreaMultiplier(); }
    /// Made on first use, and kept even when the formula changes.
    Helpers::BindingExpression& GetDropOffRateBindingExpression();
    /// Fails when it holds simple contents as well.
    bool ContainsMixture() const;
    void AddImpact(const std::string& impact);
    void RemoveImpact(const std::string& impact);
    bool CheckTypeOfQuintorElement(QuintorElementType type) const override;
    double CalculateTotalMass() const override;

    // Transfers out of this container
    void OnDrop(Triggers::DropEventArgs& args) override;
    /// For simple contents. With `animate` the content moves when the hand gets there, and `Drop` follows.
    void StartTranferringContentTo(Container& to, bool animate, Triggers::DropEventArgs& args,
                                   const std::string& soundId);
    /// The same for whatever it holds.
    void AdvancedStartTranferringContentTo(Container& to, bool animate, Triggers::DropEventArgs& args,
                                           const std::string& soundId, const Refusal& refuse);
    /// When that is nothing, the learner is told why.
    double GetTransferAmout(Container& to);
    /// Sends the hand to pour `amount` of what this holds into `to`, as the learner's drop asked; a resumed lab sends
    /// it again for a pour that its save broke into.
    void StartPour(Container& to, HandMove pour, const std::string& soundId, double amount,
                   Triggers::DropEventArgs& args);
    /// What that pour does as the hand gets there: `amount` of what this holds goes into `to`, and `Drop` follows. A
    /// resumed lab does it at once for a pour that a save from before saves kept the time of the move broke into.
    void FinishPour(Container& to, HandMove pour, const std::string& soundId, double amount,
                    Triggers::DropEventArgs& args);
    void TransferContentTo(Container& to, const std::string& soundId, double transferAmount);
    /// Takes from the top layer down, and notes what it moved in `transferredMixtures`.
    void TransferContentInPouringMode(Container& to, double transferAmount,
                                      Ptr<Substances::MixtureCollection> transferredMixtures);
    void OnContaminated(Triggers::DropEventArgs& args) { Contaminated(*this, args); }
    std::string GetNotificationFormat(Helpers::ContainerNotification notification) const;

    // Tooltips
    void ResetTooltip() override;
    void ForceResetTooltip() { ResetTooltip(); }
    std::string GetOriginalTooltip() const;
    std::string GetContentTooltipText(const std::string& contentsTooltip);

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void ReleaseReferences() override;

    SideQuery<Model::Enums::ClosureFacing()> RefreshClosureFacing;
    /// Other types are about to enter than those that it last held. A handler can stop that.
    DropEvent Contaminated;

    /// Whether an empty container's contents wait until they are first read (for tests, which compare both ways).
    static bool AreContentsMadeWhenNeeded();
    static void SetContentsMadeWhenNeeded(bool areAllowed);
    /// The same for the layers of a container that holds none.
    static bool AreLayersMadeWhenNeeded();
    static void SetLayersMadeWhenNeeded(bool areAllowed);

protected:
    void OnLoad() override;
    void MakeValue(const DependencyProperty& property) override;

private:
    void WarnOfSlipsInTheDocument();
    void RebuildTransferChecker() { _transferChecker = CanTransferContentToChecker(GetCanTransferContentTo()); }
    void OnAcceptableContentsChanged();
    void OnContentsChanged();
    // The class's handlers of its own properties, which answer from its load to its destruction, as far as
    // `_isFollowingOwnChanges` says, so that no container needs handlers of its own for them.
    void OnOwnAcceptableContentsChanged();
    void OnOwnContentsChanged();
    void OnOwnContentsTooltipChanged();
    Ptr<Content> FindUnacceptableContent(const Container& holder) const;
    void OnAmountChanged();
    void OnAmountOrMassChanged();
    void MixturesChanged();
    void OnMixturesSettled();

    void DropNormally(Triggers::DropEventArgs& args, Container& target);
    void OnDropMixture(Triggers::DropEventArgs& args, Container& target);
    bool CanReachInto(const Container& target) const;
    bool CheckMayGiveTo(Container& to, const Refusal& refuse);
    bool HasRoomForTypesOf(const Container& from) const;
    bool IsAllViscous() const;
    double GetCapacityForContents() const;
    void PerformTransfer(Container& to, bool animate, Triggers::DropEventArgs& args, HandMove pour,
                         const std::string& soundId, double amount);
    void Pour(Container& to, HandMove pour, const std::string& soundId, double amount);
    void AnnounceTransfer(Container& to, const std::vector<std::string>& moved);
    void Refuse(const std::string& message, Element& at, std::optional<Helpers::AudioId> sound = {}) const;
    Refusal GetRefusal() const;
    std::string ListContents();
    /// The head text, followed by the list where it asks for one.
    std::string FormatContentsTooltip(const std::string& contentsTooltip,
                                      const std::function<std::string()>& listContents) const;

    /// What few containers have: the content types that they take, where the document names them, and the formula
    /// of what they leave on a flat container, once one asks for it.
    struct Occasional {
        std::vector<std::string> AcceptableContents;
        Ref<Helpers::BindingExpression> DropOffRate;
    };

    Occasional& GetOccasionalOfContainer();
    void StopWatchingLayers();
    bool MayContentsWait(const Model::ContainerModel& model) const;
    bool MayLayersWait(const Model::ContainerModel& model) const;
    void MakeLayers();
    /// Whether its layers are active, or would be, were they made.
    bool AreLayersActive() const;
    void FollowContents(Collections::ContentCollection& contents);
    /// The amount of the contents, 0 while they are still to be made.
    double GetContentsAmount() const;
    /// Where its contents go among the engine's: after those of the containers before it, as they are activated.
    int GetPlaceAmongContentCollections() const;

    CanTransferContentToChecker _transferChecker;
    std::unique_ptr<Occasional> _occasionalOfContainer;
    /// Its own watch of its layers, from its load until it is destroyed.
    Ref<Object> _layersWatch;
    /// What contents still to be made take when they are made: the capacity that they would have read as the
    /// container loaded, and whether it gave them its test of acceptable types then.
    double _capacityOfContents = 0;
    /// While its layers are still to be made and it is active: the number that their activation took with it.
    std::uint64_t _activationOfLayers = 0;
    bool _isFollowingOwnChanges = false;
    bool _givesContentsItsAcceptance = false;
};

} // namespace Zemra::Zarar::ViewModels
