/*
 * Gives the fields of the button, check box, viewport, input, drop-down, slider and scroll bar
 * models their names as text attributes and child elements. A Describe function first passes the
 * element's summary to DescribeElement, then ties names to fields through pointers to members,
 * with help texts and, for many, a default value. It works on the type alone and reads no
 * instance. A derived model lists just the fields that it adds, so the check box and the viewport
 * leave the shared ones to GUIButtonModel::Describe. The slider and the scroll bar also hold child
 * models, which they register as elements and report again from GetChildModels.
 */
#include "model/gui/GUIControlModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::GUI {

// The string is the attribute's name and the member pointer its storage, so renaming a field
// leaves the attribute's name alone, while changing the string renames the attribute. A value
// passed to OmittedAt repeats the field's initializer in the class: change both together, or the
// default registered here no longer matches the state of a new button.
void GUIButtonModel::Describe(TypeBuilder<GUIButtonModel>& type) {
    DescribeElement(type, "A label that the learner clicks to run a command.");
    type.Attribute("Command", &GUIButtonModel::Command)
        .With(DescriptionAttribute{"The name of a command of the button's `DataContext` that a click runs, as in "
                                   "`Command=\"ExitGameCommand\" DataContext=\"{Binding ElementId=Engine}\"`."});
    type.Attribute("CommandParameter", &GUIButtonModel::CommandParameter)
        .With(DescriptionAttribute{"The parameter handed to the `Command` that a click runs.", "Answer1"});
    type.Attribute("ClickMode", &GUIButtonModel::ClickMode)
        .OmittedAt(ButtonClickMode::Normal)
        .With(DescriptionAttribute{"`Normal` clicks once, `Hold` clicks again and again while held down."});
    // Registered independently of Command: no rule here makes the two exclude each other, so a
    // button can carry both.
    type.Attribute("NavigateTo", &GUIButtonModel::NavigateTo)
        .With(DescriptionAttribute{"The `Id` of a `GUIPage` of the same `GUIScreen`, which a click shows: a tab."});
    type.Attribute("Sound", &GUIButtonModel::Sound)
        .With(DescriptionAttribute{"Kept with the button; the player plays no sound for it.", "Click"});
    type.Attribute("TextWidth", &GUIButtonModel::TextWidth)
        .OmittedAt(-1)
        .With(DescriptionAttribute{"Kept with the button; the player does not act on it."});
    // The default of 0.1 seconds comes to about ten clicks a second while the button is held; a
    // larger value slows the repeat.
    type.Attribute("RapidClickDelay", &GUIButtonModel::RapidClickDelay)
        .OmittedAt(0.1f)
        .With(DescriptionAttribute{"With `Hold`, the seconds between two clicks."});
    // Kept as text and not as a bool, so that a binding fits as well as true or false. That is why
    // the default is the quoted word, where IsChecked of the check box has a plain false.
    type.Attribute("IsClickable", &GUIButtonModel::IsClickable)
        .OmittedAt("true")
        .With(DescriptionAttribute{"The button takes clicks: `true`, `false` or a binding."});
    type.Attribute("ClickTriggerNumberKey", &GUIButtonModel::ClickTriggerNumberKey)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "In keyboard navigation, the number key from 0 to 9 that clicks the button; other texts do nothing.", "1"});
    type.Attribute("Normal", &GUIButtonModel::Normal)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The button's tint at rest."});
    // 217 of 255 is about 0.85, so the default darkens the picture a little and leaves it opaque.
    // It is the one state tint of the four that is not white by default: unless Disabled is set, a
    // disabled button has the same tint as one at rest.
    type.Attribute("Hover", &GUIButtonModel::Hover)
        .OmittedAt(Model::Color::FromBytes(217, 217, 217, 255))
        .With(DescriptionAttribute{"Its tint while the pointer is over it."});
    type.Attribute("Pressed", &GUIButtonModel::Pressed)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"Its tint while it is pressed."});
    type.Attribute("Disabled", &GUIButtonModel::Disabled)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"Its tint while it takes no clicks."});
    // NoTextColor is the field's initializer, the value given to OmittedAt and the marker tested
    // by HasTextColor, so the three agree through one constant. The help text spells it by hand as
    // 0,1,2,3 and has to follow if the constant changes.
    type.Attribute("TextColor", &GUIButtonModel::TextColor)
        .OmittedAt(NoTextColor)
        .With(DescriptionAttribute{"The colour of its text; the default `0,1,2,3` leaves the text's own colour."});
    // Registered as a member and not as an attribute: the answer is worked out from TextColor at
    // the call, so there is no field behind it to write to.
    type.Member("HasTextColor", &GUIButtonModel::HasTextColor);
    type.Attribute("AccessibilityText", &GUIButtonModel::AccessibilityText)
        .OmittedAt("")
        .With(DescriptionAttribute{"What the screen reader says for the button.", "Close the window"});
}

