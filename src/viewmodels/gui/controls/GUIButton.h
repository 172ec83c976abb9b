#pragma once

#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/scene/elements/IClickable.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A label that can be clicked. It finds its command by name on its data context, anew for each click.
class GUIButton : public GUILabel, public virtual Interfaces::IClickable {
    OBJECT(GUIButton, GUILabel)

public:
    static constexpr std::string_view ViewImageCommandName = "ViewImageCommand";
    /// Says that no text colour was chosen.
    static constexpr Model::Color DefaultTextColor = Model::Color::FromBytes(0, 1, 2, 3);

    /// A path on the data context, or a binding.
    static const Property<std::string> CommandProperty;
    /// A literal, or a binding.
    static const Property<std::optional<std::string>> CommandParameterProperty;
    static const Property<Model::GUI::ButtonClickMode> ClickModeProperty;
    /// The page that the view shows on a click.
    static const Property<std::string> NavigateToProperty;
    static const Property<std::string> SoundProperty;
    static const Property<int> TextWidthProperty;
    /// The seconds between repeated clicks while it is held.
    static const Property<float> RapidClickDelayProperty;
    static const Property<bool> IsClickableProperty;
    static const Property<Model::Color> NormalProperty;
    static const Property<Model::Color> HoverProperty;
    static const Property<Model::Color> PressedProperty;
    static const Property<Model::Color> DisabledProperty;
    static const Property<Model::Color> TextColorProperty;
    /// The digit that clicks it in keyboard navigation.
    static const Property<std::string> ClickTriggerNumberKeyProperty;
    static const Property<std::string> AccessibilityTextProperty;

    std::string GetCommand() const { return Get(CommandProperty); }
    std::optional<std::string> GetCommandParameter() const { return Get(CommandParameterProperty); }
    Model::GUI::ButtonClickMode GetClickMode() const { return Get(ClickModeProperty); }
    std::string GetNavigateTo() const { return Get(NavigateToProperty); }
    std::string GetSound() const { return Get(SoundProperty); }
    int GetTextWidth() const { return Get(TextWidthProperty); }
    float GetRapidClickDelay() const { return Get(RapidClickDelayProperty); }
    bool IsClickable() const { return Get(IsClickableProperty); }
    void SetIsClickable(bool value) { Set(IsClickableProperty, value); }
    Model::Color GetNormal() const { return Get(NormalProperty); }
    void SetNormal(Model::Color value) { Set(NormalProperty, value); }
    Model::Color GetHover() const { return Get(HoverProperty); }
    void SetHover(Model::Color value) { Set(HoverProperty, value); }
    Model::Color GetPressed() const { return Get(PressedProperty); }
    void SetPressed(Model::Color value) { Set(PressedProperty, value); }
    Model::Color GetDisabled() const { return Get(DisabledProperty); }
    void SetDisabled(Model::Color value) { Set(DisabledProperty, value); }
    Model::Color GetTextColor() const { return Get(TextColorProperty); }
    void SetTextColor(Model::Color value) { Set(TextColorProperty, value); }
    std::string GetClickTriggerNumberKey() const { return Get(ClickTriggerNumberKeyProperty); }
    void SetClickTriggerNumberKey(const std::string& value) { Set(ClickTriggerNumberKeyProperty, value); }
    std::string GetAccessibilityText() const { return Get(AccessibilityTextProperty); }
    void SetAccessibilityText(const std::string& value) { Set(AccessibilityTextProperty, value); }
    bool HasTextColor() const { return GetTextColor() != DefaultTextColor; }

    /// A button decides by itself whether the click goes into the play history.
    void OnGameObjectClick(Model::HandType hand, bool saveInPlayHistory) override;
    void OnGameObjectHover(bool isHovered);

    /// The engine's image that the button shows, or null.
    Ptr<Image> TryGetImage() const;
    /// The engine's image that a click would show, or null.
    Ptr<Image> TryGetViewImage() const;

protected:
    void OnLoad() override;
    void CheckGUIId() override;

private:
    void CountClick() const;
    bool IsAllowedToRecord() const;
};

} // namespace Zemra::Zarar::ViewModels::GUI
