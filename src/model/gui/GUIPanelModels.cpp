#include "model/gui/GUIPanelModels.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"
#include "model/gui/GUIPopupModels.h"

namespace Zemra::Zarar::Model::GUI {

GUIPanelModel::GUIPanelModel() = default;

void GUIPanelModel::Describe(TypeBuilder<GUIPanelModel>& type) {
    type.XmlRoot("GUIPanel");
    type.Attribute("Collider", &GUIPanelModel::Collider).OmittedAt(false);
    type.Attribute("IsFullScreen", &GUIPanelModel::IsFullScreen).OmittedAt(false);
    type.Attribute("HiddenByFullScreen", &GUIPanelModel::HiddenByFullScreen).OmittedAt(false);
    type.Attribute("ColliderBinding", &GUIPanelModel::ColliderBinding);
    type.Attribute("IsHiddenByMedia", &GUIPanelModel::IsHiddenByMedia).OmittedAt(false);
    type.Attribute("IsStatic", &GUIPanelModel::IsStatic).OmittedAt(false);
    type.Repeated("GUIChildren", &GUIPanelModel::GUIChildren).Items(PanelChildElements());
}

ModelLists GUIPanelModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {GUIChildren});
}

void GUIPageModel::Describe(TypeBuilder<GUIPageModel>& type) {
    type.Attribute("IsDefault", &GUIPageModel::IsDefault)
        .OmittedAt(false)
        .With(DescriptionAttribute{"A default page stays shown, such as the frame with the tabs; any other page hides "
                                   "the others when it is shown."});
    type.Attribute("TrackViewAs", &GUIPageModel::TrackViewAs)
        .OmittedAt(Enums::TrackType::Lab)
        .With(DescriptionAttribute{"`Theory` counts each showing of the page as a look at the theory."});
}

GUIScreenModel::GUIScreenModel() = default;

void GUIScreenModel::Describe(TypeBuilder<GUIScreenModel>& type) {
    type.XmlRoot("GUIScreen");
    type.Repeated("GUIPages", &GUIScreenModel::GUIPages).Item<GUIPageModel>("GUIPage");
    type.Attribute("IsClickableBinding", &GUIScreenModel::IsClickableBinding).OmittedAt(DefaultIsClickableBinding);
    type.Attribute("IsClickable", &GUIScreenModel::IsClickable).OmittedAt(true);
    type.Attribute("Resolution", &GUIScreenModel::Resolution).OmittedAt(Vector2{1, 1});
}

ModelLists GUIScreenModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {GUIPages});
}

void GUITooltip3DModel::Describe(TypeBuilder<GUITooltip3DModel>& type) {
    type.XmlRoot("GUITooltip3D");
    type.Attribute("Offset", &GUITooltip3DModel::Offset).OmittedAt(Vector2::Zero());
    type.Attribute("DisplayMode", &GUITooltip3DModel::DisplayMode).OmittedAt(GUI::DisplayMode::Hover);
}

void GUIItemTemplateModel::Describe(TypeBuilder<GUIItemTemplateModel>& type) {
    type.Attribute("ItemSize", &GUIItemTemplateModel::ItemSize).OmittedAt(Vector2::Zero());
}

void GUITableModel::Describe(TypeBuilder<GUITableModel>& type) {
    type.Attribute("Columns", &GUITableModel::Columns).OmittedAt(1);
    type.Attribute("ItemSource", &GUITableModel::ItemSource);
    type.Attribute("ChildSource", &GUITableModel::ChildSource);
    type.Element("GUIItemTemplate", &GUITableModel::GUIItemTemplate);
    type.Attribute("UsePanel", &GUITableModel::UsePanel).OmittedAt(true);
    type.Attribute("TablePivot", &GUITableModel::TablePivot).OmittedAt(Enums::WidgetPivot::TopLeft);
    type.Attribute("Padding", &GUITableModel::Padding).OmittedAt(Vector2::Zero());
}

ChildModels GUITableModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GUIItemTemplate});
}

void GUITabControlModel::Describe(TypeBuilder<GUITabControlModel>& type) {
    type.Attribute("TabWidth", &GUITabControlModel::TabWidth).OmittedAt(0);
    type.Attribute("TabBackground", &GUITabControlModel::TabBackground);
}

GUICollectionModel::GUICollectionModel() = default;

void GUICollectionModel::Describe(TypeBuilder<GUICollectionModel>& type) {
    type.Attribute("DefaultFont", &GUICollectionModel::DefaultFont).OmittedAt("");
    type.Attribute("DefaultConversationsGUIDialogueId", &GUICollectionModel::DefaultConversationsGUIDialogueId);
    type.Repeated("List", &GUICollectionModel::List)
        .Item<GUIPanelModel>("GUIPanel")
        .Item<GUIScreenModel>("GUIScreen")
        .Item<GUIPopupModel>("GUIPopup")
        .Item<GUIDialogueModel>("GUIDialogue")
        .Item<GUIMessageDialogModel>("GUIMessageDialog")
        .Item<GUITooltip3DModel>("GUITooltip3D")
        .Item<GUITooltip2DModel>("GUITooltip2D")
        .Item<GUIHelpPanelModel>("GUIHelpPanel");
}

ModelLists GUICollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {List});
}

} // namespace Zemra::Zarar::Model::GUI
