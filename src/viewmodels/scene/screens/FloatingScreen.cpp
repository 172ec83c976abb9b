/*
 * Gives a floating screen its label base, a panel with one button whose click flips IsGUIVisible.
 * Init either takes the panel of a sibling on the same game object or makes one, and the maker
 * alone activates, shows, hides and deactivates it. Activate and Deactivate mirror each other in
 * the handlers they add and remove. Lock and visibility changes are passed on to the button and
 * the panel.
 */
#include "viewmodels/scene/screens/FloatingScreen.h"

#include "model/gui/GUIControlModels.h"
#include "model/gui/GUIPanelModels.h"
#include "model/scene/ScreenModels.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels {
namespace {

Ref<Model::GUI::GUIPanelModel> CreateLabelBaseModel() {
    const auto button = Make<Model::GUI::GUIButtonModel>();
    button->Position = "-50,-50";
    button->InitialSize = "100,100";
    button->ImageSource = "StickyBase";
    button->Disabled = Model::Color::FromBytes(128, 128, 128, 255);

    auto panel = Make<Model::GUI::GUIPanelModel>();
    panel->Id = FloatingScreen::LabelBasePanelId;
    // GetLabelBaseButton takes child 0 and casts it to a button, so this button has to stay the
    // first child.
    panel->GUIChildren->Add(button);
    return panel;
}

} // namespace

const Property<bool> FloatingScreen::IsLockedProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> FloatingScreen::IsGUIVisibleProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<Ref<GUI::GUIPanel>> FloatingScreen::LabelBaseProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void FloatingScreen::Describe(TypeBuilder<FloatingScreen>& type) {
    type.Property("IsLocked", IsLockedProperty)
        .Property("IsGUIVisible", IsGUIVisibleProperty)
        .Property("LabelBase", LabelBaseProperty)
        .Member("LabelBaseButton", &FloatingScreen::GetLabelBaseButton)
        .Member("HasOwnLabelBase", &FloatingScreen::HasOwnLabelBase);
}

void FloatingScreen::Init(Model::FloatingScreenModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SetProtected(LabelBaseProperty, GetOrCreateLabelBase());
}

// The first screen of a game object finds no panel, since its own property is still unset, and
// makes one. With three screens on one object, the second and third reuse it and leave
// _hasOwnLabelBase false.
Ref<GUI::GUIPanel> FloatingScreen::GetOrCreateLabelBase() {
    for (const Ptr<Screen> screen : GetParentElement()->GetUIScreens()) {
        const Ptr<FloatingScreen> sibling = Cast<FloatingScreen>(screen);
        if (sibling && sibling->GetGameObjectId() == GetGameObjectId() && sibling->GetLabelBase()) {
            return sibling->GetLabelBase();
        }
    }
    _hasOwnLabelBase = true;
    return Make<GUI::GUIPanel>(*CreateLabelBaseModel(), this);
}

Ptr<GUI::GUIButton> FloatingScreen::GetLabelBaseButton() const {
    return GetLabelBase() ? Cast<GUI::GUIButton>(GetLabelBase()->GetGUIChildren()->GetItem(0)) : nullptr;
}

void FloatingScreen::Activate() {
    Super::Activate();
    GetParentElement()->PriorityClickActions += {this, &FloatingScreen::ClickButtonIfHit};
    AddHandler(IsLockedProperty, {this, &FloatingScreen::OnIsLockedChanged});
    AddHandler(IsVisibleProperty, {this, &FloatingScreen::OnIsVisibleChanged});
    // Screens that share a panel all subscribe to the same button, so one click toggles the GUI of
    // each active one.
    GetLabelBaseButton()->Click += {this, &FloatingScreen::ToggleGUI};
    if (_hasOwnLabelBase) {
        GetLabelBase()->Activate();
    }
}

void FloatingScreen::Deactivate() {
    GetParentElement()->PriorityClickActions -= {this, &FloatingScreen::ClickButtonIfHit};
    RemoveHandler(IsLockedProperty, {this, &FloatingScreen::OnIsLockedChanged});
    RemoveHandler(IsVisibleProperty, {this, &FloatingScreen::OnIsVisibleChanged});
    GetLabelBaseButton()->Click -= {this, &FloatingScreen::ToggleGUI};
    if (_hasOwnLabelBase) {
        GetLabelBase()->Deactivate();
    }
    Super::Deactivate();
}

void FloatingScreen::OnShow() {
    Super::OnShow();
    if (_hasOwnLabelBase) {
        GetLabelBase()->Show();
        // The handlers run here even without a change, so the button takes its clickable state
        // from the current lock value.
        InvokePropertyChangedHandlersOnce(IsLockedProperty);
    }
    InvokePropertyChangedHandlersOnce(IsVisibleProperty);
}

void FloatingScreen::OnHide() {
    // The panel may be hidden already, and Hide is called only on a shown one.
    if (_hasOwnLabelBase && GetLabelBase()->IsShown()) {
        GetLabelBase()->Hide();
    }
    Super::OnHide();
}

bool FloatingScreen::ClickButtonIfHit(Model::HandType handType, bool saveInPlayHistory) {
    // The lock is tested first, so the view is not asked while the screen is locked.
    if (IsLocked() || !CheckClickHit.AskLast(false)) {
        return false;
    }
    GetLabelBaseButton()->OnGameObjectClick(handType, saveInPlayHistory);
    return true;
}

void FloatingScreen::OnIsLockedChanged() {
    GetLabelBaseButton()->SetIsClickable(!IsLocked());
}

void FloatingScreen::OnIsVisibleChanged() {
    GetLabelBase()->SetIsVisible(IsVisible());
}

} // namespace Zemra::Zarar::ViewModels
