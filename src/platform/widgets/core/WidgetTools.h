#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Transform.h"

namespace Kelvo {

class BoxCollider;

/// Measuring and building trees of widgets.
namespace WidgetTools {

/// From the space of `from` to that of `to`. It is exact, and unaffected by what lies above, when `to` is an ancestor.
Matrix4x4 GetRelativeMatrix(const Transform& from, const Transform& to);
Bounds TransformRect(const Rect& rect, const Transform& from, const Transform& to);
Rect ToRect(const Bounds& bounds);

/// The box around the active, enabled widgets at and below `content`, in the space of `relativeTo`. A clipping
/// panel below `content` counts as its window. None when there is no such widget.
std::optional<Bounds> FindWidgetBounds(const Transform& relativeTo, const Transform& content,
                                       bool includeHidden = false);
/// The same, but empty bounds at the origin when there is no widget.
Bounds CalculateRelativeWidgetBounds(const Transform& relativeTo, const Transform& content, bool includeHidden = false);
Bounds CalculateRelativeWidgetBounds(const Transform& content);

/// Gives the object a flat box collider, unless it has one, and fits it to the object's own widget, which
/// then keeps it fitted, or else to the widgets below.
BoxCollider& AddWidgetCollider(GameObject& object);

/// A copy of `prefab` at the origin of `parent`, unturned, unscaled and on its layer.
GameObject& AddChild(GameObject& parent, const GameObject& prefab);

/// A new child object with one widget or other component.
template <class T>
T& AddChild(GameObject& parent, std::string name) {
    return GameObject::Create(std::move(name), parent.GetTransform()).AddComponent<T>();
}

} // namespace WidgetTools

} // namespace Kelvo
