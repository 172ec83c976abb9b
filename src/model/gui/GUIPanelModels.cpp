/*
 * Maps the panel models, from the plain panel up to the lab's whole GUI collection, to the XML
 * elements and attributes that carry them. Each Describe ties members to their document names, to
 * the values at which they are left out, and to texts for people who write documents. Attributes
 * of a base class are registered in that class's own Describe and are not repeated in a derived
 * one. The child overrides hand nested models to code that walks the tree, taking the base class's
 * result first. The values given to OmittedAt repeat the initial values in the header, so the two
 * must change together.
 */
#include "model/gui/GUIPanelModels.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"
#include "model/gui/GUIPopupModels.h"

namespace Zemra::Zarar::Model::GUI {

// Adds nothing to the initial values in the header, so a new default belongs there and in the
// matching OmittedAt below.
GUIPanelModel::GUIPanelModel() = default;

void GUIPanelModel::Describe(TypeBuilder<GUIPanelModel>& type) {
    DescribeElement(type, "A panel of the GUI, which holds widgets and other panels.");
    type.XmlRoot("GUIPanel");
    // A panel whose Collider is false is written without the attribute, and reading such a
    // document leaves the member at its initial false. If the two values differed, a panel saved
    // and read again would come back changed.
    type.Attribute("Collider", &GUIPanelModel::Collider)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept with the panel; the player does not act on it."});
    type.Attribute("IsFullScreen", &GUIPanelModel::IsFullScreen)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "On a popup: while it is open it counts as covering the whole screen, so the learner cannot look around "
            "and the GUI screens of the lab take no clicks, as their default `IsClickableBinding` says. Other "
            "panels do not read it."});
    type.Attribute("HiddenByFullScreen", &GUIPanelModel::HiddenByFullScreen)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept with the panel; the player does not act on it."});
    // This has no OmittedAt because the member starts unset, not at some text. The second string
    // is a sample value, not a default.
    type.Attribute("ColliderBinding", &GUIPanelModel::ColliderBinding)
        .With(DescriptionAttribute{"A binding that says whether the panel takes clicks.",
                                   "{Binding IsVisible, ElementId=Dialogue}"});
    type.Attribute("IsHiddenByMedia", &GUIPanelModel::IsHiddenByMedia)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept with the panel; the player does not act on it."});
    type.Attribute("IsStatic", &GUIPanelModel::IsStatic)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Promises that its widgets keep their places, which spares the work of following them."});
    // The element names and their classes come from PanelChildElements() instead of a chain of
    // Item calls. Pages, screens, popups and tables are panels too, so they inherit this member.
    type.Repeated("GUIChildren", &GUIPanelModel::GUIChildren).Items(PanelChildElements());
}

// An override further down has to call Super as this one does, or the panel's own children drop
// out of its result.
ModelLists GUIPanelModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), GUIChildren);
}

// A page has no root name, as it gets its element name from the GUIPages list of its screen.
void GUIPageModel::Describe(TypeBuilder<GUIPageModel>& type) {
    DescribeElement(
        type, "A page of a GUI screen: a default page is always shown, and of the others one at a time, as a tab.");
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
    DescribeElement(type, "A panel with pages that a screen in the lab shows, such as the learner's tablet.");
    type.XmlRoot("GUIScreen");
    // Pages are held apart from the inherited GUIChildren, so one screen can have both widgets of
    // its own and pages.
    type.Repeated("GUIPages", &GUIScreenModel::GUIPages).Item<GUIPageModel>("GUIPage");
    // The header's initial value and this one are the same constant, so they cannot drift apart.
    // Editing that constant also changes the meaning of documents that leave the attribute out.
    type.Attribute("IsClickableBinding", &GUIScreenModel::IsClickableBinding)
        .OmittedAt(DefaultIsClickableBinding)
        .With(DescriptionAttribute{"A binding that says whether the screen takes clicks; by default it takes none "
                                   "while a popup covers the whole screen."});
    type.Attribute("IsClickable", &GUIScreenModel::IsClickable)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The screen takes clicks."});
    type.Attribute("Resolution", &GUIScreenModel::Resolution)
        .OmittedAt(Vector2{1, 1})
        .With(DescriptionAttribute{
            "The screen's width and height in pixels, by which its widgets are placed and scaled."});
}

// Adds the list of pages as a whole: the inherited GUIChildren list comes first, then GUIPages.
ModelLists GUIScreenModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), GUIPages);
}

