#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class Transform;
class UIPanel;
class UIWidget;

/// Brings all panels up to date once a frame, after everything else has moved and before the cameras draw.
class WidgetDrawing : public Object {
    PLAIN_OBJECT(WidgetDrawing, Object)

public:
    void Init();

    static WidgetDrawing& GetShared();

    /// How many pixels of the screen a unit of `transform` covers; 0 when it is not on an overlay.
    static float GetScreenPixelsPerUnit(const Transform& transform);
    /// The same, for a caller that knows whether a root lies above.
    static float GetScreenPixelsPerUnit(const Transform& transform, bool isUnderRoot);

    void AddPanel(UIPanel& panel);
    /// A widget with no panel above it gets one, unless it has been moved under one by the end of the frame.
    void AddOrphan(UIWidget& widget);

private:
    void OnLateUpdate();
    void AdoptOrphans();
    void UpdatePanels();

    std::vector<Weak<UIPanel>> _panels;
    std::vector<Weak<UIWidget>> _orphans;
};

} // namespace Kelvo
