#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// A smooth curve through points, each stretch between two of them taking an equal share.
/// When the last point is the first, it closes without a corner.
class SmoothPath {
public:
    explicit SmoothPath(std::vector<Vector3> nodes);

    /// `share` is clamped to the range from 0 to 1.
    Vector3 GetPoint(float share) const;
    float GetLength() const;

private:
    /// The nodes, and one more at each end that sets the direction there.
    std::vector<Vector3> _points;
};

/// A named list of points in a scene, for objects to be moved along.
class TweenPath : public Component {
    OBJECT(TweenPath, Component)

public:
    std::string PathName;
    std::vector<Vector3> Nodes;

    /// The nodes of the enabled path of that name, in any letter case. Throws when there is none.
    static std::vector<Vector3> GetPath(std::string_view name);
    static std::vector<Vector3> GetPathReversed(std::string_view name);
};

} // namespace Kelvo
