#pragma once

#include "views/gui/bindings/WexaBinding.h"

namespace Kelvo {
class UIInput;
class UILabel;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers::Ploma {

/// Shows a value as text in the label or input field of its object, and writes back what is typed there.
/// Subclasses do other things with the text.
class WexaTextBinding : public WexaBinding {
    OBJECT(WexaTextBinding, WexaBinding)

public:
    /// "$key$" in it stands for a text of the widget kit.
    std::string Format = "{0}";
    /// A formula over the value, such as "Floor({0}*100)".
    std::string Adjustment;
    /// The label's view model, if it has one.
    Weak<IViewModel> ViewModel;

    Event<std::string> OnValueChange;

    virtual std::string GetLocalizedFormat() const;
    virtual Value GetRawValue() const;
    virtual std::string GetValue() const;
    void SetValue(const std::string& newValue) { SetBoundValue(newValue); }
    virtual void ApplyNewValue(const std::string& newValue);

protected:
    void OnChange() override;
    void OnCreate() override;
    /// Typed text reaches the view model in the frame in which it changes.
    void OnUpdate() override;

private:
    void ShowInLabel(const std::string& text);
    void WriteBackInput();

    Weak<Kelvo::UIInput> _uiInputReceiver;
    Weak<Kelvo::UILabel> _uiLabelReceiver;
    std::string _prevFrameInputText;
    bool _ignoreChanges = false;
};

} // namespace Zemra::Zarar::Helpers::Ploma
