/*
 * Turns clicks, hover changes and frame updates into commands for a video player, and keeps the
 * labels over the picture in step with it. Initialize must come first, since it supplies the
 * player and builds the button and labels; until then Play and the frame update return at once.
 * Play and Pause record what was asked for, while IsMovieTexturePlaying tells what the player
 * really does. OnLateUpdate compares the two, retries a start that did not take, repeats or ends a
 * finished video and refreshes the time.
 */
#include "addons/video/MovieTexturePlayer.h"

#include "engine/managers/ClickCounter.h"
#include "foundation/text/StringExtensions.h"
#include "localization/fonts/FontScaler.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/video/VideoPlayer.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/base/ViewableView.h"

#include <cmath>

namespace Zemra::Zarar::Components {

using Helpers::Extensions::StringExtensions::Localize;

namespace {

Ptr<ViewModels::Engine> EngineOrNull() {
    return ViewModels::Engine::HasDefault() ? &ViewModels::Engine::GetDefault() : nullptr;
}

} // namespace

void MovieTexturePlayer::Describe(TypeBuilder<MovieTexturePlayer>& type) {
    type.Field("IsAutoPlay", &MovieTexturePlayer::IsAutoPlay)
        .Field("IsAutoRepeat", &MovieTexturePlayer::IsAutoRepeat)
        .Field("IsTimeVisible", &MovieTexturePlayer::IsTimeVisible)
        .Field("IsPausable", &MovieTexturePlayer::IsPausable)
        .Method("OnMovieClick", &MovieTexturePlayer::OnMovieClick);
}

Kelvo::Vector2 MovieTexturePlayer::PivotOffset(Kelvo::Pivot pivot) {
    using enum Kelvo::Pivot;
    switch (pivot) {
    case TopLeft:
        return {-1, 1};
    case Top:
        return {0, 1};
    case TopRight:
        return {1, 1};
    case Left:
        return {-1, 0};
    case Center:
        return {0, 0};
    case Right:
        return {1, 0};
    case BottomLeft:
        return {-1, -1};
    case Bottom:
        return {0, -1};
    case BottomRight:
        return {1, -1};
    }
    return {0, 0};
}

float MovieTexturePlayer::Now() {
    return Kelvo::Time::GetTime();
}

// A later call replaces the texture, sound and player but keeps a button and labels that already
// exist. The parameter is checked before anything is stored, so a call that throws leaves the
// component as it was.
void MovieTexturePlayer::Initialize(Kelvo::UITexture& target, Ptr<Kelvo::Font> font,
                                    Ptr<Kelvo::AudioSource> audioSource, const Kit::Value& parameter) {
    // A value of another type and a null player both end up as null here, and both are refused
    // below.
    const auto player = parameter.TryAs<Ptr<Kelvo::VideoPlayer>>().value_or(nullptr);
    if (!player) {
        throw PlatformException("The target texture is not a VideoPlayers!");
    }
    _target = target;
    _audioSource = audioSource;
    _mediaPlayer = player;

    if (!_uiButton) {
        Kelvo::WidgetTools::AddWidgetCollider(GetGameObject()).SetEnabled(target.IsEnabled());
        auto& button = GetGameObject().AddComponent<Kelvo::UIButton>();
        button.TweenTarget = GetGameObject();
        // All the state colours are white, so hovering over or pressing the button does not tint
        // the picture.
        button.SetDefaultColor(Kelvo::Color::White);
        button.HoverColor = Kelvo::Color::White;
        button.PressedColor = Kelvo::Color::White;
        button.DisabledColor = Kelvo::Color::White;
        // Other click handlers are removed first, so that a click has one effect. If OnMovieClick
        // ran twice, the second run could pause what the first had just started.
        button.Clicked.Clear();
        button.AuthoredClicks.clear();
        button.Clicked += {this, &MovieTexturePlayer::OnMovieClick};
        button.StateChanged +=
            {this, [this](Kelvo::ButtonState state) { OnButtonStateChanged(static_cast<int>(state)); }};
        _uiButton = button;
    }

    const auto makeLabel = [&](const char* name) -> Kelvo::UILabel& {
        auto& label = Kelvo::WidgetTools::AddChild<Kelvo::UILabel>(GetGameObject(), name);
        label.GetTransform().SetLocalPosition({});
        label.GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
        label.GetTransform().SetLocalScale({1, 1, 1});
        label.SetFont(font);
        label.SetColor(Kelvo::Color::White);
        // One above the texture's depth, so the text is drawn over the video.
        label.SetDepth(target.GetDepth() + 1);
        label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
        Helpers::FontScaler::ApplyAdjustedFontSize(label, FontSize);
        return label;
    };
    if (IsTimeVisible && !_timeLabel) {
        Kelvo::UILabel& label = makeLabel("Duration");
        label.SetPivot(Kelvo::Pivot::TopRight);
        label.SetEffect(Kelvo::TextEffect::Shadow);
        label.SetEffectColor(Kelvo::Color::Black);
        label.SetEnabled(false);
        _timeLabel = label;
    }
    if (!_centerLabel) {
        Kelvo::UILabel& label = makeLabel("Center");
        label.GetTransform().SetLocalScale({2, 2, 2});
        label.SetPivot(Kelvo::Pivot::Center);
        label.SetEffect(Kelvo::TextEffect::Outline);
        label.SetEffectColor(Kelvo::Color::Black);
        label.SetEnabled(target.IsEnabled());
        _centerLabel = label;
    }
    // This needs the stored target and the labels made above, whose local position is still zero.
    PlaceLabels();

    if (IsAutoPlay) {
        Play();
    } else if (_centerLabel) {
        _centerLabel->SetText(Localize("CLICK TO PLAY"));
    }

    if (const auto engine = EngineOrNull()) {
        const auto hand = engine->GetPlayer() ? engine->GetPlayer()->GetHandHoldingKivtab() : nullptr;
        const auto view = hand ? Cast<Views::ViewableView>(hand->GetView()) : nullptr;
        // Only a player that lies under the view in the hand watches that hand, so lowering the
        // Kivtab does not pause a video elsewhere in the scene.
        if (view && view->GetGameObject() && GetTransform().IsChildOf(view->GetGameObject()->GetTransform())) {
            _handHoldingKivtab = hand;
            hand->AddHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                             {this, &MovieTexturePlayer::OnKivtabEnlargedChanged});
        }
    }
}

