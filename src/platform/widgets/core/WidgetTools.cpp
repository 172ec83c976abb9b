/*
 * Chains local matrices to get from one transform's space to another's, and uses that to measure
 * trees of widgets and to fit colliders around them. A recursive walk carries the matrix down the
 * tree and merges each widget's rectangle into one box.
 */
#include "platform/widgets/core/WidgetTools.h"

#include "platform/physics/Collider.h"
#include "platform/widgets/core/UIPanel.h"

namespace Kelvo::WidgetTools {

namespace {

Matrix4x4 GetLocalMatrix(const Transform& transform) {
    return Matrix4x4::TRS(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
}

// The result is an upright box, so turning widens it: a unit square turned by 45 degrees measures
// about 1.41 each way.
Bounds TransformRect(const Rect& rect, const Matrix4x4& matrix) {
    return Bounds{Vector3::FromXY(rect.Center()), Vector3::FromXY(rect.Size())}.Transformed(matrix);
}

/// Gathers the bounds of a tree of widgets.
struct BoundsWalk {
    bool IncludesHidden = false;
    // Empty until the first box arrives, so that the origin is not drawn into the result.
    std::optional<Bounds> Result;

    void Add(const Bounds& bounds) {
        if (Result) {
            Result->Encapsulate(bounds);
        } else {
            Result = bounds;
        }
    }

    // `matrix` leads from the node's space to that of the result. The starting node comes straight
    // here, so neither its own active state nor a panel on it is looked at.
    void Visit(const Transform& node, const Matrix4x4& matrix) {
        for (const Ptr<UIWidget> widget : node.GetComponents<UIWidget>()) {
            if (IncludesHidden || widget->IsEnabled()) {
                Add(TransformRect(widget->GetLocalRect(), matrix));
            }
        }
        for (const Ptr<Transform> child : node.GetChildren()) {
            if (IncludesHidden || child->GetGameObject().IsActiveSelf()) {
                VisitChild(*child, matrix * GetLocalMatrix(*child));
            }
        }
    }

    // A panel that ignores outer clipping is left out with all below it. A clipping panel adds its
    // window in place of its widgets, and when disabled adds nothing unless hidden ones count.
    void VisitChild(const Transform& child, const Matrix4x4& matrix) {
        const Ptr<UIPanel> panel = child.GetComponent<UIPanel>();
        if (panel && panel->IgnoresOuterClipping) {
            return;
        }
        if (!panel || panel->Clipping == PanelClipping::None) {
            Visit(child, matrix);
        } else if (IncludesHidden || panel->IsEnabled()) {
            Add(TransformRect(panel->GetClipRect(), matrix));
        }
    }
};

} // namespace

Matrix4x4 GetRelativeMatrix(const Transform& from, const Transform& to) {
    Matrix4x4 matrix;
    for (Ptr<const Transform> node = &from; node; node = node->GetParent()) {
        if (node == &to) {
            return matrix;
        }
        // Parents multiply from the left. A node at x = 3 under a parent at x = 10 with scale 2
        // ends up at 10 + 2 * 3 = 16.
        matrix = GetLocalMatrix(*node) * matrix;
    }
    // With the roles swapped the walk upwards is sure to meet its target, so this recurses only
    // once.
    if (to.IsChildOf(from)) {
        return GetRelativeMatrix(to, from).Inverse();
    }
    // The walk has passed the topmost parent, so `matrix` now leads to world space.
    return to.GetWorldToLocalMatrix() * matrix;
}

Bounds TransformRect(const Rect& rect, const Transform& from, const Transform& to) {
    return TransformRect(rect, GetRelativeMatrix(from, to));
}

Rect ToRect(const Bounds& bounds) {
    return Rect::FromMinMax(bounds.Min().XY(), bounds.Max().XY());
}

std::optional<Bounds> FindWidgetBounds(const Transform& relativeTo, const Transform& content, bool includeHidden) {
    BoundsWalk walk{.IncludesHidden = includeHidden};
    walk.Visit(content, GetRelativeMatrix(content, relativeTo));
    return walk.Result;
}

Bounds CalculateRelativeWidgetBounds(const Transform& relativeTo, const Transform& content, bool includeHidden) {
    return FindWidgetBounds(relativeTo, content, includeHidden).value_or(Bounds{});
}

Bounds CalculateRelativeWidgetBounds(const Transform& content) {
    return CalculateRelativeWidgetBounds(content, content);
}

BoxCollider& AddWidgetCollider(GameObject& object) {
    auto& box = object.GetOrAddComponent<BoxCollider>();
    box.SetTrigger(true);
    if (const Ptr<UIWidget> widget = object.GetComponent<UIWidget>()) {
        widget->AutoResizeBoxCollider = true;
        widget->ResizeCollider();
    } else {
        // Hidden widgets count here, so the box also covers those that are shown later.
        const Bounds bounds = CalculateRelativeWidgetBounds(object.GetTransform(), object.GetTransform(), true);
        box.SetCenter(bounds.Center);
        box.SetSize(bounds.Size.WithZ(0));
    }
    return box;
}

GameObject& AddChild(GameObject& parent, const GameObject& prefab) {
    GameObject& child = prefab.Instantiate(&parent.GetTransform());
    // Clears the pose that the copy brings along from the prefab.
    child.GetTransform().ResetLocal();
    child.SetLayerRecursively(parent.GetLayer());
    return child;
}

} // namespace Kelvo::WidgetTools
