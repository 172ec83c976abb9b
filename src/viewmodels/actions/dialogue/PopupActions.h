/*
 * Declares a base that keeps the popup id as a property and can check it, and two actions that
 * differ only in what their DoInvoke asks of the popup manager.
 */
#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// An action on the popup that it names by id.
class PopupAction : public Action {
    OBJECT(PopupAction, Action)

public:
    static const Property<std::string> PopupIdProperty;

    std::string GetPopupId() const { return Get(PopupIdProperty); }
    void SetPopupId(const std::string& value) { Set(PopupIdProperty, value); }

    // Throws ElementException when the id is empty.
    void ValidatePopupId() const;
};

class OpenPopupAction : public PopupAction {
    PLAIN_OBJECT(OpenPopupAction, PopupAction)

protected:
    void DoInvoke() override;
};

class ClosePopupAction : public PopupAction {
    PLAIN_OBJECT(ClosePopupAction, PopupAction)

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
