/*
 * Fades an object by running one named tween that feeds its values to the panel or widget. Both
 * public fades share one private method, which first stops a running fade, then applies the
 * starting alpha, then starts a linear tween.
 */
#include "addons/effects/TweenFade.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"

namespace Zemra::Zarar::Components {
namespace {

constexpr std::string_view FadeTweenName = "Fade";

} // namespace

void TweenFade::Describe(TypeBuilder<TweenFade>& type) {
    type.Method("AttachFadeIn", &TweenFade::AttachFadeIn)
        .Method("AttachFadeout", &TweenFade::AttachFadeout)
        .Method("Reset", &TweenFade::Reset);
}

void TweenFade::AttachFadeIn(float duration) {
    Fade(0, 1, duration, false);
}

void TweenFade::AttachFadeout(float duration, bool deactivate) {
    Fade(1, 0, duration, deactivate);
}

void TweenFade::Reset() {
    Kelvo::Tween::StopByName(GetGameObject(), FadeTweenName);
}

void TweenFade::Fade(float from, float to, float duration, bool deactivate) {
    Reset();
    // Applied at once, so that the object does not show its former alpha until the tween's first
    // step.
    SetAlpha(from);
    Callback onComplete;
    if (deactivate) {
        onComplete = {*this, [this] { GetGameObject().SetActive(false); }};
    }
    Kelvo::Tween::ValueTo(GetGameObject(), from, to, {*this, &TweenFade::SetAlpha},
                          {.Name = std::string(FadeTweenName),
                           .Time = duration,
                           .Ease = Kelvo::EaseType::Linear,
                           .OnComplete = std::move(onComplete)});
}

void TweenFade::SetAlpha(float alpha) {
    // A panel goes before a widget. With neither, no alpha changes, but a fade asked to deactivate
    // its object is still set up to do so.
    if (const Ptr<Kelvo::UIPanel> panel = GetComponent<Kelvo::UIPanel>()) {
        panel->SetAlpha(alpha);
    } else if (const Ptr<Kelvo::UIWidget> widget = GetComponent<Kelvo::UIWidget>()) {
        widget->SetAlpha(alpha);
    }
}

} // namespace Zemra::Zarar::Components
