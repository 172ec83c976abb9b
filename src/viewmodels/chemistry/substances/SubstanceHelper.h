#pragma once

#include <span>

#include "viewmodels/chemistry/substances/Mixture.h"

/// The arithmetic of chemistry, and the one place where the moles in a mixture change.
namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper {

using ViewModels::Substances::Mixture;
using ViewModels::Substances::Substance;
using ViewModels::Substances::SubstanceType;

double CalculateMass(double moles, double molarMass);
/// These two give 0 rather than divide by it.
double CalculateVolume(double density, double mass);
double CalculateDensity(double mass, double volume);
/// These refuse a molar mass or density that is not above zero.
double CalculateMolesHavingVolume(double molarMass, double density, double volume);
double CalculateMolesHavingMass(double molarMass, double mass);
void ValidateMolarMass(double molarMass);
void ValidateDensity(double density);

Ptr<SubstanceType> GetSubstanceType(const IEngine& engine, const std::string& substanceTypeId, bool throwException);
/// Null when the mixture holds none of the type.
Ptr<Substance> FindSubstance(const Mixture& mixture, const SubstanceType& substanceType);
/// The same among the substances of the mixture as they were read from it.
Ptr<Substance> FindSubstance(const Mixture& mixture, std::span<const Ptr<Substance>> substances,
                             const SubstanceType& substanceType);
/// A substance that has to be added starts at 0 mol.
Substance& GetOrAddSubstance(Mixture& mixture, SubstanceType& substanceType);
Substance& AddIfNull(Ptr<Substance> substance, Mixture& mixture, SubstanceType& substanceType);
/// Appends a new substance of the type that holds `moles` as it joins.
Substance& Join(Mixture& mixture, SubstanceType& substanceType, double moles);
/// Takes the substance out and destroys it.
void RemoveSubstance(Mixture& mixture, Substance& substance);

/// A substance whose moles fall to zero or below leaves its mixture.
void ChangeMoles(Mixture& mixture, SubstanceType& substanceType, double deltaMoles);
void ChangeMoles(Mixture& mixture, const std::string& substanceTypeId, double deltaMoles);
/// The same where the mixture's substance of the type is known: `present`, or none.
void ChangeMoles(Mixture& mixture, Ptr<Substance> present, SubstanceType& substanceType, double deltaMoles);
void SetMoles(Mixture& mixture, SubstanceType& substanceType, double moles);
/// Moles count before a volume, and that before a mass.
double GetMolesFromAnyOtherValue(Mixture& mixture, SubstanceType& substanceType, std::optional<double> volume,
                                 std::optional<double> mass, std::optional<double> moles);

/// The volume that concentrations refer to: that of the solvents if there are any, otherwise the whole.
double GetMixtureVolume(const Mixture& mixture);
/// The same from the substances of the mixture as they were read from it.
double GetMixtureVolume(const Mixture& mixture, std::span<const Ptr<Substance>> substances);
/// 0 for an absent substance; not a number in a mixture without volume.
double GetConcentration(const Mixture& mixture, Ptr<Substance> substance);
/// The same where the mixture's volume, as `GetMixtureVolume` gives it, is known.
double GetConcentration(Ptr<Substance> substance, double mixtureVolume);
double GetConcentration(const Mixture& mixture, const SubstanceType& substanceType);
double GetDeltaMolesFromConcentrationDelta(const Mixture& mixture, const SubstanceType& substanceType,
                                           double concentrationDelta);
double GetDeltaMolesFromConcentrationDelta(const Mixture& mixture, const std::string& substanceTypeId,
                                           double concentrationDelta);

/// Moves `transferSpeed * deltaLabTime` litres, or as many as there are.
void TransferMixture(Mixture& source, Mixture& destination, double transferSpeed, double deltaLabTime);
void TransferMixture(Mixture& source, const ViewModels::Substances::TypeRestriction& specificSubstanceTypes,
                     Mixture& destination, double transferSpeed, double deltaLabTime);

/// Each colour counts by its substance's volume and colour strength; clear white when nothing counts.
Model::Color GetMixedColor(const std::vector<Ptr<Substance>>& substances);

/// A substance's colour with what it counts by, as read once.
struct ColorWeighing {
    double Volume = 0;
    double ColorStrength = 0;
    Model::Color Color;
};

/// The colours mixed as `GetMixedColor` mixes those of the substances that they were read from.
Model::Color MixColors(std::span<const ColorWeighing> weighings);

/// Orders two items by a comparison function, which is negative when its first argument comes first.
template <class T>
class FunctionalComparer {
public:
    using Comparison = std::function<int(const T&, const T&)>;

    static FunctionalComparer Create(Comparison comparison) { return FunctionalComparer(std::move(comparison)); }
    int Compare(const T& x, const T& y) const { return _comparison(x, y); }

private:
    explicit FunctionalComparer(Comparison comparison) : _comparison(std::move(comparison)) {}

    Comparison _comparison;
};

/// A stable sort that moves items without ever removing them, so that views see moves.
template <class T>
void SortCollection(BaseCollection<T>& collection, const typename FunctionalComparer<T>::Comparison& comparison) {
    const auto comparer = FunctionalComparer<T>::Create(comparison);
    std::vector<Ptr<T>> sorted = collection.ToVector();
    std::ranges::stable_sort(sorted,
                             [&](Ptr<T> first, Ptr<T> second) { return comparer.Compare(*first, *second) < 0; });
    for (int position = 0; position < std::ssize(sorted); ++position) {
        collection.MoveItem(collection.IndexOf(sorted[position]), position);
    }
}

/// What a type is like in a mixture: its substance there or, when there is none, a stand-in of 0 mol
/// that is not part of the mixture and goes with this object.
class SubstanceProbe {
public:
    SubstanceProbe(Mixture& mixture, SubstanceType& substanceType);
    SubstanceProbe(const SubstanceProbe&) = delete;
    ~SubstanceProbe();

    const Substance* operator->() const { return &*_substance; }

private:
    Ref<Substance> _substance;
    bool _isStandIn;
};

} // namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper
