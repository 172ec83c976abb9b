/*
 * Keeps the mass, volume, density, color and state of a layer in step with the substances in it,
 * and keeps a container's list of layers from running empty. A change of amount goes through
 * SubstanceHelper; the layer follows its substances' properties and its list, and each change
 * leads to one of the Update methods. While several amounts change together the totals are held
 * back, and EndChangeOfAmounts works them out once when the outermost change ends. Parts of a
 * layer are taken or copied by volume, each substance giving the same fraction. Active layers also
 * stand in the engine's list, ordered by activation number.
 */
#include "viewmodels/chemistry/substances/Mixture.h"

#include "core/collections/ObservableCollection.h"
#include "core/properties/GlobalPropertyHandlers.h"
#include "engine/IEngine.h"
#include "model/chemistry/SubstanceModels.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace Zemra::Zarar::ViewModels::Substances {
namespace {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;

// Adds in the order of the items and gives 0 for none. The amount may be a pointer to a member
// function, which is why it goes through std::invoke.
template <class Items, class Amount>
double SumOf(const Items& items, Amount amount) {
    double sum = 0;
    for (const auto item : items) {
        sum += std::invoke(amount, *item);
    }
    return sum;
}

// Deactivation has to come first: it takes the layer off the engine's list, and Destroy leaves the
// substances alone while the layer is active.
void Discard(Mixture& layer) {
    if (layer.IsActive()) {
        layer.Deactivate();
    }
    layer.Destroy();
}

} // namespace

const Property<Ref<SubstanceCollection>> Mixture::SubstancesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<bool> Mixture::IsDisbalancedProperty;
// Mass and volume share a callback that also refreshes the density; density and color only pass
// their change on to the watcher in place.
const Property<double> Mixture::VolumeProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Mixture::OnMassOrVolumeChanged}};
const Property<double> Mixture::MassProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Mixture::OnMassOrVolumeChanged}};
const Property<double> Mixture::DensityProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Mixture::TellWatcherInPlace}};
const Property<Model::Color> Mixture::ColorProperty{{.Default = Model::Color::WhiteClear(),
                                                     .Flags = Flag::NonPersistent | Flag::WriteProtected,
                                                     .Changed = &Mixture::TellWatcherInPlace}};
const Property<Model::Enums::StateOfMatter> Mixture::StateOfMatterProperty{
    {.Default = Model::Enums::StateOfMatter::Liquid, .Flags = Flag::NonPersistent | Flag::WriteProtected}};

void Mixture::Describe(TypeBuilder<Mixture>& type) {
    type.Property("Substances", SubstancesProperty)
        .Property("IsDisbalanced", IsDisbalancedProperty)
        .Property("Volume", VolumeProperty)
        .Property("Mass", MassProperty)
        .Property("Density", DensityProperty)
        .Property("Color", ColorProperty)
        .Property("StateOfMatter", StateOfMatterProperty)
        .Member("IsEmpty", &Mixture::IsEmpty)
        .Method("Clear", &Mixture::Clear);
}

Ref<Mixture> Mixture::Create(Ptr<IViewModel> parent) {
    return Make<Mixture>(*Make<Model::Substances::MixtureModel>(), parent);
}

void Mixture::Init(Model::Substances::MixtureModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Most layers of a lab are empty, as each container's first one is until something is poured: their collection
    // of substances is made when it is first read, as where a substance is added.
    MakeValueWhenNeeded(SubstancesProperty, model.Substances.IfMade() && !IsNullOrEmpty(model.Substances->List));
    UpdateTotals();
}

// The substances loaded from the model are already in the collection when the handler is attached,
// so they are followed one by one here; later arrivals are followed by OnSubstancesChanged. No
// totals are worked out here.
void Mixture::MakeValue(const DependencyProperty& property) {
    if (&property != &SubstancesProperty) {
        Super::MakeValue(property);
        return;
    }
    const auto substances = Make<SubstanceCollection>(*GetModel<Model::Substances::MixtureModel>().Substances, this);
    SetProtected(SubstancesProperty, substances);
    substances->OnChanged += {this, &Mixture::OnSubstancesChanged};
    for (const Ptr<Substance> substance : *substances) {
        SetFollowing(*substance, true);
    }
}

