#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class Renderer;

/// Draws a steady or a pulsing outline around the lit renderers of its object and those below. Flashing wins.
class OutlineHighlighter : public Component {
    OBJECT(OutlineHighlighter, Component)

public:
    void ConstantOn(Color color);
    void ConstantOff();
    void FlashingOn(Color color, float flashesPerSecond = 2);
    void FlashingOff();
    bool IsHighlighted() const { return _constantColor || _flashingColor; }

    /// Looks for the renderers again, after the object's parts or materials have changed.
    void ReinitMaterials();

    /// In metres.
    float Width = 0.006f;

protected:
    void OnEnable() override { ReinitMaterials(); }
    void OnDisable() override { Show(0); }
    void OnLateUpdate() override;

private:
    void Show(float width);

    std::optional<Color> _constantColor;
    std::optional<Color> _flashingColor;
    float _frequency = 2;
    bool _isShown = false;
    std::vector<Weak<Renderer>> _renderers;
};

} // namespace Kelvo
