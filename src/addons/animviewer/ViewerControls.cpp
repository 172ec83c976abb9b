/*
 * Draws the viewer's controls anew in every overlay pass and handles the pointer in that same
 * pass. An OnOverlay first gives way to a drop-down list lying over it, then draws and acts on the
 * result. Changes of state go through SetIsOn or SetValue, which raise ValueChanged only when the
 * value differs, so a click and a call from code notify alike. The open list is one global record
 * stamped with its frame, so a drop-down has to be drawn before the controls that its list covers.
 */
#include "addons/animviewer/ViewerControls.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/system/Screen.h"
#include "platform/widgets/text/ScreenText.h"

namespace WebGLAnimViewer {
namespace {

const Kelvo::Color EnabledText{0.95f, 0.95f, 0.95f};
const Kelvo::Color DisabledText{0.55f, 0.55f, 0.55f};

Kelvo::ScreenTextStyle StyleOf(const ViewerControl& control, int size = 14) {
    return {.FontSize = size, .TextColor = control.IsInteractable ? EnabledText : DisabledText};
}

/// The pointer in the same space as the controls' areas.
Kelvo::Vector2 PointerFromTop() {
    // Areas count y downwards from the top, so y is flipped here: on a screen 1080 high, a mouse y
    // of 1000 becomes 80.
    const Kelvo::Vector2 pointer = Kelvo::Input::GetMousePosition();
    return {pointer.x, static_cast<float>(Kelvo::Screen::GetHeight()) - pointer.y};
}

bool Holds(const Kelvo::Rect& area, Kelvo::Vector2 point) {
    return point.x >= area.x && point.x <= area.x + area.width && point.y >= area.y && point.y <= area.y + area.height;
}

// The comparisons are strict, so areas that merely share an edge do not overlap and a control that
// starts where a list ends stays usable.
bool Overlap(const Kelvo::Rect& first, const Kelvo::Rect& second) {
    return first.x < second.x + second.width && second.x < first.x + first.width &&
           first.y < second.y + second.height && second.y < first.y + first.height;
}

/// The list that a drop-down drew in this frame. Controls are drawn in order, so the ones below a drop-down come after
/// it, and would otherwise draw over its list and take the click that chooses an entry.
struct OpenList {
    Weak<const ViewerControl> Owner;
    Kelvo::Rect Area;
    int Frame = -1;
};

} // namespace

// The frame stamp makes the record lapse by itself: closing a list needs no clean-up, because the
// next frame no longer matches it.
bool ViewerControl::IsUnderOpenList() const {
    const OpenList& open = Global<OpenList>();
    return open.Frame == Kelvo::Time::GetFrameCount() && open.Owner != this && Overlap(open.Area, Area);
}

void ViewerControl::Describe(TypeBuilder<ViewerControl>& type) {
    type.Field("Area", &ViewerControl::Area).Field("IsInteractable", &ViewerControl::IsInteractable);
}

void ViewerLabel::Describe(TypeBuilder<ViewerLabel>& type) {
    type.Field("Text", &ViewerLabel::Text).Field("FontSize", &ViewerLabel::FontSize);
}

void ViewerLabel::OnOverlay() {
    if (IsUnderOpenList()) {
        return;
    }
    Kelvo::ScreenText::Label(Area, Text, {.FontSize = FontSize, .TextColor = EnabledText});
}

void ViewerButton::Describe(TypeBuilder<ViewerButton>& type) {
    type.Field("Caption", &ViewerButton::Caption).Method("Click", &ViewerButton::Click);
}

// Click is also registered by name, so it checks IsInteractable itself and a disabled button
// raises nothing whoever calls it.
void ViewerButton::Click() {
    if (IsInteractable) {
        Clicked();
    }
}

void ViewerButton::OnOverlay() {
    if (IsUnderOpenList()) {
        return;
    }
    if (Kelvo::ScreenText::Button(Area, Caption, StyleOf(*this))) {
        Click();
    }
}

void ViewerToggle::Describe(TypeBuilder<ViewerToggle>& type) {
    type.Field("Caption", &ViewerToggle::Caption);
}

void ViewerToggle::SetIsOn(bool isOn) {
    // The new state is stored before the event is raised, so a handler reading IsOn sees it, and
    // one that sets the same state again ends here.
    if (std::exchange(_isOn, isOn) != isOn) {
        ValueChanged(isOn);
    }
}

void ViewerToggle::OnOverlay() {
    if (IsUnderOpenList()) {
        return;
    }
    const std::string caption = (_isOn ? "[x] " : "[ ] ") + Caption;
    // Button stands first in the condition because it also does the drawing; a disabled toggle
    // must still appear.
    if (Kelvo::ScreenText::Button(Area, caption, StyleOf(*this)) && IsInteractable) {
        SetIsOn(!_isOn);
    }
}

void ViewerSlider::Describe(TypeBuilder<ViewerSlider>& type) {
    type.Field("MinValue", &ViewerSlider::MinValue).Field("MaxValue", &ViewerSlider::MaxValue);
}

void ViewerSlider::SetValue(float value) {
    // std::clamp needs MinValue to be no greater than MaxValue. Changing the range does not move
    // the stored value, so call SetValue after narrowing it; the knob's position depends on a
    // value inside the range.
    value = std::clamp(value, MinValue, MaxValue);
    if (std::exchange(_value, value) != value) {
        ValueChanged(value);
    }
}

void ViewerSlider::OnOverlay() {
    if (IsUnderOpenList()) {
        return;
    }
    // The track is a row of dashes with a knob where the value lies; pressing on the track moves the knob there.
    constexpr int Steps = 20;
    const float share = MaxValue > MinValue ? (_value - MinValue) / (MaxValue - MinValue) : 0;
    // With a range of 0 to 2 and a value of 1, share is 0.5 and the knob is character 10. At the
    // maximum it is character 20, which is why the track has Steps + 1 characters.
    const int knob = static_cast<int>(std::lround(share * Steps));
    std::string track(Steps + 1, '-');
    track[static_cast<size_t>(knob)] = '|';
    Kelvo::ScreenText::Label(Area, track, StyleOf(*this));
    const Kelvo::Vector2 pointer = PointerFromTop();
    if (IsInteractable && Kelvo::Input::GetMouseButton(0) && Holds(Area, pointer) && Area.width > 0) {
        // The value follows from where the pointer is: 65 pixels into a 260 pixel track with a
        // range of 0 to 2 gives 0.5.
        SetValue(MinValue + (MaxValue - MinValue) * Kelvo::Mathf::Clamp01((pointer.x - Area.x) / Area.width));
    }
}

void ViewerDropdown::Describe(TypeBuilder<ViewerDropdown>&) {}

void ViewerDropdown::ClearOptions() {
    _options.clear();
    // Neither clearing nor the first choice made by AddOptions raises ValueChanged, so code that
    // refills the list must read the value itself. Outside these two steps, -1 stands for an empty
    // list and any other value is a valid index.
    _value = -1;
    _isOpen = false;
}

void ViewerDropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    if (_value < 0 && !_options.empty()) {
        _value = 0;
    }
}