// A collection that has not been made yet counts as empty, and asking does not make it.
bool Mixture::IsEmpty() const {
    const Ptr<SubstanceCollection> substances = FindSubstances();
    return !substances || substances->IsEmpty();
}

bool Mixture::ContainsSubstanceType(Ptr<SubstanceType> substanceType) const {
    const Ptr<SubstanceCollection> substances = FindSubstances();
    return substances &&
           substances->AnyItem([&](Ptr<Substance> substance) { return substance->GetType() == substanceType; });
}

// The result points into the model's table, so do not hold it across a SetLeftBy or ForgetLeftBy
// for the same reaction.
const std::vector<double>* Mixture::FindLeftBy(const std::string& reaction) const {
    return GetModel<Model::Substances::MixtureModel>().LeftByReactions.Find(reaction);
}

void Mixture::SetLeftBy(const std::string& reaction, std::vector<double> concentrations) {
    GetModel<Model::Substances::MixtureModel>().LeftByReactions[reaction] = std::move(concentrations);
}

void Mixture::ForgetLeftBy(const std::string& reaction) {
    GetModel<Model::Substances::MixtureModel>().LeftByReactions.Remove(reaction);
}

// Takes substances from the end and reads the count again each time, so the loop ends only because
// RemoveSubstance shortens the list. The removals are not grouped here.
void Mixture::Clear() {
    while (!IsEmpty()) {
        SubstanceHelper::RemoveSubstance(*this, *GetSubstances()->GetItem(GetSubstances()->GetCount() - 1));
    }
}

// Walks a copy of the list, since adding may change the list being read when a layer is added to
// itself. The grouping makes the totals follow once, not after each substance.
void Mixture::Add(const Mixture& mixture) {
    ChangeAmounts([&] {
        for (const Ptr<Substance> substance : mixture.GetSubstances()->ToVector()) {
            Add(*substance->GetType(), substance->GetMoles());
        }
    });
}

// A negative amount takes moles away, which Cut and TakeShare rely on.
void Mixture::Add(SubstanceType& substanceType, double moles) {
    SubstanceHelper::ChangeMoles(*this, substanceType, moles);
}

void Mixture::AddVolume(SubstanceType& substanceType, double volume) {
    Add(substanceType, SubstanceHelper::GetMolesFromAnyOtherValue(*this, substanceType, volume, {}, {}));
}

void Mixture::AddMass(SubstanceType& substanceType, double mass) {
    Add(substanceType, SubstanceHelper::GetMolesFromAnyOtherValue(*this, substanceType, {}, mass, {}));
}

void Mixture::Set(SubstanceType& substanceType, double moles) {
    SubstanceHelper::SetMoles(*this, substanceType, moles);
}

// Both layers are inside a grouped change, so neither publishes totals for a half-finished cut.
// The new layer gets the same parent but is neither put into a collection nor activated here.
Ref<Mixture> Mixture::Cut(double volumeToSplitOff, const TypeRestriction& substanceTypes) {
    Ref<Mixture> cut = Create(GetParent());
    ChangeAmounts([&] {
        cut->ChangeAmounts([&] {
            EvenlyGoThruSubstances(*this, volumeToSplitOff, substanceTypes, [&](SubstanceType& type, double moles) {
                Add(type, -moles);
                cut->Add(type, moles);
            });
        });
    });
    return cut;
}

// A real layer is cut off only when changes of mixtures or substances are heard globally, so that
// such listeners learn of it. Otherwise the share is just a list of types and moles, and no layer
// is made for it.
MixtureShare Mixture::TakeShare(double volumeToSplitOff, const TypeRestriction& substanceTypes) {
    if (MixtureShare::IsHeard()) {
        return MixtureShare(Cut(volumeToSplitOff, substanceTypes));
    }
    // A cut's substances join it in the order taken, each with the moles taken.
    std::vector<std::pair<Ptr<SubstanceType>, double>> amounts;
    ChangeAmounts([&] {
        EvenlyGoThruSubstances(*this, volumeToSplitOff, substanceTypes, [&](SubstanceType& type, double moles) {
            Add(type, -moles);
            amounts.emplace_back(&type, moles);
        });
    });
    return MixtureShare(std::move(amounts));
}

