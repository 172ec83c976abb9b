#pragma once

#include "platform/render/components/Renderer.h"

namespace Kelvo {

class Shader;
class UIPanel;
struct WidgetLook;

/// Hands the batches of one panel to the cameras. It sits on an object of its own, so that whoever measures,
/// tints or hides the renderers of a machine does not meet the widgets on its screen.
class PanelRenderer : public Renderer {
    PLAIN_OBJECT(PanelRenderer, Renderer)

public:
    void Init(UIPanel& panel);

    static PanelRenderer& Create(UIPanel& panel);

    Bounds GetBounds() const override;
    void Submit(DrawList& list) override;

private:
    /// A material in the panel's own render queue.
    struct QueuedMaterial {
        Ref<Material> Original;
        Ref<Material> Copy;
    };

    Matrix4x4 GetPlacement() const;
    int GetSortingOrder() const;
    const Material& GetMaterialFor(const WidgetLook& look);

    Weak<UIPanel> _panel;
    std::vector<ShaderValues> _overrides;
    std::vector<QueuedMaterial> _queuedMaterials;
};

} // namespace Kelvo
