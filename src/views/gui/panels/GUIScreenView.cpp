/*
 * Hangs a panel's widgets under a scaling object below a lab screen's object, and turns and scales
 * that object to suit the screen. The view model's attach event starts the work: the view follows
 * the screen view's GameObject and the panel's resolution, and a change of either runs
 * UpdateScreenView again. That step finds or creates the scaler, stores it weakly, and hangs the
 * widgets under it. Detaching ends the following of the screen view and of the handedness, and
 * destroys the collider controller.
 */
#include "views/gui/panels/GUIScreenView.h"

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/common/SceneRoots.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/player/relative/ScreenScaleRoot.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {

using Model::Enums::HandednessEnum;
using ViewModels::GUI::GUIScreen;
namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;

void GUIScreenView::Init(GUIScreen& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.AttachedToScreen += {this, &GUIScreenView::AttachToUIScreen};
    viewModel.DetachedFromScreen += {this, &GUIScreenView::DetachFromUIScreen};
    const Ptr<Interfaces::ISetup> setup = viewModel.GetEngineRoot()->GetSetup();
    // In builder mode later changes of IsClickEnabled are not followed; the value is then applied
    // only when UpdatePageVisibilityControl runs.
    if (!setup || !setup->IsBuilderMode()) {
        viewModel.AddHandler(GUIScreen::IsClickEnabledProperty,
                             {this, &GUIScreenView::IsClickEnabledPropertyChangedHandler});
    }
}

GUIScreen& GUIScreenView::GetViewModel() const {
    return CastOrThrow<GUIScreen>(GetViewable());
}

Ptr<ScreenView> GUIScreenView::GetScreenView() const {
    const Ptr<ViewModels::Screen> screen = GetViewModel().GetScreen();
    return screen ? Cast<ScreenView>(screen->GetView()) : nullptr;
}

void GUIScreenView::AttachToUIScreen() {
    if (!GetViewModel().GetScreen()) {
        return;
    }
    if (const Ptr<ScreenView> screenView = GetScreenView()) {
        // Removed before it is added, so that attaching again without a detach leaves one handler
        // and not two.
        GetViewModel().RemoveHandler(GUIScreen::ResolutionProperty, {this, &GUIScreenView::ResolutionChangedHandler});
        GetViewModel().AddHandler(GUIScreen::ResolutionProperty, {this, &GUIScreenView::ResolutionChangedHandler});
        StopFollowingScreenView();
        _followedScreenView = screenView;
        screenView->AddHandler(ViewableView::GameObjectProperty,
                               {this, &GUIScreenView::ScreenViewGameObjectChangedHandler});
        // Called by hand because the screen's object may exist already, in which case no change
        // would announce it. A screen view without an object makes UpdateScreenView throw.
        ScreenViewGameObjectChangedHandler();
    }
    UpdatePageVisibilityControl();
    UpdateColliderBinding(GetViewModel().GetIsClickableBinding());
}

// Unsubscribes from the remembered view and not from GetScreenView(), since the view model may
// point to another screen by now, or to none.
void GUIScreenView::StopFollowingScreenView() {
    if (const Ptr<ScreenView> followed = _followedScreenView.Get()) {
        followed->RemoveHandler(ViewableView::GameObjectProperty,
                                {this, &GUIScreenView::ScreenViewGameObjectChangedHandler});
    }
    _followedScreenView = nullptr;
}

void GUIScreenView::UpdateScreenView() {
    const Ptr<ScreenView> screenView = GetScreenView();
    if (!screenView) {
        return;
    }
    const Ptr<Kelvo::GameObject> screenObject = screenView->GetGameObject();
    if (!screenObject) {
        throw ElementException(this,
                               "[Error code: 9] The GUIScreen '{0}' could not be attached, as the provided "
                               "GameObjectID was not found",
                               GetViewModel().GetId());
    }
    // The scaler is looked up by name first, so that repeated updates reuse one child instead of
    // stacking up new ones.
    Ptr<Kelvo::GameObject> scaler = KelvoExtensions::FindChild(screenObject, ScreenScaling);
    if (!scaler) {
        scaler = KelvoExtensions::CreateEmptyChild(*screenObject, std::string(ScreenScaling));
    }
    // Has to be stored before the next call, as UpdateScreenScale and OnHandednessChanged both
    // work on this field.
    _screenScaler = scaler;
    UpdateScreenScale(*screenView);
    scaler->GetTransform().SetLocalEulerAngles({0, -90, -90});

    const Ptr<Interfaces::ISetup> setup = GetEngineRoot().GetSetup();
    if (setup && setup->IsOVRMode() && GetViewModel().IsPartOfKivtab()) {
        setup->HandednessChanged -= {this, &GUIScreenView::OnHandednessChanged};
        setup->HandednessChanged += {this, &GUIScreenView::OnHandednessChanged};
        // Comes after the default rotation above, so that the angle for the current hand replaces
        // it.
        OnHandednessChanged(setup->GetHandedness());
    }
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        KelvoExtensions::SetParentAndResetTransform(*object, *scaler);
        KelvoExtensions::SetLayerRecursively(*object, scaler->GetLayer());
    }
}