MixtureShare Mixture::TakeShareOfMass(double massToSplitOff) {
    return TakeShare(VolumeOfMass(massToSplitOff));
}

// The counterpart of TakeShare that leaves this layer as it is.
MixtureShare Mixture::ShareOf(double volumeToBeCopied) const {
    if (MixtureShare::IsHeard()) {
        return MixtureShare(Copy(volumeToBeCopied));
    }
    std::vector<std::pair<Ptr<SubstanceType>, double>> amounts;
    EvenlyGoThruSubstances(*this, volumeToBeCopied, std::nullopt,
                           [&](SubstanceType& type, double moles) { amounts.emplace_back(&type, moles); });
    return MixtureShare(std::move(amounts));
}

MixtureShare::~MixtureShare() {
    if (_layer) {
        _layer->Dispose();
    }
}

bool MixtureShare::IsHeard() {
    return Core::AreChangesHeardGlobally(Mixture::StaticType()) ||
           Core::AreChangesHeardGlobally(Substance::StaticType());
}

// Does not use the share up: adding it to two layers gives each the full amounts. The layer branch
// needs no grouping of its own, as Add already groups its changes.
void MixtureShare::AddTo(Mixture& destination) const {
    if (_layer) {
        destination.Add(*_layer);
        return;
    }
    destination.ChangeAmounts([&] {
        for (const auto& [type, moles] : _amounts) {
            destination.Add(*type, moles);
        }
    });
}

Ref<Mixture> Mixture::CutUsingMass(double massToSplitOff) {
    return Cut(VolumeOfMass(massToSplitOff));
}

// An even share has the same proportions as the whole, so mass converts by ratio: 50 out of a mass
// of 200 with volume 100 gives 50 / 200 * 100 = 25. A layer without mass gives 0, for which no
// substance is taken.
double Mixture::VolumeOfMass(double mass) const {
    return GetMass() > 0 ? mass / GetMass() * GetVolume() : 0;
}

Ref<Mixture> Mixture::Copy(double volumeToBeCopied) const {
    Ref<Mixture> copy = Create(GetParent());
    copy->ChangeAmounts([&] {
        EvenlyGoThruSubstances(*this, volumeToBeCopied, std::nullopt,
                               [&](SubstanceType& type, double moles) { copy->Add(type, moles); });
    });
    return copy;
}

// Calls the action with each substance's moles in an even share of the volume. For volumes 30 and
// 10 and a request of 20 the fraction is 20 / 40 = 0.5, so the shares are 15 and 5. With a
// restriction the total counts the listed types alone, and an empty list yields nothing; nullopt
// lets every type in.
void Mixture::EvenlyGoThruSubstances(const Mixture& fromMixture, double volume,
                                     const TypeRestriction& specificSubstanceTypes, const ShareAction& action) {
    // The action may change the layer it reads from, so the walk uses a copy of the list, and the
    // total is fixed before the first call. Each substance's volume is read at its own turn,
    // before its share is taken.
    std::vector<Ptr<Substance>> candidates = fromMixture.GetSubstances()->ToVector();
    std::erase_if(candidates, [&](Ptr<Substance> substance) {
        return specificSubstanceTypes && std::ranges::count(*specificSubstanceTypes, substance->GetType()) == 0;
    });
    const double total = SumOf(candidates, &Substance::GetVolume);
    // Written as a negation so that a NaN total ends the walk too, and so that the division below
    // never has a zero divisor.
    if (!(total > 0)) {
        return;
    }
    // A request above the total is capped: 50 out of 40 takes everything, with fraction 1. A
    // request of exactly 40 gives 1 by the division.
    const double fraction = total < volume ? 1 : volume / total;
    for (const Ptr<Substance> substance : candidates) {
        const double share = fraction * substance->GetVolume();
        if (!(share > 0)) {
            continue;
        }
        const double molesOfShare =
            SubstanceHelper::CalculateMolesHavingVolume(substance->GetMolarMass(), substance->GetDensity(), share);
        // Converting the whole amount to a volume and back would leave a rounding residue behind.
        const double moles = fraction == 1 ? substance->GetMoles() : molesOfShare;
        if (moles > 0) {
            action(*substance->GetType(), moles);
        }
    }
}

