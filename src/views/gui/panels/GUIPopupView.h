#pragma once

#include "views/gui/panels/GUIPanelView.h"

namespace Zemra::Zarar::Interfaces {
class IMessageDialog;
}

namespace Zemra::Zarar::Views {

/// A panel that can slide in and out sideways.
class GUIPopupView : public GUIPanelView {
    PLAIN_OBJECT(GUIPopupView, GUIPanelView)

public:
    void Init(ViewModels::GUI::GUIPopup& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUIPopup& GetViewModel() const;

protected:
    void OnShow() override;

private:
    void ShowSlide();
    void CloseSlide();
    void Slide(float distance, Callback onComplete);
};

/// The popup of the engine's message box, which is modal: behind it lies a catcher of clicks as wide as the view, so
/// that a click on its words or beside them reaches neither the widgets nor the room behind it, only its own buttons.
/// A message shown over the one that it shows is new to the learner, also where its buttons stay in place.
class GUIMessageDialogView : public GUIPopupView {
    PLAIN_OBJECT(GUIMessageDialogView, GUIPopupView)

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void OnMessageReplaced();

    Weak<Kelvo::GameObject> _backdrop;
    Weak<Interfaces::IMessageDialog> _followedDialog;
};

/// The popup of conversations and quizzes. When its countdown has run out, it fades and closes. Each page that it turns
/// to is new to the learner, also where its buttons stay in place.
class GUIDialogueView : public GUIPopupView {
    PLAIN_OBJECT(GUIDialogueView, GUIPopupView)

public:
    ViewModels::GUI::GUIDialogue& GetViewModel() const;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void StartCountdownTimer(float duration);
    void StopCountdownTimer();
    void SetAlpha(float alpha);
    void IsVisibleChangedHandler();
    void OnConversationUpdated(ViewModels::GUI::GUIDialogue& dialogue);
};

namespace GUI {

/// The popup in which the widget kit shows the tooltips of the overlay.
class GUITooltip2DView : public GUIPopupView {
    PLAIN_OBJECT(GUITooltip2DView, GUIPopupView)

public:
    void Init(ViewModels::GUI::GUITooltip2D& viewModel, Ptr<IView> parent);

private:
    void HandleTooltipComponentUpdate();
};

} // namespace GUI

} // namespace Zemra::Zarar::Views
