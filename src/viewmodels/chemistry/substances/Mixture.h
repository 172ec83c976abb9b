#pragma once

#include <functional>

#include "viewmodels/chemistry/substances/Substance.h"

namespace Zemra::Zarar::Model::Substances {
class MixtureCollectionModel;
class MixtureModel;
} // namespace Zemra::Zarar::Model::Substances

namespace Zemra::Zarar::ViewModels::Substances {

/// The substance types that an operation is restricted to; nothing for all of them.
class MixtureShare;
using TypeRestriction = std::optional<std::vector<Ptr<SubstanceType>>>;

/// One layer of a container: at most one substance of each type, with totals that follow every change.
/// The rules see a mixture only while it is active.
class Mixture : public Base {
    OBJECT(Mixture, Base)

public:
    using ShareAction = std::function<void(SubstanceType& type, double moles)>;

    static const Property<Ref<SubstanceCollection>> SubstancesProperty;
    /// Equilibrium rules have given up on it until something is added.
    static const Property<bool> IsDisbalancedProperty;
    static const Property<double> VolumeProperty;
    static const Property<double> MassProperty;
    static const Property<double> DensityProperty;
    static const Property<Model::Color> ColorProperty;
    static const Property<Model::Enums::StateOfMatter> StateOfMatterProperty;

    static Ref<Mixture> Create(Ptr<IViewModel> parent);
    void Init(Model::Substances::MixtureModel& model, Ptr<IViewModel> parent);

    Ptr<SubstanceCollection> GetSubstances() const { return Get(SubstancesProperty); }
    /// Null while the layer has held no substance and nothing has asked for its substances: an empty layer makes
    /// their collection when it is first read or filled, and a look that finds nothing need not make it.
    Ptr<SubstanceCollection> FindSubstances() const { return GetIfMade(SubstancesProperty); }
    bool IsDisbalanced() const { return Get(IsDisbalancedProperty); }
    void SetIsDisbalanced(bool value) { Set(IsDisbalancedProperty, value); }
    double GetVolume() const { return Get(VolumeProperty); }
    double GetMass() const { return Get(MassProperty); }
    double GetDensity() const { return Get(DensityProperty); }
    Model::Color GetColor() const { return Get(ColorProperty); }
    Model::Enums::StateOfMatter GetStateOfMatter() const { return Get(StateOfMatterProperty); }
    bool IsEmpty() const;
    /// Grows whenever a substance joins, leaves or takes another type, so that who read the substances can tell
    /// whether they still stand as read.
    int GetSubstanceListChanges() const { return _substanceListChanges; }
    /// A substance of the mixture has taken another type.
    void NoteSubstanceRetyped() { ++_substanceListChanges; }
    bool ContainsSubstanceType(Ptr<SubstanceType> substanceType) const;
    /// The concentrations of a reaction's reagents as it last left them here, reactants first, or null, under the
    /// name that the reaction keeps them by. The mixture keeps them with its amounts, so that a save holds them.
    const std::vector<double>* FindLeftBy(const std::string& reaction) const;
    void SetLeftBy(const std::string& reaction, std::vector<double> concentrations);
    void ForgetLeftBy(const std::string& reaction);

    void Clear();
    /// The other mixture stays as it is. Its amounts are written together, as `ChangeAmounts` writes them.
    void Add(const Mixture& mixture);
    void Add(SubstanceType& substanceType, double moles);
    void AddVolume(SubstanceType& substanceType, double volume);
    void AddMass(SubstanceType& substanceType, double mass);
    using Base::Set;
    void Set(SubstanceType& substanceType, double moles);
    /// Makes changes of several amounts, after which the totals are worked out and published once: who follows
    /// the mixture hears of one change of its mass and volume, not of one for each substance on the way.
    template <class Change>
    void ChangeAmounts(Change&& change);

    /// These take the same share of every substance, and at most all there is, writing the amounts of each mixture
    /// together. The result is not active; the caller disposes of it.
    Ref<Mixture> Cut(double volumeToSplitOff, const TypeRestriction& substanceTypes = std::nullopt);
    Ref<Mixture> CutUsingMass(double massToSplitOff);
    /// The share that `Cut` would take, taken out of this mixture in one batch, and that `Copy` would copy.
    MixtureShare TakeShare(double volumeToSplitOff, const TypeRestriction& substanceTypes = std::nullopt);
    MixtureShare TakeShareOfMass(double massToSplitOff);
    MixtureShare ShareOf(double volumeToBeCopied) const;
    Ref<Mixture> Copy(double volumeToBeCopied) const;
    static void EvenlyGoThruSubstances(const Mixture& fromMixture, double volume,
                                       const TypeRestriction& specificSubstanceTypes, const ShareAction& action);

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;
    void Dispose() { Destroy(); }

    /// The number of an activation: the engine lists its active mixtures in the order of the numbers that their
    /// activations took, each the next one.
    static std::uint64_t NumberNextActivation();
    /// Has the next activation of this layer take `number`, which its container took for it when it was activated
    /// before the layer was made, so that the layer takes the place among the engine's mixtures that it would have
    /// taken then.
    void ActivateAsNumbered(std::uint64_t number) { _activation = number; }

