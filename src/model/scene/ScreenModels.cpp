/*
 * Registers the attributes of GUI screens placed on elements. A screen's content can be given by
 * one of two members, an `Id` that names a screen defined elsewhere or a GUIScreen nested in
 * place, and just the nested one is reported as a child model.
 */
#include "model/scene/ScreenModels.h"

#include "model/Annotations.h"
#include "model/gui/GUIPanelModels.h"

namespace Zemra::Zarar::Model {

void ScreenModel::Describe(TypeBuilder<ScreenModel>& type) {
    DescribeElement(type, "A place on an element where a GUI screen shows, such as the tablet's display.");
    type.Attribute("GUIScreenItem", &ScreenModel::GUIScreenItem)
        .With(DescriptionAttribute{"The `Id` of a `GUIScreen` of `GUIScreenItems` that the screen shows.",
                                   "TabletScreen"});
    // Omitted at 0, the member's initial value, so a screen without the attribute reads back
    // unchanged.
    type.Attribute("Scale", &ScreenModel::Scale)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept with the screen; the player does not read it."});
    type.Field("Type", &ScreenModel::Type);
    type.Element("GUIScreen", &ScreenModel::GUIScreen).With(DescriptionAttribute{"The GUI screen that it shows."});
}

ChildModels ScreenModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), GUIScreen);
}

void FloatingScreenModel::Describe(TypeBuilder<FloatingScreenModel>& type) {
    DescribeElement(type, "A screen that floats beside its element, shown and hidden by a small button on it.");
    type.Attribute("IsLocked", &FloatingScreenModel::IsLocked)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "The small button that shows and hides the screen takes no clicks, so the screen stays as it is."});
    // The initial value is true, so the attribute is written for a hidden screen.
    type.Attribute("IsGUIVisible", &FloatingScreenModel::IsGUIVisible)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The screen's GUI is shown."});
}

} // namespace Zemra::Zarar::Model
