#include "viewmodels/scene/elements/Element.h"

#include "engine/IEngine.h"
#include "engine/managers/PouringManager.h"
#include "foundation/text/PhrasePreparer.h"
#include "kit/text/Text.h"
#include "model/scene/ScreenModels.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels {

using Core::VoiceOvers::PhrasePreparer::GetWriteablePhrase;

namespace {

/// What a tooltip shows of the text that it is given, read as `text`: the text itself where no phrase mark changes it,
/// as with most, sharing the block that it is given in.
Value WriteablePhraseOf(const Value& given, const std::string& text, const Property<std::string>& shown) {
    std::string written = GetWriteablePhrase(text);
    return given.IsText() && given.GetText() == text && written == text ? given : shown.ToValue(written);
}

} // namespace

void Element::ResetTooltip() {
    OnDefaultTooltipChanged();
    OnDefaultExtendedTooltipChanged();
}

// A notification keeps its text while it shows, whatever else changes meanwhile: its end resets the tooltip, and so
// shows the texts as they are then.

void Element::OnDefaultTooltipChanged() {
    if (!_isNotificationTooltip) {
        SetValueAnyType(TooltipProperty, WriteablePhraseOf(GetValueAnyType(DefaultTooltipProperty), GetDefaultTooltip(),
                                                           TooltipProperty));
    }
}

void Element::OnDefaultExtendedTooltipChanged() {
    if (!_isNotificationTooltip) {
        SetValueAnyType(ExtendedTooltipProperty,
                        WriteablePhraseOf(GetValueAnyType(DefaultExtendedTooltipProperty), GetDefaultExtendedTooltip(),
                                          ExtendedTooltipProperty));
    }
}

void Element::OnAccessibilityTooltipChanged() {
    if (const std::string text = GetAccessibilityTooltip(); !text.empty()) {
        SetDefaultExtendedTooltip(text);
    }
}

void Element::OnGameObjectTooltip(bool isShown) {
    if (GetEngineRoot()->GetPouringManager()->IsPouringModeActive()) {
        return;
    }
    Element& target = FindValidElementForClickEvent();
    // With nothing to say, as the empty place of a thing taken away, the tooltip would show as an empty card.
    const bool hasText = !target.GetTooltip().empty() || !target.GetExtendedTooltip().empty();
    target.SetIsTooltipShown((isShown && hasText) || _isNotificationTooltip);
    if (!isShown) {
        SetIsTooltipShown(false);
    }
}

float Element::CalculateTooltipShowDuration(std::string_view message) {
    const auto length = std::ranges::count_if(Text::ToUtf16(message), std::not_fn(&Text::IsWhiteSpace));
    return std::max(static_cast<float>(length) * TooltipPerCharacterDurationSeconds, TooltipMinimumDurationSeconds);
}

void Element::ShowNotificationTooltip(const std::string& message) {
    _isNotificationTooltip = true;
    SetIsTooltipShown(true);
    SetTooltip(message);
    SetExtendedTooltip("");

    Routine& routine = GetOccasional().NotificationRoutine;
    routine.Stop();
    routine = HideNotificationTooltipAfter(CalculateTooltipShowDuration(message));
    GetEngineRoot()->StartCoroutine(routine);
}

Routine Element::HideNotificationTooltipAfter(float seconds) {
    co_yield WaitForSeconds{seconds};
    EndNotificationTooltip();
}

// A notification hidden early ends its wait as well, which would otherwise hide the tooltip again later, even one
// that the pointer has brought back meanwhile.
void Element::HideNotificationTooltip() {
    if (_occasional) {
        _occasional->NotificationRoutine.Stop();
    }
    EndNotificationTooltip();
}

void Element::EndNotificationTooltip() {
    _isNotificationTooltip = false;
    SetIsTooltipShown(false);
    ResetTooltip();
}

Screen& Element::GetTooltipScreen() {
    Ref<Screen>& screen = GetOccasional().TooltipScreen;
    if (!screen) {
        screen = Make<Screen>(*Make<Model::ScreenModel>(), this);
        screen->SetForceTreatAsNonPersistent(true);
        screen->SetGameObjectId("TooltipScreen");
        screen->SetType(Model::ScreenType::Tooltip);
        screen->Activate();
    }
    return *screen;
}

} // namespace Zemra::Zarar::ViewModels
