#include "model/scene/PlaceholderModels.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model {

PlaceholderModel::PlaceholderModel() = default;

void PlaceholderModel::Describe(TypeBuilder<PlaceholderModel>& type) {
    type.Attribute("AcceptsTags", &PlaceholderModel::AcceptsTags)
        .OmittedAt("")
        .With(DescriptionAttribute{"The tags, apart by `;`, of what may be put here."});
    type.Attribute("PlaceholderBehaviour", &PlaceholderModel::PlaceholderBehaviour).OmittedAt("Normal");
    type.Attribute("IsUsingHologram", &PlaceholderModel::IsUsingHologram).OmittedAt("true");
    type.Attribute("MessageToShow", &PlaceholderModel::MessageToShow);
    type.Attribute("NewId", &PlaceholderModel::NewId);
    type.Attribute("ReplacementItemId", &PlaceholderModel::ReplacementItemId);
    type.Attribute("ItemId", &PlaceholderModel::ItemId);
    type.Attribute("ItemIdWasUsed", &PlaceholderModel::ItemIdWasUsed).OmittedAt("false");
    type.Attribute("PlaceholderActivationCompleted", &PlaceholderModel::PlaceholderActivationCompleted)
        .OmittedAt("false");
    type.Attribute("HasOwnChanges", &PlaceholderModel::HasOwnChanges).OmittedAt("false");
    type.Element("CurrentElement", &PlaceholderModel::CurrentElement);
    type.Element("AcceptCondition", &PlaceholderModel::AcceptCondition);
}

ChildModels PlaceholderModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {CurrentElement, AcceptCondition});
}

void HandModel::Describe(TypeBuilder<HandModel>& type) {
    type.Attribute("HandType", &HandModel::HandType);
    type.Attribute("IsKivtabEnlarged", &HandModel::IsKivtabEnlarged).OmittedAt(false);
    type.Attribute("CurrentGesture", &HandModel::CurrentGesture);
}

PlayerModel::PlayerModel() = default;

void PlayerModel::Describe(TypeBuilder<PlayerModel>& type) {
    type.List("Hands", &PlayerModel::Hands).Item<HandModel>("Hand").OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("KivtabTag", &PlayerModel::KivtabTag);
    type.Attribute("CurrentPosition", &PlayerModel::CurrentPosition).OmittedAt(Vector3::Zero());
    type.Attribute("CurrentLookAngle", &PlayerModel::CurrentLookAngle).OmittedAt(Vector2::Zero());
    type.Attribute("IsFreeLook", &PlayerModel::IsFreeLook).OmittedAt(false);
    type.Attribute("RandomizeSkinColor", &PlayerModel::RandomizeSkinColor).OmittedAt(true);
}

ModelLists PlayerModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Hands});
}

} // namespace Zemra::Zarar::Model
