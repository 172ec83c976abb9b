/*
 * Carries out the two actions that change mixtures. CopyMixture checks both references, takes a
 * share of the source and adds it to the target. ModifyMixture picks its way by mode and by
 * whether a substance type is named: the whole mixture is cleared or reduced evenly, while a
 * single substance has its amount converted to moles first. Wrong settings are reported by
 * exceptions, but a ModifyMixture without a target just ends.
 */
#include "viewmodels/chemistry/actions/MixtureActions.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/ChemistryActionModels.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace Zemra::Zarar::ViewModels::Actions::Substances {

namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;
using Model::Actions::Substances::CopyMixtureModel;

const Property<Weak<Mixture>> CopyMixture::FromProperty{
    {.Flags = Flag::Reference | Flag::Internal | Flag::EditorChangeable}};
const Property<Weak<Mixture>> CopyMixture::ToProperty{
    {.Flags = Flag::Reference | Flag::Internal | Flag::EditorChangeable}};
const Property<double> CopyMixture::VolumeProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<MixtureCopyMode> CopyMixture::ModeProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};

void CopyMixture::Describe(TypeBuilder<CopyMixture>& type) {
    type.Property("From", FromProperty)
        .Property("To", ToProperty)
        .Property("Volume", VolumeProperty)
        .Property("Mode", ModeProperty);
}

void CopyMixture::Init(CopyMixtureModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void CopyMixture::DoInvoke() {
    Super::DoInvoke();
    // Must come first: the lines below use both references without a test, and nothing has been
    // changed yet if it throws.
    CheckMixtures();
    Mixture& to = *GetTo();
    // With 200 in the source, a Volume of 50 asks for 50, and a Volume of 0 or -1 asks for all
    // 200.
    const double volume = GetVolume() > 0 ? GetVolume() : GetFrom()->GetVolume();
    // The copy comes first, because the two mixtures may be one.
    const ViewModels::Substances::MixtureShare copy = GetFrom()->ShareOf(volume);
    // Any other mode keeps what the target holds and adds to it. Replace clears even when nothing
    // can be copied, so an empty source leaves an empty target.
    if (GetMode() == MixtureCopyMode::Replace) {
        to.Clear();
    }
    if (volume > 0) {
        // New contents end a battle over the old, as a pour between containers does.
        to.SetIsDisbalanced(false);
        copy.AddTo(to);
    } else {
        // Reached only if no positive Volume was set and the source has no volume either. That is
        // logged and does not stop the lab.
        DebugHelper::LogFormat(LogCategory::Platform, "[{0}] cannot copy mixture because volumeToBeCopied is [{1}].",
                               DebugHelper::GetDisplayName(this), volume);
    }
}

// The messages show the binding text from the model, because the property itself is null and
// cannot tell what was looked for.
void CopyMixture::CheckMixtures() const {
    using ModelRemoval::ModelRemovalHelper::GetBindingString;
    const auto& model = GetModel<CopyMixtureModel>();
    if (!GetFrom()) {
        throw PlatformException("CopyMixture action could not copy the mixture. The From Id '{0}' was not found.",
                                GetBindingString(*this, FromProperty, model.From.value_or("")));
    }
    if (!GetTo()) {
        throw ElementException(this, "CopyMixture action could not copy the mixture. The To binding '{0}' is wrong.",
                               GetBindingString(*this, ToProperty, model.To.value_or("")));
    }
}

const Property<Weak<Mixture>> ModifyMixture::TargetMixtureProperty{
    {.Flags = Flag::Reference | Flag::Internal | Flag::EditorChangeable}};
const Property<MixtureModifyMode> ModifyMixture::ModeProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::optional<double>> ModifyMixture::VolumeProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::optional<double>> ModifyMixture::MassProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::optional<double>> ModifyMixture::MolesProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> ModifyMixture::TypeProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};

void ModifyMixture::Describe(TypeBuilder<ModifyMixture>& type) {
    type.Property("TargetMixture", TargetMixtureProperty)
        .Property("Mode", ModeProperty)
        .Property("Volume", VolumeProperty)
        .Property("Mass", MassProperty)
        .Property("Moles", MolesProperty)
        .Property("Type", TypeProperty);
}

void ModifyMixture::Init(Model::Actions::Substances::ModifyMixtureModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void ModifyMixture::DoInvoke() {
    using enum MixtureModifyMode;
    Super::DoInvoke();
    const Ptr<Mixture> target = GetTargetMixture();
    const MixtureModifyMode mode = GetMode();
    // Comes before the mode is looked at, so an unknown mode goes unreported while there is no
    // target.
    if (!target) {
        return;
    }
    if (mode == Clear) {
        target->Clear();
    } else if (mode == Remove && GetType().empty()) {
        // This branch must stand before the next one, where ChangeSubstance refuses an empty Type.
        RemoveEvenly(*target);
    } else if (mode == Remove || mode == Add || mode == Set) {
        ChangeSubstance(*target);
    } else {
        throw PlatformException("Unknown ModifyMixture.Mode [{0}].", mode);
    }
}

void ModifyMixture::RemoveEvenly(Mixture& target) const {
    // One of the two is enough. If both are set, Volume decides and Mass is ignored: Volume 10
    // with Mass 5 takes a volume of 10. Moles alone does not count here.
    if (!GetVolume() && !GetMass()) {
        throw PlatformException("When ModifyMixture.Mode is Remove either Volume or Mass must be specified.");
    }
    // The share taken out goes nowhere.
    const ViewModels::Substances::MixtureShare taken =
        GetVolume() ? target.TakeShare(*GetVolume()) : target.TakeShareOfMass(*GetMass());
}

void ModifyMixture::ChangeSubstance(Mixture& target) const {
    // Only Add and Set can fail here, since a Remove without a type has gone to RemoveEvenly.
    if (GetType().empty()) {
        throw PlatformException("ModifyMixture.Type must be specified when Mode is [{0}].", GetMode());
    }
    auto& type = *SubstanceHelper::GetSubstanceType(*GetEngineRoot(), GetType(), true);
    // Volume, mass and moles are three ways to state the amount; from here on the three modes work
    // in moles alone.
    const double moles = SubstanceHelper::GetMolesFromAnyOtherValue(target, type, GetVolume(), GetMass(), GetMoles());
    if (GetMode() == MixtureModifyMode::Remove) {
        // Removing is adding a negative amount: 0.5 moles become Add(type, -0.5). It returns early
        // because taking something away brings no new contents, so a battle goes on.
        target.Add(type, -moles);
        return;
    }
    // New contents end a battle over the old, as a pour between containers does.
    target.SetIsDisbalanced(false);
    if (GetMode() == MixtureModifyMode::Add) {
        target.Add(type, moles);
    } else {
        // Set hands over the amount itself, where Add and Remove hand over a difference.
        target.Set(type, moles);
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions::Substances
