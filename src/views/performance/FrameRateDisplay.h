#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Shows the frame rate, averaged over each hundred frames, in the label on its own object.
class FrameRateDisplay : public Kelvo::Component {
    OBJECT(FrameRateDisplay, Kelvo::Component)

public:
    static constexpr int FrameLimit = 100;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    int _frameCount = 0;
    float _timeSum = 0;
};

} // namespace Zemra::Zarar::Components