void MovieTexturePlayer::PlaceLabels() {
    const Ptr<Kelvo::UITexture> target = _target.Get();
    if (!target) {
        return;
    }
    // The pivot is the local origin, so the labels are shifted by it. For a 400 by 200 texture
    // with a TopLeft pivot, p is (-1, 1): the time label goes to (395, -5), five units inside the
    // top right corner, and the centre label to (200, -100). With a Center pivot they go to (195,
    // 95) and (0, 0).
    const Kelvo::Vector2 p = PivotOffset(target->GetPivot());
    const float width = static_cast<float>(target->GetWidth());
    const float height = static_cast<float>(target->GetHeight());
    if (_timeLabel) {
        _timeLabel->GetTransform().SetLocalPosition({(1 - p.x) * width * 0.5f - 5, (1 - p.y) * height * 0.5f - 5, 0});
    }
    if (_centerLabel) {
        _centerLabel->GetTransform().SetLocalPosition({-p.x * width * 0.5f, -p.y * height * 0.5f, 0});
    }
}

void MovieTexturePlayer::OnTargetPivotUpdated() {
    PlaceLabels();
    // The collider was set up together with the button, so without a button there is none to renew
    // for the new pivot.
    if (_uiButton) {
        Kelvo::WidgetTools::AddWidgetCollider(GetGameObject());
    }
}

void MovieTexturePlayer::OnButtonStateChanged(int state) {
    const bool isTargetEnabled = _target && _target->IsEnabled();
    const auto buttonState = static_cast<Kelvo::ButtonState>(state);
    if (IsTimeVisible && _timeLabel) {
        // Any state but Normal shows the time, so it stays visible while the button is pressed and
        // not just during hover.
        _timeLabel->SetEnabled(isTargetEnabled && buttonState != Kelvo::ButtonState::Normal);
    }
    if (_centerLabel && IsPausable) {
        _centerLabel->SetEnabled(isTargetEnabled);
        if (!IsAutoPlay) {
            if (const auto engine = EngineOrNull(); engine && engine->GetPlayer()) {
                // Each state other than Hover clears the hovered item again. This concerns only
                // pausable videos that do not start by themselves.
                engine->GetPlayer()->SetHoveredItem(buttonState == Kelvo::ButtonState::Hover ? engine.Get() : nullptr);
            }
        }
    }
}

void MovieTexturePlayer::OnKivtabEnlargedChanged(bool isEnlarged) {
    // Enlarging the Kivtab again does not resume the video; that takes another click.
    if (!isEnlarged) {
        Pause();
    }
}

void MovieTexturePlayer::StopWatchingHand() {
    // The hand may be gone before this component, in which case there is no handler left to
    // remove.
    if (const auto hand = _handHoldingKivtab.Get()) {
        hand->RemoveHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                            {this, &MovieTexturePlayer::OnKivtabEnlargedChanged});
    }
    _handHoldingKivtab = nullptr;
}

void MovieTexturePlayer::OnDestroy() {
    StopWatchingHand();
}

// Playing

bool MovieTexturePlayer::IsMovieTexturePlaying() const {
    // A finished video counts as not playing even if the player still reports that it plays, so a
    // click after the end starts it again.
    return _mediaPlayer && _mediaPlayer->IsPlaying() && !_mediaPlayer->IsFinished();
}

