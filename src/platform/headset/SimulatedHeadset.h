#pragma once

#include "platform/headset/Headset.h"

namespace Kelvo {

/// A headset for the desktop. Dragging with the right mouse button turns the head. The controller points
/// where the head does: the left button clicks it, Escape is its app button and Home its home button.
class SimulatedHeadset : public Headset {
    PLAIN_OBJECT(SimulatedHeadset, Headset)

public:
    void Init(std::string deviceName = "Oculus");

    std::vector<std::string> GetSupportedDevices() const override { return {_deviceName}; }
    bool IsPresent() const override { return true; }
    bool IsDisplayEnabled() const override { return true; }
    Pose GetLocalPose(TrackedNode node) const override;
    void Recenter() override;
    ControllerState GetController() const override;

private:
    void FollowMouse();

    std::string _deviceName;
    float _yaw = 0;
    float _pitch = 0;
    int _recenteredFrame = -1;
};

} // namespace Kelvo
