/*
 * Replaces the player's view with one that only sets up a camera and answers questions about it.
 * The registration ties that view to the player's view model; the resting angle can be set once
 * the player has its view.
 */
#include "support/PlayerCamera.h"

#include "core/IoCContainer.h"
#include "engine/services/IPlayerView.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/base/ViewableView.h"

namespace Testing {

using namespace Zemra::Zarar;

namespace {

class CameraOnlyPlayerView : public Views::ViewableView, public Views::IPlayerView {
    PLAIN_OBJECT(CameraOnlyPlayerView, Views::ViewableView)

public:
    // Has to run before the eye position is asked for, which reads the camera made here. The
    // parent goes to the base class only; the camera's object is not attached to it.
    void Init(ViewModels::Player& player, Ptr<Views::IView> parent) {
        Super::Init(player, parent);
        Kelvo::GameObject& eye = Kelvo::GameObject::Create("PlayerCamera");
        eye.GetTransform().SetPosition({0, 1.6f, 0});
        _camera = eye.AddComponent<Kelvo::Camera>();
        _camera->FieldOfView = 60;
    }
    Ptr<Kelvo::Camera> GetCamera() const override { return _camera; }
    // Read from the camera at each call, so it follows a camera that was moved.
    Kelvo::Vector3 GetEyeWorldPosition() const override { return _camera->GetTransform().GetPosition(); }
    Kelvo::Vector3 GetDefaultCameraAngle() const override { return DefaultCameraAngle; }

    Kelvo::Vector3 DefaultCameraAngle;

private:
    Weak<Kelvo::Camera> _camera;
};

} // namespace

void UseCameraOnlyPlayerView(Core::IoCContainer& registry) {
    RegisterType<CameraOnlyPlayerView>();
    registry.RegisterFor<ViewModels::Player>().TypeOf<Views::IView>().To<CameraOnlyPlayerView>();
}

// Needs a player whose view is already the camera-only one, as the cast throws for another type.
// The angle is only stored for the getter to return; the camera itself is not turned.
void SetDefaultCameraAngle(ViewModels::Player& player, Kelvo::Vector3 angles) {
    CastOrThrow<CameraOnlyPlayerView>(player.GetView()).DefaultCameraAngle = angles;
}

} // namespace Testing
