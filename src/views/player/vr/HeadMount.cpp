#include "views/player/vr/HeadMount.h"

#include "platform/render/components/Camera.h"

namespace Zemra::Zarar::Components {

void HeadMount::Mount(Kelvo::Camera& camera, IOVRCameraRig& rig) {
    _eye = &camera.GetTransform();
    _head = rig.GetCenterEyeAnchor();
    // The rig keeps its cameras switched as it likes; they draw nothing while another camera is the eye.
    for (const Ptr<Kelvo::Camera> own : rig.GetCameras()) {
        if (own && own != &camera) {
            own->CullingMask = 0;
            own->ClearFlags = Kelvo::CameraClearFlags::Nothing;
            own->Depth = camera.Depth - 1;
        }
    }
    OnLateUpdate();
}

void HeadMount::OnLateUpdate() {
    Kelvo::Transform& player = GetTransform();
    const Kelvo::Vector3 angles = player.GetEulerAngles();
    if (angles.x != 0 || angles.z != 0) {
        player.SetEulerAngles({0, angles.y, 0});
    }
    const Ptr<Kelvo::Transform> eye = _eye;
    const Ptr<Kelvo::Transform> head = _head;
    if (eye && head) {
        eye->SetPositionAndRotation(head->GetPosition(), head->GetRotation());
    }
}

} // namespace Zemra::Zarar::Components
