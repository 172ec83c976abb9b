#pragma once

#include "platform/render/pipeline/SceneDrawer.h"

namespace Kelvo {

class RenderTexture;

/// Draws a frame: each camera in order of depth, with its hooks and image effects, into a picture of the screen that
/// stays until the next frame, and the overlay over it. It belongs to a window, whose context must be current.
///
/// A frame that would show what the window shows already is neither drawn nor shown: a screen that waits for the
/// learner costs nothing while nothing on it changes. What the cameras would draw is known by a fingerprint of
/// everything their draws are given, taken without drawing once the scene has held still for a frame. Where only some
/// things of the screen changed since the frame before, as a flashing thing, a rippling liquid or a label, only the
/// box of pixels around them is drawn again, and the rest of the picture stays.
class FrameRenderer {
public:
    /// Frames counted since the window opened.
    struct FrameCounts {
        /// Frames whose cameras were drawn.
        int Drawn = 0;
        /// Frames that were copied to the window, and of those the ones of which only a box was copied.
        int Shown = 0;
        int ShownInPart = 0;
        /// Of the frames drawn, those drawn within a box of the screen, and the pixels that all frames drawn drew.
        int DrawnInPart = 0;
        int64_t PixelsDrawn = 0;
    };

    FrameRenderer();
    ~FrameRenderer();

    /// None while there is no window.
    static FrameRenderer* Find();

    /// Starts a frame's overlay.
    void BeginFrame() { _overlay.clear(); }
    void DrawCameras();
    /// Leaves the screen as it was, owing the frame to the next capture: for a screen that nobody sees but through
    /// its pictures.
    void SkipFrame() { _isFrameOwed = true; }
    bool IsFrameOwed() const { return _isFrameOwed; }
    /// Copies the picture and its overlay to the window, where they differ from what it shows, and gives the box of
    /// the window that it copied: the whole window unless `canShowPart`, none when nothing had to be copied.
    std::optional<Gl::Viewport> CopyToWindow(bool canShowPart);
    /// The window's content was lost, as when it was covered or took a new size: the next frames are shown whole
    /// however little they changed. Two of them, as a window that took a new size may show the first still from its
    /// buffer of the old size: a software driver learns of the size only at the swap that shows it.
    void ShowAgain() { _wholeShowsOwed = 2; }
    const FrameCounts& GetFrameCounts() const { return _counts; }

    void Blit(Texture& source, RenderTexture& destination, const Material& material, int pass);
    void DrawViewportQuad(const Material& material);

    /// A quad of the overlay, drawn over the cameras' picture. The rectangle counts pixels from the top left of the
    /// screen; the placement is the texture's scale in x and y and its offset in z and w.
    void AddOverlayQuad(const Rect& rect, Texture& texture, const Color& tint, const Vector4& placement = {1, 1, 0, 0});

    /// After a skipped frame, the cameras draw the scene as it stands first.
    Image CaptureScreen();

private:
    struct OverlayQuad {
        Rect Place;
        Ref<Texture> Picture;
        Color Tint;
        Vector4 Placement;
    };

    void DrawAllCameras();
    /// The box of the screen within which this frame differs from the one drawn last, where that is all that differs
    /// and it is worth drawing alone.
    std::optional<Gl::Viewport> FindChangedBox(uint64_t layout, const std::vector<SceneDrawer::DrawnPart>& parts);
    uint64_t FingerprintOverlay() const;
    /// The cameras' picture with the overlay over it, composed again within `box` where the rest stands as it was.
    const Gl::Target& ComposePicture(std::optional<Gl::Viewport> box = std::nullopt);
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
    std::vector<OverlayQuad> _overlay;
    Ref<Material> _overlayLook;
    std::optional<Gl::Target> _picture;
    uint64_t _drawnFingerprint = 0;
    /// The last frame drawn showed what the one before it showed.
    bool _isSceneStill = false;
    /// What the last frame drawn was made of, and whether it differed from the one before only in part.
    uint64_t _drawnLayout = 0;
    std::vector<SceneDrawer::DrawnPart> _drawnParts;
    GLuint _drawnScreen = 0;
    bool _hasChangedInPart = false;
    /// Whole frames drawn in a row: after one, the next is looked at, as a view that moved once may stand still again.
    int _wholeFramesInRow = 0;
    /// A camera of this frame changed its picture as a whole, as an image effect does.
    bool _hasWholeEffects = false;
    /// The cameras have drawn since the window was last shown a frame, and the box around what they drew, none when
    /// they drew the whole.
    bool _isDrawnSinceShown = false;
    std::optional<Gl::Viewport> _unshownBox;
    uint64_t _shownOverlay = 0;
    int _wholeShowsOwed = 2;
    FrameCounts _counts;
};

} // namespace Kelvo
