#include "model/scene/ScreenModels.h"

#include "model/gui/GUIPanelModels.h"

namespace Zemra::Zarar::Model {

void ScreenModel::Describe(TypeBuilder<ScreenModel>& type) {
    type.Attribute("GUIScreenItem", &ScreenModel::GUIScreenItem);
    type.Attribute("Scale", &ScreenModel::Scale).OmittedAt(0);
    type.Field("Type", &ScreenModel::Type);
    type.Element("GUIScreen", &ScreenModel::GUIScreen);
}

ChildModels ScreenModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GUIScreen});
}

void FloatingScreenModel::Describe(TypeBuilder<FloatingScreenModel>& type) {
    type.Attribute("IsLocked", &FloatingScreenModel::IsLocked).OmittedAt(false);
    type.Attribute("IsGUIVisible", &FloatingScreenModel::IsGUIVisible).OmittedAt(true);
}

} // namespace Zemra::Zarar::Model
