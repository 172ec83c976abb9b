/*
 * Hands each request for immediate drawing or capture to the FrameRenderer that `Find` gives,
 * asking anew at each call, since it comes and goes with its window.
 */
#include "platform/render/pipeline/Graphics.h"

#include "kit/io/File.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/FrameRenderer.h"

namespace Kelvo::Graphics {
namespace {

// Kept through `Global`, so that plain blits share one material.
struct PlainCopy {
    Ref<Material> Look = Make<Material>(ShaderNames::Copy);
};

} // namespace

bool IsAvailable() {
    return FrameRenderer::Find() != nullptr;
}

bool IsDrawingThisFrame() {
    const FrameRenderer* renderer = FrameRenderer::Find();
    // A capture after a skipped frame draws the owed cameras and clears the flag, so the answer
    // can turn from false to true within one frame.
    return renderer && !renderer->IsFrameOwed();
}

void Blit(Texture& source, RenderTexture& destination) {
    Blit(source, destination, *Global<PlainCopy>().Look, 0);
}

void Blit(Texture& source, RenderTexture& destination, Material& material, int pass) {
    if (FrameRenderer* renderer = FrameRenderer::Find()) {
        renderer->Blit(source, destination, material, pass);
    }
}

void DrawViewportQuad(const Material& material) {
    if (FrameRenderer* renderer = FrameRenderer::Find()) {
        renderer->DrawViewportQuad(material);
    }
}

std::optional<Image> CaptureScreen() {
    return IsAvailable() ? std::optional(FrameRenderer::Find()->CaptureScreen()) : std::nullopt;
}

std::optional<Image> Capture(const RenderTexture& texture) {
    // The pixels are read without the renderer's help, but reading them needs the context of its
    // window.
    return IsAvailable() ? std::optional(Gl::Target::Of(texture).ReadPixels()) : std::nullopt;
}

bool SaveScreenshot(std::string_view path) {
    const std::optional<Image> image = CaptureScreen();
    if (image) {
        File::Write(path, image->EncodePng());
    }
    return image.has_value();
}

} // namespace Kelvo::Graphics
