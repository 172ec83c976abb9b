/*
 * Copies the camera's own orientation on each update instead of aiming at its position, so the
 * object stays parallel to the view; without a camera its rotation is left alone.
 */
#include "views/player/relative/Billboard.h"

#include "platform/render/components/Camera.h"

namespace Zemra::Zarar::Components {

void Billboard::Describe(TypeBuilder<Billboard>& type) {
    type.Field("Camera", &Billboard::Camera);
}

void Billboard::OnUpdate() {
    if (const Ptr<Kelvo::Camera> camera = Camera) {
        const Kelvo::Transform& eye = camera->GetTransform();
        GetTransform().SetRotation(Kelvo::Quaternion::LookRotation(eye.GetForward(), eye.GetUp()));
    }
}

} // namespace Zemra::Zarar::Components
