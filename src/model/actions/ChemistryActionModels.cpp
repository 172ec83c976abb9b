#include "model/actions/ChemistryActionModels.h"

namespace Zemra::Zarar::Model::Actions::Substances {

void CopyMixtureModel::Describe(TypeBuilder<CopyMixtureModel>& type) {
    type.Attribute("From", &CopyMixtureModel::From);
    type.Attribute("To", &CopyMixtureModel::To);
    type.Attribute("Mode", &CopyMixtureModel::Mode).OmittedAt(Enums::Substances::MixtureCopyMode::Replace);
    type.Attribute("Volume", &CopyMixtureModel::Volume).OmittedAt("0.0");
}

void ModifyMixtureModel::Describe(TypeBuilder<ModifyMixtureModel>& type) {
    type.Attribute("TargetMixture", &ModifyMixtureModel::TargetMixture);
    type.Attribute("Mode", &ModifyMixtureModel::Mode).OmittedAt(Enums::Substances::MixtureModifyMode::Undefined);
    type.Attribute("Volume", &ModifyMixtureModel::Volume);
    type.Attribute("Mass", &ModifyMixtureModel::Mass);
    type.Attribute("Moles", &ModifyMixtureModel::Moles);
    type.Attribute("Type", &ModifyMixtureModel::Type);
}

} // namespace Zemra::Zarar::Model::Actions::Substances

namespace Zemra::Zarar::Model::Actions::Rules {

void ImpactActionModel::Describe(TypeBuilder<ImpactActionModel>& type) {
    type.Attribute("Value", &ImpactActionModel::Value);
    type.Attribute("TargetContainer", &ImpactActionModel::TargetContainer).OmittedAt("");
}

} // namespace Zemra::Zarar::Model::Actions::Rules
