/*
 * Moves a progress value between 0 and 1 in unscaled time, eases it, and hands the factor to the
 * subclass's Apply, which writes the colour, alpha or position. The enabled state drives the
 * updates, while a separate finished flag keeps a tween that has ended from running again until
 * Play or ResetToBeginning clears it.
 */
#include "platform/widgets/controls/Tweeners.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"

namespace Kelvo {

void UITweener::Describe(TypeBuilder<UITweener>& type) {
    type.Field("Duration", &UITweener::Duration)
        .Field("Style", &UITweener::Style)
        .Method("PlayForward", &UITweener::PlayForward)
        .Method("PlayReverse", &UITweener::PlayReverse)
        .Method("ResetToBeginning", &UITweener::ResetToBeginning);
}

void UITweener::Play(bool isForward) {
    _isForward = isForward;
    _isFinished = false;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    _progress = _isForward ? 0 : 1;
    _isFinished = false;
    Apply(_progress);
}

void UITweener::Stop() {
    _isFinished = true;
    SetEnabled(false);
}

void UITweener::OnUpdate() {
    if (_isFinished) {
        SetEnabled(false);
        return;
    }
    const float end = _isForward ? 1 : 0;
    // With a Duration of 0.5, a frame of 0.1 seconds moves it by 0.2; without a duration one
    // update covers the whole way. MoveTowards stops exactly on the end, so the comparison below
    // can be exact.
    _progress = Mathf::MoveTowards(_progress, end, Duration > 0 ? Time::GetUnscaledDeltaTime() / Duration : 1);
    Apply(Mathf::SmoothStep(0, 1, _progress));
    if (_progress != end) {
        return;
    }
    if (Style == TweenStyle::Loop) {
        _progress = 1 - end;
    } else if (Style == TweenStyle::PingPong) {
        _isForward = !_isForward;
    } else {
        // Stopping first lets a Finished handler play the tween again.
        Stop();
        Finished();
    }
}

void TweenColor::Describe(TypeBuilder<TweenColor>& type) {
    type.Field("From", &TweenColor::From).Field("To", &TweenColor::To);
}

void TweenColor::Begin(GameObject& object, float duration, Color color) {
    const Ptr<UIWidget> widget = object.GetComponent<UIWidget>();
    // A tween still running would overwrite the colour at its next update, even where nothing else
    // is to be done.
    if (const Ptr<TweenColor> running = object.GetComponent<TweenColor>()) {
        running->Stop();
    }
    if (!widget || widget->GetColor() == color) {
        return;
    }
    if (duration <= 0 || !object.IsActiveInHierarchy()) {
        widget->SetColor(color);
        return;
    }
    auto& tween = object.GetOrAddComponent<TweenColor>();
    tween.From = widget->GetColor();
    tween.To = color;
    tween.Duration = duration;
    // The direction must be forward before the reset, which otherwise could go to progress 1 and
    // show To at once.
    tween.PlayForward();
    tween.ResetToBeginning();
}

void TweenColor::Apply(float factor) {
    if (const Ptr<UIWidget> widget = GetComponent<UIWidget>()) {
        // The exact To lets Begin recognise by equality a colour already reached.
        widget->SetColor(factor < 1 ? Color::Lerp(From, To, factor) : To);
    }
}

void TweenAlpha::Describe(TypeBuilder<TweenAlpha>& type) {
    type.Field("From", &TweenAlpha::From).Field("To", &TweenAlpha::To);
}

void TweenAlpha::Apply(float factor) {
    if (const Ptr<UIPanel> panel = GetComponent<UIPanel>()) {
        panel->SetAlpha(Mathf::Lerp(From, To, factor));
    } else if (const Ptr<UIWidget> widget = GetComponent<UIWidget>()) {
        widget->SetAlpha(Mathf::Lerp(From, To, factor));
    }
}

void TweenPosition::Describe(TypeBuilder<TweenPosition>& type) {
    type.Field("From", &TweenPosition::From).Field("To", &TweenPosition::To);
}

void TweenPosition::Apply(float factor) {
    GetTransform().SetLocalPosition(Vector3::Lerp(From, To, factor));
}

} // namespace Kelvo
