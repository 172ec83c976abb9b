#pragma once

#include "platform/math/Math.h"

namespace Kelvo {

class Texture;

/// Plain drawing over the finished picture, for `OnOverlay`. Rectangles are pixels from the top left of the screen.
namespace Overlay {

void Fill(const Rect& rect, const Color& color);
void DrawTexture(const Rect& rect, Texture& texture, const Color& tint = Color::White);

/// From the top left of the rectangle, on as many lines as the text has.
void Label(const Rect& rect, std::string_view text, const Color& color = Color::White, int fontSize = 14);
void Box(const Rect& rect, std::string_view caption = {});

/// True in the frame in which the mouse button is let go over it, also without a window.
bool Button(const Rect& rect, std::string_view caption);

} // namespace Overlay
} // namespace Kelvo
