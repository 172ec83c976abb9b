#pragma once

#include "model/BaseModel.h"
#include "model/chemistry/RuleModels.h"

namespace Zemra::Zarar::Model::Rules::PhaseSeparation {

/// A substance type that travels with a phase.
class AssociatedSubstanceModel : public BaseModel {
    OBJECT(AssociatedSubstanceModel, BaseModel)

public:
    OptionalText Type;
};

/// Associated substances gathered at run time.
class AssociatedSubstanceCollectionModel : public BaseModel {
    OBJECT(AssociatedSubstanceCollectionModel, BaseModel)

public:
    AssociatedSubstanceCollectionModel();

    OnDemand<Kit::List<AssociatedSubstanceModel>> List;
};

/// One side of a phase separation.
class PhaseModel : public BaseModel {
    OBJECT(PhaseModel, BaseModel)

public:
    PhaseModel();

    /// The id of its substance type.
    OptionalText Type;
    OnDemand<List<AssociatedSubstanceModel>> AssociatedSubstances;

    ChildModels GetChildModels() const override;
};

/// Phases gathered at run time.
class PhaseCollectionModel : public BaseModel {
    OBJECT(PhaseCollectionModel, BaseModel)

public:
    PhaseCollectionModel();

    OnDemand<Kit::List<PhaseModel>> List;
};

/// Separates two phases of a mixture into layers.
class PhaseSeparationRuleModel : public RuleModel {
    OBJECT(PhaseSeparationRuleModel, RuleModel)

public:
    PhaseSeparationRuleModel();

    OptionalText SeparationSpeed = "0.1";
    OptionalText Frequency = "2";
    OnDemand<List<RuleConditionModel>> Conditions;
    Ref<PhaseModel> Phase1;
    Ref<PhaseModel> Phase2;

    ChildModels GetChildModels() const override;
};

/// Merges neighbouring layers that no separation rule keeps apart.
class PhaseMergeRuleModel : public RuleModel {
    OBJECT(PhaseMergeRuleModel, RuleModel)

public:
    OptionalText MergeSpeed = "0.5";
    OptionalText Frequency = "2";
};

/// Removes empty layers and orders the others by density.
class PhaseOrderRuleModel : public RuleModel {
    OBJECT(PhaseOrderRuleModel, RuleModel)

public:
    OptionalText Frequency = "2";
};

} // namespace Zemra::Zarar::Model::Rules::PhaseSeparation
