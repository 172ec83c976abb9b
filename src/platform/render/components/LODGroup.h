#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

class Renderer;

/// Tells the renderers of an object's finest level of detail from those of its coarser ones. A lab is
/// seen from close by, so the finest level is always the one drawn.
class LODGroup : public Component {
    OBJECT(LODGroup, Component)

public:
    std::vector<Weak<Renderer>> FinestRenderers;
    std::vector<Weak<Renderer>> CoarserRenderers;

protected:
    void OnStart() override;
};

} // namespace Kelvo