namespace {

struct Activations {
    std::uint64_t Count = 0;
};

} // namespace

// Counts up before returning, so the first number is 1 and 0 stays free to mean that a layer has
// no number yet.
std::uint64_t Mixture::NumberNextActivation() {
    return ++Global<Activations>().Count;
}

// A layer without a number gets the next one and goes to the end of the engine's list, which keeps
// the list in ascending order. One that already carries a number is put in its place among the
// others.
void Mixture::Activate() {
    Super::Activate();
    const auto mixtures = GetEngineRoot()->GetMixtures();
    if (_activation == 0) {
        _activation = NumberNextActivation();
        mixtures->Add(this);
        return;
    }
    // A layer made after its container was activated goes after those activated before that, where it would have
    // gone had it been activated then.
    int place = mixtures->GetCount();
    // Halves the range until it finds the first layer whose number is not lower. With 1, 4, 7 in
    // the list and 5 to insert, 4 moves low to 2, then 7 moves place to 2, giving 1, 4, 5, 7. This
    // holds only while the list is sorted by number.
    for (int low = 0; low < place;) {
        const int middle = low + (place - low) / 2;
        if (mixtures->At(middle)->_activation < _activation) {
            low = middle + 1;
        } else {
            place = middle;
        }
    }
    mixtures->Insert(place, this);
}

void Mixture::Deactivate() {
    if (const auto mixtures = GetEngineRoot()->GetMixtures(); mixtures->Contains(this)) {
        mixtures->Remove(this);
    }
    // Without its number the layer goes to the end of the list when it is next activated, not back
    // to its old place.
    _activation = 0;
    Super::Deactivate();
}

// The substances are destroyed along with the layer only if it is inactive and their collection
// was ever made.
void Mixture::Destroy() {
    if (const Ptr<SubstanceCollection> substances = FindSubstances(); substances && !IsActive()) {
        substances->Destroy();
    }
    Super::Destroy();
}

namespace {

/// The totals that a watcher hears of, in the order in which it follows them.
const DependencyProperty* const WatchedTotals[] = {&Mixture::MassProperty, &Mixture::VolumeProperty,
                                                   &Mixture::ColorProperty, &Mixture::DensityProperty};

bool& AreWatchersInPlaceAllowed() {
    static bool allowed = true;
    return allowed;
}

} // namespace

// Follows four totals for one watcher. Each layer has a single slot for a watcher that is called
// directly, with one bit for each total it hears that way; totals that cannot use the slot get an
// ordinary handler.
void Mixture::WatchTotals(const Handler& watcher) {
    // A watcher in place that is gone is told nothing, as a handler of it would be.
    if (!_watcherInPlace) {
        _totalsInPlace = 0;
    }
    // In place only where it runs where a handler would: first, before anything else that follows the total.
    const bool mayBeInPlace = AreWatchersInPlaceAllowed() && _totalsInPlace == 0;
    // The bit number is the position in WatchedTotals. If only the volume, at index 1, already has
    // a handler, bits 0, 2 and 3 are set, making 13, and the volume goes through AddHandler.
    for (std::size_t index = 0; index < std::size(WatchedTotals); ++index) {
        if (mayBeInPlace && ChangedHandlersCount(*WatchedTotals[index]) == 0) {
            _totalsInPlace |= static_cast<std::uint8_t>(1U << index);
        } else {
            AddHandler(*WatchedTotals[index], watcher);
        }
    }
    if (mayBeInPlace && _totalsInPlace != 0) {
        _watcherInPlace = watcher;
    }
}

// Undoes each total in the way it was set up: a set bit is cleared, and a total without one loses
// its handler. This works bit by bit because one watcher may be in place for some totals and a
// handler for others.
void Mixture::UnwatchTotals(const Handler& watcher) {
    const bool isInPlace = _totalsInPlace != 0 && _watcherInPlace == watcher;
    for (std::size_t index = 0; index < std::size(WatchedTotals); ++index) {
        const auto bit = static_cast<std::uint8_t>(1U << index);
        if (isInPlace && (_totalsInPlace & bit)) {
            _totalsInPlace &= static_cast<std::uint8_t>(~bit);
        } else {
            RemoveHandler(*WatchedTotals[index], watcher);
        }
    }
    if (isInPlace) {
        _watcherInPlace = {};
    }
}

