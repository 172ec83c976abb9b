#pragma once

#include "model/Annotations.h"
#include "model/Enums.h"
#include "model/gui/GUIWidgetModels.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Model::GUI {

/// A button. Play histories know it by its id.
class GUIButtonModel : public GUILabelModel {
    OBJECT(GUIButtonModel, GUILabelModel)

public:
    static constexpr RequireIdAttribute RequireId{};
    /// As `TextColor`, says that none was chosen.
    static constexpr Model::Color NoTextColor = Model::Color::FromBytes(0, 1, 2, 3);

    /// The command or method of the data context that a click invokes.
    OptionalText Command;
    OptionalText CommandParameter;
    ButtonClickMode ClickMode = ButtonClickMode::Normal;
    OptionalText NavigateTo;
    OptionalText Sound;
    int TextWidth = -1;
    /// The seconds between repeated clicks while it is held.
    float RapidClickDelay = 0.1f;
    OptionalText IsClickable = "true";
    OptionalText ClickTriggerNumberKey = "";
    Model::Color Normal = Model::Color::White();
    Model::Color Hover = Model::Color::FromBytes(217, 217, 217, 255);
    Model::Color Pressed = Model::Color::White();
    Model::Color Disabled = Model::Color::White();
    Model::Color TextColor = NoTextColor;
    OptionalText AccessibilityText;

    bool HasTextColor() const;
};

/// A check box or a radio button.
class GUICheckboxModel : public GUIButtonModel {
    OBJECT(GUICheckboxModel, GUIButtonModel)

public:
    bool IsChecked = false;
    OptionalText CheckImageSource = "";
    Vector2 CheckImageOffset = Vector2::Zero();
    bool IsRadio = false;
    OptionalText RadioGroup;
};

/// A frame over an image that marks the part to magnify.
class GUIViewportModel : public GUIButtonModel {
    OBJECT(GUIViewportModel, GUIButtonModel)

public:
    double Zoom = 4;
    float ZoomIncrement = 1;
    float MaximumZoom = 10;
};

/// A text input.
class GUIInputModel : public GUILabelModel {
    OBJECT(GUIInputModel, GUILabelModel)

public:
    bool Multiline = false;
    OptionalText FgScrollBarImageSrc = "";
    OptionalText BgScrollBarImageSrc = "";
    OptionalText FgScrollBarSize = "0,0";
    OptionalText BgScrollBarSize = "0,0";
    Model::Color FgScrollBarColor = Model::Color::White();
    Model::Color BgScrollBarColor = Model::Color::White();
};

/// A drop-down list.
class GUIDropDownListModel : public GUILabelModel {
    OBJECT(GUIDropDownListModel, GUILabelModel)

public:
    static constexpr RequireIdAttribute RequireId{};

    /// The binding of the value that it edits.
    OptionalText Target;
    OptionalText Items;
    OptionalText HighlightImage;
    OptionalText BackgroundImage;
    OptionalText SelectedItem;
    int MaxVisibleItems = 0;
    int ScrollBarWidth = 15;
    OptionalText ScrollBarBackgroundImage;
    OptionalText ScrollBarForegroundImage;
    Enums::TextAlignment TextAlign = Enums::TextAlignment::Right;
    Model::Color HighlightColor = Model::Color::White();
    Model::Color TextColor = Model::Color::White();
    Model::Color TextHighlightColor = Model::Color::White();
    Vector2 Padding = Vector2::Zero();
};

/// A slider.
class GUISliderModel : public GUIWidgetModel {
    OBJECT(GUISliderModel, GUIWidgetModel)

public:
    static constexpr RequireIdAttribute RequireId{};

    Enums::Direction Direction = Enums::Direction::LeftToRight;
    OptionalText MinValue = "0";
    OptionalText Value;
    OptionalText MaxValue = "100";
    /// Zero for a continuous slider.
    int Steps = 0;
    /// The values of the steps, where they are not evenly spaced.
    OptionalText ActualValueArray;
    OptionalText IsLocked = "false";
    Ref<GUIImageModel> Foreground;
    Ref<GUIImageModel> Thumb;
    float Interval = 0;

    ChildModels GetChildModels() const override;
};

/// The scroll bar of a panel.
class GUIScrollBarModel : public GUIWidgetModel {
    OBJECT(GUIScrollBarModel, GUIWidgetModel)

public:
    /// The id of the panel.
    OptionalText Target;
    Enums::Direction Direction = Enums::Direction::TopToBottom;
    Enums::Clipping Clipping = Enums::Clipping::SoftClip;
    Enums::ScrollBarShowCondition ShowScrollBar = Enums::ScrollBarShowCondition::Always;
    Ref<GUIImageModel> Foreground;
    Ref<GUIImageModel> Background;

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model::GUI
