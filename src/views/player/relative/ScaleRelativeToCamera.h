#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Components {

/// Keeps its object the same size on the screen at any distance, and larger while it is emphasized.
class ScaleRelativeToCamera : public Kelvo::Component {
    OBJECT(ScaleRelativeToCamera, Kelvo::Component)

public:
    static constexpr float SmallScale = 0.9f;
    static constexpr float BigScale = 1.75f;

    bool IsEmphasized() const { return _isEmphasized; }
    void SetIsEmphasized(bool value);

    float objectScale = SmallScale;
    /// The main camera when left empty.
    Weak<Kelvo::Camera> scalingCamera;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void AdvanceEmphasis();

    Kelvo::Vector3 _initialScale;
    float _lerpCounter = 0;
    bool _isEmphasized = false;
    bool _isEmphasizing = false;
};

} // namespace Zemra::Zarar::Components