// Shared by all layers and read only when a watch begins, so watchers already in place stay there.
void Mixture::SetWatchersInPlaceAllowed(bool isAllowed) {
    AreWatchersInPlaceAllowed() = isAllowed;
}

// The density is refreshed before the watcher hears of the mass or volume, so a watcher that reads
// it then finds it up to date, except while UpdateTotals holds it back.
void Mixture::OnMassOrVolumeChanged(const DependencyPropertyChangedEventArgs& change) {
    UpdateDensity();
    TellWatcherInPlace(change);
}

void Mixture::TellWatcherInPlace(const DependencyPropertyChangedEventArgs& change) {
    if (_totalsInPlace == 0) {
        return;
    }
    // The search compares addresses and finds a match because this runs only for the four
    // properties in WatchedTotals. A property added to these callbacks must be added there as
    // well.
    const auto index = std::ranges::find(WatchedTotals, &change.Property) - std::begin(WatchedTotals);
    if ((_totalsInPlace >> index) & 1U) {
        // It may stop watching as it hears.
        const Handler watcher = _watcherInPlace;
        watcher(*this, change);
    }
}

// One table serves for attaching and detaching, so the two cannot drift apart. Color strength
// leads to UpdateColor as well, since it weighs in the mixing.
void Mixture::SetFollowing(Substance& substance, bool isFollowing) {
    const std::pair<const DependencyProperty&, void (Mixture::*)()> updates[] = {
        {Substance::MassProperty, &Mixture::UpdateMass},
        {Substance::VolumeProperty, &Mixture::UpdateVolume},
        {Substance::ColorProperty, &Mixture::UpdateColor},
        {Substance::StateOfMatterProperty, &Mixture::UpdateStateOfMatter},
        {Substance::ColorStrengthProperty, &Mixture::UpdateColor},
    };
    for (const auto& [property, update] : updates) {
        if (isFollowing) {
            substance.AddHandler(property, {this, update});
        } else {
            substance.RemoveHandler(property, {this, update});
        }
    }
}

void Mixture::OnSubstancesChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added, Tirnel::ChangedItems removed) {
    ++_substanceListChanges;
    ++_totalsAsked;
    // Removed items are handled before added ones, so a substance reported in both lists ends up
    // followed.
    for (const Ptr<DependencyObject> substance : removed) {
        SetFollowing(CastOrThrow<Substance>(substance), false);
    }
    for (const Ptr<DependencyObject> substance : added) {
        SetFollowing(CastOrThrow<Substance>(substance), true);
    }
    UpdateTotals();
}

// Not a mere question: within a grouped change it also notes that totals are due, which
// EndChangeOfAmounts reads later.
bool Mixture::HoldsBackTotals() {
    _areTotalsDue = _areTotalsDue || _amountChanges > 0;
    return _amountChanges > 0;
}

// Only the outermost change goes on, and only if something asked for totals: at depth 2 the first
// call leaves 1 and returns. Both flags are cleared before they are acted on, so a new request
// made meanwhile is not wiped out. The mass event comes last, when the totals are in.
void Mixture::EndChangeOfAmounts() {
    if (--_amountChanges > 0 || !std::exchange(_areTotalsDue, false)) {
        return;
    }
    UpdateTotals();
    if (std::exchange(_hasMassChangedOnTheWay, false)) {
        MassChangedOnTheWay(*this);
    }
}

// Publishing can nest, as a handler of one total may set off another. Only the outermost level
// reports to ReactionHelper, and a throwing handler still lowers the count, without which no later
// publish would report.
template <class Publish>
void Mixture::PublishTotals(Publish&& publish) {
    ++_totalsBeingPublished;
    try {
        publish();
    } catch (...) {
        if (--_totalsBeingPublished == 0) {
            Helpers::ReactionHelper::ReportTotalsPublished();
        }
        throw;
    }
    if (--_totalsBeingPublished == 0) {
        Helpers::ReactionHelper::ReportTotalsPublished();
    }
}

