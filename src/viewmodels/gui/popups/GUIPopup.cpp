/*
 * Opens and closes a popup, counts both, and lets one modal popup at a time take its place.
 * Opening brings up the page and an enclosing popup before this one turns visible; closing
 * releases the modal popup first. Reporting hangs on the visibility property and not on these
 * methods, so a change made by ToggleVisibility is reported too. Sliding is separate: it raises
 * events for the view and keeps its own state.
 */
#include "viewmodels/gui/popups/GUIPopup.h"

#include "engine/IEngine.h"
#include "engine/managers/PopupManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/scheduling/Command.h"
#include "model/gui/GUIPopupModels.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/placeholders/Hand.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<int> GUIPopup::TimesOpenedProperty{{.Flags = Flag::WriteProtected}};
const Property<int> GUIPopup::TimesClosedProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> GUIPopup::HideCursorElementProperty;
const Property<bool> GUIPopup::IsNotificationPopupProperty{
    {.Default = true, .Flags = Flag::WriteProtected | Flag::Internal}};

void GUIPopup::Describe(TypeBuilder<GUIPopup>& type) {
    type.Property("TimesOpened", TimesOpenedProperty)
        .Property("TimesClosed", TimesClosedProperty)
        .Property("HideCursorElement", HideCursorElementProperty)
        .Property("IsNotificationPopup", IsNotificationPopupProperty)
        .Member("SlidePopupCommand", &GUIPopup::_slidePopupCommand)
        .Member("ClosePopupCommand", &GUIPopup::_closePopupCommand);
}

void GUIPopup::Init(Model::GUI::GUIPopupModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    AddCoerceCallback(IsVisibleProperty, {this, &GUIPopup::ReportFullScreenVisibility});
    AddHandler(IsVisibleProperty, {this, &GUIPopup::AnnounceVisibility});
    _slidePopupCommand = Core::Command::Create({this, &GUIPopup::SlidePopup});
    _closePopupCommand = Core::Command::Create({this, &GUIPopup::ClosePopup});
}

void GUIPopup::UpdateContext() {
    SetContext(this);
}

void GUIPopup::OpenPopup() {
    const Ptr<Hand> hand = GetParent<Hand>();
    // A second call on an open popup ends here, so two calls in a row count as one opening.
    if (IsVisible() || (hand && !hand->IsVisible())) {
        return;
    }
    SetProtected(TimesOpenedProperty, GetTimesOpened() + 1);
    const Ptr<GUIPage> page = GetPanel<GUIPage>();
    const Ptr<GUIScreen> screen = GetPanel<GUIScreen>();
    if (page && screen) {
        screen->ShowPage(page->GetId());
    }
    // Only a direct parent that is a popup is opened; its own call then climbs further in the same
    // way.
    if (const Ptr<GUIPopup> outer = Cast<GUIPopup>(GetParent())) {
        outer->OpenPopup();
    }
    // Handlers of Opened run while the popup is still hidden, and those of Closed run after it has
    // been hidden.
    OnOpened(*this);
    SetIsVisible(true);
}

void GUIPopup::ClosePopup() {
    if (!IsVisible()) {
        return;
    }
    ReleaseModalPopup();
    SetProtected(TimesClosedProperty, GetTimesClosed() + 1);
    SetIsVisible(false);
    GetEngineRoot()->GetVoiceManager()->ConversationEnded(GetId());
    OnClosed(*this);
}

void GUIPopup::SetModalPopup(Ptr<GUIPopup> modalPopup) {
    ReleaseModalPopup();
    // Null, or the popup itself, just ends the current modal relation.
    if (!modalPopup || modalPopup == this) {
        return;
    }
    _modalPopup = modalPopup;
    modalPopup->Closed += {this, &GUIPopup::OnModalPopupClosed};
    SetVisibleInHierarchy(false);
}

void GUIPopup::ReleaseModalPopup() {
    // The field is emptied before anything else, so that a call that comes back here during the
    // closing finds nothing left to release.
    const Ptr<GUIPopup> modalPopup = std::exchange(_modalPopup, nullptr);
    if (!modalPopup) {
        return;
    }
    // Detached before the closing, or the Closed event would run OnModalPopupClosed and bring this
    // popup back into sight.
    modalPopup->Closed -= {this, &GUIPopup::OnModalPopupClosed};
    if (modalPopup->IsVisible()) {
        modalPopup->ClosePopup();
    }
}

void GUIPopup::OnModalPopupClosed() {
    ReleaseModalPopup();
    SetVisibleInHierarchy(true);
}

void GUIPopup::SlidePopup() {
    if (_isPresented) {
        ReleaseModalPopup();
        // The flag stays set until OnCloseFinished is called, so another call during the slide
        // asks for closing again.
        OnCloseSlide();
    } else {
        OnShowSlide();
        _isPresented = true;
    }
}

// A coerce callback, so that the manager knows before any handler of the change runs.
bool GUIPopup::ReportFullScreenVisibility(bool isVisible) {
    if (IsFullScreen()) {
        GetEngineRoot()->GetPopupManager()->SetFullScreenPopupVisible(GetId(), isVisible);
    }
    return isVisible;
}

void GUIPopup::AnnounceVisibility(bool isVisible) {
    using Model::Enums::Notification;
    if (IsNotificationPopup()) {
        GetEngineRoot()->BroadcastNotification(isVisible ? Notification::PopupOpened : Notification::PopupClosed);
    }
    if (const auto recorder = GetEngineRoot()->GetPlayHistoryRecorder()) {
        recorder->RecordPropertyValueChange(*this, IsVisibleProperty);
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
