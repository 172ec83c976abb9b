#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

class UILabel;
class UISprite;

/// The one tooltip of the overlay. It fades the panel of its object in beside whatever it explains, and out
/// again when the pointer leaves that.
class UITooltip : public Component {
    OBJECT(UITooltip, Component)

public:
    Weak<UILabel> TextLabel;
    /// Sized to the text, with the label's distance from its top left corner as the margin.
    Weak<UISprite> Background;

    /// Below `target`, or at the pointer without one. An empty text hides it. Nothing happens without a tooltip.
    static void Show(const std::string& text, Ptr<Transform> target = nullptr);
    static void Hide() { Show({}); }
    static bool IsShown();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void FitBackground();
    void MoveBeside(Ptr<Transform> target);

    bool _isShown = false;
    Weak<GameObject> _hovered;
};

} // namespace Kelvo
