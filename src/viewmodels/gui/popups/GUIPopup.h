#pragma once

#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A panel that opens and closes as a unit, and is the context of the bindings inside it. It may hold one modal
/// popup, which hides it until that closes.
class GUIPopup : public GUIPanel {
    OBJECT(GUIPopup, GUIPanel)

public:
    static const Property<int> TimesOpenedProperty;
    static const Property<int> TimesClosedProperty;
    static const Property<bool> HideCursorElementProperty;
    /// Changes of its visibility are broadcast.
    static const Property<bool> IsNotificationPopupProperty;

    void Init(Model::GUI::GUIPopupModel& model, Ptr<IViewModel> parent);

    int GetTimesOpened() const { return Get(TimesOpenedProperty); }
    int GetTimesClosed() const { return Get(TimesClosedProperty); }
    bool GetHideCursorElement() const { return Get(HideCursorElementProperty); }
    void SetHideCursorElement(bool value) { Set(HideCursorElementProperty, value); }
    bool IsNotificationPopup() const { return Get(IsNotificationPopupProperty); }

    /// Also brings up its page and the popup around it. It does nothing on a hand that is hidden.
    void OpenPopup();
    virtual void ClosePopup();
    /// Neither counts nor raises `Opened` or `Closed`.
    void ToggleVisibility() { SetIsVisible(!IsVisible()); }

    void SetModalPopup(Ptr<GUIPopup> modalPopup);
    /// Closes the modal popup without coming back into sight.
    void ReleaseModalPopup();

    void SlidePopup();
    /// The view has finished sliding out.
    void OnCloseFinished() { _isPresented = false; }

    void OnShowSlide() { ShowSlide(); }
    void OnCloseSlide() { CloseSlide(); }
    void OnOpened(GUIPopup& popup) { Opened(popup); }
    void OnClosed(GUIPopup& popup) { Closed(popup); }

    void UpdateContext() override;

    Event<GUIPopup&> Opened;
    Event<GUIPopup&> Closed;
    Event<> ShowSlide;
    Event<> CloseSlide;

private:
    void OnModalPopupClosed();
    bool ReportFullScreenVisibility(bool isVisible);
    void AnnounceVisibility(bool isVisible);

    Ref<Core::Command> _slidePopupCommand;
    Ref<Core::Command> _closePopupCommand;
    Weak<GUIPopup> _modalPopup;
    bool _isPresented = false;
};

} // namespace Zemra::Zarar::ViewModels::GUI
