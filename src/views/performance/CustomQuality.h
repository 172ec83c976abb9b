#pragma once

#include "platform/render/RenderSettings.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// The shadows that suit the view from one camera object. The camera controller applies them on arriving there.
class CustomQuality : public Kelvo::Component {
    OBJECT(CustomQuality, Kelvo::Component)

public:
    void Apply() const;

    Kelvo::ShadowProjectionMode ShadowProjection = Kelvo::ShadowProjectionMode::StableFit;
    int ShadowCascades = 4;
    float ShadowDistance = 40;
};

} // namespace Zemra::Zarar::Components
