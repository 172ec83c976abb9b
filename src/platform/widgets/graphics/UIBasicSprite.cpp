/*
 * Turns a widget's rectangle, colour and fill settings into a `SpriteShape`, which does the
 * drawing. `GetShape` puts in what the widget knows and leaves the texture size and rectangles to
 * the subclass's `LocatePicture`. The native size, the pixel-perfect size and the fill all start
 * from that one shape, so without a picture there is no size to take and nothing to fill.
 */
#include "platform/widgets/graphics/UIBasicSprite.h"

namespace Kelvo {

void UIBasicSprite::Describe(TypeBuilder<UIBasicSprite>& type) {
    type.Field("SpriteType", &UIBasicSprite::GetSpriteType, &UIBasicSprite::SetSpriteType)
        .Field("FillDirection", &UIBasicSprite::GetFillDirection, &UIBasicSprite::SetFillDirection)
        .Field("FillAmount", &UIBasicSprite::GetFillAmount, &UIBasicSprite::SetFillAmount)
        .Field("IsFillInverted", &UIBasicSprite::IsFillInverted, &UIBasicSprite::SetFillInverted);
}

std::optional<SpriteShape> UIBasicSprite::GetShape() const {
    SpriteShape shape{.Area = GetDrawRect(),
                      .Tint = Color32::From(GetColor()),
                      .Type = _type,
                      .FillDirection = _fillDirection,
                      .FillAmount = _fillAmount,
                      .IsFillInverted = _isFillInverted};
    return LocatePicture(shape) ? std::optional(shape) : std::nullopt;
}

std::optional<Vector2> UIBasicSprite::GetNativeSize() const {
    const std::optional<SpriteShape> shape = GetShape();
    return shape ? std::optional(shape->Outer.Size()) : std::nullopt;
}

void UIBasicSprite::MakePixelPerfect() {
    Super::MakePixelPerfect();
    if (const std::optional<Vector2> size = GetNativeSize()) {
        // The outer rectangle may be mirrored, but a widget needs a positive size: -64 by 32 makes
        // it 64 by 32.
        SetDimensions(Mathf::RoundToInt(std::abs(size->x)), Mathf::RoundToInt(std::abs(size->y)));
    }
}

void UIBasicSprite::OnFill(WidgetGeometry& geometry) {
    if (const std::optional<SpriteShape> shape = GetShape(); shape && GetAlpha() > 0) {
        shape->Fill(geometry);
    }
}

} // namespace Kelvo
