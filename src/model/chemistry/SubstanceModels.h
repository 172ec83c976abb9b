#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model::Substances {

/// A kind of matter. What it leaves unsaid is as for water.
class SubstanceTypeModel : public BaseModel, public Interfaces::IHaveKey {
    OBJECT(SubstanceTypeModel, BaseModel)

public:
    OptionalText Name = "";
    OptionalText ColorExpression = "255,255,255,0";
    OptionalText MolarMassExpression = "0.0180232";
    OptionalText DensityExpression = "0.997";
    OptionalText StateOfMatterExpression = "Liquid";
    /// The weight of its colour in a mixture.
    OptionalText ColorStrengthExpression = "1.0";
    OptionalText IsSolventExpression = "False";

    std::string GetKey() const override { return Id.value_or(""); }
};

/// An amount of one substance type.
class SubstanceModel : public BaseModel {
    OBJECT(SubstanceModel, BaseModel)

public:
    OptionalText Type;
    OptionalText Moles = "0.0";
};

/// The substances of a mixture.
/// The child walk stops here, so that a clone keeps the ids that bindings name.
class SubstanceCollectionModel : public BaseModel {
    OBJECT(SubstanceCollectionModel, BaseModel)

public:
    SubstanceCollectionModel();

    OnDemand<Kit::List<SubstanceModel>> List;
};

/// One layer of matter in a container.
class MixtureModel : public BaseModel {
    OBJECT(MixtureModel, BaseModel)

public:
    MixtureModel();

    /// Made when first followed: a container's first layer is empty, as most layers of a lab are.
    OnDemand<SubstanceCollectionModel> Substances;
    /// Equilibrium reactions skip a mixture that is numerically unbalanced.
    OptionalText IsDisbalanced = "false";
    /// For each reaction, by its id, the concentrations of its reagents as it last left them here, reactants first.
    OrderedMap<std::string, std::vector<double>> LeftByReactions;

    std::string GetLeftByReactionsSerialized() const;
    void SetLeftByReactionsSerialized(std::string_view text);

    ChildModels GetChildModels() const override;

private:
    bool ShouldSerializeSubstances() const;
};

/// The layers of a container, from the bottom up.
/// The child walk stops here, so that a clone keeps the ids that bindings name.
class MixtureCollectionModel : public BaseModel {
    OBJECT(MixtureCollectionModel, BaseModel)

public:
    MixtureCollectionModel();

    OnDemand<Kit::List<MixtureModel>> List;
};

} // namespace Zemra::Zarar::Model::Substances
