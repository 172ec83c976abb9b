/*
 * Answers what the author may do with a viewable, judging by its type, its place under a parent or
 * placeholder, and its external flag.
 */
#include "authoring/remote/ViewableInputHelper.h"

#include "core/attached/AttachedProperties.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Builder::Components::ViewableInputHelper {

// Null passes through: a null viewable, or a view that is not a ViewableView, gives null.
Ptr<Kelvo::GameObject> GetGameObjectByViewable(Ptr<ViewModels::Viewable> viewable) {
    const Ptr<Views::ViewableView> view = viewable ? Cast<Views::ViewableView>(viewable->GetView()) : nullptr;
    return view ? view->GetGameObject() : nullptr;
}

bool CanMove(const ViewModels::Viewable& viewable) {
    return !Zarar::Core::AttachedProperties::IsExternal.GetValue(viewable) && !viewable.IsCreatedByPlaceholder();
}

bool CanMoveOrRotate(const ViewModels::Element& element) {
    if (Is<ViewModels::Surface>(element)) {
        return false;
    }
    const Ptr<ViewModels::Element> parent = element.GetParentElement();
    if (!parent) {
        return false;
    }
    // Compared by address, so this stops the element the placeholder holds now; another child of
    // the same placeholder goes on to CanMove.
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(parent);
        placeholder && placeholder->GetCurrentElement() == &element) {
        return false;
    }
    return CanMove(element);
}

// True only while the placeholder holds no element.
bool CanBeSelected(const ViewModels::Placeholder& placeholder) {
    return !placeholder.GetCurrentElement();
}

} // namespace Zemra::Zarar::Builder::Components::ViewableInputHelper
