/*
 * Runs the GUI screen that a screen displays. An activation that finds no GUI screen clones the
 * GUIScreenItem and keeps the clone for later activations; a tooltip returns before that step, so
 * other methods allow for a missing GUI. Hiding is either direct, through OnHide, or a fade in two
 * calls, StartHide and then FinishHide or CancelHidingProcess, with _isStartHiding telling the two
 * apart. Questions of focus are passed to the parent element.
 */
#include "viewmodels/scene/screens/Screen.h"

#include "core/attached/AttachedProperties.h"
#include "model/gui/GUIPanelModels.h"
#include "model/scene/ScreenModels.h"
#include "viewmodels/base/ModelCloning.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels {

const Property<Weak<GUI::GUIScreen>> Screen::GUIScreenItemProperty{
    {.Flags = Flag::Reference | Flag::Internal | Flag::WriteProtected, .DefaultSource = "GUIScreenItemsRoot"}};
const Property<Ref<GUI::GUIScreen>> Screen::GUIScreenProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};
const Property<float> Screen::ScaleProperty{{.Flags = Flag::WriteProtected}};
const Property<Model::ScreenType> Screen::TypeProperty{{.Flags = Flag::WriteProtected}};

void Screen::Describe(TypeBuilder<Screen>& type) {
    type.Property("GUIScreenItem", GUIScreenItemProperty)
        .Property("GUIScreen", GUIScreenProperty)
        .Property("Scale", ScaleProperty)
        .Property("Type", TypeProperty)
        .Member("IsStartHiding", &Screen::IsStartHiding);
}

// The model's runtime type picks the class, so a mapping for it has to be registered before the
// first call.
Ref<Screen> Screen::Instantiate(Model::ScreenModel& model, IViewModel& parent) {
    Ref<Screen> screen =
        parent.GetEngineRoot()->GetIoCContainer()->GetInstance<Screen>(model.RuntimeType(), model, parent);
    if (!screen) {
        throw ElementException(model,
                               "Failed to instantiate new Screen ViewModel of type {0}, most probably because that "
                               "type is not registered yet at IoCContainer",
                               model.RuntimeType().GetFullName());
    }
    return screen;
}

void Screen::Init(Model::ScreenModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithNullableModel(GUIScreenProperty, false);
}

void Screen::Activate() {
    Super::Activate();
    if (GetType() == Model::ScreenType::Tooltip) {
        return;
    }
    if (!GetGUIScreen()) {
        UpdateGUIScreen(GetGUIScreenItemClone());
    }
    GetGUIScreen()->Activate();
}

void Screen::Deactivate() {
    DeactivateGUIScreen();
    Super::Deactivate();
}

void Screen::Destroy() {
    if (const Ptr<GUI::GUIScreen> gui = GetGUIScreen(); gui && !IsActive()) {
        // The GUI is taken down while this screen still exists, and the reference is cleared
        // before the base class is destroyed.
        DeactivateGUIScreen();
        gui->Destroy();
        UpdateGUIScreen(nullptr);
    }
    Super::Destroy();
}

void Screen::DeactivateGUIScreen() {
    if (const Ptr<GUI::GUIScreen> gui = GetGUIScreen(); gui && gui->IsActive()) {
        gui->Deactivate();
    }
}

// Cloning leaves the item itself untouched: activation, showing and the changes below affect only
// this screen's copy.
Ref<GUI::GUIScreen> Screen::GetGUIScreenItemClone() {
    const Ptr<GUI::GUIScreen> item = GetGUIScreenItem();
    if (!item) {
        throw ElementException(this, "GUI Screen cannot be empty");
    }
    const auto model =
        Helpers::Extensions::JvdModelExtensions::CloneFor(item->GetModel<Model::GUI::GUIScreenModel>(), this);
    model->SetExternalXmlPath(std::nullopt);
    auto clone = Make<GUI::GUIScreen>(*model, this);
    Core::AttachedProperties::IsCreatedByScreen.SetValue(*clone, true);
    return clone;
}

// Replaces the item and, on request, the clone made from it. The state is read before Hide and
// Deactivate change it, then restored in the opposite order. Clearing the GUI screen makes
// Activate clone the new item; an inactive screen waits for its next activation.
void Screen::ResetGUIScreenItem(Ptr<GUI::GUIScreen> item, bool resetGUIScreen) {
    SetProtected(GUIScreenItemProperty, item);
    if (!resetGUIScreen) {
        return;
    }
    const bool wasShown = IsShown();
    const bool wasActive = IsActive();
    if (wasShown) {
        Hide();
    }
    if (wasActive) {
        Deactivate();
    }
    UpdateGUIScreen(nullptr);
    if (wasActive) {
        Activate();
    }
    if (wasShown) {
        Show();
    }
}

void Screen::StartHide() {
    if (!IsShown()) {
        throw ElementException(this, "Trying to start hide UIScreen '{0}', which is not shown. It is currently hidden",
                               GetId());
    }
    _isStartHiding = true;
    if (const Ptr<GUI::GUIScreen> gui = GetGUIScreen()) {
        // The screen still counts as shown here; FinishHide does the actual hiding.
        gui->DetachFromScreen(false);
    }
}

void Screen::FinishHide() {
    if (const Ptr<GUI::GUIScreen> gui = GetGUIScreen(); gui && gui->IsShown()) {
        gui->Hide();
    }
    // Two owners may wait for the same fade, the element's hover and a pour over it: the second finds the screen
    // hidden already, and there is nothing left to hide.
    if (IsShown()) {
        Hide();
    }
    // Cleared last: OnHide, run by Hide above, reads the flag and would otherwise detach the GUI a
    // second time.
    _isStartHiding = false;
}

void Screen::CancelHidingProcess() {
    if (!_isStartHiding) {
        throw ElementException(this, "Trying to cancel hide Screen '{0}', which is not in hiding process", GetId());
    }
    _isStartHiding = false;
    if (const Ptr<GUI::GUIScreen> gui = GetGUIScreen()) {
        gui->CancelDetachFromScreen();
    }
}

void Screen::OnHide() {
    Super::OnHide();
    if (const Ptr<GUI::GUIScreen> gui = GetGUIScreen(); gui && !_isStartHiding) {
        // It is shown only once a view has attached it, and is hidden already when it has been deactivated.
        gui->DetachFromScreen(gui->IsShown());
    }
}

// An element that is not focusable itself passes the question up to its own focusable parent.
Ptr<Focusable> Screen::GetFocusableParent() const {
    const Ptr<Element> element = GetParentElement();
    return element->IsFocusableAdjusted() ? Ptr<Focusable>(element) : element->GetFocusableParent();
}

// The parent element counts as an ancestor of its screen, hence the equality test before asking
// the element about its own parents.
bool Screen::IsChildOf(Ptr<Focusable> focusable) const {
    const Ptr<Element> element = GetParentElement();
    return element == focusable || element->IsChildOf(focusable);
}

} // namespace Zemra::Zarar::ViewModels
