#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {

ENUM(TweenStyle, Once, Loop, PingPong);

/// Eases one property of its object between two values, in real time. It runs while it is enabled, and
/// disables itself at the end; enabling a finished one again changes nothing.
class UITweener : public Component {
    OBJECT(UITweener, Component)

public:
    float Duration = 1;
    TweenStyle Style = TweenStyle::Once;
    Event<> Finished;

    /// Both go on from where the tween stands.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool isForward);
    /// Goes back to the end from which it last played, and shows it.
    void ResetToBeginning();
    /// Ends the tween where it is.
    void Stop();

protected:
    /// `factor` runs from 0 to 1.
    virtual void Apply(float factor) = 0;

    void OnUpdate() override;

private:
    float _progress = 0;
    bool _isForward = true;
    bool _isFinished = false;
};

/// The colour of the object's widget.
class TweenColor : public UITweener {
    OBJECT(TweenColor, UITweener)

public:
    Color From = Color::White;
    Color To = Color::White;

    /// From the present colour. Without a duration the colour is set at once.
    static void Begin(GameObject& object, float duration, Color color);

protected:
    void Apply(float factor) override;
};

/// The alpha of the object's panel, or else of its widget.
class TweenAlpha : public UITweener {
    OBJECT(TweenAlpha, UITweener)

public:
    float From = 0;
    float To = 1;

protected:
    void Apply(float factor) override;
};

/// The object's local position.
class TweenPosition : public UITweener {
    OBJECT(TweenPosition, UITweener)

public:
    Vector3 From;
    Vector3 To;

protected:
    void Apply(float factor) override;
};

} // namespace Kelvo
