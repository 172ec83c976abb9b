#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

// The viewer's on-screen controls: plain buttons, a toggle, a slider, labels and drop-down lists, each on a scene
// object of its own and drawn over the picture while that object is active. Hiding a panel is deactivating it.
namespace WebGLAnimViewer {

/// Where a control lies, in pixels from the top left of the screen.
class ViewerControl : public Kelvo::Component {
    OBJECT(ViewerControl, Kelvo::Component)

public:
    Kelvo::Rect Area;
    /// A control that cannot be used is drawn greyed and ignores the pointer.
    bool IsInteractable = true;

protected:
    /// An open drop-down list lies over the controls below it, which then neither show nor take the pointer.
    bool IsUnderOpenList() const;
};

class ViewerLabel : public ViewerControl {
    OBJECT(ViewerLabel, ViewerControl)

public:
    std::string Text;
    int FontSize = 14;

protected:
    void OnOverlay() override;
};

class ViewerButton : public ViewerControl {
    OBJECT(ViewerButton, ViewerControl)

public:
    std::string Caption;
    Event<> Clicked;

    void Click();

protected:
    void OnOverlay() override;
};

class ViewerToggle : public ViewerControl {
    OBJECT(ViewerToggle, ViewerControl)

public:
    std::string Caption;
    Event<bool> ValueChanged;

    bool IsOn() const { return _isOn; }
    /// Raises `ValueChanged` when the state changes.
    void SetIsOn(bool isOn);

protected:
    void OnOverlay() override;

private:
    bool _isOn = false;
};

class ViewerSlider : public ViewerControl {
    OBJECT(ViewerSlider, ViewerControl)

public:
    float MinValue = 0;
    float MaxValue = 1;
    Event<float> ValueChanged;

    float GetValue() const { return _value; }
    /// Clamped to the range; raises `ValueChanged` when the value changes.
    void SetValue(float value);

protected:
    void OnOverlay() override;

private:
    float _value = 1;
};

class ViewerDropdown : public ViewerControl {
    OBJECT(ViewerDropdown, ViewerControl)

public:
    Event<int> ValueChanged;

    const std::vector<std::string>& GetOptions() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    /// -1 while there are no options.
    int GetValue() const { return _value; }
    /// Raises `ValueChanged` when another option is chosen.
    void SetValue(int value);
    /// Empty while nothing is chosen.
    std::string GetSelectedText() const;
    bool IsOpen() const { return _isOpen; }

protected:
    void OnOverlay() override;

private:
    std::vector<std::string> _options;
    int _value = -1;
    bool _isOpen = false;
};

} // namespace WebGLAnimViewer