// Converts both colours to their 32-bit form before comparing, so the marker is matched at that
// precision. White, 255,255,255,255, gives true. The marker 0,1,2,3 gives false even if the data
// sets it outright, so that one colour cannot be chosen for the text. Fully transparent 0,0,0,0
// differs from the marker and counts as chosen.
bool GUIButtonModel::HasTextColor() const {
    return TextColor.ToColor32() != NoTextColor.ToColor32();
}

// Since the class derives from GUIButtonModel, a check box also has the button's Command, state
// tints and other fields; only what it adds is registered below.
void GUICheckboxModel::Describe(TypeBuilder<GUICheckboxModel>& type) {
    DescribeElement(type, "A button with a checked state; radio buttons of one group check one at a time.");
    type.Attribute("IsChecked", &GUICheckboxModel::IsChecked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It is checked."});
    type.Attribute("CheckImageSource", &GUICheckboxModel::CheckImageSource)
        .OmittedAt("")
        .With(DescriptionAttribute{"The picture of the check mark.", "Tick"});
    type.Attribute("CheckImageOffset", &GUICheckboxModel::CheckImageOffset)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"How far, in pixels, the check mark stands from the widget's place."});
    // RadioGroup matters together with this flag. With two radio buttons in the group Units,
    // checking the second unchecks the first; at the default false, boxes are checked
    // independently of each other.
    type.Attribute("IsRadio", &GUICheckboxModel::IsRadio)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Checking it unchecks the others of its `RadioGroup`."});
    type.Attribute("RadioGroup", &GUICheckboxModel::RadioGroup)
        .With(DescriptionAttribute{"The name of its group of radio buttons.", "Units"});
}

// Also a button by inheritance, so the fields that GUIButtonModel adds are present here too. Zoom
// is stored as a double, its increment and maximum as floats.
void GUIViewportModel::Describe(TypeBuilder<GUIViewportModel>& type) {
    DescribeElement(type, "A magnifier over the picture that holds it.");
    type.Attribute("Zoom", &GUIViewportModel::Zoom)
        .OmittedAt(4)
        .With(DescriptionAttribute{"How many times enlarged the viewport shows its picture."});
    // With the defaults, zooming in goes 4, 5, 6 and so on, and reaches the maximum of 10 after
    // six steps. An increment of 2 would take three.
    type.Attribute("ZoomIncrement", &GUIViewportModel::ZoomIncrement)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How much one zoom in or out changes `Zoom`."});
    type.Attribute("MaximumZoom", &GUIViewportModel::MaximumZoom)
        .OmittedAt(10)
        .With(DescriptionAttribute{"The most that `Zoom` may be."});
}

void GUIInputModel::Describe(TypeBuilder<GUIInputModel>& type) {
    DescribeElement(type, "A label whose text the learner types.");
    type.Attribute("Multiline", &GUIInputModel::Multiline)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The field takes more than one line."});
    type.Attribute("FgScrollBarImageSrc", &GUIInputModel::FgScrollBarImageSrc)
        .OmittedAt("")
        .With(
            DescriptionAttribute{"The picture of the scroll bar's handle, for a field of many lines.", "ScrollHandle"});
    type.Attribute("BgScrollBarImageSrc", &GUIInputModel::BgScrollBarImageSrc)
        .OmittedAt("")
        .With(DescriptionAttribute{"The picture of the scroll bar's track.", "ScrollTrack"});
    // Both sizes are text of the form width,height, so their default is the string 0,0. The check
    // box's offset, by contrast, is a Vector2 and defaults to Vector2::Zero().
    type.Attribute("FgScrollBarSize", &GUIInputModel::FgScrollBarSize)
        .OmittedAt("0,0")
        .With(DescriptionAttribute{
            "Kept with the field; the player does not read it, and sizes the handle by `BgScrollBarSize`."});
    type.Attribute("BgScrollBarSize", &GUIInputModel::BgScrollBarSize)
        .OmittedAt("0,0")
        .With(DescriptionAttribute{"The width and height in pixels of the scroll bar's track, and of its handle too."});
    type.Attribute("FgScrollBarColor", &GUIInputModel::FgScrollBarColor)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The tint of the handle."});
    type.Attribute("BgScrollBarColor", &GUIInputModel::BgScrollBarColor)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The tint of the track."});
}

