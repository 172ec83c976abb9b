#include "model/gui/GUIControlModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::GUI {

void GUIButtonModel::Describe(TypeBuilder<GUIButtonModel>& type) {
    type.Attribute("Command", &GUIButtonModel::Command)
        .With(DescriptionAttribute{"The name of a command of the button's `DataContext` that a click runs, as in "
                                   "`Command=\"ExitGameCommand\" DataContext=\"{Binding ElementId=Engine}\"`."});
    type.Attribute("CommandParameter", &GUIButtonModel::CommandParameter);
    type.Attribute("ClickMode", &GUIButtonModel::ClickMode).OmittedAt(ButtonClickMode::Normal);
    type.Attribute("NavigateTo", &GUIButtonModel::NavigateTo)
        .With(DescriptionAttribute{"The `Id` of a `GUIPage` of the same `GUIScreen`, which a click shows: a tab."});
    type.Attribute("Sound", &GUIButtonModel::Sound);
    type.Attribute("TextWidth", &GUIButtonModel::TextWidth).OmittedAt(-1);
    type.Attribute("RapidClickDelay", &GUIButtonModel::RapidClickDelay).OmittedAt(0.1f);
    type.Attribute("IsClickable", &GUIButtonModel::IsClickable).OmittedAt("true");
    type.Attribute("ClickTriggerNumberKey", &GUIButtonModel::ClickTriggerNumberKey).OmittedAt("");
    type.Attribute("Normal", &GUIButtonModel::Normal).OmittedAt(Model::Color::White());
    type.Attribute("Hover", &GUIButtonModel::Hover).OmittedAt(Model::Color::FromBytes(217, 217, 217, 255));
    type.Attribute("Pressed", &GUIButtonModel::Pressed).OmittedAt(Model::Color::White());
    type.Attribute("Disabled", &GUIButtonModel::Disabled).OmittedAt(Model::Color::White());
    type.Attribute("TextColor", &GUIButtonModel::TextColor).OmittedAt(NoTextColor);
    type.Member("HasTextColor", &GUIButtonModel::HasTextColor);
    type.Attribute("AccessibilityText", &GUIButtonModel::AccessibilityText).OmittedAt("");
}

bool GUIButtonModel::HasTextColor() const {
    return TextColor.ToColor32() != NoTextColor.ToColor32();
}

void GUICheckboxModel::Describe(TypeBuilder<GUICheckboxModel>& type) {
    type.Attribute("IsChecked", &GUICheckboxModel::IsChecked).OmittedAt(false);
    type.Attribute("CheckImageSource", &GUICheckboxModel::CheckImageSource).OmittedAt("");
    type.Attribute("CheckImageOffset", &GUICheckboxModel::CheckImageOffset).OmittedAt(Vector2::Zero());
    type.Attribute("IsRadio", &GUICheckboxModel::IsRadio).OmittedAt(false);
    type.Attribute("RadioGroup", &GUICheckboxModel::RadioGroup);
}

void GUIViewportModel::Describe(TypeBuilder<GUIViewportModel>& type) {
    type.Attribute("Zoom", &GUIViewportModel::Zoom).OmittedAt(4);
    type.Attribute("ZoomIncrement", &GUIViewportModel::ZoomIncrement).OmittedAt(1);
    type.Attribute("MaximumZoom", &GUIViewportModel::MaximumZoom).OmittedAt(10);
}

void GUIInputModel::Describe(TypeBuilder<GUIInputModel>& type) {
    type.Attribute("Multiline", &GUIInputModel::Multiline).OmittedAt(false);
    type.Attribute("FgScrollBarImageSrc", &GUIInputModel::FgScrollBarImageSrc).OmittedAt("");
    type.Attribute("BgScrollBarImageSrc", &GUIInputModel::BgScrollBarImageSrc).OmittedAt("");
    type.Attribute("FgScrollBarSize", &GUIInputModel::FgScrollBarSize).OmittedAt("0,0");
    type.Attribute("BgScrollBarSize", &GUIInputModel::BgScrollBarSize).OmittedAt("0,0");
    type.Attribute("FgScrollBarColor", &GUIInputModel::FgScrollBarColor).OmittedAt(Model::Color::White());
    type.Attribute("BgScrollBarColor", &GUIInputModel::BgScrollBarColor).OmittedAt(Model::Color::White());
}

