/*
 * Brings one decal's object to life under its element: Show finds the object by its id among the
 * descendants of the parent's object, activates it and binds the picture and the visibility to the
 * view model. Init has to come first, since Show starts its search from the parent stored there.
 * The components added stay on the object after Hide, so SetupBindings checks for each before
 * adding it and can run at every show.
 */
#include "views/scene/elements/DecalView.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/media/ExternalTextureBinding.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Views {

using ViewModels::Decal;

void DecalView::Init(Decal& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    _parentView = Cast<ElementView>(parent);
}

Decal& DecalView::GetDecal() const {
    return CastOrThrow<Decal>(GetViewable());
}

void DecalView::Show() {
    Super::Show();
    // A decal that names no part has no picture to show: it only gives its element the words that the screen reader
    // says when the element is pressed.
    if (GetDecal().GetGameObjectId().empty()) {
        return;
    }
    // A parent without an object takes the same way out as an id that matches nothing: the search
    // result is null, a warning is logged and no binding is made.
    const Ptr<ElementView> parent = _parentView;
    const Ptr<Kelvo::GameObject> element = parent ? parent->GetGameObject() : nullptr;
    const Ptr<Kelvo::GameObject> object = element ? Helpers::Extensions::KelvoExtensions::FindDescendantBreadthFirst(
                                                        *element, GetDecal().GetGameObjectId())
                                                  : nullptr;
    // A decal that names no part of its element shows nothing, and the element plays on.
    if (!object) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt, "The decal '" + GetDecal().GetId() + "' finds no object '" +
                                                               GetDecal().GetGameObjectId() + "' on its element.");
        return;
    }
    _gameObject = object;
    object->SetActive(true);
    SetupBindings(*object);
}

void DecalView::SetupBindings(Kelvo::GameObject& object) {
    Decal& decal = GetDecal();
    if (!object.GetComponent<Helpers::Ploma::WexaRootContext>()) {
        object.AddComponent<Helpers::Ploma::WexaRootContext>().SetContext(&decal);
    }
    // Subscribing and then calling the handler once covers both cases: a decal already invisible
    // is handled now, a visible one at its first change.
    decal.AddHandler(ViewModels::Viewable::IsVisibleProperty, {this, &DecalView::IsVisibleChangedHandler});
    IsVisibleChangedHandler();
    if (object.GetComponent<Helpers::Ploma::CachedExternalTextureBinding>()) {
        return;
    }
    // The binding is told the element and the object it serves and reads the address through the
    // path, from the context set above.
    auto& binding = object.AddComponent<Helpers::Ploma::CachedExternalTextureBinding>();
    const Ptr<ViewModels::Element> element = decal.GetParent<ViewModels::Element>();
    binding.ElementId = element ? element->GetId() : std::string();
    binding.GameObjectId = decal.GetGameObjectId();
    binding.Path = "ImageUrl";
}

// Waits for the first time the decal is invisible. A decal shown visible returns here and stays
// subscribed; once it turns invisible, the subscription ends and a visibility component takes over
// through its path. A decal that is never hidden thus carries no such component.
void DecalView::IsVisibleChangedHandler() {
    Decal& decal = GetDecal();
    const Ptr<Kelvo::GameObject> object = _gameObject;
    if (decal.IsVisible() || !object) {
        return;
    }
    decal.RemoveHandler(ViewModels::Viewable::IsVisibleProperty, {this, &DecalView::IsVisibleChangedHandler});
    if (!object->GetComponent<Helpers::Ploma::ElementVisibilityBinding>()) {
        auto& visibility = object->AddComponent<Helpers::Ploma::ElementVisibilityBinding>();
        visibility.SetEngineRoot(&GetEngine());
        visibility.Path = "IsVisibleInHierarchy";
    }
}

void DecalView::Hide() {
    // Needed for a decal that was visible throughout, whose handler has not yet removed itself.
    GetDecal().RemoveHandler(ViewModels::Viewable::IsVisibleProperty, {this, &DecalView::IsVisibleChangedHandler});
    Super::Hide();
}

} // namespace Zemra::Zarar::Views
