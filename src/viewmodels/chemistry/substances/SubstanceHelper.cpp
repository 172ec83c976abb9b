/*
 * Works out amounts, volumes, concentrations and colours of a mixture, and changes which
 * substances it holds. Changes begin with a lookup by type: a substance that is present gets new
 * moles, an absent one joins with its amount already set, and one that falls to zero is removed
 * and destroyed. Setting the moles updates the substance's own mass and volume, which the volume
 * and colour calculations then read. A mixture must not hold a type twice, and the lookup throws
 * if it does.
 */
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

#include "engine/IEngine.h"

namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper {

double CalculateMass(double moles, double molarMass) {
    return moles * molarMass;
}

// A density of zero gives a volume of zero instead of a division by zero, so a substance whose
// density isn't known yet adds nothing to a volume.
double CalculateVolume(double density, double mass) {
    return density == 0 ? 0 : mass / density;
}

double CalculateDensity(double mass, double volume) {
    return volume == 0 ? 0 : mass / volume;
}

// Volume times density gives the mass, and mass over molar mass the moles: 1 L at 0.997 and
// 0.0180232 kg/mol is about 55.3 mol. Unlike `CalculateVolume`, it throws on a zero density.
double CalculateMolesHavingVolume(double molarMass, double density, double volume) {
    ValidateMolarMass(molarMass);
    ValidateDensity(density);
    return density * volume / molarMass;
}

double CalculateMolesHavingMass(double molarMass, double mass) {
    ValidateMolarMass(molarMass);
    return mass / molarMass;
}

void ValidateMolarMass(double molarMass) {
    // Written as a negation so that NaN is refused too; `molarMass <= 0` would let it through.
    if (!(molarMass > 0)) {
        throw ArgumentException("Molar Mass must be greater than zero! Actual value is [{0}].", molarMass);
    }
}

void ValidateDensity(double density) {
    if (!(density > 0)) {
        throw ArgumentException("Density must be greater than zero! Actual value is [{0}].", density);
    }
}

// With `throwException` false the result may be null, so a caller that dereferences it at once
// must pass true.
Ptr<SubstanceType> GetSubstanceType(const IEngine& engine, const std::string& substanceTypeId, bool throwException) {
    const Ptr<SubstanceType> type = engine.GetSubstanceTypes()->GetItem(substanceTypeId);
    if (!type && throwException) {
        throw PlatformException("Substance type [{0}] was not found!", substanceTypeId);
    }
    return type;
}

namespace {

// Compares types by address, not by id. It goes through all the substances even after a match,
// since that is how a second one of the same type is noticed.
template <class Substances>
Ptr<Substance> FindAmong(const Mixture& mixture, const Substances& substances, const SubstanceType& substanceType) {
    Ptr<Substance> found;
    for (const Ptr<Substance> substance : substances) {
        // `std::exchange` stores the match and returns the one before it: null for the first
        // match, which passes, and the earlier substance for a second, which throws.
        if (substance->GetType() == &substanceType && std::exchange(found, substance)) {
            throw InvalidOperationException("Mixture [{0}] holds substance type [{1}] twice.", mixture.GetId(),
                                            substanceType.GetId());
        }
    }
    return found;
}

template <class Substances>
double MixtureVolumeOf(const Mixture& mixture, const Substances& substances) {
    // The optional tells "no solvent" from "solvents with no volume". Solvents of 0.3 L and 0.2 L
    // give 0.5 L whatever is dissolved in them, empty solvents give 0, and only without any
    // solvent does the volume of the whole mixture count.
    std::optional<double> solventVolume;
    for (const Ptr<Substance> substance : substances) {
        if (substance->IsSolvent()) {
            solventVolume = solventVolume.value_or(0) + substance->GetVolume();
        }
    }
    return solventVolume.value_or(mixture.GetVolume());
}

} // namespace

Ptr<Substance> FindSubstance(const Mixture& mixture, const SubstanceType& substanceType) {
    const Ptr<ViewModels::Substances::SubstanceCollection> substances = mixture.FindSubstances();
    return substances ? FindAmong(mixture, *substances, substanceType) : nullptr;
}

// Searches the list that the caller has already read; the mixture serves only to name itself in
// the error.
Ptr<Substance> FindSubstance(const Mixture& mixture, std::span<const Ptr<Substance>> substances,
                             const SubstanceType& substanceType) {
    return FindAmong(mixture, substances, substanceType);
}

Substance& GetOrAddSubstance(Mixture& mixture, SubstanceType& substanceType) {
    return AddIfNull(FindSubstance(mixture, substanceType), mixture, substanceType);
}

// A substance added here starts with 0 moles and stays in the mixture until something removes it.
Substance& AddIfNull(Ptr<Substance> substance, Mixture& mixture, SubstanceType& substanceType) {
    return substance ? *substance : Join(mixture, substanceType, 0);
}

// Doesn't look for a substance of the same type, so the caller must have found none; otherwise the
// next lookup of this type throws.
Substance& Join(Mixture& mixture, SubstanceType& substanceType, double moles) {
    const Ref<Substance> substance = Substance::Create(mixture);
    substance->SetType(substanceType);
    // Its amount is in place before anyone follows it: who follows the mixture hears of the substance once, as it
    // joins, and the totals take it in once.
    if (moles != 0) {
        substance->SetMoles(moles);
    }
    mixture.GetSubstances()->Add(substance);
    return *substance;
}

// The collection lets go first, while the substance still has what its removal is announced with.
// `Destroy` then takes its handlers off the type, and the substance must not be used afterwards.
void RemoveSubstance(Mixture& mixture, Substance& substance) {
    mixture.GetSubstances()->Remove(substance);
    substance.Destroy();
}

void ChangeMoles(Mixture& mixture, SubstanceType& substanceType, double deltaMoles) {
    ChangeMoles(mixture, FindSubstance(mixture, substanceType), substanceType, deltaMoles);
}

// `present` must be what the lookup gave for this type in this mixture, or null. A negative change
// of an absent substance does nothing, and neither does a change of zero.
void ChangeMoles(Mixture& mixture, Ptr<Substance> present, SubstanceType& substanceType, double deltaMoles) {
    if (deltaMoles > 0 && present) {
        present->SetMoles(present->GetMoles() + deltaMoles);
    } else if (deltaMoles > 0) {
        Join(mixture, substanceType, deltaMoles);
    } else if (deltaMoles < 0 && present) {
        // The amount can't go below zero: taking 0.5 mol from 0.2 mol leaves 0, and the substance
        // is then removed.
        present->SetMoles(std::max(present->GetMoles() + deltaMoles, 0.0));
        if (present->GetMoles() <= 0) {
            RemoveSubstance(mixture, *present);
        }
    }
}

void ChangeMoles(Mixture& mixture, const std::string& substanceTypeId, double deltaMoles) {
    ChangeMoles(mixture, *GetSubstanceType(*mixture.GetEngineRoot(), substanceTypeId, true), deltaMoles);
}

// Zero or less removes the substance instead of keeping it at nothing. NaN fails all the
// comparisons and changes nothing.
void SetMoles(Mixture& mixture, SubstanceType& substanceType, double moles) {
    const Ptr<Substance> present = FindSubstance(mixture, substanceType);
    if (moles > 0 && present) {
        present->SetMoles(moles);
    } else if (moles > 0) {
        Join(mixture, substanceType, moles);
    } else if (moles <= 0 && present) {
        RemoveSubstance(mixture, *present);
    }
}

// Moles win over volume, and volume over mass, when several are given. A mass of 0.0360464 kg at
// 0.0180232 kg/mol gives 2 mol.
double GetMolesFromAnyOtherValue(Mixture& mixture, SubstanceType& substanceType, std::optional<double> volume,
                                 std::optional<double> mass, std::optional<double> moles) {
    if (moles) {
        return *moles;
    }
    if (!volume && !mass) {
        throw PlatformException(
            "GetMolesFromAnyOtherValue could not calculate moles since no value has been specified.");
    }
    // The probe gives molar mass and density as they are in this mixture, even if it holds no such
    // substance.
    const SubstanceProbe substance(mixture, substanceType);
    return volume ? CalculateMolesHavingVolume(substance->GetMolarMass(), substance->GetDensity(), *volume)
                  : CalculateMolesHavingMass(substance->GetMolarMass(), *mass);
}

double GetMixtureVolume(const Mixture& mixture) {
    return MixtureVolumeOf(mixture, *mixture.GetSubstances());
}

double GetMixtureVolume(const Mixture& mixture, std::span<const Ptr<Substance>> substances) {
    return MixtureVolumeOf(mixture, substances);
}

double GetConcentration(const Mixture& mixture, Ptr<Substance> substance) {
    return substance ? GetConcentration(substance, GetMixtureVolume(mixture)) : 0;
}

double GetConcentration(Ptr<Substance> substance, double mixtureVolume) {
    if (!substance) {
        return 0;
    }
    // A substance in no volume has no defined concentration and gives NaN, while an absent one
    // gives 0, so callers must be ready for both. As a plain case, 0.5 mol in 0.25 L is 2 mol/L.
    return mixtureVolume == 0 ? std::numeric_limits<double>::quiet_NaN() : substance->GetMoles() / mixtureVolume;
}

double GetConcentration(const Mixture& mixture, const SubstanceType& substanceType) {
    return GetConcentration(mixture, FindSubstance(mixture, substanceType));
}

double GetDeltaMolesFromConcentrationDelta(const Mixture& mixture, const SubstanceType&, double concentrationDelta) {
    return GetMixtureVolume(mixture) * concentrationDelta;
}

double GetDeltaMolesFromConcentrationDelta(const Mixture& mixture, const std::string& substanceTypeId,
                                           double concentrationDelta) {
    const SubstanceType& type = *GetSubstanceType(*mixture.GetEngineRoot(), substanceTypeId, true);
    return GetDeltaMolesFromConcentrationDelta(mixture, type, concentrationDelta);
}

void TransferMixture(Mixture& source, Mixture& destination, double transferSpeed, double deltaLabTime) {
    TransferMixture(source, std::nullopt, destination, transferSpeed, deltaLabTime);
}

void TransferMixture(Mixture& source, const ViewModels::Substances::TypeRestriction& specificSubstanceTypes,
                     Mixture& destination, double transferSpeed, double deltaLabTime) {
    // Speed times elapsed time is the amount asked of the source, and what `TakeShare` returns
    // goes to the destination.
    source.TakeShare(transferSpeed * deltaLabTime, specificSubstanceTypes).AddTo(destination);
}

Model::Color GetMixedColor(const std::vector<Ptr<Substance>>& substances) {
    // Each substance's volume, colour strength and colour, read once for the weight and for its share.
    std::vector<ColorWeighing> weighings;
    weighings.reserve(substances.size());
    for (const Ptr<Substance> substance : substances) {
        weighings.push_back({substance->GetVolume(), substance->GetColorStrength(), substance->GetColor()});
    }
    return MixColors(weighings);
}

// Averages the colours by volume times strength. With 0.3 L of strength 1 and 0.1 L of strength 3
// both weigh 0.3, so each gives half of the colour.
Model::Color MixColors(std::span<const ColorWeighing> weighings) {
    double totalWeight = 0;
    for (const ColorWeighing& weighing : weighings) {
        totalWeight += weighing.Volume * weighing.ColorStrength;
    }
    // Covers an empty list as well as substances without volume or strength, and keeps the
    // division below from having a zero divisor.
    if (totalWeight == 0) {
        return Model::Color::WhiteClear();
    }
    Model::Color mixed = Model::Color::Clear();
    for (const ColorWeighing& weighing : weighings) {
        mixed = mixed + weighing.Color * (weighing.ColorStrength * weighing.Volume / totalWeight);
    }
    return mixed;
}

// Uses the mixture's own substance if there is one. Otherwise it makes a temporary one with the
// mixture as parent, so that markup is evaluated in the right place, but doesn't add it to the
// collection.
SubstanceProbe::SubstanceProbe(Mixture& mixture, SubstanceType& substanceType)
    : _substance(FindSubstance(mixture, substanceType)), _isStandIn(!_substance) {
    if (_isStandIn) {
        _substance = Substance::Create(mixture);
        _substance->SetType(substanceType);
    }
}

// Destroys only a substance that the probe made itself, which also takes its handlers off the
// type; one that was found belongs to the mixture.
SubstanceProbe::~SubstanceProbe() {
    if (_isStandIn) {
        _substance->Destroy();
    }
}

} // namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper
