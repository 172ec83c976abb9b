#pragma once

#include "platform/widgets/graphics/UIBasicSprite.h"

namespace Kelvo {

/// Shows a texture of its own, or a window of it: a photograph, a video, what a camera sees.
class UITexture : public UIBasicSprite {
    OBJECT(UITexture, UIBasicSprite)

public:
    /// The material's main texture, unless one was set.
    Ptr<Texture> GetMainTexture() const;
    void SetMainTexture(Ptr<Texture> texture);
    Ptr<Material> GetMaterial() const { return _look.CustomMaterial; }
    void SetMaterial(Ptr<Material> material);
    Ptr<Shader> GetShader() const { return _look.CustomShader; }
    /// Used when there is no material.
    void SetShader(Ptr<Shader> shader);
    /// From the bottom left. It may leave the range 0 to 1, where the texture repeats.
    Rect GetUvRect() const { return _uvRect; }
    void SetUvRect(Rect rect) { Change(_uvRect, rect); }

    WidgetLook GetLook() const override;

protected:
    bool LocatePicture(SpriteShape& shape) const override;

private:
    WidgetLook _look;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace Kelvo
