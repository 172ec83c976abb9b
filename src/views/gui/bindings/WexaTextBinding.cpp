/*
 * Shows a bound value as text and sends typed text back. On a change the raw value passes through
 * the optional formula, then the format, then localization, before listeners and the input field
 * or label receive it. In the other direction, each update compares the field's text with the last
 * text known and writes a difference to the view model. The remembered text and the ignore flag
 * together keep the two directions from feeding each other.
 */
#include "views/gui/bindings/WexaTextBinding.h"

#include "engine/IEngine.h"
#include "foundation/extensions/SetupExtensions.h"
#include "foundation/formula/Formula.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Format.h"
#include "localization/LocalizationHelper.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/gui/text/MarkupHelper.h"
#include "views/gui/bindings/WexaUtils.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace StringExtensions = Extensions::StringExtensions;

void WexaTextBinding::Describe(TypeBuilder<WexaTextBinding>& type) {
    type.Field("Format", &WexaTextBinding::Format).Field("Adjustment", &WexaTextBinding::Adjustment);
}

void WexaTextBinding::OnCreate() {
    _uiInputReceiver = GetComponent<Kelvo::UIInput>();
    _uiLabelReceiver = GetComponent<Kelvo::UILabel>();
}

std::string WexaTextBinding::GetLocalizedFormat() const {
    return WexaUtils::LocalizeFormat(Format);
}

// The value is first put into the formula's text and the result is then evaluated: with
// "Floor({0}*100)" a value of 0.25 becomes "Floor(0.25*100)" and yields 25. Without an adjustment
// the value keeps its own type.
Value WexaTextBinding::GetRawValue() const {
    const Value value = GetBoundValue();
    if (Adjustment.empty()) {
        return value;
    }
    return Formulas::Formula(Kit::Format(Adjustment, value)).Evaluate();
}

std::string WexaTextBinding::GetValue() const {
    return Kit::Format(GetLocalizedFormat(), GetRawValue());
}

void WexaTextBinding::OnChange() {
    if (!GetBinding() || _ignoreChanges) {
        return;
    }
    // Localization runs on the finished text, so keys that come from the value are covered as well
    // as those in the format.
    const std::string text = StringExtensions::Localize(GetValue());
    // Listeners are told before the widget is updated, and also when the object has neither label
    // nor input field.
    OnValueChange(text);
    ApplyNewValue(text);
}

void WexaTextBinding::ApplyNewValue(const std::string& newValue) {
    if (const Ptr<Kelvo::UIInput> input = _uiInputReceiver) {
        input->SetValue(StringExtensions::ReplaceLinebreaks(newValue));
        // What the model shows is not typed text: echoed back, a formatted value such as "3 kg" would not parse.
        _prevFrameInputText = input->GetValue();
    }
    if (_uiLabelReceiver) {
        ShowInLabel(newValue);
    }
}

void WexaTextBinding::ShowInLabel(const std::string& text) {
    const Ptr<Kelvo::UILabel> label = _uiLabelReceiver;
    IEngine& engine = GetEngineRoot();
    const auto platform = Extensions::SetupExtensions::GetPlatformMode(*engine.GetSetup());
    const std::string plain = MarkupSupport::MarkupHelper::GetBasicTextOrAsWritten(text, platform);
    const Ptr<LocalizationHelper> localization = engine.GetLocalizationHelper();
    if (!localization) {
        label->SetText(plain);
        return;
    }
    // Tooltips keep the alignment that their template gives them, also in right-to-left languages; their lines are
    // still broken for the label's width.
    const Ptr<IViewModel> viewModel = ViewModel;
    const bool isInTooltip = viewModel && Is<ViewModels::GUI::GUITooltip3D>(viewModel->GetParent());
    // Read before the call below, which is handed the label and may realign it.
    const Kelvo::TextAlignment alignment = label->GetAlignment();
    std::string shown = localization->UpdateUILabelText(plain, label);
    if (isInTooltip) {
        label->SetAlignment(alignment);
    }
    label->SetText(std::move(shown));
}

void WexaTextBinding::OnUpdate() {
    WriteBackInput();
}

void WexaTextBinding::WriteBackInput() {
    const Ptr<Kelvo::UIInput> input = _uiInputReceiver;
    if (!input || input->GetValue() == _prevFrameInputText) {
        return;
    }
    // Remembered before the write, so that the same text is sent only once.
    _prevFrameInputText = input->GetValue();
    // Keeps OnChange from replacing the text with its formatted form while the learner is still
    // typing.
    _ignoreChanges = true;
    const Finally reset([this] { _ignoreChanges = false; });
    SetValue(_prevFrameInputText);
}

} // namespace Zemra::Zarar::Helpers::Ploma