void Mixture::UpdateTotals() {
    if (HoldsBackTotals()) {
        // UpdateMass is held back here too; it is called to record that the mass changed on the
        // way, which leads to MassChangedOnTheWay at the end.
        UpdateMass();
        return;
    }
    PublishTotals([this] {
        const LayerTotals totals = WorkOutTotals();
        // A handler of one total may change a substance on the way: the totals after it are then worked out again,
        // as each would be on its own.
        const int asked = _totalsAsked;
        // Each request for a total raises _totalsAsked. If it stood at 7 and a handler of the mass
        // changes a substance, it reaches 8 or more, and the volume and those after it are summed
        // afresh instead of taking outdated figures.
        const auto standsAsWorkedOut = [&] { return _totalsAsked == asked; };
        // The density follows both, and is worked out once, when both are in.
        _isDensityHeldBack = true;
        {
            // Released even when a handler throws; otherwise UpdateDensity would return early from
            // then on.
            const Finally release{[this] { _isDensityHeldBack = false; }};
            SetProtected(MassProperty, totals.Mass);
            if (standsAsWorkedOut()) {
                SetProtected(VolumeProperty, totals.Volume);
            } else {
                SetProtected(VolumeProperty, SumOf(*GetSubstances(), &Substance::GetVolume));
            }
            if (standsAsWorkedOut()) {
                SetProtected(ColorProperty, totals.Color);
            } else {
                UpdateColor();
            }
            if (standsAsWorkedOut()) {
                SetProtected(StateOfMatterProperty, totals.StateOfMatter);
            } else {
                UpdateStateOfMatter();
            }
        }
        // Has to stand after the inner block, since UpdateDensity does nothing while the density
        // is held back.
        UpdateDensity();
    });
}

// Works out all totals but the density in one walk over the substances and changes nothing. It
// does not make a missing collection.
Mixture::LayerTotals Mixture::WorkOutTotals() const {
    using enum Model::Enums::StateOfMatter;
    LayerTotals totals;
    const Ptr<SubstanceCollection> substances = FindSubstances();
    if (!substances) {
        totals.Color = SubstanceHelper::MixColors({});
        return totals;
    }
    std::array<SubstanceHelper::ColorWeighing, 8> room;
    std::vector<SubstanceHelper::ColorWeighing> more;
    const auto count = static_cast<std::size_t>(substances->GetCount());
    // Up to eight substances fit in the array on the stack; a ninth moves all the weighings to the
    // vector.
    if (count > room.size()) {
        more.resize(count);
    }
    const std::span<SubstanceHelper::ColorWeighing> weighings =
        count > room.size() ? std::span(more) : std::span(room).first(count);
    // The sums in the order of the substances, as each total on its own sums them.
    double solid = 0;
    double liquid = 0;
    double gas = 0;
    std::size_t i = 0;
    for (const Ptr<Substance> substance : *substances) {
        const double volume = substance->GetVolume();
        totals.Mass += substance->GetMass();
        totals.Volume += volume;
        weighings[i++] = {volume, substance->GetColorStrength(), substance->GetColor()};
        const Model::Enums::StateOfMatter state = substance->GetStateOfMatter();
        // A substance in none of the three states still counts towards mass, volume and color, but
        // has no say in the layer's state.
        double* const sum = state == Solid ? &solid : (state == Liquid ? &liquid : (state == Gas ? &gas : nullptr));
        if (sum) {
            *sum += volume;
        }
    }
    totals.Color = SubstanceHelper::MixColors(weighings.first(i));
    // A tie never goes to solid: solid 5 and liquid 5 give Liquid, and solid 5 and gas 5 without
    // liquid give Gas. Gas must exceed liquid, so a layer with no volume is Liquid.
    // UpdateStateOfMatter has to keep the same rule.
    totals.StateOfMatter = solid > liquid && solid > gas ? Solid : (gas > liquid ? Gas : Liquid);
    return totals;
}

void Mixture::UpdateMass() {
    ++_totalsAsked;
    // Within a change of several amounts, a substance's mass has changed, or a substance has come or gone. The sum
    // may not show it: a trace that a reaction moves, as an indicator's, weighs less than the last digit of the
    // layer's mass.
    if (HoldsBackTotals()) {
        _hasMassChangedOnTheWay = true;
        return;
    }
    // Only the mass is set here; the density follows through the property's own callback.
    PublishTotals([this] { SetProtected(MassProperty, SumOf(*GetSubstances(), &Substance::GetMass)); });
}

