#pragma once

#include "kit/Kit.h"

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::ViewModels {
class Element;
class GUIBase;
class Placeholder;
class Viewable;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Components {

/// Whether the author may move, rotate or select a view model in the canvas.
namespace ViewableInputHelper {

/// The scene object of the view model's view, or null when it has none.
Ptr<Kelvo::GameObject> GetGameObjectByViewable(Ptr<ViewModels::Viewable> viewable);
/// Neither external nor made by a placeholder.
bool CanMove(const ViewModels::Viewable& viewable);
/// Not a surface, under a parent element, and not the element that its placeholder holds.
bool CanMoveOrRotate(const ViewModels::Element& element);
bool CanBeSelected(const ViewModels::Placeholder& placeholder);

} // namespace ViewableInputHelper

} // namespace Zemra::Zarar::Builder::Components
