#pragma once

#include "platform/math/Color.h"
#include "platform/widgets/core/Pivot.h"

namespace Kelvo {

class Font;

struct ScreenTextStyle {
    /// None for the default font.
    Ref<Font> TextFont;
    int FontSize = 14;
    Color TextColor = Color::White;
    /// The part of the rectangle that the text keeps to.
    Pivot Anchor = Pivot::TopLeft;
};

/// Wrapped text in a chosen font and size over the finished picture, for `OnOverlay`: what an error screen needs
/// when there is no overlay to put widgets on. Rectangles are pixels from the top left of the screen.
namespace ScreenText {

void Label(const Rect& rect, std::string_view text, const ScreenTextStyle& style);
/// The width and height that the text takes when it is wrapped to the rectangle's width.
Vector2 Measure(const Rect& rect, std::string_view text, const ScreenTextStyle& style);
/// The caption is centred. True in the frame in which the mouse button is let go over it.
bool Button(const Rect& rect, std::string_view caption, ScreenTextStyle style);

} // namespace ScreenText

} // namespace Kelvo
