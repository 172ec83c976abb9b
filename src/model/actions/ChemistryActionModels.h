#pragma once

#include "model/Enums.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model::Actions::Substances {

/// Copies a volume of one mixture into another.
class CopyMixtureModel : public ActionModel {
    OBJECT(CopyMixtureModel, ActionModel)

public:
    std::optional<std::string> From;
    std::optional<std::string> To;
    Enums::Substances::MixtureCopyMode Mode = Enums::Substances::MixtureCopyMode::Replace;
    std::optional<std::string> Volume = "0.0";
};

/// Clears, removes from, adds to or sets a mixture.
class ModifyMixtureModel : public ActionModel {
    OBJECT(ModifyMixtureModel, ActionModel)

public:
    std::optional<std::string> TargetMixture;
    Enums::Substances::MixtureModifyMode Mode = Enums::Substances::MixtureModifyMode::Undefined;
    std::optional<std::string> Volume;
    std::optional<std::string> Mass;
    std::optional<std::string> Moles;
    std::optional<std::string> Type;
};

} // namespace Zemra::Zarar::Model::Actions::Substances

namespace Zemra::Zarar::Model::Actions::Rules {

/// An action on the impacts of a container, such as being stirred.
class ImpactActionModel : public ActionModel {
    OBJECT(ImpactActionModel, ActionModel)

public:
    /// The name of the impact.
    std::optional<std::string> Value;
    std::optional<std::string> TargetContainer = "";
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