void GUITooltip3DModel::Describe(TypeBuilder<GUITooltip3DModel>& type) {
    DescribeElement(type,
                    "A GUI screen that floats beside an element while the learner points at it or pours into it.");
    type.XmlRoot("GUITooltip3D");
    type.Attribute("Offset", &GUITooltip3DModel::Offset)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"How far, `x,y`, the tooltip stands from the element's bounds."});
    // The `GUI::` prefix is needed because inside this class the plain name DisplayMode means the
    // member, not the enum.
    type.Attribute("DisplayMode", &GUITooltip3DModel::DisplayMode)
        .OmittedAt(GUI::DisplayMode::Hover)
        .With(DescriptionAttribute{
            "`Hover` makes it a tooltip shown while the pointer is over an element; `Pouring` one shown beside "
            "a container while the learner pours into it. The first of each kind serves the elements whose "
            "`GUITooltipId` names none."});
}

void GUIItemTemplateModel::Describe(TypeBuilder<GUIItemTemplateModel>& type) {
    DescribeElement(type, "What a table repeats for each item.");
    type.Attribute("ItemSize", &GUIItemTemplateModel::ItemSize)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"The width and height in pixels of each item made from the template."});
}

void GUITableModel::Describe(TypeBuilder<GUITableModel>& type) {
    DescribeElement(type, "A grid with one cell, made from its item template, for each item of a list.");
    // With seven items and `Columns` at 3, the rows hold 3, 3 and 1.
    type.Attribute("Columns", &GUITableModel::Columns)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How many items stand side by side in a row."});
    type.Attribute("ItemSource", &GUITableModel::ItemSource)
        .With(DescriptionAttribute{"A binding to the list whose items the table shows, one `GUIItemTemplate` each."});
    type.Attribute("ChildSource", &GUITableModel::ChildSource)
        .With(DescriptionAttribute{"Kept with the table; the player does not act on it."});
    // A single nested element, not a Repeated list, so a table has one template for all its items.
    type.Element("GUIItemTemplate", &GUITableModel::GUIItemTemplate)
        .With(DescriptionAttribute{"What the table repeats for each item."});
    type.Attribute("UsePanel", &GUITableModel::UsePanel)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Kept with the table; the player does not act on it."});
    type.Attribute("TablePivot", &GUITableModel::TablePivot)
        .OmittedAt(Enums::WidgetPivot::TopLeft)
        .With(DescriptionAttribute{"The corner or side from which the items are laid out."});
    type.Attribute("Padding", &GUITableModel::Padding)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"The room in pixels between items, across and down."});
}

// The template is a single model, so it is reported here and not among the collections. Super
// leads to GUIImageModel, so the viewport of the picture comes before the template.
ChildModels GUITableModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), GUIItemTemplate);
}

void GUITabControlModel::Describe(TypeBuilder<GUITabControlModel>& type) {
    DescribeElement(type, "A panel that holds tabs.");
    type.Attribute("TabWidth", &GUITabControlModel::TabWidth)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept with the tab control; the player does not act on it."});
    type.Attribute("TabBackground", &GUITabControlModel::TabBackground)
        .With(DescriptionAttribute{"Kept with the tab control; the player does not act on it.", "Tab"});
}

GUICollectionModel::GUICollectionModel() = default;

void GUICollectionModel::Describe(TypeBuilder<GUICollectionModel>& type) {
    DescribeElement(type, "The lab's GUI: its top-level panels, popups and dialogues.");
    // The font starts as an empty text and so has an OmittedAt to match, while the dialogue id
    // below starts unset and has none.
    type.Attribute("DefaultFont", &GUICollectionModel::DefaultFont)
        .OmittedAt("")
        .With(DescriptionAttribute{"The font of every text whose widget and panels name none."});
    type.Attribute("DefaultConversationsGUIDialogueId", &GUICollectionModel::DefaultConversationsGUIDialogueId)
        .With(DescriptionAttribute{"The `Id` of the dialogue in which a conversation that names none appears.",
                                   "Dialogue"});
    // The element name picks the class that is created. Each class here must derive from
    // GUIPanelModel, which is what the list holds, and the names repeat the XmlRoot of each class.
    // A new kind of top-level panel needs its own Item line.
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

// The collection is a BaseModel and not a panel, so it has no GUIChildren; its panels are found
// through List alone.
ModelLists GUICollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

} // namespace Zemra::Zarar::Model::GUI
