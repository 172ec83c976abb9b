/*
 * Keeps a placeholder's scene object in step with its view model: the current element is parented
 * under a "Container" anchor, and a hologram child exists while the model asks for one. Handlers
 * added in Show and removed in Hide drive both. Closure offsets reach ApplyHaloOffset by two
 * routes, from the current element and from the hologram's callback, and shift the contents so
 * that the closure, not the element's origin, marks the spot. GetColliderSurfaceArea answers
 * separately, from whichever collider best stands for the slot.
 */
#include "views/scene/placeholders/PlaceholderView.h"

#include "addons/highlights/HighlightableObject.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/player/effects/Emphasis.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/elements/ElementBindings.h"
#include "views/scene/placeholders/PlaceholderHologram.h"

namespace Zemra::Zarar::Views {

namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;
using ViewModels::Placeholder;

namespace {

// Null for a missing element, for one without a view and for a view of another type.
Ptr<ElementView> ElementViewOf(Ptr<ViewModels::Element> element) {
    return element ? Cast<ElementView>(element->GetView()) : nullptr;
}

} // namespace

void PlaceholderView::Init(ViewModels::Placeholder& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

// Throws when the view model is not a placeholder, so callers get a usable reference or an
// exception.
ViewModels::Placeholder& PlaceholderView::GetPlaceholder() const {
    return CastOrThrow<Placeholder>(GetViewable());
}

// The base class goes first. The handlers report only later changes, so ApplyCurrentElement is
// called once by hand for an element that was already in place.
void PlaceholderView::Show() {
    ElementView::Show();
    Placeholder& placeholder = GetPlaceholder();
    placeholder.AddHandler(Placeholder::CurrentElementProperty, {this, &PlaceholderView::ApplyCurrentElement});
    placeholder.AddHandler(Placeholder::IsUsingHologramProperty, {this, &PlaceholderView::UpdateHologramObject});
    placeholder.AddHandler(Placeholder::PlaceholderBehaviourProperty, {this, &PlaceholderView::UpdateHologramObject});
    ApplyCurrentElement();
}

// Each removal has to name the same property and method as its counterpart in Show, or the handler
// would stay attached to a hidden view.
void PlaceholderView::Hide() {
    Placeholder& placeholder = GetPlaceholder();
    placeholder.RemoveHandler(Placeholder::CurrentElementProperty, {this, &PlaceholderView::ApplyCurrentElement});
    placeholder.RemoveHandler(Placeholder::IsUsingHologramProperty, {this, &PlaceholderView::UpdateHologramObject});
    placeholder.RemoveHandler(Placeholder::PlaceholderBehaviourProperty,
                              {this, &PlaceholderView::UpdateHologramObject});
    ElementView::Hide();
}

// Prefers a "Container" child that the object already has and creates one otherwise, then
// remembers it. Null only while the view has no transform.
Ptr<Kelvo::GameObject> PlaceholderView::GetContainerGameObject() {
    if (_containerObject) {
        return _containerObject;
    }
    const Ptr<Kelvo::Transform> transform = GetTransform();
    if (!transform) {
        return nullptr;
    }
    if (const Ptr<Kelvo::Transform> anchor = KelvoExtensions::FindChild(*transform, "Container")) {
        _containerObject = anchor->GetGameObject();
    } else {
        _containerObject = KelvoExtensions::CreateEmptyChild(transform->GetGameObject(), "Container");
    }
    return _containerObject;
}

// Also runs when the slot is emptied: the steps that need an object are skipped, but
// CurrentElementChanged is still called. An object can be had only through an element's view, so
// element is not null wherever object is set.
void PlaceholderView::ApplyCurrentElement() {
    const Ptr<ViewModels::Element> element = GetPlaceholder().GetCurrentElement();
    const Ptr<ElementView> elementView = ElementViewOf(element);
    const Ptr<Kelvo::GameObject> object = elementView ? elementView->GetGameObject() : nullptr;
    if (object) {
        if (const Ptr<Kelvo::GameObject> anchor = GetContainerGameObject()) {
            // Resets the element's own transform, so any offset has to sit on the anchor, which is
            // where ApplyHaloOffset puts it.
            KelvoExtensions::SetParentAndResetTransform(*object, *anchor);
        }
        if (const Ptr<BaseHighlightableObject> highlight = object->GetComponent<BaseHighlightableObject>()) {
            FlashWithEmphasizedAncestor(*element, *highlight);
        }
    }
    if (const Ptr<ContainerView> containerView = Cast<ContainerView>(elementView)) {
        if (const Ptr<Kelvo::GameObject> closure = containerView->GetClosureGameObject()) {
            ApplyHaloOffset(closure->GetTransform().GetLocalPosition());
        }
    }
    CurrentElementChanged();
}

// Walks upwards from the element itself, passing over anything that is not an emphasized element.
// The nearest emphasized one decides: if it has no view or no highlight, the walk still ends there
// and the flashing is left as it was. Flashing is turned off only when none is found up to the
// top.
void PlaceholderView::FlashWithEmphasizedAncestor(ViewModels::Element& element, BaseHighlightableObject& highlight) {
    for (Ptr<IViewModel> ancestor = element; ancestor; ancestor = ancestor->GetParent()) {
        const Ptr<ViewModels::Element> candidate = Cast<ViewModels::Element>(ancestor);
        if (!candidate || !candidate->IsEmphasized()) {
            continue;
        }
        const Ptr<ElementView> view = ElementViewOf(candidate);
        const Ptr<Helpers::Emphasis> emphasis = view ? &view->GetBindings().GetEmphasis() : nullptr;
        if (emphasis && emphasis->HighlightableObject) {
            highlight.FlashingOn(emphasis->FromColor, emphasis->ToColor);
        }
        return;
    }
    highlight.FlashingOff();
}

// With an id, the base class supplies the object. Without one, an empty object is made under the
// parent view's object, or with no parent if there is none.
void PlaceholderView::CreateGameObject() {
    if (GetPlaceholder().GetGameObjectId().empty()) {
        const Ptr<ElementView> parentView = GetParent<ElementView>();
        const Ptr<Kelvo::GameObject> parentObject = parentView ? parentView->GetGameObject() : nullptr;
        const std::string name = GetEngine().GenerateUniqueId("Placeholder");
        Kelvo::GameObject& object =
            parentObject ? KelvoExtensions::CreateEmptyChild(*parentObject, name) : Kelvo::GameObject::Create(name);
        SetGameObject(object);
        auto& marker = object.AddComponent<QuintorElement>();
        marker.Type = QuintorElement::ElementTypes::Placeholder;
        // True when the parent element is a surface.
        marker.IsPickUpFromTop = Is<ViewModels::Surface>(GetPlaceholder().GetParentElement());
    } else {
        ElementView::CreateGameObject();
    }
    // Comes last because the hologram is made as a child of the object that was just set.
    UpdateHologramObject();
}

// Can be called repeatedly: an existing hologram is kept while it is wanted, and without a game
// object nothing happens until a later call. Both conditions must hold, so leaving Normal
// behaviour removes the hologram even if IsUsingHologram stays true.
void PlaceholderView::UpdateHologramObject() {
    const Placeholder& placeholder = GetPlaceholder();
    const bool wantsHologram =
        placeholder.IsUsingHologram() && placeholder.GetPlaceholderBehaviour() == Model::Enums::Behaviour::Normal;
    if (wantsHologram) {
        if (_hologramObject) {
            return;
        }
        const Ptr<Kelvo::GameObject> object = GetGameObject();
        if (!object) {
            return;
        }
        // A "Hologram" child that is already there is used as it stands, with no binding or
        // callback added and the closure pivot setting not read.
        if (const Ptr<Kelvo::Transform> authored = KelvoExtensions::FindChild(object->GetTransform(), "Hologram")) {
            _hologramObject = authored->GetGameObject();
            return;
        }
        Kelvo::GameObject& hologram = KelvoExtensions::CreateEmptyChild(*object, "Hologram");
        auto& binding = hologram.AddComponent<Components::PlaceholderHologram>();
        binding.Path = "IsHologramVisible";
        // The binding needs the engine to find the player, whose held and dragged items become its
        // candidates.
        binding.SetEngineRoot(GetEngine());
        const Ptr<UIPlaceholderConfiguration> configuration = object->GetComponent<UIPlaceholderConfiguration>();
        _usesClosurePivot = configuration && configuration->UseClosurePivot;
        binding.OnUpdateHalo = {this, &PlaceholderView::ApplyHaloOffset};
        _hologramObject = hologram;
        return;
    }
    if (_hologramObject) {
        // Destroys the child whether it was created here or found.
        _hologramObject->DestroyImmediate();
    }
    _hologramObject = nullptr;
}

// Acts only when the closure pivot is in use. With a closure at (0, 0.2, 0), the anchor goes to
// (0, -0.2, 0), so under an unturned, unscaled anchor the closure lands on the placeholder's
// origin. The anchor's position is set and not added to, so repeating an offset does not move it
// further.
void PlaceholderView::ApplyHaloOffset(Kelvo::Vector3 offset) {
    if (!_usesClosurePivot) {
        return;
    }
    if (_hologramObject) {
        _hologramObject->GetTransform().SetLocalPosition(-offset);
    }
    if (const Ptr<Kelvo::BoxCollider> box = Cast<Kelvo::BoxCollider>(GetCollider())) {
        box->SetCenter(box->GetCenter() - offset);
    }
    if (const Ptr<Kelvo::GameObject> anchor = GetContainerGameObject()) {
        anchor->GetTransform().SetLocalPosition(-offset);
    }
}

// Asks in order: the element in the slot, the placeholder's own collider, then the collider of an
// element it accepts. Zero means that none was found, while a failure is thrown on, wrapped with
// the view model's name.
float PlaceholderView::GetColliderSurfaceArea() {
    try {
        const Placeholder& placeholder = GetPlaceholder();
        if (const Ptr<ElementView> held = ElementViewOf(placeholder.GetCurrentElement())) {
            return held->GetColliderSurfaceArea();
        }
        Ptr<Kelvo::Collider> collider = GetCollider();
        if (!collider) {
            collider = FindAcceptedTemplateCollider();
        }
        if (!collider) {
            return 0;
        }
        return KelvoExtensions::GetBiggestSurfaceArea(KelvoExtensions::GetSize(*collider));
    } catch (...) {
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt,
                                      "An error occured when getting collider surface area for ViewModel [" +
                                          DebugHelper::GetDisplayName(&GetPlaceholder()) + "]",
                                      std::current_exception());
    }
}

// Looks only at the first accepted tag, and returns null as soon as a step of the lookup finds
// nothing.
Ptr<Kelvo::Collider> PlaceholderView::FindAcceptedTemplateCollider() const {
    const std::vector<std::string> tags = GetPlaceholder().GetAcceptsTags();
    if (tags.empty() || tags.front().empty()) {
        return nullptr;
    }
    const Ptr<ViewModels::Element> itemsRoot = GetEngine().GetItemsRoot();
    const Ptr<Core::HierarchicalDictionary> lookup = itemsRoot ? itemsRoot->GetLookup() : nullptr;
    const Ptr<ViewModels::Element> accepted = lookup ? Cast<ViewModels::Element>(lookup->Find(tags.front())) : nullptr;
    if (!accepted) {
        return nullptr;
    }
    // Measures the asset itself, so the accepted element needs no object in the scene. The
    // collider has to sit directly on the child named "Mesh".
    const Ptr<Kelvo::GameObject> asset = GetEngine().FindAsset(accepted->GetSourceId());
    const Ptr<Kelvo::Transform> mesh = asset ? KelvoExtensions::FindChild(asset->GetTransform(), "Mesh") : nullptr;
    return mesh ? mesh->GetGameObject().GetComponent<Kelvo::Collider>() : nullptr;
}

} // namespace Zemra::Zarar::Views
