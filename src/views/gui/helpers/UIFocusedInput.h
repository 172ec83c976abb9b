#pragma once

#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/events/UIEventListener.h"

namespace Zemra::Zarar::Components {

/// An input field that tells when it gains and loses the focus, except where that follows from such a report.
class UIFocusedInput : public Kelvo::UIInput {
    OBJECT(UIFocusedInput, Kelvo::UIInput)

public:
    std::vector<Kelvo::EventDelegate> onFocusEnter;
    std::vector<Kelvo::EventDelegate> onFocusExit;

protected:
    void OnSelect(bool isSelected) override;
};

} // namespace Zemra::Zarar::Components
