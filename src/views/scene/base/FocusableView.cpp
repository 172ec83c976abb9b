#include "views/scene/base/FocusableView.h"

#include "engine/IEngine.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/Focusable.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/player/relative/ChildFinder.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Views {

using Helpers::Extensions::KelvoExtensions::FindDescendantBreadthFirst;

void FocusableView::Init(ViewModels::Focusable& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

ViewModels::Focusable& FocusableView::GetFocusable() const {
    return CastOrThrow<ViewModels::Focusable>(GetViewable());
}

Ptr<Kelvo::GameObject> FocusableView::GetCamera() {
    if (IsAlive(_camera)) {
        return _camera;
    }
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    const bool isFreeLook = GetFocusable().IsFreeLookInHierarchy();
    const Ptr<Kelvo::GameObject> found = object ? Helpers::ChildFinder::FindFocusCamera(*object, isFreeLook) : nullptr;
    _camera = found ? found : AutoCreateSceneCamera(isFreeLook ? "SceneCameraVR" : "SceneCamera");
    return _camera;
}

Ptr<Kelvo::GameObject> FocusableView::AutoCreateSceneCamera(const std::string& name) {
    throw NotImplementedException("{0} makes no focus camera \"{1}\".", RuntimeType().GetName(), name);
}

Ptr<Kelvo::GameObject> FocusableView::GetLookAtTarget() {
    if (!_isLookAtTargetSearched) {
        const Ptr<Kelvo::GameObject> object = GetGameObject();
        if (!object) {
            return nullptr;
        }
        _isLookAtTargetSearched = true;
        const Ptr<QuintorElement> marker = object->GetComponent<QuintorElement>();
        _lookAtTarget = marker ? Ptr<Kelvo::GameObject>(marker->LookAtTarget) : nullptr;
    }
    return _lookAtTarget;
}

Ptr<Kelvo::GameObject> FocusableView::GetHandPlacement() {
    if (_isHandPlacementSearched) {
        return _handPlacement;
    }
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return nullptr;
    }
    // Every element's object carries a root context, so the search stops where another element begins.
    const auto isOwnPart = [](Kelvo::Transform& transform) {
        return !transform.GetGameObject().GetComponent<Helpers::Ploma::WexaRootContext>();
    };
    _handPlacement = FindDescendantBreadthFirst(*object, "HandPlacement", isOwnPart);
    _isHandPlacementSearched = true;
    return _handPlacement;
}

std::optional<Kelvo::Vector3> FocusableView::GetPlayerLookAt() const {
    const Model::Vector3 lookAt = GetFocusable().GetPlayerLookAt();
    if (lookAt.X == 0 && lookAt.Y == 0 && lookAt.Z == 0) {
        return std::nullopt;
    }
    return Helpers::Extensions::JvdModelExtensions::ToKelvoVector3(lookAt);
}

void FocusableView::Show() {
    GetFocusable().PreviewDefocus += {this, &FocusableView::OnPreviewDefocus};
    Super::Show();
}

void FocusableView::Hide() {
    GetFocusable().PreviewDefocus -= {this, &FocusableView::OnPreviewDefocus};
    _isHandPlacementSearched = false;
    _handPlacement = nullptr;
    Super::Hide();
}

void FocusableView::OnPreviewDefocus() {
    if (const Ptr<Kelvo::Camera> camera = GetEngine().GetPlayerCamera()) {
        GetFocusable().SetPlayerLookAt(
            Helpers::Extensions::JvdModelExtensions::ToModelVector3(camera->GetTransform().GetEulerAngles()));
    }
}

} // namespace Zemra::Zarar::Views
