#include "platform/render/pipeline/FrameRenderer.h"

#include "platform/headset/Headset.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Debug.h"
#include "platform/system/Screen.h"
#include "platform/system/SystemInfo.h"

namespace Kelvo {
namespace {

constexpr int ScreenDepthBits = 24;

/// It follows the thread's one context, which outlives a reset of the globals.
FrameRenderer* presentRenderer = nullptr;

Gl::Viewport ViewportOf(const Camera& camera) {
    const Rect rect = camera.GetPixelRect();
    return {Mathf::RoundToInt(rect.x), Mathf::RoundToInt(rect.y), Mathf::RoundToInt(rect.width),
            Mathf::RoundToInt(rect.height)};
}

/// Makes `box` hold `pixels` too.
void Unite(std::optional<Gl::Viewport>& box, const Gl::Viewport& pixels) {
    if (!box) {
        box = pixels;
        return;
    }
    const int right = std::max(box->X + box->Width, pixels.X + pixels.Width);
    const int top = std::max(box->Y + box->Height, pixels.Y + pixels.Height);
    box->X = std::min(box->X, pixels.X);
    box->Y = std::min(box->Y, pixels.Y);
    box->Width = right - box->X;
    box->Height = top - box->Y;
}

} // namespace

FrameRenderer::FrameRenderer() {
    presentRenderer = this;
    SystemInfo& info = SystemInfo::Current();
    info.GraphicsDeviceName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    info.GraphicsDeviceType = "OpenGLES3";
    info.GraphicsDeviceVendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    info.GraphicsDeviceVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    info.GraphicsShaderLevel = 35;
}

FrameRenderer::~FrameRenderer() {
    presentRenderer = nullptr;
}

FrameRenderer* FrameRenderer::Find() {
    return presentRenderer;
}

void FrameRenderer::DrawCameras() {
    // A scene that stood still, or changed in a part, or changed as a whole only in the frame before, is looked at
    // before it is drawn; one that goes on moving as a whole is drawn at once, and so is a frame owed to a capture.
    const bool isOwed = std::exchange(_isFrameOwed, false);
    std::optional<Gl::Viewport> box;
    if (!isOwed && (_isSceneStill || _hasChangedInPart || _wholeFramesInRow == 1)) {
        _device.BeginFrame(true);
        DrawAllCameras();
        const bool isUnchanged = _device.EndFrame() == _drawnFingerprint;
        if (!isUnchanged) {
            box = FindChangedBox(_device.GetLayout(), _sceneDrawer.GetParts());
        }
        _sceneDrawer.ClearParts();
        if (isUnchanged) {
            return;
        }
    }
    _device.BeginFrame(false);
    if (box) {
        _device.LimitTo(GetScreen(), *box);
    }
    DrawAllCameras();
    const uint64_t fingerprint = _device.EndFrame();
    // A scene drawn whole that changed only in part since the frame before may go on so.
    const bool hasChangedInPart =
        box.has_value() || FindChangedBox(_device.GetLayout(), _sceneDrawer.GetParts()).has_value();
    _isSceneStill = fingerprint == _drawnFingerprint;
    _drawnFingerprint = fingerprint;
    _drawnLayout = _device.GetLayout();
    _sceneDrawer.HandOverParts(_drawnParts);
    _drawnScreen = GetScreen().GetId();
    _hasChangedInPart = hasChangedInPart;
    _wholeFramesInRow = box ? 0 : _wholeFramesInRow + 1;
    if (box && (!_isDrawnSinceShown || _unshownBox)) {
        Unite(_unshownBox, *box);
    } else {
        _unshownBox.reset();
    }
    _isDrawnSinceShown = true;
    _counts.Drawn++;
    _counts.DrawnInPart += box ? 1 : 0;
    _counts.PixelsDrawn +=
        box ? int64_t{box->Width} * box->Height : int64_t{GetScreen().GetWidth()} * GetScreen().GetHeight();
}

std::optional<Gl::Viewport> FrameRenderer::FindChangedBox(uint64_t layout,
                                                          const std::vector<SceneDrawer::DrawnPart>& parts) {
    const GLuint screen = GetScreen().GetId();
    // What is drawn into a texture may be shown anywhere, and an eye of a headset or an image effect draws the whole.
    // A screen of several samples to a pixel lost pixels outside the box in Mesa's software driver, which the labs do
    // not draw with.
    if (layout != _drawnLayout || parts.size() != _drawnParts.size() || screen != _drawnScreen || _hasWholeEffects ||
        Headset::Current().IsDisplayEnabled() || GetScreen().GetSamples() > 0) {
        return std::nullopt;
    }
    std::optional<Gl::Viewport> box;
    for (size_t part = 0; part < parts.size(); part++) {
        if (parts[part].Fingerprint == _drawnParts[part].Fingerprint) {
            continue;
        }
        if (parts[part].Target != screen || _drawnParts[part].Target != screen) {
            return std::nullopt;
        }
        Unite(box, parts[part].Pixels);
        Unite(box, _drawnParts[part].Pixels);
    }
    // A box of most of the screen saves too little for the look that it takes.
    const int64_t whole = int64_t{GetScreen().GetWidth()} * GetScreen().GetHeight();
    if (!box || int64_t{box->Width} * box->Height * 2 > whole) {
        return std::nullopt;
    }
    return box;
}

void FrameRenderer::DrawAllCameras() {
    _hasWholeEffects = false;
    _device.SetTarget(GetScreen());
    _device.Clear(Color::Black);

    // Textures come first, so that the screen shows this frame's content of them.
    _cameras = Camera::GetAll();
    std::ranges::sort(_cameras, {}, [](const Ref<Camera>& camera) {
        return std::tuple(!camera->TargetTexture, camera->Depth, camera->GetSerial());
    });
    for (const Ref<Camera>& camera : _cameras) {
        Debug::Guard([&] { DrawEyes(*camera); });
    }
    _drawing = nullptr;
    _cameras.clear();
}

std::optional<Gl::Viewport> FrameRenderer::CopyToWindow(bool canShowPart) {
    const uint64_t overlay = FingerprintOverlay();
    const bool isOverlayShown = overlay == _shownOverlay;
    if (_isFrameOwed || (!_isDrawnSinceShown && _wholeShowsOwed == 0 && isOverlayShown)) {
        return std::nullopt;
    }
    const Gl::Target& screen = GetScreen();
    // The window holds the frame shown last, but for the box that the cameras drew again since: only that need go to
    // it, where the window keeps what it is shown and can be shown a part.
    std::optional<Gl::Viewport> box;
    if (canShowPart && _wholeShowsOwed == 0 && isOverlayShown && _isDrawnSinceShown && _unshownBox) {
        box = _unshownBox;
    }
    _device.CopyToWindow(_overlay.empty() ? screen : ComposePicture(box),
                         box.value_or(Gl::Viewport{0, 0, screen.GetWidth(), screen.GetHeight()}));
    _isDrawnSinceShown = false;
    _unshownBox.reset();
    _wholeShowsOwed = std::max(_wholeShowsOwed - 1, 0);
    _shownOverlay = overlay;
    _counts.Shown++;
    _counts.ShownInPart += box ? 1 : 0;
    return box.value_or(Gl::Viewport{0, 0, screen.GetWidth(), screen.GetHeight()});
}

void FrameRenderer::AddOverlayQuad(const Rect& rect, Texture& texture, const Color& tint, const Vector4& placement) {
    _overlay.push_back({rect, texture, tint, placement});
}

uint64_t FrameRenderer::FingerprintOverlay() const {
    Gl::Fingerprint fingerprint;
    for (const OverlayQuad& quad : _overlay) {
        fingerprint.MixPlain(quad.Place);
        fingerprint.Mix(*quad.Picture);
        fingerprint.MixPlain(quad.Tint);
        fingerprint.MixPlain(quad.Placement);
    }
    return fingerprint.GetValue();
}

const Gl::Target& FrameRenderer::ComposePicture(std::optional<Gl::Viewport> box) {
    const Gl::Target& screen = GetScreen();
    const int width = screen.GetWidth();
    const int height = screen.GetHeight();
    if (!_picture || _picture->GetWidth() != width || _picture->GetHeight() != height) {
        _picture.emplace(width, height, 0);
        box.reset();
    }
    if (!_overlayLook) {
        _overlayLook = Make<Material>(ShaderNames::Hud);
    }
    const Gl::Viewport part = box.value_or(Gl::Viewport{0, 0, width, height});
    _device.SetTarget(*_picture, part);
    _device.CopyFrom(screen, part);
    _device.SetTarget(*_picture);
    if (box) {
        _device.LimitTo(*_picture, *box);
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    for (const OverlayQuad& quad : _overlay) {
        _overlayLook->SetMainTexture(quad.Picture);
        _overlayLook->SetColor(quad.Tint);
        _overlayLook->SetVector(ShaderProperties::MainTexturePlacement, quad.Placement);
        const Rect& rect = quad.Place;
        DrawQuad({rect.x / w, 1 - rect.Max().y / h, rect.width / w, rect.height / h}, *_overlayLook);
    }
    _device.EndLimit();
    return *_picture;
}

void FrameRenderer::Blit(Texture& source, RenderTexture& destination, const Material& material, int pass) {
    _blitValues.SetTexture(ShaderProperties::MainTexture, source);
    _device.SetTarget(Gl::Target::Of(destination));
    const ShaderProgram program = material.GetShader().GetProgram(pass);
    if (Gl::CoversViewport(program)) {
        _device.CoverViewport({program, material.GetState(), &material, &_blitValues});
    } else {
        DrawQuad({0, 0, 1, 1}, material, &_blitValues);
    }
    _blitValues.Clear();
}

void FrameRenderer::DrawViewportQuad(const Material& material) {
    if (_drawing) {
        _device.SetTarget(GetTargetOf(*_drawing), ViewportOf(*_drawing));
    } else {
        _device.SetTarget(GetScreen());
    }
    DrawQuad({0, 0, 1, 1}, material);
}

Image FrameRenderer::CaptureScreen() {
    if (_isFrameOwed) {
        DrawCameras();
    }
    Image image = (_overlay.empty() ? GetScreen() : ComposePicture()).ReadPixels();
    for (Color32& pixel : image.Pixels) {
        pixel.a = UINT8_MAX;
    }
    return image;
}

const Gl::Target& FrameRenderer::GetScreen() {
    const int width = std::max(Screen::GetWidth(), 1);
    const int height = std::max(Screen::GetHeight(), 1);
    const int samples = QualitySettings::Current().AntiAliasing;
    if (!_screen || _screen->GetWidth() != width || _screen->GetHeight() != height ||
        _screen->GetSamples() != samples) {
        _screen.emplace(width, height, ScreenDepthBits, samples);
        // A new screen may take the old one's name, but not its picture.
        _drawnScreen = 0;
    }
    return *_screen;
}

const Gl::Target& FrameRenderer::GetTargetOf(const Camera& camera) {
    return camera.TargetTexture ? Gl::Target::Of(*camera.TargetTexture) : GetScreen();
}

/// A headset's eyes lie side by side. A camera for a single eye has been put in that eye's place by its rig.
void FrameRenderer::DrawEyes(Camera& camera) {
    const Headset& headset = Headset::Current();
    if (!headset.IsDisplayEnabled() || camera.TargetTexture || camera.StereoTargetEye == StereoTargetEyeMask::None) {
        DrawCamera(camera);
        return;
    }
    const bool servesBoth = camera.StereoTargetEye == StereoTargetEyeMask::Both;
    const float spacing = Vector3::Distance(headset.GetLocalPose(TrackedNode::LeftEye).Position,
                                            headset.GetLocalPose(TrackedNode::RightEye).Position);
    const float shift = servesBoth && !headset.IsMonoscopic() && !camera.IsOrthographic ? spacing / 2 : 0;
    const Finally restore([&] { camera._eye.reset(); });
    if (camera.StereoTargetEye != StereoTargetEyeMask::Right) {
        camera._eye = {{0, 0, 0.5f, 1}, Vector3::Left * shift};
        DrawCamera(camera);
    }
    if (camera.StereoTargetEye != StereoTargetEyeMask::Left) {
        camera._eye = {{0.5f, 0, 0.5f, 1}, Vector3::Right * shift};
        DrawCamera(camera);
    }
}

void FrameRenderer::DrawCamera(Camera& camera) {
    _drawing = camera;
    if (camera.IsActiveAndEnabled()) {
        camera.GetGameObject().Notify(&Component::OnPreRender);
    }
    // A hook, of this camera or an earlier one, may have switched it off.
    if (camera.IsActiveAndEnabled()) {
        _sceneDrawer.Draw(camera, GetTargetOf(camera), ViewportOf(camera));
        camera.GetGameObject().Notify(&Component::OnPostRender);
        ApplyImageEffects(camera);
    }
}

void FrameRenderer::ApplyImageEffects(Camera& camera) {
    camera.GetGameObject().Notify([this](Component& component) {
        const Ptr<IImageEffect> effect = Cast<IImageEffect>(component);
        if (!effect) {
            return;
        }
        _hasWholeEffects = true;
        const Gl::Viewport viewport = ViewportOf(*_drawing);
        RenderTexture& source = RenderTexture::GetTemporary(viewport.Width, viewport.Height);
        RenderTexture& result = RenderTexture::GetTemporary(viewport.Width, viewport.Height);
        const Finally release([&] {
            RenderTexture::ReleaseTemporary(source);
            RenderTexture::ReleaseTemporary(result);
        });
        _device.SetTarget(Gl::Target::Of(source));
        _device.CopyFrom(GetTargetOf(*_drawing), viewport);
        effect->OnRenderImage(source, result);

        _blitValues.SetTexture(ShaderProperties::MainTexture, result);
        _device.SetTarget(GetTargetOf(*_drawing), viewport);
        _device.CoverViewport({ShaderProgram::Copy, {.TestsDepth = false, .WritesDepth = false}, &_blitValues});
        _blitValues.Clear();
    });
}

void FrameRenderer::DrawQuad(const Rect& share, const Material& material, const ShaderValues* overrides) {
    Gl::ViewUniforms view;
    view.ViewProjection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1);
    _device.SetView(view);
    const DrawState state{
        .Blend = material.GetState().Blend, .Cull = CullMode::Off, .TestsDepth = false, .WritesDepth = false};
    const auto placement =
        Matrix4x4::TRS(Vector3::FromXY(share.Center()), Quaternion::Identity, Vector3::FromXY(share.Size(), 1));
    _device.DrawMesh({material.GetShader().GetProgram(), state, &material, overrides},
                     Primitives::GetMesh(PrimitiveType::Quad), 0, placement);
}

} // namespace Kelvo
