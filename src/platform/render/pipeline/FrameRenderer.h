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
    /// Leaves the screen as it was, owing the frame to the next capture: for a screen that nobody sees but through
    /// its pictures.
    void SkipFrame() { _isFrameOwed = true; }
    bool IsFrameOwed() const { return _isFrameOwed; }
    void CopyToWindow();

    void Blit(Texture& source, RenderTexture& destination, const Material& material, int pass);
    void DrawViewportQuad(const Material& material);

    /// The rectangle counts pixels from the top left of the screen.
    void DrawOverlayQuad(const Rect& rect, const Material& material);

    /// After a skipped frame, the cameras draw the scene as it stands first.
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
    bool _isFrameOwed = false;
};

} // namespace Kelvo
