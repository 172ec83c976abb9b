#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
class Camera;
class RenderTexture;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// Makes its object's camera draw into a texture for as long as the camera is enabled.
class CameraTextureController : public Kelvo::Component {
    OBJECT(CameraTextureController, Kelvo::Component)

public:
    Ref<Kelvo::RenderTexture> TargetTexture;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// Without a camera, the component removes itself.
    Ptr<Kelvo::Camera> CheckRelevance();

    bool _lastCameraEnabled = false;
};

} // namespace Zemra::Zarar::Components
