#pragma once

#include "views/player/vr/IOVRCameraRig.h"

namespace Zemra::Zarar::Components {

/// On the player's object: makes an ordinary camera the eye of a rig, in place of the rig's own cameras.
/// It also keeps the player upright whatever moves it, since only the head may tilt the horizon.
class HeadMount : public Kelvo::Component {
    PLAIN_OBJECT(HeadMount, Kelvo::Component)

public:
    void Mount(Kelvo::Camera& camera, IOVRCameraRig& rig);
    void Unmount() { _eye = nullptr; }

protected:
    void OnLateUpdate() override;

private:
    Weak<Kelvo::Transform> _eye;
    Weak<Kelvo::Transform> _head;
};

} // namespace Zemra::Zarar::Components
