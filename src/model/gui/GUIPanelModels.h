#pragma once

#include "model/BaseModel.h"
#include "model/Enums.h"
#include "model/gui/GUIWidgetModels.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Model::GUI {

/// Holds other GUI elements.
class GUIPanelModel : public GUIImageModel {
    OBJECT(GUIPanelModel, GUIImageModel)

public:
    GUIPanelModel();

    bool Collider = false;
    bool IsFullScreen = false;
    bool HiddenByFullScreen = false;
    OptionalText ColliderBinding;
    bool IsHiddenByMedia = false;
    /// It does not move with the camera.
    bool IsStatic = false;
    OnDemand<List<GUIViewBaseModel>> GUIChildren;

    ModelLists GetChildModelCollections() const override;
};

/// A page of a screen.
class GUIPageModel : public GUIPanelModel {
    OBJECT(GUIPageModel, GUIPanelModel)

public:
    bool IsDefault = false;
    /// Showing a theory page counts as a theory click.
    Enums::TrackType TrackViewAs = Enums::TrackType::Lab;
};

/// A root panel with pages that can be shown on a screen in the lab.
class GUIScreenModel : public GUIPanelModel {
    OBJECT(GUIScreenModel, GUIPanelModel)

public:
    static constexpr char DefaultIsClickableBinding[] =
        "{Binding PopupManager.IsAnyFullScreenPopup, Converter=Invert, ElementId=Engine}";

    GUIScreenModel();

    OnDemand<List<GUIPageModel>> GUIPages;
    OptionalText IsClickableBinding = DefaultIsClickableBinding;
    bool IsClickable = true;
    /// In pixels.
    Vector2 Resolution = Vector2{1, 1};

    ModelLists GetChildModelCollections() const override;
};

/// A tooltip that floats beside an element.
class GUITooltip3DModel : public GUIScreenModel {
    OBJECT(GUITooltip3DModel, GUIScreenModel)

public:
    /// From the element's bounds.
    Vector2 Offset = Vector2::Zero();
    GUI::DisplayMode DisplayMode = GUI::DisplayMode::Hover;
};

/// What a table repeats for each item.
class GUIItemTemplateModel : public GUIPanelModel {
    OBJECT(GUIItemTemplateModel, GUIPanelModel)

public:
    Vector2 ItemSize = Vector2::Zero();
};

/// A grid with one copy of its template for each item of a collection.
class GUITableModel : public GUIPanelModel {
    OBJECT(GUITableModel, GUIPanelModel)

public:
    int Columns = 1;
    OptionalText ItemSource;
    OptionalText ChildSource;
    Ref<GUIItemTemplateModel> GUIItemTemplate;
    bool UsePanel = true;
    Enums::WidgetPivot TablePivot = Enums::WidgetPivot::TopLeft;
    Vector2 Padding = Vector2::Zero();

    ChildModels GetChildModels() const override;
};

/// A panel with tabs.
class GUITabControlModel : public GUIPanelModel {
    OBJECT(GUITabControlModel, GUIPanelModel)

public:
    float TabWidth = 0;
    OptionalText TabBackground;
};

/// The top-level panels of a simulation.
class GUICollectionModel : public BaseModel {
    OBJECT(GUICollectionModel, BaseModel)

public:
    GUICollectionModel();

    OptionalText DefaultFont = "";
    OptionalText DefaultConversationsGUIDialogueId;
    OnDemand<Kit::List<GUIPanelModel>> List;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model::GUI
