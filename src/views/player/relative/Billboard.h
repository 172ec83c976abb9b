#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Components {

/// Keeps its object turned as a camera is.
class Billboard : public Kelvo::Component {
    OBJECT(Billboard, Kelvo::Component)

public:
    Weak<Kelvo::Camera> Camera;

protected:
    void OnUpdate() override;
};

} // namespace Zemra::Zarar::Components
