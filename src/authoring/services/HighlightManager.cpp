/*
 * Marks one selected viewable with a frame made from a prefab. Init loads the prefab, and
 * HighlightFor then replaces the current frame with one for the new selection. The frame is
 * attached as a child of the viewable's game object, and its parts, size and position depend on
 * whether the viewable is an element or another kind. At most one frame is tracked at a time,
 * through weak references.
 */
#include "authoring/services/HighlightManager.h"

#include "authoring/remote/ViewableInputHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/WidgetTools.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Builder::Managers {

namespace {

constexpr int HighlightSortingOrder = 30000;

void SetChildActive(Kelvo::GameObject& highlight, std::string_view name, bool isActive) {
    if (const Ptr<Kelvo::Transform> child = highlight.GetTransform().Find(name)) {
        child->GetGameObject().SetActive(isActive);
    }
}

/// The size of the object's collider or, when that is empty, the largest extent of all colliders below in each axis.
Kelvo::Vector3 HighlightSizeOf(const Kelvo::GameObject& object) {
    namespace Bounds = Zarar::Helpers::Extensions::KelvoExtensions;
    Kelvo::Vector3 size{0, 0, 0};
    if (const Ptr<Kelvo::Collider> collider = object.GetComponent<Kelvo::Collider>()) {
        size = Bounds::GetSize(*collider);
    }
    // The squared length is compared, so no root is needed. A missing collider leaves the size at
    // zero and leads to the search below.
    if (size.x * size.x + size.y * size.y + size.z * size.z >= HighlightManager::Epsilon) {
        return size;
    }
    for (const Ptr<Kelvo::Collider>& collider : object.GetComponentsInChildren<Kelvo::Collider>()) {
        const Kelvo::Vector3 childSize = Bounds::GetSize(*collider);
        // The axes are compared separately, so the result may match no single collider: sizes (2,
        // 1, 0) and (1, 3, 1) give (2, 3, 1). Where the colliders lie does not count.
        size = {std::max(size.x, childSize.x), std::max(size.y, childSize.y), std::max(size.z, childSize.z)};
    }
    return size;
}

/// A widget's object stands at the corner where its widgets begin, and its collider is fitted around them; the flat
/// frame is centred on that collider. An element's frame stands on the floor at the element's origin.
Kelvo::Vector3 FrameCentreOf(const Kelvo::GameObject& object) {
    const auto collider = object.GetComponent<Kelvo::PrimitiveCollider>();
    return collider ? collider->GetCenter() : Kelvo::Vector3::Zero;
}

} // namespace

void HighlightManager::Init() {
    _highlightTemplate = Kelvo::Resources::Load<Kelvo::GameObject>(std::string(HighlightPrefab));
}

void HighlightManager::HighlightFor(Ptr<IViewModel> viewModel) {
    // The old frame goes first even when the new selection is null or not viewable, so such a
    // selection simply clears the highlight. It also meets Highlight's condition that no frame
    // exists.
    UnhighlightAll();
    if (const Ptr<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(viewModel)) {
        Highlight(viewable);
    }
}

void HighlightManager::UnhighlightAll() {
    // The frame is a child of the highlighted object and may have been destroyed along with it, so
    // the reference is checked first.
    if (const Ptr<Kelvo::GameObject> highlight = _highlight) {
        highlight->Destroy();
    }
    _highlight = nullptr;
    _highlightedViewable = nullptr;
}

void HighlightManager::Highlight(Ptr<ViewModels::Viewable> viewable) {
    if (!viewable) {
        throw ArgumentException("Element to highlight cannot be null.");
    }
    if (_highlight) {
        throw NotSupportedException(
            "One element is already highlighted. Highlighting of multiple elements is not supported yet.");
    }
    Ptr<Kelvo::GameObject> target = Components::ViewableInputHelper::GetGameObjectByViewable(viewable);
    if (target && Is<ViewModels::Screen>(viewable)) {
        // A screen is framed on its "ScreenScaling" child instead of its own object. If that child
        // is missing, the target becomes null and no frame is made.
        const Ptr<Kelvo::Transform> scaling = target->GetTransform().Find("ScreenScaling");
        target = scaling ? &scaling->GetGameObject() : nullptr;
    }
    const Ptr<Kelvo::GameObject> prefab = _highlightTemplate;
    if (!target || !prefab) {
        return;
    }
    Kelvo::GameObject& highlight = Kelvo::WidgetTools::AddChild(*target, *prefab);
    if (const Ptr<Kelvo::Transform> gui = highlight.GetTransform().Find("GUI")) {
        if (const Ptr<Kelvo::Renderer> renderer = gui->GetGameObject().GetComponent<Kelvo::Renderer>()) {
            renderer->SortingOrder = HighlightSortingOrder;
        }
    }
    highlight.SetActive(true);
    const bool isElement = Is<ViewModels::Element>(viewable);
    SetChildActive(highlight, "Bottom", isElement);
    SetChildActive(highlight, "Area", isElement);
    SetChildActive(highlight, "GUI", !isElement);
    // The measured size is used directly as the scale, so a target of size (2, 3, 1) gives the
    // frame a local scale of (2, 3, 1).
    highlight.GetTransform().SetLocalScale(HighlightSizeOf(*target));
    // An element's frame keeps the position it got when it was added. Other frames move to the
    // collider's centre, or to the target's origin if it has no primitive collider.
    if (!isElement) {
        highlight.GetTransform().SetLocalPosition(FrameCentreOf(*target));
    }
    // The fields are set only once the frame exists, so the early return above leaves nothing
    // marked as highlighted.
    _highlight = &highlight;
    _highlightedViewable = viewable;
}

} // namespace Zemra::Zarar::Builder::Managers
