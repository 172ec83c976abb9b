#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"
#include "model/Enums.h"

namespace Zemra::Zarar::ViewModels::Substances {
class MixtureCollection;
}

namespace Zemra::Zarar::Interfaces {

/// Lets the view refuse a pair of containers, with its reason.
using PouringModeValidation =
    Query<bool(ViewModels::Container& source, ViewModels::Container& target, std::string& errorMessage)>;
/// A view that shows the liquid answers true, with how much of it is over the rim.
using GetSpillAmount = Query<bool(float& spillAmount)>;

/// Pouring mode: the learner holds one container over another and tips it.
class IPouringManager : public virtual IDependencyObject {
public:
    using Container = ViewModels::Container;

    /// The source holds only solids, which flow at half the rate.
    virtual bool GetTreatAsSolid() const = 0;
    virtual bool IsPouringModeActive() const = 0;
    /// The hand has reached the pouring pose.
    virtual bool IsReadyToPour() const = 0;
    /// From 0, upright, to 1.
    virtual float GetTilt() const = 0;
    virtual void SetTilt(float value) = 0;
    virtual Ptr<Container> GetSourceContainer() const = 0;
    virtual Ptr<Container> GetTargetContainer() const = 0;
    /// All that has moved since the mode was entered.
    virtual Ptr<ViewModels::Substances::MixtureCollection> GetTransferredMixtures() const = 0;
    virtual std::string GetTransferredVolumeText() const = 0;
    virtual std::string GetTransferredMassText() const = 0;
    virtual bool IsTargetContainerFull() const = 0;
    virtual bool IsSourceContainerFull() const = 0;
    virtual bool IsTargetContainerEmpty() const = 0;
    virtual bool IsSourceContainerEmpty() const = 0;

    /// What the learner can mend is answered with a hint; a fault of the content throws.
    virtual void EnterPouringMode(Container& source, Container& target) = 0;
    virtual void ExitPouringMode() = 0;
    /// Once for each fixed step.
    virtual void Update(double deltaTime) = 0;
    virtual void Destroy() = 0;

    Interfaces::PouringModeValidation ValidatePouringModeFromView;
    Interfaces::GetSpillAmount GetSpillAmount;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// Moves a little of the source's mixtures in each fixed step, by how far it is tipped and how full it is.
/// Nothing of it is saved.
class PouringManager : public DependencyObject, public Interfaces::IPouringManager {
    OBJECT(PouringManager, DependencyObject)

public:
    static constexpr float TiltDeadzone = 0.02f;
    static constexpr const char* TransferredTextFormat = "{0} [b]{1}[/b]";

    static const Property<bool> IsPouringModeActiveProperty;
    static const Property<bool> IsReadyToPourProperty;
    static const Property<float> TiltProperty;
    static const Property<bool> TreatAsSolidProperty;
    static const Property<Weak<ViewModels::Container>> SourceContainerProperty;
    static const Property<Weak<ViewModels::Container>> TargetContainerProperty;
    static const Property<Ref<ViewModels::Substances::MixtureCollection>> TransferredMixturesProperty;
    static const Property<std::string> TransferredVolumeTextProperty;
    static const Property<std::string> TransferredMassTextProperty;
    static const Property<bool> IsSourceContainerEmptyProperty;
    static const Property<bool> IsSourceContainerFullProperty;
    static const Property<bool> IsTargetContainerEmptyProperty;
    static const Property<bool> IsTargetContainerFullProperty;

    void Init(IEngine& engine);

    bool IsPouringModeActive() const override { return Get(IsPouringModeActiveProperty); }
    bool IsReadyToPour() const override { return Get(IsReadyToPourProperty); }
    float GetTilt() const override { return Get(TiltProperty); }
    void SetTilt(float value) override { Set(TiltProperty, value); }
    bool GetTreatAsSolid() const override { return Get(TreatAsSolidProperty); }
    Ptr<ViewModels::Container> GetSourceContainer() const override { return Get(SourceContainerProperty); }
    Ptr<ViewModels::Container> GetTargetContainer() const override { return Get(TargetContainerProperty); }
    Ptr<ViewModels::Substances::MixtureCollection> GetTransferredMixtures() const override {
        return Get(TransferredMixturesProperty);
    }
    std::string GetTransferredVolumeText() const override { return Get(TransferredVolumeTextProperty); }
    std::string GetTransferredMassText() const override { return Get(TransferredMassTextProperty); }
    bool IsSourceContainerEmpty() const override { return Get(IsSourceContainerEmptyProperty); }
    bool IsSourceContainerFull() const override { return Get(IsSourceContainerFullProperty); }
    bool IsTargetContainerEmpty() const override { return Get(IsTargetContainerEmptyProperty); }
    bool IsTargetContainerFull() const override { return Get(IsTargetContainerFullProperty); }

    void EnterPouringMode(Container& source, Container& target) override;
    void ExitPouringMode() override;
    void Update(double deltaTime) override;
    void Destroy() override;

private:
    bool IsValidForPouringMode(Container& source, Container& target, std::string& errorMessage);
    void MoveHand(bool isActive);
    void ReadyToPour();
    float CoerceTilt(float tilt) const;
    double CalculateFlow(double sourceVolume, double deltaTime) const;
    void UpdateEmptyFullFlags();
    void UpdateTransferredText();
    bool CheckSolidMatter() const;

    Weak<IEngine> _engine;
    /// The hand brought into the pouring pose, which goes back to rest also when what it held is gone.
    Model::HandType _pouringHand = Model::HandType::Unknown;
};

} // namespace Zemra::Zarar::Core
