/*
 * Keeps a label's object over a target that another camera sees. In each late update the target's
 * world position becomes a viewport point of the world camera, and the GUI camera turns that point
 * back into a world position for the label. FindCameraForLayer fills both camera fields from the
 * layers of the two objects, and KeepsCameras decides whether a found camera is used again.
 */
#include "addons/texts/FloatingText.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"

namespace {

using Zemra::Zarar::LogCategory;

} // namespace

void FloatingText::Describe(TypeBuilder<FloatingText>& type) {
    type.Field("target", &FloatingText::target)
        .Field("worldCamera", &FloatingText::worldCamera)
        .Field("guiCamera", &FloatingText::guiCamera);
}

void FloatingTextOptimized::Describe(TypeBuilder<FloatingTextOptimized>&) {}

Ptr<Kelvo::Camera> FloatingText::FindCameraForLayer(int layer) {
    if (const Ptr<Kelvo::UICamera> eventCamera = Kelvo::UICamera::FindCameraForLayer(layer)) {
        if (const Ptr<Kelvo::Camera> camera = eventCamera->GetComponent<Kelvo::Camera>()) {
            return camera;
        }
    }
    for (const Ptr<Kelvo::Camera>& camera : Kelvo::FindObjectsOfType<Kelvo::Camera>()) {
        if (camera->IsActiveAndEnabled() && camera->SeesLayer(layer)) {
            return camera;
        }
    }
    return nullptr;
}

void FloatingText::OnCreate() {
    _label = GetComponent<Kelvo::UILabel>();
    if (!_label) {
        Zemra::Zarar::Helpers::Logging::DebugHelper::LogError(LogCategory::ContentOrArt, GetMissingLabelMessage(),
                                                              NullReferenceException(GetMissingLabelMessage()));
    }
}

void FloatingText::OnLateUpdate() {
    if (!target) {
        return;
    }
    // Where KeepsCameras is false this is true in each frame, so a camera assigned from outside is
    // overwritten. Where it is true, a reference that has become empty is still looked up again.
    if (!KeepsCameras() || !worldCamera) {
        worldCamera = FindCameraForLayer(target->GetLayer());
    }
    if (!KeepsCameras() || !guiCamera) {
        guiCamera = FindCameraForLayer(GetGameObject().GetLayer());
    }
    if (!worldCamera || !guiCamera) {
        return;
    }
    const Kelvo::Vector3 viewport = worldCamera->WorldToViewportPoint(target->GetTransform().GetPosition());
    const Kelvo::Vector3 place = guiCamera->ViewportToWorldPoint(viewport);
    // World z is forced to 0, so the target's depth cannot move the label off that plane.
    GetTransform().SetPosition({place.x, place.y, 0});
}