void ViewerDropdown::SetValue(int value) {
    // With no options the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (_options.empty()) {
        return;
    }
    value = std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    if (std::exchange(_value, value) != value) {
        ValueChanged(value);
    }
}

std::string ViewerDropdown::GetSelectedText() const {
    return _value < 0 ? std::string() : _options[static_cast<size_t>(_value)];
}

void ViewerDropdown::OnOverlay() {
    if (IsUnderOpenList()) {
        return;
    }
    const std::string caption = GetSelectedText() + (_isOpen ? "  ^" : "  v");
    if (Kelvo::ScreenText::Button(Area, caption, StyleOf(*this)) && IsInteractable) {
        _isOpen = !_isOpen && !_options.empty();
    }
    if (!_isOpen || !IsInteractable) {
        return;
    }
    // The list starts at the lower edge of the control, one row per option: a control at y 100 and
    // 26 high with 4 options covers 126 to 230.
    Global<OpenList>() = {this,
                          {Area.x, Area.y + Area.height, Area.width, Area.height * static_cast<float>(_options.size())},
                          Kelvo::Time::GetFrameCount()};
    for (size_t option = 0; option < _options.size(); ++option) {
        const float top = Area.y + Area.height * static_cast<float>(option + 1);
        if (Kelvo::ScreenText::Button({Area.x, top, Area.width, Area.height}, _options[option], StyleOf(*this))) {
            // Closed before SetValue, so a ValueChanged handler already finds IsOpen false.
            _isOpen = false;
            SetValue(static_cast<int>(option));
        }
    }
}

} // namespace WebGLAnimViewer
