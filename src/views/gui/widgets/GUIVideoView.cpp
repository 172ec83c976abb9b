/*
 * Plays a video on a child object that carries a texture, an audio source and an
 * ExternalVideoBinding. The first show creates them and copies the view model's settings into the
 * binding; later shows reuse what is still there. After that, size goes straight to the texture,
 * depth to the binding, and alignment to both.
 */
#include "views/gui/widgets/GUIVideoView.h"

#include "kit/text/Text.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/text/Font.h"
#include "viewmodels/gui/widgets/GUIVideo.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"

namespace Zemra::Zarar::Views::GUI {

using ViewModels::GUI::GUIVideo;
namespace JvdModelExtensions = Helpers::Extensions::JvdModelExtensions;

GUIVideo& GUIVideoView::GetViewModel() const {
    return CastOrThrow<GUIVideo>(GetViewable());
}

void GUIVideoView::OnShow() {
    // Done before the base class shows the view, so that updates made during its show find the
    // texture and the binding in place.
    if (GetGameObject()) {
        SetupVideoBinding();
    }
    Super::OnShow();
}

void GUIVideoView::SetupVideoBinding() {
    if (!_widgetObject) {
        _widgetObject = CreateWidgetObject("_video");
    }
    Kelvo::GameObject& object = *_widgetObject;
    _widgetTexture = object.GetOrAddComponent<Kelvo::UITexture>();
    // The volume is set only when the audio source is added, so showing the view again leaves it
    // unchanged.
    if (!object.GetComponent<Kelvo::AudioSource>()) {
        object.AddComponent<Kelvo::AudioSource>().SetVolume(GetViewModel().GetVolume());
    }
    // A binding from an earlier show keeps its settings; the values below are copied only into a
    // new one.
    if (_externalVideoBinding) {
        return;
    }
    const GUIVideo& video = GetViewModel();
    auto& binding = object.AddComponent<Helpers::Ploma::ExternalVideoBinding>();
    _externalVideoBinding = binding;
    binding.UITexture = _widgetTexture;
    binding.Color = JvdModelExtensions::ToKelvoColor(video.GetColor());
    binding.ZDepth = video.GetDepth();
    binding.Pivot = GetPivot();
    binding.Size = JvdModelExtensions::ToKelvoVector2(video.GetSize());
    binding.ResizeMode = video.GetResizeMode();
    binding.Font = GetFont(video.GetLocalizedFontPath());
    binding.LoadingBarAtlas = GetUIAtlas("_Atlas");
    binding.LoadingBarSpriteId = "progressBar_Large";
    binding.IsAutoPlay = video.IsAutoPlay();
    binding.IsAutoRepeat = video.IsAutoRepeat();
    binding.IsTimeVisible = video.IsTimeVisible();
    binding.IsPausable = video.IsPausable();
    // The binding gets a path, not the address itself: the id "intro" gives
    // EngineRoot.Lookup.intro.VideoURL.
    binding.Path = Text::Join(".", std::vector<std::string>{"EngineRoot", "Lookup", video.GetId(), "VideoURL"});
}

void GUIVideoView::UpdateSize() {
    if (_widgetTexture) {
        JvdModelExtensions::SetSize(*_widgetTexture, JvdModelExtensions::ToKelvoVector2(GetViewModel().GetSize()),
                                    GetViewModel().GetResizeMode());
    }
}

void GUIVideoView::UpdateAlign(Kelvo::Pivot pivot) {
    if (_widgetTexture) {
        _widgetTexture->SetPivot(pivot);
    }
    if (_widgetObject) {
        // Keeps the object at the view's origin, so the pivot alone decides where the picture lies
        // around it.
        _widgetObject->GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    }
    if (_externalVideoBinding) {
        _externalVideoBinding->UpdatePivot(pivot);
    }
}

void GUIVideoView::UpdateDepth() {
    if (_externalVideoBinding) {
        _externalVideoBinding->UpdateDepth(GetViewModel().GetDepth());
    }
}

} // namespace Zemra::Zarar::Views::GUI
