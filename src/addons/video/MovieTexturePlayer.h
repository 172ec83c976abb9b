#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/widgets/core/Pivot.h"

namespace Kelvo {
class AudioSource;
class Font;
class UIButton;
class UILabel;
class UITexture;
class VideoPlayer;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Hand;
}

namespace Zemra::Zarar::Components {

/// Makes a texture widget that shows a video into a surface the learner clicks: a click plays or pauses, a label in
/// the middle says what a click does, another shows the time while the pointer is over it. A video on the Kivtab
/// pauses when the Kivtab is lowered.
class MovieTexturePlayer : public Kelvo::Component {
    OBJECT(MovieTexturePlayer, Kelvo::Component)

public:
    static constexpr float DefaultTick = -1.0f;
    static constexpr int FontSize = 20;
    static constexpr float StartTimeout = 0.5f;

    /// The local place of a pivot's corner, from (-1, -1) bottom left to (1, 1) top right.
    static Kelvo::Vector2 PivotOffset(Kelvo::Pivot pivot);

    /// `parameter` must be the video player.
    void Initialize(Kelvo::UITexture& target, Ptr<Kelvo::Font> font, Ptr<Kelvo::AudioSource> audioSource,
                    const Kit::Value& parameter);

    void Play();
    void Pause();
    /// From the beginning.
    void Reset();
    void OnMovieClick();
    void OnTargetPivotUpdated();

    bool IsPaused() const { return !IsMovieTexturePlaying(); }
    bool IsMovieTexturePlaying() const;
    /// Negative when the player cannot tell.
    float GetCurrentTime() const;
    float GetDuration() const;

    Ptr<Kelvo::UILabel> GetCenterLabel() const { return _centerLabel; }
    Ptr<Kelvo::UILabel> GetTimeLabel() const { return _timeLabel; }
    Ptr<Kelvo::UIButton> GetButton() const { return _uiButton; }
    /// What the time label shows.
    float GetShownTime() const { return _currentTime; }

    bool IsAutoPlay = false;
    bool IsAutoRepeat = false;
    bool IsTimeVisible = false;
    bool IsPausable = false;

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void OnButtonStateChanged(int state);
    void PlaceLabels();
    void OnKivtabEnlargedChanged(bool isEnlarged);
    void StopWatchingHand();
    static float Now();

    Weak<Kelvo::UITexture> _target;
    Weak<Kelvo::VideoPlayer> _mediaPlayer;
    Weak<Kelvo::AudioSource> _audioSource;
    Weak<Kelvo::UIButton> _uiButton;
    Weak<Kelvo::UILabel> _timeLabel;
    Weak<Kelvo::UILabel> _centerLabel;
    float _currentTime = 0;
    float _startTick = DefaultTick;
    float _attemptToPlayTick = DefaultTick;
    bool _isPlaying = false;
    bool _wasPlaying = false;
    bool _isAttemptingToPlay = false;
    bool _isReplay = false;
    Weak<ViewModels::Hand> _handHoldingKivtab;
};

} // namespace Zemra::Zarar::Components
