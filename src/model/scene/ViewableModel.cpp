/*
 * Registers the attributes shared by things that can be shown, looked at closely or dragged. A
 * value passed to OmittedAt is one at which the attribute is left out of the written document, so
 * it has to match what a fresh model starts with; otherwise a value left out on writing would come
 * back changed.
 */
#include "model/scene/ViewableModel.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model {

void ViewableModel::Describe(TypeBuilder<ViewableModel>& type) {
    DescribeElement(type, "The attributes of anything that can be shown.");
    type.Attribute("WasShown", &ViewableModel::WasShown)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the element has been shown."});
    // Held as text rather than as a bool, so that a binding fits as well as true or false.
    type.Attribute("IsVisible", &ViewableModel::IsVisible)
        .OmittedAt("true")
        .With(DescriptionAttribute{"Whether it is shown; often a binding."});
    type.Attribute("Tags", &ViewableModel::Tags)
        .OmittedAt("")
        .With(DescriptionAttribute{"Its tags, apart by `;`: what placeholders accept and containers pour into."});
}

void FocusableModel::Describe(TypeBuilder<FocusableModel>& type) {
    DescribeElement(type, "The attributes of anything that the learner can look at closely.");
    type.Attribute("GameObjectId", &FocusableModel::GameObjectId)
        .With(DescriptionAttribute{"The object of the scene that stands for it, by name."});
    type.Attribute("Visit", &FocusableModel::Visit)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: how many times the learner has looked at it closely."});
    // Left out at "false", which suits things that start unfocusable. SceneModel starts at "true"
    // and so describes this attribute again without an omitted value.
    type.Attribute("IsFocusable", &FocusableModel::IsFocusable)
        .OmittedAt("false")
        .With(DescriptionAttribute{"A click brings the learner close to look at it: `true`, `false` or a binding."});
    type.Attribute("KeepExamineOnInteraction", &FocusableModel::KeepExamineOnInteraction)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The learner stays close when using it, in place of stepping back."});
    // True is the omitted value, so the attribute is written when looking around is turned off.
    type.Attribute("IsFreeLook", &FocusableModel::IsFreeLook)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The learner may look around while close to it."});
}

// These attributes go through getters and setters, unlike those of the two types above, which are
// bound to members directly.
void DraggableModel::Describe(TypeBuilder<DraggableModel>& type) {
    DescribeElement(type, "The attributes of anything that the learner can drag.");
    type.Attribute("IsDraggable", &DraggableModel::GetIsDraggable, &DraggableModel::SetIsDraggable)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The learner may drag it."});
    type.Attribute("TargetHighlight", &DraggableModel::GetTargetHighlight, &DraggableModel::SetTargetHighlight)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The places where it may be dropped light up while it is dragged."});
    type.Attribute("DragModeThreshold", &DraggableModel::GetDragModeThreshold, &DraggableModel::SetDragModeThreshold)
        .OmittedAt(0)
        .With(DescriptionAttribute{"How far the element must be dragged, in metres, before it starts to move."});
    // At the omitted value the drag keeps its x and z and loses its y: a drag of 2, 3, 4 becomes
    // 2, 0, 4.
    type.Attribute("DragSpeed", &DraggableModel::GetDragSpeed, &DraggableModel::SetDragSpeed)
        .OmittedAt(Vector3{1, 0, 1})
        .With(DescriptionAttribute{"A factor on the drag along x, y and z; 0 holds it on that axis."});
    type.Attribute("DragLineOn", &DraggableModel::GetDragLineOn, &DraggableModel::SetDragLineOn)
        .OmittedAt(false)
        .With(DescriptionAttribute{"A line is drawn from where the drag began while it is dragged."});
    type.Attribute("DragLineThickness", &DraggableModel::GetDragLineThickness, &DraggableModel::SetDragLineThickness)
        .OmittedAt(0.005f)
        .With(DescriptionAttribute{"The thickness of that line, in metres."});
    type.Attribute("DragLineColor", &DraggableModel::GetDragLineColor, &DraggableModel::SetDragLineColor)
        .OmittedAt(Color::White())
        .With(DescriptionAttribute{"The colour of that line."});
}

} // namespace Zemra::Zarar::Model
