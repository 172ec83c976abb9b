#pragma once

#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/graphics/SpriteShape.h"

namespace Kelvo {

/// What sprites and textures have in common: the way in which a picture covers the widget.
class UIBasicSprite : public UIWidget {
    OBJECT(UIBasicSprite, UIWidget)

public:
    SpriteType GetSpriteType() const { return _type; }
    void SetSpriteType(SpriteType type) { Change(_type, type); }
    SpriteFillDirection GetFillDirection() const { return _fillDirection; }
    void SetFillDirection(SpriteFillDirection direction) { Change(_fillDirection, direction); }
    /// The part, from 0 to 1, that a `Filled` picture shows.
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, Mathf::Clamp01(amount)); }
    bool IsFillInverted() const { return _isFillInverted; }
    void SetFillInverted(bool isInverted) { Change(_isFillInverted, isInverted); }

    /// The size of the picture in pixels; none without a picture.
    std::optional<Vector2> GetNativeSize() const;
    void MakePixelPerfect() override;

protected:
    /// All that the ordinary fill needs; none without a picture. A subclass that fills in its own way may
    /// change it, its inner rectangle for instance, and have it `Fill`.
    std::optional<SpriteShape> GetShape() const;
    /// Sets the texture size and the two rectangles of `shape`; false when there is no picture.
    virtual bool LocatePicture(SpriteShape& shape) const = 0;

    void OnFill(WidgetGeometry& geometry) override;

private:
    SpriteType _type = SpriteType::Sliced;
    SpriteFillDirection _fillDirection = SpriteFillDirection::Horizontal;
    float _fillAmount = 1;
    bool _isFillInverted = false;
};

} // namespace Kelvo
