#include "model/scene/StateModels.h"

#include "model/scene/ElementModel.h"

namespace Zemra::Zarar::Model {

StateModel::StateModel() = default;

void StateModel::Describe(TypeBuilder<StateModel>& type) {
    type.Attribute("IsDefault", &StateModel::IsDefault).OmittedAt(false);
    type.Attribute("AnimationId", &StateModel::AnimationId);
    type.Attribute("AnimationSpeed", &StateModel::AnimationSpeed).OmittedAt(1);
    type.Attribute("AnimationEndPoint", &StateModel::AnimationEndPoint).OmittedAt("-1");
    type.Attribute("IsReverse", &StateModel::IsReverse).OmittedAt(false);
    type.Attribute("AnimatorParameterName", &StateModel::AnimatorParameterName);
    type.Attribute("AnimatorParameterValue", &StateModel::AnimatorParameterValue);
    type.Attribute("AnimatorParameterSpeed", &StateModel::AnimatorParameterSpeed).OmittedAt(0.4f);
    type.Attribute("MaterialId", &StateModel::MaterialId);
    type.Attribute("SoundEffect", &StateModel::SoundEffect);
    type.Attribute("WrapMode", &StateModel::WrapMode).OmittedAt(Enums::WrapMode::Default);
    type.Attribute("IsElementActivated", &StateModel::IsElementActivated).OmittedAt(false);
    type.Element("Elements", &StateModel::Elements);
    type.Attribute("FrameBinding", &StateModel::FrameBinding);
    type.Attribute("AnimatorState", &StateModel::AnimatorState);
}

ChildModels StateModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Elements});
}

StateGroupModel::StateGroupModel() = default;

void StateGroupModel::Describe(TypeBuilder<StateGroupModel>& type) {
    type.List("States", &StateGroupModel::States).Item<StateModel>("State").OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("TransitionDuration", &StateGroupModel::TransitionDuration).OmittedAt(0.1f);
    type.Attribute("AutoPlay", &StateGroupModel::AutoPlay).OmittedAt(true);
    type.Attribute("CurrentStateId", &StateGroupModel::CurrentStateId);
}

ModelLists StateGroupModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {States});
}

} // namespace Zemra::Zarar::Model
