#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

/// Keeps its widget at the foot of what the window shows, over the screen, wherever the view has scrolled: as wide as
/// `Width`, or the view less its margins where the view is narrower. While it shows, the view scrolls past the screen's
/// foot by the room that it takes there, so that nothing of the screen has to stay under it. The anchors below it
/// follow it within the same frame.
class UIFooter : public Component {
    OBJECT(UIFooter, Component)

public:
    /// The widest it is drawn, in units.
    int Width = 640;
    /// What it leaves between itself and the view's sides and foot, and above itself for what is scrolled clear of it.
    float Margin = 10;

    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnUpdate() override { Apply(); }
    void OnDisable() override;
};

} // namespace Kelvo
