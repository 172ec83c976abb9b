#pragma once

#include "model/ScopeableModel.h"
#include "model/values/Color.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Model {

/// Anything that can be shown.
class ViewableModel : public ScopeableModel {
    OBJECT(ViewableModel, ScopeableModel)

public:
    bool WasShown = false;
    OptionalText IsVisible = "true";
    /// Separated by ";".
    OptionalText Tags = "";
};

/// Anything the learner can focus on.
class FocusableModel : public ViewableModel {
    OBJECT(FocusableModel, ViewableModel)

public:
    /// The name of the scene object that presents it.
    OptionalText GameObjectId;
    /// How often the learner has focused it.
    int Visit = 0;
    OptionalText IsFocusable = "false";
    bool KeepExamineOnInteraction = false;
    bool IsFreeLook = true;
};

/// Anything the learner can drag.
class DraggableModel : public FocusableModel {
    OBJECT(DraggableModel, FocusableModel)

public:
    bool IsDraggable = false;
    bool TargetHighlight = true;
    float DragModeThreshold = 0;
    Vector3 DragSpeed = Vector3{1, 0, 1};
    bool DragLineOn = false;
    float DragLineThickness = 0.005f;
    Color DragLineColor = Color::White();
};

} // namespace Zemra::Zarar::Model
