#pragma once

#include "playhistory/actions/AutomatedInteraction.h"

namespace Zemra::Zarar::Interfaces {
class IClickable;
}

namespace Zemra::Zarar::Model::Actions {
class ClickModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Clicks an element or a button once the hands are still. It waits for a target that it cannot find, and gives
/// up silently on one that stays unclickable.
class Click : public AutomatedInteraction {
    OBJECT(Click, AutomatedInteraction)

public:
    /// Follows the player's primary hand.
    static const Property<Model::HandType> HandProperty;

    void Init(Model::Actions::ClickModel& model, Ptr<IViewModel> parent);

    Model::HandType GetHand() const { return Get(HandProperty); }
    void SetHand(Model::HandType value) { Set(HandProperty, value); }
    bool IsClickDone() const { return _isClickDone; }
    std::string GetTargetInfo() const;
    std::string GetHeldElementInfo() const;
    std::string GetInfo() const override;
    std::string ToString() const override;
    bool IsSkippableByPlayHistory() const override;

    void Activate() override;
    void Deactivate() override;

protected:
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;

private:
    bool CanClick(const Element& element) const;
    void PrepareToClickElement(Element& element, Model::HandType hand);
    void ClickTarget(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
                     bool rotateTowards);
    void FinishClick();
    void PrimaryHandChangedHandler();

    Weak<Player> _followedPlayer;
    Weak<Element> _targetElement;
    Weak<Element> _currentHeldElement;
    int _updatesWithoutClick = 0;
    bool _isClickDone = false;
    /// A clicker may press a button frames later, once nothing covers it; one invocation presses it once.
    bool _isButtonPressAsked = false;
    bool _isElementPressAsked = false;
};

/// Raises the tablet by clicking it.
class ShowKivtabClick : public Click {
    PLAIN_OBJECT(ShowKivtabClick, Click)

public:
    void Init(Ptr<IViewModel> parent);
    Ptr<Element> TryFindTarget() override;
};

/// Lowers the tablet by the button on its first page.
class HideKivtabClick : public Click {
    PLAIN_OBJECT(HideKivtabClick, Click)

public:
    static constexpr std::string_view ShrinkKivtabCommand = "ShrinkKivtabCommand";

    void Init(Ptr<IViewModel> parent);
    Ptr<Element> TryFindTarget() override { return nullptr; }
    void Activate() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
