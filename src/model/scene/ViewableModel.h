#pragma once

#include "model/RareMembers.h"
#include "model/ScopeableModel.h"
#include "model/values/Color.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Model {

/// Anything that can be shown.
class ViewableModel : public ScopeableModel {
    OBJECT(ViewableModel, ScopeableModel)

public:
    /// First, in the room that the truth value of the class above leaves.
    bool WasShown = false;
    OptionalText IsVisible = "true";
    /// Separated by ";".
    OptionalText Tags = "";
};

/// Anything the learner can focus on.
class FocusableModel : public ViewableModel {
    OBJECT(FocusableModel, ViewableModel)

public:
    // The members of four bytes and less first, in the room that the classes above leave before the next word.

    /// How often the learner has focused it.
    int Visit = 0;
    bool KeepExamineOnInteraction = false;
    bool IsFreeLook = true;
    /// The name of the scene object that presents it.
    OptionalText GameObjectId;
    OptionalText IsFocusable = "false";
};

/// Anything the learner can drag.
class DraggableModel : public FocusableModel {
    OBJECT(DraggableModel, FocusableModel)

public:
    bool GetIsDraggable() const { return _drag.Get().IsDraggable; }
    void SetIsDraggable(bool value) { _drag.Set(&Drag::IsDraggable, value); }
    bool GetTargetHighlight() const { return _drag.Get().TargetHighlight; }
    void SetTargetHighlight(bool value) { _drag.Set(&Drag::TargetHighlight, value); }
    float GetDragModeThreshold() const { return _drag.Get().DragModeThreshold; }
    void SetDragModeThreshold(float value) { _drag.Set(&Drag::DragModeThreshold, value); }
    const Vector3& GetDragSpeed() const { return _drag.Get().DragSpeed; }
    void SetDragSpeed(const Vector3& value) { _drag.Set(&Drag::DragSpeed, value); }
    bool GetDragLineOn() const { return _drag.Get().DragLineOn; }
    void SetDragLineOn(bool value) { _drag.Set(&Drag::DragLineOn, value); }
    float GetDragLineThickness() const { return _drag.Get().DragLineThickness; }
    void SetDragLineThickness(float value) { _drag.Set(&Drag::DragLineThickness, value); }
    const Color& GetDragLineColor() const { return _drag.Get().DragLineColor; }
    void SetDragLineColor(const Color& value) { _drag.Set(&Drag::DragLineColor, value); }

private:
    /// How it is dragged, which most of what a lab holds leaves as it is.
    struct Drag {
        bool IsDraggable = false;
        bool TargetHighlight = true;
        bool DragLineOn = false;
        float DragModeThreshold = 0;
        Vector3 DragSpeed = Vector3{1, 0, 1};
        float DragLineThickness = 0.005f;
        Color DragLineColor = Color::White();
    };

    RareMembers<Drag> _drag;
};

} // namespace Zemra::Zarar::Model
