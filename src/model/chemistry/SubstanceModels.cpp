/*
 * Ties the chemistry models to the elements and attributes in which lab documents and saves hold
 * them. A substance type carries the properties of a kind of matter; a substance names such a type
 * by id and adds an amount; a mixture holds substances, and a container stacks mixtures as layers.
 * Most values stay text, since many may be formulas, so nothing here parses them. The
 * concentrations that reactions leave behind are the exception: they live in a map and pass
 * through a getter and a setter that must agree on one text format.
 */
#include "model/chemistry/SubstanceModels.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Substances {

// The `OmittedAt` values repeat the initialisers of the members in the header. Change both
// together, or an attribute left out at the one value would load as the other.
void SubstanceTypeModel::Describe(TypeBuilder<SubstanceTypeModel>& type) {
    DescribeElement(type, "A kind of matter that mixtures hold, with its name, colour, state, molar mass and density.");
    type.Implements<Interfaces::IHaveKey>();
    type.Attribute("Name", &SubstanceTypeModel::Name)
        .OmittedAt("")
        .With(DescriptionAttribute{"The substance's name, as the learner sees it."});
    type.Attribute("ColorExpression", &SubstanceTypeModel::ColorExpression)
        .OmittedAt("255,255,255,0")
        .With(DescriptionAttribute{
            "The substance's colour: `r,g,b` or `r,g,b,a`, each a whole number from 0 to 255, a colour name, or a "
            "formula; the default is white and wholly clear."});
    type.Attribute("MolarMassExpression", &SubstanceTypeModel::MolarMassExpression)
        .OmittedAt("0.0180232")
        .With(DescriptionAttribute{"Kilograms per mole: a number or a formula."});
    // With this default and that of the molar mass, a mole weighs 18.0232 g and fills 0.0180232 /
    // 0.997, about 0.0181 litres.
    type.Attribute("DensityExpression", &SubstanceTypeModel::DensityExpression)
        .OmittedAt("0.997")
        .With(DescriptionAttribute{"Kilograms per litre: a number or a formula."});
    type.Attribute("StateOfMatterExpression", &SubstanceTypeModel::StateOfMatterExpression)
        .OmittedAt("Liquid")
        .With(DescriptionAttribute{
            "`Solid`, `Liquid`, `Gas`, `Plasma` or `Dissolved`, or a formula; the last two count towards no "
            "state of the mixture."});
    type.Attribute("ColorStrengthExpression", &SubstanceTypeModel::ColorStrengthExpression)
        .OmittedAt("1.0")
        .With(DescriptionAttribute{"How strongly its colour counts in a mixture's colour."});
    type.Attribute("IsSolventExpression", &SubstanceTypeModel::IsSolventExpression)
        .OmittedAt("False")
        .With(DescriptionAttribute{"The substance is a solvent: `True`, `False` or a formula."});
    // The key is worked out from `Id` at each call, and is an empty text where there is no `Id`.
    type.Member("Key", &SubstanceTypeModel::GetKey);
}

void SubstanceModel::Describe(TypeBuilder<SubstanceModel>& type) {
    DescribeElement(type, "An amount of one substance type in a mixture.");
    type.Attribute("Type", &SubstanceModel::Type)
        .With(DescriptionAttribute{
            "The `Id` of its `SubstanceType`, by which a binding finds it: `Substances.Na.Moles`."});
    type.Attribute("Moles", &SubstanceModel::Moles)
        .OmittedAt("0.0")
        .With(DescriptionAttribute{"How much of it there is, in moles."});
}

SubstanceCollectionModel::SubstanceCollectionModel() = default;

void SubstanceCollectionModel::Describe(TypeBuilder<SubstanceCollectionModel>& type) {
    DescribeElement(type, "The substances of a mixture.");
    type.Repeated("List", &SubstanceCollectionModel::List).Item<SubstanceModel>("Substance");
}

MixtureModel::MixtureModel() = default;

void MixtureModel::Describe(TypeBuilder<MixtureModel>& type) {
    DescribeElement(type,
                    "A mixture of substances: a layer of a container, or a stock in `Resources` that others copy.");
    type.Element("Substances", &MixtureModel::Substances)
        .WrittenIf(&MixtureModel::ShouldSerializeSubstances)
        .With(DescriptionAttribute{"The substances of the mixture, with their moles."});
    type.Attribute("IsDisbalanced", &MixtureModel::IsDisbalanced)
        .OmittedAt("false")
        .With(DescriptionAttribute{
            "Kept by a save: the mixture is out of balance, so its reactions in equilibrium pass it over."});
    type.Attribute("LeftByReactions", &MixtureModel::GetLeftByReactionsSerialized,
                   &MixtureModel::SetLeftByReactionsSerialized)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: for each reaction, its id and the concentrations of its reagents "
                                   "as it last left them here, so that one at rest stays at rest. The second and "
                                   "later reactions of one id follow it with `#2`, `#3` and so on.",
                                   "Acid:1.8E-05 0.0042 0.0042"});
}

// Writes what the setter reads: `;` between reactions, `:` after the id, a space between
// concentrations. An empty map gives an empty text, at which the attribute is omitted.
std::string MixtureModel::GetLeftByReactionsSerialized() const {
    return Text::Join(";", LeftByReactions, [](const auto& entry) {
        return entry.first + ":" +
               Text::Join(" ", entry.second, [](double concentration) { return Number::ToString(concentration); });
    });
}

// Replaces the whole map. `Acid:1.8E-05 0.0042;Acid#2:0.1` gives the key `Acid` with two values
// and the key `Acid#2` with one, as the suffix stays part of the key. The old map is already
// cleared when a malformed entry throws.
void MixtureModel::SetLeftByReactionsSerialized(std::string_view text) {
    LeftByReactions.Clear();
    // An empty text stands for no reactions, so it must not reach the colon test below as an entry
    // without an id.
    for (const std::string& entry : text.empty() ? std::vector<std::string>{} : Text::Split(text, ';')) {
        const std::size_t colon = entry.find(':');
        // The first colon ends the id, so an id can hold neither `:` nor `;`. A colon at position
        // 0 would leave the id empty.
        if (colon == std::string::npos || colon == 0) {
            throw FormatException("A reaction's concentrations [{0}] lack the reaction's id.", entry);
        }
        std::vector<double> concentrations;
        for (const std::string& concentration : Text::Split(std::string_view(entry).substr(colon + 1), ' ')) {
            concentrations.push_back(Number::ParseDouble(concentration));
        }
        // A later entry with the same id replaces the earlier one.
        LeftByReactions[entry.substr(0, colon)] = std::move(concentrations);
    }
}

// The collection counts as a child, but it reports no children of its own, so a walk does not
// reach the substances in it.
ChildModels MixtureModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Substances);
}

// `IfMade` must come first: following `Substances` would make the collection, and merely asking
// whether to write an empty layer would then fill it in.
bool MixtureModel::ShouldSerializeSubstances() const {
    return Substances.IfMade() && !IsNullOrEmpty(Substances->List);
}

MixtureCollectionModel::MixtureCollectionModel() = default;

void MixtureCollectionModel::Describe(TypeBuilder<MixtureCollectionModel>& type) {
    DescribeElement(type, "The layers of a container's mixtures, from the bottom up.");
    type.Repeated("List", &MixtureCollectionModel::List).Item<MixtureModel>("Mixture");
}

} // namespace Zemra::Zarar::Model::Substances
