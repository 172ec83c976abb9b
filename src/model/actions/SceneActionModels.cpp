#include "model/actions/SceneActionModels.h"

namespace Zemra::Zarar::Model::Actions {

void GotoStateModel::Describe(TypeBuilder<GotoStateModel>& type) {
    type.Attribute("StateId", &GotoStateModel::StateId);
}

void ItemOperationModel::Describe(TypeBuilder<ItemOperationModel>& type) {
    type.Attribute("IncludeChildren", &ItemOperationModel::IncludeChildren).OmittedAt(false);
}

void CreateItemModel::Describe(TypeBuilder<CreateItemModel>& type) {
    type.Attribute("ItemId", &CreateItemModel::ItemId);
    type.Attribute("CanReplace", &CreateItemModel::CanReplace).OmittedAt(false);
    type.Attribute("NewId", &CreateItemModel::NewId);
    type.Attribute("ReplaceFrom", &CreateItemModel::ReplaceFrom);
    type.Attribute("ReplaceMode", &CreateItemModel::ReplaceMode).OmittedAt(Enums::ReplaceItemMode::All);
}

void DestroyPlaceholderItemModel::Describe(TypeBuilder<DestroyPlaceholderItemModel>& type) {
    type.Attribute("DestroyAll", &DestroyPlaceholderItemModel::DestroyAll).OmittedAt(false);
    type.Attribute("TargetTag", &DestroyPlaceholderItemModel::TargetTag);
}

void ModifyContentModel::Describe(TypeBuilder<ModifyContentModel>& type) {
    type.Attribute("Mode", &ModifyContentModel::Mode).OmittedAt(Enums::ContentModifyMode::Undefined);
    type.Attribute("Amount", &ModifyContentModel::Amount).OmittedAt("");
    type.Attribute("Type", &ModifyContentModel::Type);
}

void CopyContentModel::Describe(TypeBuilder<CopyContentModel>& type) {
    type.Attribute("From", &CopyContentModel::From);
    type.Attribute("To", &CopyContentModel::To);
    type.Attribute("Mode", &CopyContentModel::Mode).OmittedAt(Enums::ContentCopyMode::Replace);
    type.Attribute("Amount", &CopyContentModel::Amount).OmittedAt(0);
}

void ExplodeModel::Describe(TypeBuilder<ExplodeModel>& type) {
    type.Attribute("Force", &ExplodeModel::Force).OmittedAt(100);
    type.Attribute("Radius", &ExplodeModel::Radius).OmittedAt(2);
    type.Attribute("UpwardsModifier", &ExplodeModel::UpwardsModifier).OmittedAt(0);
    type.Attribute("SourceId", &ExplodeModel::SourceId).OmittedAt("Explosion_Chemical");
}

void ShowSceneModel::Describe(TypeBuilder<ShowSceneModel>& type) {
    type.Attribute("SceneId", &ShowSceneModel::SceneId);
    type.Attribute("FocusedElementId", &ShowSceneModel::FocusedElementId);
}

void ShowExplorationSceneModel::Describe(TypeBuilder<ShowExplorationSceneModel>& type) {
    type.Attribute("SceneId", &ShowExplorationSceneModel::SceneId);
}

void MoveToModel::Describe(TypeBuilder<MoveToModel>& type) {
    type.Attribute("Wait", &MoveToModel::Wait).OmittedAt(true);
    type.Attribute("Instantly", &MoveToModel::Instantly).OmittedAt(false);
    type.Attribute("Position", &MoveToModel::Position).OmittedAt(Vector2::Infinity());
    type.Attribute("Element", &MoveToModel::Element).OmittedAt("");
    type.Attribute("TargetCharacter", &MoveToModel::TargetCharacter);
}

void AnimateHandToModel::Describe(TypeBuilder<AnimateHandToModel>& type) {
    type.Attribute("IsReverse", &AnimateHandToModel::IsReverse).OmittedAt(false);
    type.Attribute("AnimatorState", &AnimateHandToModel::AnimatorState);
    type.Attribute("IsWaitUntilComplete", &AnimateHandToModel::IsWaitUntilComplete).OmittedAt(true);
    type.Attribute("Repeat", &AnimateHandToModel::Repeat).OmittedAt(1);
}

void CancelHandAnimationModel::Describe(TypeBuilder<CancelHandAnimationModel>& type) {
    type.Attribute("Hand", &CancelHandAnimationModel::Hand).OmittedAt(HandType::Primary);
}

} // namespace Zemra::Zarar::Model::Actions
