#pragma once

#include "views/gui/bindings/WexaBinding.h"

namespace Kelvo {
class AnimationState;
class Camera;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers::Ploma {

/// Holds a clip of its object still at the bound fraction of its length. Loader scenes show their progress so, which
/// is why the whole tree of its object is shown only while a scene loads.
class AnimationFrameBinding : public WexaBinding {
    OBJECT(AnimationFrameBinding, WexaBinding)

public:
    std::string AnimationId;

protected:
    void Bind() override;
    void Unbind() override;
    void OnChange() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnLoadingSceneChanged();

    Weak<Kelvo::AnimationState> _animationState;
    Weak<Kelvo::Camera> _loaderCamera;
    bool _isAnimationPlaying = false;
};

} // namespace Zemra::Zarar::Helpers::Ploma