// Target decides how Items is read: as plain texts without a Target, as values when the Target is
// a Parameter. Set or change the two together.
void GUIDropDownListModel::Describe(TypeBuilder<GUIDropDownListModel>& type) {
    DescribeElement(type, "A label that shows one choice out of a list that opens on a click.");
    type.Attribute("Target", &GUIDropDownListModel::Target)
        .With(DescriptionAttribute{
            "A binding to what the list chooses, read once from the element that holds the list, by its path alone: a "
            "`Parameter`, a `StateGroup` or a list of elements, such as `{Binding Parameters.Speed}`; any other value "
            "gives the list no choices.",
            "{Binding Parameters.Speed}"});
    // In the sample, semicolons part three choices, and the equals sign parts the text from its
    // number: choosing Normal stands for 1. The slider's ActualValueArray is parted by commas
    // instead, so a list cannot be copied from one to the other unchanged.
    type.Attribute("Items", &GUIDropDownListModel::Items)
        .With(DescriptionAttribute{"Without a `Target`, the texts to choose from, apart by `;`; for a `Parameter`, its "
                                   "values, apart by `;`: numbers, or `text=number` pairs.",
                                   "Slow=0.5;Normal=1;Fast=2"});
    type.Attribute("HighlightImage", &GUIDropDownListModel::HighlightImage)
        .With(DescriptionAttribute{"The picture behind the item under the pointer.", "Highlight"});
    type.Attribute("BackgroundImage", &GUIDropDownListModel::BackgroundImage)
        .With(DescriptionAttribute{"The picture behind the open list.", "ListBackground"});
    type.Attribute("SelectedItem", &GUIDropDownListModel::SelectedItem)
        .With(DescriptionAttribute{"Kept by a save: the item chosen.", "Normal"});
    // 0 means no limit, not an empty list. With 5 and eight choices, five show at a time and the
    // other three are reached by scrolling.
    type.Attribute("MaxVisibleItems", &GUIDropDownListModel::MaxVisibleItems)
        .OmittedAt(0)
        .With(DescriptionAttribute{"How many items show before the list scrolls; 0 shows all."});
    type.Attribute("ScrollBarWidth", &GUIDropDownListModel::ScrollBarWidth)
        .OmittedAt(15)
        .With(DescriptionAttribute{"The width in pixels of its scroll bar."});
    type.Attribute("ScrollBarBackgroundImage", &GUIDropDownListModel::ScrollBarBackgroundImage)
        .With(DescriptionAttribute{"The picture of the scroll bar's track.", "ScrollTrack"});
    type.Attribute("ScrollBarForegroundImage", &GUIDropDownListModel::ScrollBarForegroundImage)
        .With(DescriptionAttribute{"The picture of the scroll bar's handle.", "ScrollHandle"});
    type.Attribute("TextAlign", &GUIDropDownListModel::TextAlign)
        .OmittedAt(Enums::TextAlignment::Right)
        .With(DescriptionAttribute{"Where the items' texts stand in their rows."});
    type.Attribute("HighlightColor", &GUIDropDownListModel::HighlightColor)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The tint of `HighlightImage`."});
    type.Attribute("TextColor", &GUIDropDownListModel::TextColor)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The colour of the items' texts."});
    type.Attribute("TextHighlightColor", &GUIDropDownListModel::TextHighlightColor)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"The colour of the text of the item under the pointer."});
    type.Attribute("Padding", &GUIDropDownListModel::Padding)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"The room in pixels round the items' texts, `x,y`."});
}

