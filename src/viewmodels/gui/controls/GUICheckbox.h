#pragma once

#include "viewmodels/gui/controls/GUIButton.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A button with a checked state. Radio buttons of one name in one panel form a group, in which checking one
/// unchecks the others and the last check cannot be taken away.
class GUICheckbox : public GUIButton {
    OBJECT(GUICheckbox, GUIButton)

public:
    static const Property<bool> IsCheckedProperty;
    /// A sprite of the atlas; never an address or a binding.
    static const Property<std::string> CheckImageSourceProperty;
    static const Property<Model::Vector2> CheckImageOffsetProperty;
    static const Property<bool> IsRadioProperty;
    static const Property<std::string> RadioGroupProperty;

    bool IsChecked() const { return Get(IsCheckedProperty); }
    void SetIsChecked(bool value) { Set(IsCheckedProperty, value); }
    std::string GetCheckImageSource() const { return Get(CheckImageSourceProperty); }
    void SetCheckImageSource(const std::string& value) { Set(CheckImageSourceProperty, value); }
    Model::Vector2 GetCheckImageOffset() const { return Get(CheckImageOffsetProperty); }
    void SetCheckImageOffset(Model::Vector2 value) { Set(CheckImageOffsetProperty, value); }
    bool IsRadio() const { return Get(IsRadioProperty); }
    void SetIsRadio(bool value) { Set(IsRadioProperty, value); }
    std::string GetRadioGroup() const { return Get(RadioGroupProperty); }
    void SetRadioGroup(const std::string& value) { Set(RadioGroupProperty, value); }

    void OnGameObjectClick(Model::HandType hand, bool saveInPlayHistory) override;
    void Activate() override;
    void Deactivate() override;

protected:
    void OnLoad() override;

private:
    std::vector<Ptr<GUICheckbox>> FindRadioPartners() const;
    bool KeepLastRadioChecked(bool wasChecked, bool isChecked) const;
    void UpdateRadioGroup();
    void ValidateCheckImageSource();
};

} // namespace Zemra::Zarar::ViewModels::GUI