void GUIDropDownListModel::Describe(TypeBuilder<GUIDropDownListModel>& type) {
    type.Attribute("Target", &GUIDropDownListModel::Target);
    type.Attribute("Items", &GUIDropDownListModel::Items);
    type.Attribute("HighlightImage", &GUIDropDownListModel::HighlightImage);
    type.Attribute("BackgroundImage", &GUIDropDownListModel::BackgroundImage);
    type.Attribute("SelectedItem", &GUIDropDownListModel::SelectedItem);
    type.Attribute("MaxVisibleItems", &GUIDropDownListModel::MaxVisibleItems).OmittedAt(0);
    type.Attribute("ScrollBarWidth", &GUIDropDownListModel::ScrollBarWidth).OmittedAt(15);
    type.Attribute("ScrollBarBackgroundImage", &GUIDropDownListModel::ScrollBarBackgroundImage);
    type.Attribute("ScrollBarForegroundImage", &GUIDropDownListModel::ScrollBarForegroundImage);
    type.Attribute("TextAlign", &GUIDropDownListModel::TextAlign).OmittedAt(Enums::TextAlignment::Right);
    type.Attribute("HighlightColor", &GUIDropDownListModel::HighlightColor).OmittedAt(Model::Color::White());
    type.Attribute("TextColor", &GUIDropDownListModel::TextColor).OmittedAt(Model::Color::White());
    type.Attribute("TextHighlightColor", &GUIDropDownListModel::TextHighlightColor).OmittedAt(Model::Color::White());
    type.Attribute("Padding", &GUIDropDownListModel::Padding).OmittedAt(Vector2::Zero());
}

void GUISliderModel::Describe(TypeBuilder<GUISliderModel>& type) {
    type.Attribute("Direction", &GUISliderModel::Direction).OmittedAt(Enums::Direction::LeftToRight);
    type.Attribute("MinValue", &GUISliderModel::MinValue).OmittedAt("0");
    type.Attribute("Value", &GUISliderModel::Value);
    type.Attribute("MaxValue", &GUISliderModel::MaxValue).OmittedAt("100");
    type.Attribute("Steps", &GUISliderModel::Steps).OmittedAt(0);
    type.Attribute("ActualValueArray", &GUISliderModel::ActualValueArray);
    type.Attribute("IsLocked", &GUISliderModel::IsLocked).OmittedAt("false");
    type.Element("Foreground", &GUISliderModel::Foreground);
    type.Element("Thumb", &GUISliderModel::Thumb);
    type.Attribute("Interval", &GUISliderModel::Interval).OmittedAt(0);
}

ChildModels GUISliderModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Foreground, Thumb});
}

void GUIScrollBarModel::Describe(TypeBuilder<GUIScrollBarModel>& type) {
    type.Attribute("Target", &GUIScrollBarModel::Target);
    type.Attribute("Direction", &GUIScrollBarModel::Direction).OmittedAt(Enums::Direction::TopToBottom);
    type.Attribute("Clipping", &GUIScrollBarModel::Clipping).OmittedAt(Enums::Clipping::SoftClip);
    type.Attribute("ShowScrollBar", &GUIScrollBarModel::ShowScrollBar).OmittedAt(Enums::ScrollBarShowCondition::Always);
    type.Element("Foreground", &GUIScrollBarModel::Foreground);
    type.Element("Background", &GUIScrollBarModel::Background);
}

ChildModels GUIScrollBarModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Foreground, Background});
}

} // namespace Zemra::Zarar::Model::GUI