void GUIScreenView::UpdateScreenScale(ScreenView& screenView) {
    Kelvo::Transform& scaler = _screenScaler->GetTransform();
    // A tooltip screen has a fixed scale, whatever its resolution, and gets no ScreenScaleRoot
    // here.
    if (GetViewModel().GetScreen()->GetType() == Model::ScreenType::Tooltip) {
        scaler.SetLocalScale({0.02f, 0.002f, 0.002f});
        return;
    }
    const float height = GetViewModel().GetResolution().Y;
    auto& root = _screenScaler->GetOrAddComponent<Components::ScreenScaleRoot>();
    root.ScaledHeight = screenView.GetScreenHeightScale() * height;
    // Maps the resolution's height onto the screen: with a height scale of 2 and a resolution 1000
    // high, the scale is 0.002, so 1000 panel units span 2 units of the parent. ScaledHeight is
    // the product instead, here 2000.
    scaler.SetLocalScale(Kelvo::Vector3::One * (screenView.GetScreenHeightScale() / height));
}

void GUIScreenView::OnHandednessChanged(HandednessEnum handedness) {
    if (!GetViewModel().IsPartOfKivtab() || !_screenScaler) {
        return;
    }
    // Only the last angle depends on the hand: 90 for the left, and -90 otherwise, which is also
    // the default of UpdateScreenView.
    _screenScaler->GetTransform().SetLocalEulerAngles({0, -90, handedness == HandednessEnum::Left ? 90.0f : -90.0f});
}

void GUIScreenView::ResolutionChangedHandler() {
    UpdateScreenView();
}

void GUIScreenView::UpdatePageVisibilityControl() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    _screenColliderController = object->GetOrAddComponent<Helpers::Ploma::ScreenColliderController>();
    // A controller fetched or added just now has not heard of earlier changes, so the current
    // value is passed on at once.
    IsClickEnabledPropertyChangedHandler();
}

void GUIScreenView::IsClickEnabledPropertyChangedHandler() {
    if (_screenColliderController) {
        _screenColliderController->UpdateScreenColliders(GetViewModel().IsClickEnabled());
    }
}

void GUIScreenView::DetachFromUIScreen() {
    // Works only while the view model still has its screen; without one, nothing below is undone
    // here.
    if (!GetViewModel().GetScreen()) {
        return;
    }
    if (const Ptr<Interfaces::ISetup> setup = GetEngineRoot().GetSetup()) {
        setup->HandednessChanged -= {this, &GUIScreenView::OnHandednessChanged};
    }
    StopFollowingScreenView();
    if (_screenColliderController) {
        _screenColliderController->Destroy();
        _screenColliderController = nullptr;
    }
}

void GUIScreenView::OnHide() {
    Super::OnHide();
    DetachFromUIScreen();
}

void GUIScreenView::Destroy() {
    StopFollowingScreenView();
    // Detaching leaves this handler in place, so it is taken off here, before the base class tears
    // the view down.
    GetViewModel().RemoveHandler(GUIScreen::ResolutionProperty, {this, &GUIScreenView::ResolutionChangedHandler});
    Super::Destroy();
}

void GUIScreenView::RemoveFromParent() {
    GetViewModel().SetScreen(nullptr);
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    const Ptr<Kelvo::GameObject> anchor = SceneRoots::Current().GuiAnchor.Get();
    // If the view has no object or the scene has no GUI anchor, the widgets stay where they hang,
    // though the view model has already lost its screen.
    if (object && anchor) {
        KelvoExtensions::SetParentAndResetTransform(*object, *anchor);
        object->GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    }
}

} // namespace Zemra::Zarar::Views
