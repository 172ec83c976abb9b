/*
 * Turns an authored size text and a pivot-based position into the size and top-left corner that a
 * widget is drawn with. `UpdateSize` derives `Size` from `InitialSize` on load, on a change of the
 * text and on a change of the screen size. The position callback then shifts the position by a
 * share of that size, so the size has to be known first. The screen is followed only between load
 * or activation and deactivation.
 */
#include "viewmodels/gui/widgets/GUIWidget.h"

#include "engine/IEngine.h"
#include "model/gui/GUIWidgetModels.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<int> GUIWidget::DepthProperty{{.Flags = Flag::EditorChangeable}};
const Property<Model::Enums::WidgetPivot> GUIWidget::AlignProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> GUIWidget::InitialSizeProperty{{.Default = "0,0",
                                                            .Flags = Flag::EditorChangeable | Flag::Internal,
                                                            .Changed = &GUIWidget::InitialSizeChangedHandler,
                                                            .Alias = "Size"}};
// Derived from `InitialSize` and therefore not saved; a value set directly lasts until the next
// `UpdateSize`.
const Property<Model::Vector2> GUIWidget::SizeProperty{{.Flags = Flag::NonPersistent}};
const Property<Model::Color> GUIWidget::ColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal}};

void GUIWidget::Describe(TypeBuilder<GUIWidget>& type) {
    type.Property("Depth", DepthProperty)
        .Property("Align", AlignProperty)
        .Property("InitialSize", InitialSizeProperty)
        .Property("Size", SizeProperty)
        .Property("Color", ColorProperty);
}

void GUIWidget::Init(Model::GUI::GUIWidgetModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    AddCoerceCallback(ActualPositionProperty, {this, &GUIWidget::PositionCoerceCallback});
}

void GUIWidget::UpdateSize() {
    SetSize(StringToVector2(GetInitialSize()));
}

void GUIWidget::Activate() {
    // Before loading, the subscription is left to `OnLoad`. The test precedes the base call, so
    // that a repeated call on an active widget does not add the handler again.
    if (IsLoaded() && !IsActive()) {
        FollowScreenSize();
    }
    Super::Activate();
}

void GUIWidget::Deactivate() {
    GetEngineRoot()->ScreenSizeUpdate -= {this, &GUIWidget::OnScreenSizeUpdate};
    Super::Deactivate();
}

void GUIWidget::OnLoad() {
    // The base class reads the position, which depends on the size.
    UpdateSize();
    FollowScreenSize();
    Super::OnLoad();
}

void GUIWidget::FollowScreenSize() {
    GetEngineRoot()->ScreenSizeUpdate += {this, &GUIWidget::OnScreenSizeUpdate};
}

Model::Vector2 GUIWidget::PositionCoerceCallback(Model::Vector2 position) const {
    // The pivots are numbered row by row over a grid of three by three.
    const int pivot = static_cast<int>(GetPivot());
    if (pivot < 0 || pivot > static_cast<int>(Model::Enums::WidgetPivot::BottomRight)) {
        return position;
    }
    const int column = pivot % 3;
    const int row = pivot / 3;
    const Model::Vector2 halfSize = GetSize() / 2;
    // Column and row count half sizes: 0 for left or top, 1 for the centre, 2 for right or bottom.
    // Pivot 5 is column 2, row 1, so a widget of 100 by 40 placed at (200, 100) has its corner at
    // (100, 80).
    return position - Model::Vector2{halfSize.X * static_cast<float>(column), halfSize.Y * static_cast<float>(row)};
}

} // namespace Zemra::Zarar::ViewModels::GUI
