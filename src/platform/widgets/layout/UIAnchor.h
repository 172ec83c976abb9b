#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class UIPanel;
class UIRoot;
class UIWidget;

/// Keeps the widget of its object stretched over a part of a target, frame by frame. An object without a
/// widget is kept at the middle of that part.
class UIAnchor : public Component {
    OBJECT(UIAnchor, Component)

public:
    /// Its widget, else the window of its clipping panel, else the screen of the overlay that it is on.
    /// None stands for the parent.
    Weak<Transform> Target;
    /// The bottom left and top right corners, as fractions of the target, and how far they are moved from there.
    Vector2 AnchorMin = Vector2::Zero;
    Vector2 AnchorMax = Vector2::One;
    Vector2 OffsetMin;
    Vector2 OffsetMax;

    void Apply();

protected:
    void OnUpdate() override { Apply(); }

private:
    /// The components that the measure reads, as a search finds them: each frame asks the same of the same objects,
    /// so they are sought again only once the tree has changed (a component gained or lost, a parent changed, an
    /// object switched on or off) or the target has. Held as a search holds them, destroyed ones too until they go.
    struct Found {
        std::uint64_t HierarchyVersion = 0;
        const Transform* Target = nullptr;
        Ref<UIWidget> TargetWidget;
        Ref<UIPanel> TargetPanel;
        Ref<UIRoot> TargetRoot;
        Ref<UIWidget> Widget;
    };

    const Found& FindAround(Transform& target);

    Found _found;
};

} // namespace Kelvo
