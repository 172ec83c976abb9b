/*
 * Declares the actions that copy one mixture into another and that change a single mixture. Their
 * settings are properties, which the getters read again on each invocation, so a changed binding
 * counts from the next run. DoInvoke is the entry to both, and the private methods are steps of it
 * that rely on the checks made there.
 */
#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Actions::Substances {
// Declared only, since Init takes them by reference; the source file includes the full classes.
class CopyMixtureModel;
class ModifyMixtureModel;
} // namespace Zemra::Zarar::Model::Actions::Substances

namespace Zemra::Zarar::ViewModels::Actions::Substances {

using Model::Enums::Substances::MixtureCopyMode;
using Model::Enums::Substances::MixtureModifyMode;
using ViewModels::Substances::Mixture;

/// Copies a volume of one mixture into another, for example to fill a container from a stock.
class CopyMixture : public Action {
    OBJECT(CopyMixture, Action)

public:
    // Both ends are weak references, so the action does not keep a mixture alive, and either
    // getter can return null.
    static const Property<Weak<Mixture>> FromProperty;
    static const Property<Weak<Mixture>> ToProperty;
    /// 0 or less copies everything.
    static const Property<double> VolumeProperty;
    // Replace empties the target before the copy is added; otherwise the copy joins what is there.
    static const Property<MixtureCopyMode> ModeProperty;

    void Init(Model::Actions::Substances::CopyMixtureModel& model, Ptr<IViewModel> parent);

    Ptr<Mixture> GetFrom() const { return Get(FromProperty); }
    void SetFrom(Ptr<Mixture> value) { Set(FromProperty, value); }
    Ptr<Mixture> GetTo() const { return Get(ToProperty); }
    void SetTo(Ptr<Mixture> value) { Set(ToProperty, value); }
    double GetVolume() const { return Get(VolumeProperty); }
    void SetVolume(double value) { Set(VolumeProperty, value); }
    MixtureCopyMode GetMode() const { return Get(ModeProperty); }
    void SetMode(MixtureCopyMode value) { Set(ModeProperty, value); }

protected:
    void DoInvoke() override;

private:
    // Throws if either mixture is missing; once it returns, both can be dereferenced.
    void CheckMixtures() const;
};

/// Clears a mixture, takes some of it away, or changes the amount of one substance in it.
class ModifyMixture : public Action {
    OBJECT(ModifyMixture, Action)

public:
    // Weak as well; without a target the action changes nothing.
    static const Property<Weak<Mixture>> TargetMixtureProperty;
    static const Property<MixtureModifyMode> ModeProperty;
    // Unset differs from 0: when a share of the whole mixture is removed, a Volume of 0 still
    // counts as given and takes precedence over Mass.
    static const Property<std::optional<double>> VolumeProperty;
    static const Property<std::optional<double>> MassProperty;
    // Has an effect only together with a Type, as removal from the whole mixture looks at Volume
    // and Mass alone.
    static const Property<std::optional<double>> MolesProperty;
    /// The id of a substance type; empty for the whole mixture.
    static const Property<std::string> TypeProperty;

    void Init(Model::Actions::Substances::ModifyMixtureModel& model, Ptr<IViewModel> parent);

    Ptr<Mixture> GetTargetMixture() const { return Get(TargetMixtureProperty); }
    void SetTargetMixture(Ptr<Mixture> value) { Set(TargetMixtureProperty, value); }
    MixtureModifyMode GetMode() const { return Get(ModeProperty); }
    void SetMode(MixtureModifyMode value) { Set(ModeProperty, value); }
    std::optional<double> GetVolume() const { return Get(VolumeProperty); }
    void SetVolume(const std::optional<double>& value) { Set(VolumeProperty, value); }
    std::optional<double> GetMass() const { return Get(MassProperty); }
    void SetMass(const std::optional<double>& value) { Set(MassProperty, value); }
    std::optional<double> GetMoles() const { return Get(MolesProperty); }
    void SetMoles(const std::optional<double>& value) { Set(MolesProperty, value); }
    std::string GetType() const { return Get(TypeProperty); }
    void SetType(const std::string& value) { Set(TypeProperty, value); }

protected:
    void DoInvoke() override;

private:
    // Takes a share of the whole mixture; needs Volume or Mass, and throws without them.
    void RemoveEvenly(Mixture& target) const;
    // Serves Remove, Add and Set for the one substance that Type names, and throws if Type is
    // empty.
    void ChangeSubstance(Mixture& target) const;
};

} // namespace Zemra::Zarar::ViewModels::Actions::Substances