    /// Raised after a change of several amounts at once in which the mass of a substance changed on the way, also
    /// where the mixture's mass came back to what it was, as a reaction that keeps its mass leaves it, or where the
    /// sum cannot show the change: those who follow the mass to hear of what the mixture holds hear of such a change
    /// as they would of the amounts changed one by one.
    Event<Mixture&> MassChangedOnTheWay;

    /// Whether its totals are being published, one after another: the layer trackers that hear of one on the way
    /// report once all of them are in.
    bool IsPublishingTotals() const { return _totalsBeingPublished > 0; }

    /// Has `watcher` hear of every change of the mass, the volume, the colour and the density, as a handler of each
    /// of them added now would, until `UnwatchTotals` with an equal watcher. The first watcher of a total that nothing
    /// follows yet is told by the layer itself and takes no room for handlers, as the container's own watcher of each
    /// layer of its collection is; every other is added as a handler.
    void WatchTotals(const Handler& watcher);
    void UnwatchTotals(const Handler& watcher);
    /// For tests: with false, every watcher is added as a handler.
    static void SetWatchersInPlaceAllowed(bool isAllowed);

protected:
    void MakeValue(const DependencyProperty& property) override;

private:
    /// The volume of this mixture that holds `mass` of it.
    double VolumeOfMass(double mass) const;
    void SetFollowing(Substance& substance, bool isFollowing);
    void OnSubstancesChanged(Tirnel::CollectionBase& sender, Tirnel::ChangedItems added, Tirnel::ChangedItems removed);
    /// What the totals come to, from one walk over the substances.
    struct LayerTotals {
        double Mass = 0;
        double Volume = 0;
        Model::Color Color;
        Model::Enums::StateOfMatter StateOfMatter = Model::Enums::StateOfMatter::Liquid;
    };

    void UpdateTotals();
    LayerTotals WorkOutTotals() const;
    void UpdateMass();
    void UpdateVolume();
    void UpdateDensity();
    void OnMassOrVolumeChanged(const DependencyPropertyChangedEventArgs& change);
    void TellWatcherInPlace(const DependencyPropertyChangedEventArgs& change);
    void UpdateColor();
    void UpdateStateOfMatter();
    /// Within a change of several amounts, whether a total is left until its end.
    bool HoldsBackTotals();
    void EndChangeOfAmounts();
    template <class Publish>
    void PublishTotals(Publish&& publish);

    int _amountChanges = 0;
    int _substanceListChanges = 0;
    int _totalsBeingPublished = 0;
    /// Grows whenever a total is asked for, so that totals worked out together can tell whether they still stand.
    int _totalsAsked = 0;
    bool _areTotalsDue = false;
    bool _isDensityHeldBack = false;
    bool _hasMassChangedOnTheWay = false;
    /// A bit for each watched total, in the order of `WatchTotals`, that `_watcherInPlace` hears of without a handler.
    std::uint8_t _totalsInPlace = 0;
    Handler _watcherInPlace;
    /// The number of its activation while it is active, or the one that its next activation takes; 0 for the next.
    std::uint64_t _activation = 0;
};

template <class Change>
void Mixture::ChangeAmounts(Change&& change) {
    ++_amountChanges;
    try {
        change();
    } catch (...) {
        EndChangeOfAmounts();
        throw;
    }
    EndChangeOfAmounts();
}

/// A share taken out of a mixture or copied from it: the amounts that a cut or a copy would hold, in the order of the
/// mixture's substances, added to another mixture in one batch as such a mixture would be added. Where a handler of
/// every change may hear of it, as an editor or a recording does, the share is a mixture of its own, made, filled and
/// destroyed with the share; anywhere else no mixture and no substance is made for it.
class MixtureShare {
public:
    explicit MixtureShare(Ref<Mixture> layer) : _layer(std::move(layer)) {}
    explicit MixtureShare(std::vector<std::pair<Ptr<SubstanceType>, double>> amounts) : _amounts(std::move(amounts)) {}
    MixtureShare(MixtureShare&& other) noexcept = default;
    MixtureShare& operator=(MixtureShare&&) = delete;
    ~MixtureShare();

    /// Whether a share goes through a mixture of its own.
    static bool IsHeard();

    void AddTo(Mixture& destination) const;

private:
    std::vector<std::pair<Ptr<SubstanceType>, double>> _amounts;
    Ref<Mixture> _layer;
};

/// The layers of a container, which is their parent, from the bottom up. There is always at least one.
/// Whoever adds a layer to an active collection activates it.
class MixtureCollection : public BaseCollection<Mixture> {
    OBJECT(MixtureCollection, BaseCollection<Mixture>)

public:
    static Ref<MixtureCollection> Create(Ptr<IViewModel> parent);
    void Init(Model::Substances::MixtureCollectionModel& model, Ptr<IViewModel> parent);

    /// The bottom layer.
    Ptr<Mixture> GetDefaultMixture() const { return GetItem(0); }
    Ptr<Mixture> GetTopMixture() const { return GetItem(GetCount() - 1); }
    double GetTotalMass() const;
    double GetTotalVolume() const;

    /// Removes the layers without mass, but never the last.
    void EnsureNoEmptyMixtures();
    /// Leaves one new, empty layer.
    void Clear() override;

private:
    void EnsureAtLeastOneMixture();
};

} // namespace Zemra::Zarar::ViewModels::Substances