// MinValue, Value, MaxValue and IsLocked are text because they may hold a binding. Steps and
// Interval are plain numbers and cannot hold one.
void GUISliderModel::Describe(TypeBuilder<GUISliderModel>& type) {
    DescribeElement(type, "A handle on a track that sets a number: one of a range, or one of a list of steps.");
    type.Attribute("Direction", &GUISliderModel::Direction)
        .OmittedAt(Enums::Direction::LeftToRight)
        .With(DescriptionAttribute{"Which way its value grows."});
    // The default is the text 0, not the number: 0.0 means the same value but is a different text.
    // The same goes for MaxValue and its 100.
    type.Attribute("MinValue", &GUISliderModel::MinValue)
        .OmittedAt("0")
        .With(DescriptionAttribute{"The value at its start: a number or a binding."});
    type.Attribute("Value", &GUISliderModel::Value)
        .With(
            DescriptionAttribute{"The value that it sets, most often a binding.", "{Binding Value, ElementId=Speed}"});
    type.Attribute("MaxValue", &GUISliderModel::MaxValue)
        .OmittedAt("100")
        .With(DescriptionAttribute{"The value at its end: a number or a binding."});
    type.Attribute("Steps", &GUISliderModel::Steps)
        .OmittedAt(0)
        .With(DescriptionAttribute{"How many steps it moves by; 0 moves freely."});
    // The five sample values lie 0.4, 0.5, 1 and 3 apart, which even steps could not give. As
    // commas part the values, a fraction has to be written with a point.
    type.Attribute("ActualValueArray", &GUISliderModel::ActualValueArray)
        .With(
            DescriptionAttribute{"The value of each step, apart by commas, in place of even steps.", "0.1,0.5,1,2,5"});
    type.Attribute("IsLocked", &GUISliderModel::IsLocked)
        .OmittedAt("false")
        .With(DescriptionAttribute{"The learner may not move it: `true`, `false` or a binding."});
    // Foreground and Thumb are models with fields of their own, so they are registered with
    // Element instead of Attribute, and GetChildModels has to list them as well.
    type.Element("Foreground", &GUISliderModel::Foreground)
        .With(DescriptionAttribute{"The part of the track behind the handle."});
    type.Element("Thumb", &GUISliderModel::Thumb).With(DescriptionAttribute{"The handle."});
    type.Attribute("Interval", &GUISliderModel::Interval)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Kept with the slider; the player does not act on it: `Steps` or `ActualValueArray` make steps."});
}

// Takes the children that the base class reports and adds the two of the slider. Without the call
// to Super, the inherited children would be missing from the result. The list is written by hand:
// a child element added to Describe does not appear here by itself.
ChildModels GUISliderModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Foreground, Thumb);
}

void GUIScrollBarModel::Describe(TypeBuilder<GUIScrollBarModel>& type) {
    DescribeElement(type, "The scroll bar of a panel.");
    // A bare Id such as AnswerList, whereas the Target of a drop-down list is a binding in braces.
    type.Attribute("Target", &GUIScrollBarModel::Target)
        .With(DescriptionAttribute{"The `Id` of the panel that it scrolls.", "AnswerList"});
    type.Attribute("Direction", &GUIScrollBarModel::Direction)
        .OmittedAt(Enums::Direction::TopToBottom)
        .With(DescriptionAttribute{"Which way it scrolls."});
    type.Attribute("Clipping", &GUIScrollBarModel::Clipping)
        .OmittedAt(Enums::Clipping::SoftClip)
        .With(DescriptionAttribute{"How the scrolled panel cuts off what lies outside it."});
    type.Attribute("ShowScrollBar", &GUIScrollBarModel::ShowScrollBar)
        .OmittedAt(Enums::ScrollBarShowCondition::Always)
        .With(DescriptionAttribute{"When the bar shows: `Always`, `OnlyIfNeeded` or `WhenDragging`."});
    type.Element("Foreground", &GUIScrollBarModel::Foreground).With(DescriptionAttribute{"The handle."});
    type.Element("Background", &GUIScrollBarModel::Background).With(DescriptionAttribute{"The track."});
}

// Built like the slider's list, on top of what the base class returns, and naming the same two
// elements that Describe registers: the handle, then the track.
ChildModels GUIScrollBarModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Foreground, Background);
}

} // namespace Zemra::Zarar::Model::GUI
