#pragma once

#include "kit/object/ThinRef.h"
#include "model/BaseModel.h"
#include "model/RareMembers.h"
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
    ~ContainerModel() override;

    ThinRef<Substances::MixtureCollectionModel> Mixtures;
    ThinRef<ContentsModel> Contents;
    /// The capacity, or `InfinityAmount`.
    double MaxAmount;

    /// How many content types it accepts at once.
    int GetMaxContentType() const { return _handling.Get().MaxContentType; }
    void SetMaxContentType(int value) { _handling.Set(&Handling::MaxContentType, value); }
    double GetDropAmount() const { return _handling.Get().DropAmount; }
    void SetDropAmount(double value) { _handling.Set(&Handling::DropAmount, value); }
    const OptionalText& GetAllowContentTransfer() const { return _handling.Get().AllowContentTransfer; }
    void SetAllowContentTransfer(OptionalText value) {
        _handling.Set(&Handling::AllowContentTransfer, std::move(value));
    }
    const OptionalText& GetAllowContentPickup() const { return _handling.Get().AllowContentPickup; }
    void SetAllowContentPickup(OptionalText value) { _handling.Set(&Handling::AllowContentPickup, std::move(value)); }
    const OptionalText& GetCanTransferContentTo() const { return _handling.Get().CanTransferContentTo; }
    void SetCanTransferContentTo(OptionalText value) {
        _handling.Set(&Handling::CanTransferContentTo, std::move(value));
    }
    float GetPickupRate() const { return _handling.Get().PickupRate; }
    void SetPickupRate(float value) { _handling.Set(&Handling::PickupRate, value); }
    /// A formula.
    const OptionalText& GetDropoffRate() const { return _handling.Get().DropoffRate; }
    void SetDropoffRate(OptionalText value) { _handling.Set(&Handling::DropoffRate, std::move(value)); }
    const OptionalText& GetContentsTooltip() const { return _handling.Get().ContentsTooltip; }
    void SetContentsTooltip(OptionalText value) { _handling.Set(&Handling::ContentsTooltip, std::move(value)); }
    float GetSurfaceRadius() const { return _handling.Get().SurfaceRadius; }
    void SetSurfaceRadius(float value) { _handling.Set(&Handling::SurfaceRadius, value); }
    float GetSurfaceAreaMultiplier() const { return _handling.Get().SurfaceAreaMultiplier; }
    void SetSurfaceAreaMultiplier(float value) { _handling.Set(&Handling::SurfaceAreaMultiplier, value); }
    double GetOverflowAmount() const { return _handling.Get().OverflowAmount; }
    void SetOverflowAmount(double value) { _handling.Set(&Handling::OverflowAmount, value); }
    const OptionalText& GetAcceptableContents() const { return _handling.Get().AcceptableContents; }
    void SetAcceptableContents(OptionalText value) { _handling.Set(&Handling::AcceptableContents, std::move(value)); }
    double GetMinAmount() const { return _handling.Get().MinAmount; }
    void SetMinAmount(double value) { _handling.Set(&Handling::MinAmount, value); }
    /// The share of the capacity that always stays behind.
    const OptionalText& GetMinAmountPortion() const { return _handling.Get().MinAmountPortion; }
    void SetMinAmountPortion(OptionalText value) { _handling.Set(&Handling::MinAmountPortion, std::move(value)); }
    const OptionalText& GetImpacts() const { return _handling.Get().Impacts; }
    void SetImpacts(OptionalText value) { _handling.Set(&Handling::Impacts, std::move(value)); }
    /// The id of a formatter among the engine's resources.
    const OptionalText& GetTooltipFormatter() const { return _handling.Get().TooltipFormatter; }
    void SetTooltipFormatter(OptionalText value) { _handling.Set(&Handling::TooltipFormatter, std::move(value)); }
    bool GetIsPouringMode() const { return _handling.Get().IsPouringMode; }
    void SetIsPouringMode(bool value) { _handling.Set(&Handling::IsPouringMode, value); }
    /// Kept by a save: for how many seconds the refresh of the drawn liquid that was planned at the save had waited.
    std::optional<double> GetLiquidRefreshWaited() const { return _handling.Get().LiquidRefreshWaited; }
    void SetLiquidRefreshWaited(std::optional<double> value) { _handling.Set(&Handling::LiquidRefreshWaited, value); }

    /// Gives the container's own members, its layers apart, their initial values.
    void PostConstructor();
    ChildModels GetChildModels() const override;

private:
    std::optional<std::string> GetMaxAmountSerialized() const;
    void SetMaxAmountSerialized(std::string_view text);
    bool ShouldSerializeMixtures() const;
    bool ShouldSerializeContents() const;
    std::string GetLiquidRefreshWaitedSerialized() const;
    void SetLiquidRefreshWaitedSerialized(std::string_view text);

    /// What most containers leave as it starts: how they pour, take and show their contents.
    struct Handling {
        int MaxContentType = std::numeric_limits<int>::max();
        float PickupRate = 1;
        float SurfaceRadius = 0;
        float SurfaceAreaMultiplier = DefaultSurfaceAreaMultiplier;
        bool IsPouringMode = false;
        double DropAmount = 0;
        double OverflowAmount = 0;
        double MinAmount = 0;
        OptionalText AllowContentTransfer = "true";
        OptionalText AllowContentPickup = "true";
        OptionalText CanTransferContentTo = "{Any}";
        OptionalText DropoffRate = "0.1";
        OptionalText ContentsTooltip = "Contains:";
        OptionalText AcceptableContents;
        OptionalText MinAmountPortion = "0.001";
        OptionalText Impacts;
        OptionalText TooltipFormatter;
        std::optional<double> LiquidRefreshWaited;
    };

    RareMembers<Handling> _handling;
};

} // namespace Zemra::Zarar::Model
