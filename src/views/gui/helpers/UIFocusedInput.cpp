/*
 * Runs the enter or exit delegates on a change of focus, one report at a time across all inputs,
 * as the flag is global.
 */
#include "views/gui/helpers/UIFocusedInput.h"

namespace Zemra::Zarar::Components {
namespace {

struct FocusReport {
    bool IsUnderWay = false;
};

} // namespace

void UIFocusedInput::Describe(TypeBuilder<UIFocusedInput>& type) {
    type.Field("onFocusEnter", &UIFocusedInput::onFocusEnter).Field("onFocusExit", &UIFocusedInput::onFocusExit);
}

void UIFocusedInput::OnSelect(bool isSelected) {
    Super::OnSelect(isSelected);
    // A nested call leaves here before the guard below exists, so the outer call alone clears the
    // flag.
    if (std::exchange(Global<FocusReport>().IsUnderWay, true)) {
        return;
    }
    const Finally done([] { Global<FocusReport>().IsUnderWay = false; });
    Kelvo::EventDelegate::Execute(isSelected ? onFocusEnter : onFocusExit);
}

} // namespace Zemra::Zarar::Components
