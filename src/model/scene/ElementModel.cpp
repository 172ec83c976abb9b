#include "model/scene/ElementModel.h"

#include "kit/text/Number.h"
#include "model/Annotations.h"
#include "model/FieldModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/FlatContainerModels.h"
#include "model/scene/PlaceholderModels.h"
#include "model/scene/ScreenModels.h"
#include "model/scene/StateModels.h"

namespace Zemra::Zarar::Model {

ElementModel::ElementModel() = default;

void ElementModel::Describe(TypeBuilder<ElementModel>& type) {
    type.Attribute("BasedOn", &ElementModel::BasedOn);
    type.Attribute("IsClickable", &ElementModel::IsClickable)
        .OmittedAt("true")
        .With(DescriptionAttribute{"Whether a click reaches it; often a binding."});
    type.Attribute("IsHighlightable", &ElementModel::IsHighlightable).OmittedAt(true);
    type.Element("Elements", &ElementModel::Elements).WrittenIf(&ElementModel::ShouldSerializeElements);
    type.Attribute("InheritTemperature", &ElementModel::InheritTemperature).OmittedAt(true);
    type.Attribute("Temperature", &ElementModel::Temperature).OmittedAt(0);
    type.List("StateGroups", &ElementModel::StateGroups)
        .Item<StateGroupModel>("StateGroup")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("Screens", &ElementModel::Screens)
        .Item<ScreenModel>("Screen")
        .Item<FloatingScreenModel>("FloatingScreen")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("Position", &ElementModel::Position).OmittedAt(Vector2::Infinity());
    type.Attribute("SurfaceOffset", &ElementModel::SurfaceOffset).OmittedAt("Infinity");
    type.Field("Rotation", &ElementModel::Rotation);
    type.Attribute("RotationSerialized", &ElementModel::GetRotationSerialized, &ElementModel::SetRotationSerialized)
        .As("Rotation")
        .OmittedAt("NaN");
    type.Attribute("DefaultTooltip", &ElementModel::DefaultTooltip)
        .As("Tooltip")
        .With(PunctuationRuleAttribute{PunctuationRule::NoPeriod})
        .With(DescriptionAttribute{
            "Shown beside it while the pointer rests on it, in a copy of the lab's `GUITooltip3D`."});
    type.Attribute("DefaultExtendedTooltip", &ElementModel::DefaultExtendedTooltip)
        .As("ExtendedTooltip")
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark});
    type.Attribute("AccessibilityTooltip", &ElementModel::AccessibilityTooltip)
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark});
    type.Attribute("GUITooltipId", &ElementModel::GUITooltipId)
        .With(DescriptionAttribute{
            "The `Id` of the `GUITooltip3D` that shows its tooltip, in place of the first under `GUI`."});
    type.Attribute("AllowTrashing", &ElementModel::AllowTrashing).OmittedAt("true");
    type.Attribute("TintColor", &ElementModel::TintColor).OmittedAt(Color::Clear());
    type.Attribute("SourceId", &ElementModel::SourceId)
        .With(DescriptionAttribute{"The template that the element copies: a template of a bundle, by the name of its "
                                   "file in any letter case."});
    type.Attribute("IsPickUpAllowed", &ElementModel::IsPickUpAllowed).OmittedAt("true");
    type.Attribute("IsDropAllowed", &ElementModel::IsDropAllowed).OmittedAt("true");
    type.List("Decals", &ElementModel::Decals).Item<DecalModel>("Decal").OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("ClickCount", &ElementModel::ClickCount).OmittedAt(0);
    type.Attribute("Mass", &ElementModel::Mass).OmittedAt("0.0");
    type.Attribute("EmphasisDuration", &ElementModel::EmphasisDuration).OmittedAt("0");
    type.List("Parameters", &ElementModel::Parameters)
        .Item<ParameterModel>("Parameter")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("AllowHandRotation", &ElementModel::AllowHandRotation).OmittedAt("true");
}

ChildModels ElementModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Elements});
}

ModelLists ElementModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {StateGroups, Screens, Decals, Parameters});
}

bool ElementModel::ShouldSerializeStateGroups() const {
    return !IsNullOrEmpty(StateGroups);
}

bool ElementModel::ShouldSerializeElements() const {
    return !IsSaving() || !IsNullOrEmpty(Elements->List);
}

std::optional<std::string> ElementModel::GetRotationSerialized() const {
    return Number::ToString(Rotation);
}

void ElementModel::SetRotationSerialized(std::string_view text) {
    Rotation = Number::ParseFloat(text);
}

ElementsModel::ElementsModel() = default;

void ElementsModel::Describe(TypeBuilder<ElementsModel>& type) {
    type.Repeated("List", &ElementsModel::List)
        .Item<SurfaceModel>("Surface")
        .Item<ElementModel>("Element")
        .Item<ContainerModel>("Container")
        .Item<PlaceholderModel>("Placeholder")
        .Item<SlotModel>("Slot")
        .Item<ConfigurationModel>("Configuration")
        .Item<AssistantModel>("Assistant")
        .Item<FlatContainerModel>("FlatContainer");
}

ModelLists ElementsModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {List});
}

void SlotModel::Describe(TypeBuilder<SlotModel>& type) {
    type.Attribute("ActiveConfiguration", &SlotModel::ActiveConfiguration);
}

void AssistantModel::Describe(TypeBuilder<AssistantModel>& type) {
    type.Attribute("IsLookingAtPlayer", &AssistantModel::IsLookingAtPlayer).OmittedAt(false);
    type.Attribute("IsAutonomous", &AssistantModel::IsAutonomous).OmittedAt(false);
    type.Attribute("IsFlying", &AssistantModel::IsFlying).OmittedAt(false);
    type.Attribute("MovementSpeed", &AssistantModel::MovementSpeed).OmittedAt(1);
    type.Attribute("MoveDestination", &AssistantModel::MoveDestination).OmittedAt(Vector2::Infinity());
}

void DecalModel::Describe(TypeBuilder<DecalModel>& type) {
    type.Attribute("GameObjectId", &DecalModel::GameObjectId);
    type.Attribute("ImageUrl", &DecalModel::ImageUrl);
    type.Attribute("AltText", &DecalModel::AltText);
}

} // namespace Zemra::Zarar::Model
