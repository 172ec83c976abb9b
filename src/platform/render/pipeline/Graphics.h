#pragma once

#include "platform/math/Math.h"
#include "platform/render/textures/Image.h"

namespace Kelvo {

class Material;
class RenderTexture;
class Texture;

/// Drawing that happens at once. Without a window none of it does anything.
namespace Graphics {

bool IsAvailable();
/// Whether this frame's cameras draw: not without a window, nor in a frame that a window left undrawn.
bool IsDrawingThisFrame();

/// Stretches `source` over `destination`, plainly or as "_MainTex" through a pass of a material.
void Blit(Texture& source, RenderTexture& destination);
void Blit(Texture& source, RenderTexture& destination, Material& material, int pass);

/// Covers what a camera has drawn with a quad in the material. For `OnPostRender`.
void DrawViewportQuad(const Material& material);

/// The last finished frame, and the content of a render texture.
std::optional<Image> CaptureScreen();
std::optional<Image> Capture(const RenderTexture& texture);

/// Writes the last finished frame as a PNG file. False without a window.
bool SaveScreenshot(std::string_view path);

} // namespace Graphics

} // namespace Kelvo
