/*
 * Prepares the surface of a plate when its view is shown. Show looks for the descendant named
 * "Surface", puts the two surface bindings on it and then measures its box collider. Presses and
 * hovers go from one binding to the view model, and the view model's own hover event goes to the
 * binding that paints, so the bindings need not know each other.
 */
#include "views/scene/surfaces/FlatContainerView.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "views/scene/player/PlayerView.h"
#include "views/scene/surfaces/FlatContainerBindings.h"

namespace Zemra::Zarar::Views {

void FlatContainerView::Init(ViewModels::FlatContainer& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

ViewModels::FlatContainer& FlatContainerView::GetFlatContainer() const {
    return CastOrThrow<ViewModels::FlatContainer>(GetViewable());
}

void FlatContainerView::Show() {
    ElementView::Show();
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    const Ptr<Kelvo::Transform> surface =
        object ? Helpers::Extensions::KelvoExtensions::FindDescendant(object->GetTransform(), "Surface") : nullptr;
    // ElementView::Show has run by now, so without a surface the view is still shown; it just gets
    // no bindings and no radius.
    if (!surface) {
        DebugHelper::LogError(
            LogCategory::ContentOrArt,
            "The FlatContainer GameObject with ID '" + GetFlatContainer().GetId() +
                "' does not have a child GO with name 'Surface'. This is required for FlatContainers.",
            NullReferenceException("The surface of the flat container is missing."));
        return;
    }
    // Set before the next two calls, which both use it without a check.
    _surface = surface->GetGameObject();
    AddSurfaceBindings();
    MeasureSurface();
}

void FlatContainerView::AddSurfaceBindings() {
    ViewModels::FlatContainer& plate = GetFlatContainer();
    auto& actions = _surface->AddComponent<Helpers::Ploma::FlatContainerActionBinding>();
    actions.OnPressAction = {
        this, [this](const Helpers::Ploma::SurfaceClickArgs& args) { GetFlatContainer().OnGameObjectPress(args); }};
    actions.OnHoverAction = {
        this, [this](const Helpers::Ploma::SurfaceClickArgs& args) { GetFlatContainer().OnGameObjectHover(args); }};
    actions.PlayerView = PlayerView::Of(GetEngine());
    // The value at this path reaches the binding's ApplyNewValue, so the surface takes presses
    // just while it is true.
    actions.Path = "IsFocused";
    actions.SetEngineRoot(GetEngine());
    auto& painting = _surface->AddComponent<Components::FlatContainerBinding>();
    painting.FlatContainer = plate;
    painting.SetEngineRoot(GetEngine());
    plate.OnMouseHoverAction += {&painting, &Components::FlatContainerBinding::OnMouseHover};
}

void FlatContainerView::MeasureSurface() {
    // The action binding accepts a collider of another shape, but the radius is read from a box
    // alone. Without one the error is logged and no radius is set.
    const Ptr<Kelvo::BoxCollider> box = _surface->GetComponent<Kelvo::BoxCollider>();
    if (!box) {
        DebugHelper::LogError(
            LogCategory::ContentOrArt, "",
            PlatformException("[Error code: 8] 3D Artist: SurfaceElement with Id '" + GetFlatContainer().GetId() +
                              "' and GameObject ID '" + GetGameObject()->GetName() +
                              "' does not have a SurfaceCollider child GameObject with a BoxCollider defined. Please "
                              "ask the 3D artists to add a Surface GameObject with a box collider of the size of the "
                              "surface (e.g. drawing on a flat container)."));
        return;
    }
    box->SetEnabled(true);
    // Half the box's size along x: 0.2 gives a radius of 0.1.
    GetFlatContainer().SetSurfaceRadius(box->GetSize().x / 2);
    // The box ends up disabled whatever its state was before; the action binding's ApplyNewValue
    // switches the colliders from then on.
    box->SetEnabled(false);
}

} // namespace Zemra::Zarar::Views
