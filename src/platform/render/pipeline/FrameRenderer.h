#pragma once

#include "platform/render/pipeline/SceneDrawer.h"

namespace Kelvo {

class RenderTexture;

/// Draws a frame: each camera in order of depth, with its hooks and image effects, into a picture of the screen that
/// stays until the next frame. It belongs to a window, whose context must be current.
class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();

    /// None while there is no window.
    static FrameRenderer* Find();

    void DrawCameras();
    void CopyToWindow();

    void Blit(Texture& source, RenderTexture& destination, const Material& material, int pass);
    void DrawViewportQuad(const Material& material);

    /// The rectangle counts pixels from the top left of the screen.
    void DrawOverlayQuad(const Rect& rect, const Material& material);

    Image CaptureScreen();

private:
    const Gl::Target& GetScreen();
    const Gl::Target& GetTargetOf(const Camera& camera);
    void DrawEyes(Camera& camera);
    void DrawCamera(Camera& camera);
    void ApplyImageEffects(Camera& camera);
    void DrawQuad(const Rect& share, const Material& material, const ShaderValues* overrides = nullptr);

    Gl::Device _device;
    SceneDrawer _sceneDrawer{_device};
    std::optional<Gl::Target> _screen;
    std::vector<Ref<Camera>> _cameras;
    Ptr<Camera> _drawing;
    ShaderValues _blitValues;
};

} // namespace Kelvo
