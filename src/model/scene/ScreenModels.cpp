#include "model/scene/ScreenModels.h"

#include "model/Annotations.h"
#include "model/gui/GUIPanelModels.h"

namespace Zemra::Zarar::Model {

void ScreenModel::Describe(TypeBuilder<ScreenModel>& type) {
    type.Attribute("GUIScreenItem", &ScreenModel::GUIScreenItem)
        .With(DescriptionAttribute{"The `Id` of a `GUIScreen` of `GUIScreenItems` that the screen shows."});
    type.Attribute("Scale", &ScreenModel::Scale)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The size of the screen's pixels in the room, in metres."});
    type.Field("Type", &ScreenModel::Type);
    type.Element("GUIScreen", &ScreenModel::GUIScreen);
}

ChildModels ScreenModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GUIScreen});
}

void FloatingScreenModel::Describe(TypeBuilder<FloatingScreenModel>& type) {
    type.Attribute("IsLocked", &FloatingScreenModel::IsLocked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The screen stays where it is in place of following the learner's look."});
    type.Attribute("IsGUIVisible", &FloatingScreenModel::IsGUIVisible)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The screen's GUI is shown."});
}

} // namespace Zemra::Zarar::Model
