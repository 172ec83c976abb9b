#include "model/scene/ViewableModel.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model {

void ViewableModel::Describe(TypeBuilder<ViewableModel>& type) {
    type.Attribute("WasShown", &ViewableModel::WasShown).OmittedAt(false);
    type.Attribute("IsVisible", &ViewableModel::IsVisible)
        .OmittedAt("true")
        .With(DescriptionAttribute{"Whether it is shown; often a binding."});
    type.Attribute("Tags", &ViewableModel::Tags)
        .OmittedAt("")
        .With(DescriptionAttribute{"Its tags, apart by `;`: what placeholders accept and containers pour into."});
}

void FocusableModel::Describe(TypeBuilder<FocusableModel>& type) {
    type.Attribute("GameObjectId", &FocusableModel::GameObjectId)
        .With(DescriptionAttribute{"The object of the scene that stands for it, by name."});
    type.Attribute("Visit", &FocusableModel::Visit).OmittedAt(0);
    type.Attribute("IsFocusable", &FocusableModel::IsFocusable).OmittedAt("false");
    type.Attribute("KeepExamineOnInteraction", &FocusableModel::KeepExamineOnInteraction).OmittedAt(false);
    type.Attribute("IsFreeLook", &FocusableModel::IsFreeLook).OmittedAt(true);
}

void DraggableModel::Describe(TypeBuilder<DraggableModel>& type) {
    type.Attribute("IsDraggable", &DraggableModel::IsDraggable).OmittedAt(false);
    type.Attribute("TargetHighlight", &DraggableModel::TargetHighlight).OmittedAt(true);
    type.Attribute("DragModeThreshold", &DraggableModel::DragModeThreshold).OmittedAt(0);
    type.Attribute("DragSpeed", &DraggableModel::DragSpeed).OmittedAt(Vector3{1, 0, 1});
    type.Attribute("DragLineOn", &DraggableModel::DragLineOn).OmittedAt(false);
    type.Attribute("DragLineThickness", &DraggableModel::DragLineThickness).OmittedAt(0.005f);
    type.Attribute("DragLineColor", &DraggableModel::DragLineColor).OmittedAt(Color::White());
}

} // namespace Zemra::Zarar::Model
