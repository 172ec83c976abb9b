#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class UIWidget;

/// The way in which a bar's value grows.
ENUM(BarDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// Shows a value from 0 to 1 by how much of its foreground widget is drawn, and by a thumb at that point.
class UIProgressBar : public Component {
    OBJECT(UIProgressBar, Component)

public:
    Weak<UIWidget> Foreground;
    Weak<UIWidget> Background;
    Weak<Transform> Thumb;
    BarDirection FillDirection = BarDirection::LeftToRight;
    /// With two or more, the value is one of that many even steps.
    int NumberOfSteps = 0;

    /// Raised inside whatever changes the value, `SetValue` included.
    Event<> Changed;

    float GetValue() const;
    void SetValue(float value);
    /// That of the foreground. Setting it also fades the background and the thumb.
    float GetAlpha() const;
    void SetAlpha(float alpha);
    bool IsHorizontal() const {
        return FillDirection == BarDirection::LeftToRight || FillDirection == BarDirection::RightToLeft;
    }
    /// True when the value grows against the reading order.
    bool IsReversed() const {
        return FillDirection == BarDirection::RightToLeft || FillDirection == BarDirection::BottomToTop;
    }

protected:
    /// Stretches of the bar, in fractions from where the value is 0.
    struct Stretch {
        float From;
        float To;
    };

    virtual Stretch GetDrawnStretch() const { return {0, GetValue()}; }
    virtual float GetThumbPlace() const { return GetValue(); }
    /// Between fractions along the bar and fractions of the foreground's width or height; its own inverse.
    float Orient(float fraction) const;

    void OnLateUpdate() override { UpdateWidgets(); }

private:
    void UpdateWidgets();
    void PlaceThumb();

    float _value = 1;
};

/// A bar that the pointer and the arrow keys set: through the collider of its object, or those of its parts.
class UISlider : public UIProgressBar {
    OBJECT(UISlider, UIProgressBar)

public:
    /// A locked slider can only be set from code.
    bool IsLocked = false;

protected:
    /// `place` is where along the bar the pointer is.
    virtual void Grab(float /*place*/) {}
    virtual float GetValueAt(float place) const { return place; }

    void OnStart() override;

private:
    bool IsListening() const { return IsEnabled() && !IsLocked && GetAlpha() > 0; }
    std::optional<float> GetPointerPlace() const;
    void OnPress(bool isPressed);
    void OnDrag();
    void OnKey(KeyCode key);
};

/// A slider whose foreground is a handle that travels along the bar.
class UIScrollBar : public UISlider {
    OBJECT(UIScrollBar, UISlider)

public:
    /// The handle's share of the bar.
    float GetBarSize() const { return _barSize; }
    void SetBarSize(float size) { _barSize = Mathf::Clamp01(size); }

protected:
    Stretch GetDrawnStretch() const override;
    float GetThumbPlace() const override;
    void Grab(float place) override;
    float GetValueAt(float place) const override;

private:
    float _barSize = 1;
    /// How far from its start the pointer holds the handle.
    float _grip = 0;
};

} // namespace Kelvo
