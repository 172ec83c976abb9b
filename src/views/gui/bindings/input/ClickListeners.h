#pragma once

#include "model/Enums.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Interfaces {
class IClickable;
}

namespace Zemra::Zarar::ViewModels::GUI {
class GUIButton;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Passes clicks on to a button while the simulation plays, and repeats them while one in hold mode is held.
class GUIButtonClickListener : public Kelvo::Component {
    OBJECT(GUIButtonClickListener, Kelvo::Component)

public:
    Weak<ViewModels::GUI::GUIButton> ViewModel;

    Model::GUI::ButtonClickMode GetClickMode() const;
    /// Whether a click on the button has any effect: only while the simulation plays, and only on a button that is
    /// clickable. The page switch of a navigating button asks the same.
    static bool TakesClicks(Ptr<const ViewModels::GUI::GUIButton> button);

    virtual void OnClick(Model::HandType handType);
    void OnPress(bool isOver);
    /// Also during a pause.
    void OnGameObjectClick(Model::HandType handType);
    /// Lets a swap button of the object show its pressed sprite.
    void UpdateSwapButton();

private:
    Routine RapidClick();
    void ClickOnce();

    bool _isPressed = false;
};

/// Passes clicks on to any clickable view model while the simulation plays.
class GUIClickableClickListener : public Kelvo::Component {
    OBJECT(GUIClickableClickListener, Kelvo::Component)

public:
    Weak<Interfaces::IClickable> ViewModel;

    virtual void OnClick(Model::HandType handType);
    void OnGameObjectClick(Model::HandType handType);
    void UpdateSwapButton();
};

} // namespace Zemra::Zarar::Helpers::Ploma
