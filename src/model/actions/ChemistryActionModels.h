#pragma once

#include "model/Enums.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Actions::Substances {

/// Copies a volume of one mixture into another.
class CopyMixtureModel : public ActionModel {
    OBJECT(CopyMixtureModel, ActionModel)

public:
    OptionalText From;
    OptionalText To;
    Enums::Substances::MixtureCopyMode Mode = Enums::Substances::MixtureCopyMode::Replace;
    OptionalText Volume = "0.0";
};

/// Clears, removes from, adds to or sets a mixture.
class ModifyMixtureModel : public ActionModel {
    OBJECT(ModifyMixtureModel, ActionModel)

public:
    OptionalText TargetMixture;
    Enums::Substances::MixtureModifyMode Mode = Enums::Substances::MixtureModifyMode::Undefined;
    OptionalText Volume;
    OptionalText Mass;
    OptionalText Moles;
    OptionalText Type;
};

} // namespace Zemra::Zarar::Model::Actions::Substances

namespace Zemra::Zarar::Model::Actions::Rules {

/// An action on the impacts of a container, such as being stirred.
class ImpactActionModel : public ActionModel {
    OBJECT(ImpactActionModel, ActionModel)

public:
    /// The name of the impact.
    OptionalText Value;
    OptionalText TargetContainer = "";
};

/// Adds an impact to a container.
class AddImpactModel : public ImpactActionModel {
    OBJECT(AddImpactModel, ImpactActionModel)
};

/// Removes an impact from a container.
class RemoveImpactModel : public ImpactActionModel {
    OBJECT(RemoveImpactModel, ImpactActionModel)
};

} // namespace Zemra::Zarar::Model::Actions::Rules