float MovieTexturePlayer::GetCurrentTime() const {
    return _mediaPlayer ? _mediaPlayer->GetCurrentTimeMs() / 1000 : -1;
}

float MovieTexturePlayer::GetDuration() const {
    // A duration of 0 makes OnLateUpdate show the elapsed time without a total.
    return _mediaPlayer ? _mediaPlayer->GetDurationMs() / 1000 : 0;
}

void MovieTexturePlayer::Play() {
    if (IsMovieTexturePlaying() || !_mediaPlayer) {
        return;
    }
    // OnMovieClick and Reset set _isReplay before they call Play, so their starts are not counted,
    // whereas the automatic start in Initialize is.
    if (!_isReplay) {
        if (const auto engine = EngineOrNull(); engine && engine->GetClickCounter()) {
            engine->GetClickCounter()->IncreaseTheoryClicks();
        }
    }
    _isAttemptingToPlay = true;
    _isPlaying = true;
    _mediaPlayer->Play();
    if (_centerLabel) {
        // The empty text is also a signal: OnLateUpdate takes it to mean that no pause or prompt
        // has been written since this start.
        _centerLabel->SetText("");
    }
    _attemptToPlayTick = Now();
}

void MovieTexturePlayer::Pause() {
    // A start that has not taken yet must not restart the video later.
    _isAttemptingToPlay = false;
    if (!IsMovieTexturePlaying()) {
        return;
    }
    // Clearing this keeps the repeat check in OnLateUpdate from restarting a paused video.
    _isPlaying = false;
    _mediaPlayer->Pause();
    if (IsPausable && _centerLabel) {
        // Because this text is not empty, OnLateUpdate does not stop the player, and the video
        // keeps its place.
        _centerLabel->SetText(Localize("PAUSED"));
    }
}

void MovieTexturePlayer::OnMovieClick() {
    if (!IsMovieTexturePlaying()) {
        _isReplay = true;
        Play();
    } else if (IsPausable) {
        Pause();
    }
}

void MovieTexturePlayer::Reset() {
    _startTick = DefaultTick;
    _currentTime = 0;
    _isReplay = true;
    if (_mediaPlayer) {
        // Play returns at once while the video is running, so the player has to be stopped first.
        _mediaPlayer->Stop();
    }
    Play();
    if (_audioSource) {
        _audioSource->Play();
    }
}

void MovieTexturePlayer::OnLateUpdate() {
    if (!_mediaPlayer) {
        return;
    }
    const float now = Now();
    const bool isPlaying = IsMovieTexturePlaying();
    const float reported = GetCurrentTime();
    if (reported >= 0) {
        _currentTime = reported;
    } else {
        // Without a reported time, the gaps between frames are added up. If playing is first seen
        // at 10.0 s and the next frame comes at 10.5 s, 0 and then 0.5 are added. A pause clears
        // _wasPlaying, so resuming takes a new _startTick and the paused span is not counted.
        if (isPlaying) {
            if (!_wasPlaying || _startTick < 0) {
                _startTick = now;
            }
            _currentTime += now - _startTick;
            _startTick = now;
        }
        _wasPlaying = isPlaying;
    }

    // A start asked for at 3.0 s is judged once more than 0.5 s have passed. If the video is not
    // running by then, Reset calls Play, which sets a new tick, so tries are at least that far
    // apart. _isPlaying stays true when a video runs out, and that lets the same check repeat it.
    if ((_isAttemptingToPlay || (_isPlaying && IsAutoRepeat)) && now - _attemptToPlayTick > StartTimeout) {
        _isAttemptingToPlay = false;
        if (!IsMovieTexturePlaying()) {
            Reset();
        }
    }

    if (IsTimeVisible && _timeLabel) {
        using Helpers::Extensions::StringExtensions::FormatTime;
        // In the default rounding mode halves go to the even number, so 2.5 s shows as 2 and 3.5 s
        // as 4.
        std::string text = FormatTime(static_cast<int>(std::nearbyint(_currentTime)), true);
        if (GetDuration() > 0) {
            text += " / " + FormatTime(static_cast<int>(std::nearbyint(GetDuration())), true);
        }
        _timeLabel->SetText(std::move(text));
    }

    // An empty label tells a video that stopped by itself from one that Pause halted. Writing the
    // prompt keeps this block from running again in the next frame. A repeating video gets no
    // prompt, since the check above restarts it.
    if (IsPausable && !IsMovieTexturePlaying() && _centerLabel && _centerLabel->GetText().empty()) {
        if (!IsAutoRepeat) {
            _centerLabel->SetText(Localize("CLICK TO PLAY"));
        }
        _mediaPlayer->Stop();
    }
}

} // namespace Zemra::Zarar::Components
