#pragma once

#include "model/BaseModel.h"
#include "model/ScopeableModel.h"
#include "model/scene/ElementModel.h"
#include "model/values/Color.h"

#include <limits>

namespace Zemra::Zarar::Model {
namespace Substances {
class MixtureCollectionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// A kind of container content.
class ContentTypeModel : public TriggableModel, public Interfaces::IHaveKey {
    OBJECT(ContentTypeModel, TriggableModel)

public:
    /// In percent.
    int Opacity = 100;
    double Viscosity = 0;
    bool OverrideContentColor = false;
    /// The id of the laboratory-time simulation that runs for content of this type.
    OptionalText Simulation;
    Model::Color Color = Model::Color::White();

    std::string GetKey() const override { return Id.value_or(""); }
};

/// An amount of one content type in a container.
class ContentModel : public TriggableModel {
    OBJECT(ContentModel, TriggableModel)

public:
    OptionalText Type;
    double Amount = 0;
};

/// The contents of a container, in order.
class ContentsModel : public BaseModel {
    OBJECT(ContentsModel, BaseModel)

public:
    ContentsModel();

    OnDemand<Kit::List<ContentModel>> List;
    /// The ids of every content type that the holder has held, separated by ";": the record that a save keeps of what
    /// an emptied container held.
    OptionalText PastContentTypes;

    ModelLists GetChildModelCollections() const override;
};

/// An element that holds contents and layers of substances.
class ContainerModel : public ElementModel {
    OBJECT(ContainerModel, ElementModel)

public:
    /// The capacity of a container without limit.
    static constexpr double InfinityAmount = -1;
    static constexpr float DefaultSurfaceAreaMultiplier = 1;

    ContainerModel();

    Ref<Substances::MixtureCollectionModel> Mixtures;
    /// How many content types it accepts at once.
    int MaxContentType;
    double DropAmount;
    Ref<ContentsModel> Contents;
    OptionalText AllowContentTransfer;
    OptionalText AllowContentPickup;
    OptionalText CanTransferContentTo;
    float PickupRate;
    /// A formula.
    OptionalText DropoffRate;
    OptionalText ContentsTooltip;
    float SurfaceRadius;
    float SurfaceAreaMultiplier;
    /// The capacity, or `InfinityAmount`.
    double MaxAmount;
    double OverflowAmount;
    OptionalText AcceptableContents;
    double MinAmount;
    /// The share of the capacity that always stays behind.
    OptionalText MinAmountPortion;
    OptionalText Impacts;
    /// The id of a formatter among the engine's resources.
    OptionalText TooltipFormatter;
    bool IsPouringMode;

    /// Gives the container's own members, its layers apart, their initial values.
    void PostConstructor();
    ChildModels GetChildModels() const override;

private:
    std::optional<std::string> GetMaxAmountSerialized() const;
    void SetMaxAmountSerialized(std::string_view text);
    bool ShouldSerializeMixtures() const;
    bool ShouldSerializeContents() const;
};

} // namespace Zemra::Zarar::Model