void Mixture::UpdateVolume() {
    ++_totalsAsked;
    if (HoldsBackTotals()) {
        return;
    }
    // Color and state are weighed by volume, so both are worked out again whenever the volume is.
    PublishTotals([this] {
        SetProtected(VolumeProperty, SumOf(*GetSubstances(), &Substance::GetVolume));
        UpdateColor();
        UpdateStateOfMatter();
    });
}

void Mixture::UpdateDensity() {
    if (_isDensityHeldBack) {
        return;
    }
    SetProtected(DensityProperty, SubstanceHelper::CalculateDensity(GetMass(), GetVolume()));
}

void Mixture::UpdateColor() {
    ++_totalsAsked;
    if (HoldsBackTotals()) {
        return;
    }
    SetProtected(ColorProperty, SubstanceHelper::GetMixedColor(GetSubstances()->ToVector()));
}

void Mixture::UpdateStateOfMatter() {
    ++_totalsAsked;
    if (HoldsBackTotals()) {
        return;
    }
    using enum Model::Enums::StateOfMatter;
    // The volume in each state, summed in the order of the substances, in one walk.
    double solid = 0;
    double liquid = 0;
    double gas = 0;
    for (const Ptr<Substance> substance : *GetSubstances()) {
        const Model::Enums::StateOfMatter state = substance->GetStateOfMatter();
        double* const sum = state == Solid ? &solid : (state == Liquid ? &liquid : (state == Gas ? &gas : nullptr));
        if (sum) {
            *sum += substance->GetVolume();
        }
    }
    SetProtected(StateOfMatterProperty, solid > liquid && solid > gas ? Solid : (gas > liquid ? Gas : Liquid));
}

void MixtureCollection::Describe(TypeBuilder<MixtureCollection>& type) {
    type.Method("EnsureNoEmptyMixtures", &MixtureCollection::EnsureNoEmptyMixtures);
}

Ref<MixtureCollection> MixtureCollection::Create(Ptr<IViewModel> parent) {
    return Make<MixtureCollection>(*Make<Model::Substances::MixtureCollectionModel>(), parent);
}

// Layers get the collection's parent as their own, not the collection. The check for a first layer
// comes after the model's list is attached, so a loaded container gets no extra one.
void MixtureCollection::Init(Model::Substances::MixtureCollectionModel& model, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    AttachCollectionModel(model.List, [parent](auto& item, IViewModel&) { return Make<Mixture>(item, parent); });
    EnsureAtLeastOneMixture();
}

double MixtureCollection::GetTotalMass() const {
    return SumOf(*this, &Mixture::GetMass);
}

double MixtureCollection::GetTotalVolume() const {
    return SumOf(*this, &Mixture::GetVolume);
}

// Goes from the end so that a removal does not shift the layers still to be visited, and stops
// when one is left. Masses 0, 5, 0 leave the 5; masses 0, 0, 0 leave the first, empty layer.
void MixtureCollection::EnsureNoEmptyMixtures() {
    for (int index = GetCount() - 1; index >= 0 && GetCount() > 1; --index) {
        if (const Ptr<Mixture> layer = GetItem(index); layer && layer->GetMass() == 0) {
            Discard(*layer);
            Remove(layer);
        }
    }
}

void MixtureCollection::Clear() {
    // The list is copied first, because after Super::Clear the collection no longer names the
    // layers to discard.
    const std::vector<Ptr<Mixture>> layers = ToVector();
    Super::Clear();
    // Left active, a layer taken out of its container would stay among the engine's mixtures, which rules change.
    for (const Ptr<Mixture> layer : layers) {
        Discard(*layer);
    }
    EnsureAtLeastOneMixture();
}

// A container that has layers is left alone. The new layer is activated here only if the container
// is active and adding it has not already done so.
void MixtureCollection::EnsureAtLeastOneMixture() {
    if (HasItems()) {
        return;
    }
    const Ref<Mixture> layer = Mixture::Create(GetParent());
    Add(layer);
    if (IsActive() && !layer->IsActive()) {
        layer->Activate();
    }
}

} // namespace Zemra::Zarar::ViewModels::Substances
