/*
 * Registers how the chemistry actions are written in a document: which attribute fills which
 * field, which value may be left out, and the help text for each. Nothing is mixed or heated here,
 * since the models only hold what a script asks for. A value given to `OmittedAt` has to equal the
 * field's initialiser in the header, or an attribute that was left out would read back as
 * something else.
 */
#include "model/actions/ChemistryActionModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Actions::Substances {

void CopyMixtureModel::Describe(TypeBuilder<CopyMixtureModel>& type) {
    DescribeElement(type, "Copies a volume of one mixture into another, as when a container is filled from a stock.");
    type.Attribute("From", &CopyMixtureModel::From)
        .With(DescriptionAttribute{"The `Id` of the mixture copied from, which keeps all that it holds."});
    type.Attribute("To", &CopyMixtureModel::To)
        .With(DescriptionAttribute{"The `Id` of the mixture that takes the copy."});
    // With 0.1 litre copied, `Replace` leaves `To` holding just that 0.1 litre, while `Add` puts
    // it on top of what was there.
    type.Attribute("Mode", &CopyMixtureModel::Mode)
        .OmittedAt(Enums::Substances::MixtureCopyMode::Replace)
        .With(DescriptionAttribute{"`Replace` empties `To` first; `Add` adds to what it holds."});
    // Zero does not mean an empty copy: leaving the attribute out takes all of `From` as well.
    type.Attribute("Volume", &CopyMixtureModel::Volume)
        .OmittedAt("0.0")
        .With(DescriptionAttribute{"Litres to copy; 0 copies the whole of `From`."});
}

void ModifyMixtureModel::Describe(TypeBuilder<ModifyMixtureModel>& type) {
    DescribeElement(type, "Clears a mixture, takes some of it away, or changes the amount of one substance in it.");
    type.Attribute("TargetMixture", &ModifyMixtureModel::TargetMixture)
        .With(DescriptionAttribute{"The `Id` of the mixture to change."});
    type.Attribute("Mode", &ModifyMixtureModel::Mode)
        .OmittedAt(Enums::Substances::MixtureModifyMode::Undefined)
        .With(DescriptionAttribute{
            "`Clear` empties it; `Add`, `Remove` and `Set` change the substance `Type` by `Moles`, `Volume` or `Mass`; "
            "`Remove` without a `Type` takes `Volume` or `Mass` of the whole mixture, evenly."});
    // A `Remove` of 0.1 litre without a `Type`, from a mixture of 0.5 litre, takes a fifth of
    // everything in it; with a `Type`, the 0.1 litre is of that substance alone.
    type.Attribute("Volume", &ModifyMixtureModel::Volume)
        .With(DescriptionAttribute{
            "Litres: of the substance `Type`, or of the whole mixture for a `Remove` without one."});
    // The unit is not grams: 0.002 stands for 2 grams.
    type.Attribute("Mass", &ModifyMixtureModel::Mass).With(DescriptionAttribute{"Kilograms, as `Volume`.", "0.002"});
    type.Attribute("Moles", &ModifyMixtureModel::Moles)
        .With(DescriptionAttribute{"Moles of the substance `Type`.", "0.01"});
    type.Attribute("Type", &ModifyMixtureModel::Type)
        .With(DescriptionAttribute{"The `Id` of the `SubstanceType` to change.", "NaCl"});
}

} // namespace Zemra::Zarar::Model::Actions::Substances

namespace Zemra::Zarar::Model::Actions::Rules {

void ImpactActionModel::Describe(TypeBuilder<ImpactActionModel>& type) {
    DescribeElement(type, "The attributes of an action on the impacts of a container.");
    type.Attribute("Value", &ImpactActionModel::Value)
        .With(DescriptionAttribute{"The impact, such as `Heat`, that is added or removed.", "Heat"});
    type.Attribute("TargetContainer", &ImpactActionModel::TargetContainer)
        .OmittedAt("")
        .With(
            DescriptionAttribute{"The container, by `Id` or binding; without one the action does nothing.", "Beaker"});
}

void AddImpactModel::Describe(TypeBuilder<AddImpactModel>& type) {
    DescribeElement(type, "Gives a container an impact, such as heat, that rules may ask for.");
}

// It has the same two fields as `AddImpactModel`, both from the shared base, so the class alone
// tells taking away from giving.
void RemoveImpactModel::Describe(TypeBuilder<RemoveImpactModel>& type) {
    DescribeElement(type, "Takes an impact from a container.");
}

} // namespace Zemra::Zarar::Model::Actions::Rules
