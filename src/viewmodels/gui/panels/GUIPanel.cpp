/*
 * Ties a panel's child collection to the list in its model and then passes each lifecycle step on
 * to the children. Activation and showing run the base class first and the children after it;
 * deactivation and hiding go the other way round, so children stop while their container is still
 * up. VisitChildren is the shared walk below the panel, which subclasses extend with their own
 * kinds of children. A panel without a widget as parent also listens for screen size changes and
 * places itself again.
 */
#include "viewmodels/gui/panels/GUIPanel.h"

#include "engine/IEngine.h"
#include "foundation/scheduling/Command.h"
#include "model/gui/GUIPanelModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/controls/GUIScrollBar.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<bool> GUIPanel::ColliderProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIPanel::IsFullScreenProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIPanel::HiddenByFullScreenProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// The text is a binding that the panel's view makes on its objects, not one that the view model resolves.
const Property<std::string> GUIPanel::ColliderBindingProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NoBindings}};
const Property<bool> GUIPanel::IsHiddenByMediaProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIPanel::IsStaticProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<BaseCollection<GUIBase>>> GUIPanel::GUIChildrenProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::CompactCollection}};

void GUIPanel::Describe(TypeBuilder<GUIPanel>& type) {
    type.Property("Collider", ColliderProperty)
        .Property("IsFullScreen", IsFullScreenProperty)
        .Property("HiddenByFullScreen", HiddenByFullScreenProperty)
        .Property("ColliderBinding", ColliderBindingProperty)
        .Property("IsHiddenByMedia", IsHiddenByMediaProperty)
        .Property("IsStatic", IsStaticProperty)
        .Property("GUIChildren", GUIChildrenProperty)
        .Member("IsPanelViewDirty", &GUIPanel::IsPanelViewDirty)
        .Member("ScrollBar", &GUIPanel::GetScrollBar)
        .Member("ShowOtherPanel", &GUIPanel::_showOtherPanelCommand);
}

void GUIPanel::Init(Model::GUI::GUIPanelModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _showOtherPanelCommand = Core::Command::Create<std::string>({this, &GUIPanel::ShowOtherPanel});
    // A model without a list gets an empty one here, before the collection is synchronized with
    // the model below.
    if (!model.GUIChildren) {
        model.GUIChildren = Make<List<Model::GUI::GUIViewBaseModel>>();
    }
    SynchronizeWithCollectionModel(GUIChildrenProperty, true, true);
}

void GUIPanel::SetScrollBar(Ptr<GUIScrollBar> value) {
    _scrollBar = value;
}

void GUIPanel::ShowOtherPanel(const std::string& id) {
    const Ptr<GUIPanel> parent = Cast<GUIPanel>(GetParent());
    if (!parent) {
        return;
    }
    // Only panels are switched off, so other children of the parent keep their visibility. With
    // panels A, B and C and the id "B", all three go invisible and B comes back; an id that
    // matches nothing leaves all three invisible.
    for (const Ptr<GUIBase> sibling : *parent->GetGUIChildren()) {
        if (Is<GUIPanel>(sibling)) {
            sibling->SetIsVisible(false);
        }
    }
    if (const Ptr<GUIBase> chosen = parent->GetGUIChildren()->GetItem(id)) {
        chosen->SetIsVisible(true);
    }
}

void GUIPanel::SetVisibleInHierarchy(bool isVisible) {
    // The climb ends at the first panel that has no panel as parent. Passing false therefore hides
    // the enclosing panels too, not just this one.
    for (Ptr<GUIPanel> panel = this; panel; panel = panel->GetParent<GUIPanel>()) {
        panel->SetIsVisible(isVisible);
    }
}

void GUIPanel::VisitChildren(const ChildVisitor& visit) const {
    for (const Ptr<GUIBase> child : *GetGUIChildren()) {
        // A child is visited before its own content. Returning false skips only what lies inside
        // that child: if A contains A1 and stands before B, a false for A still leads on to B.
        if (visit(*child) && Is<GUIPanel>(child)) {
            Cast<GUIPanel>(child)->VisitChildren(visit);
        }
    }
}

void GUIPanel::Activate() {
    Super::Activate();
    GetGUIChildren()->Activate();
    // Popups and pages apply their visibility rules to what the document said.
    InvokePropertyChangedHandlersOnce(IsVisibleProperty);
}

void GUIPanel::Deactivate() {
    GetGUIChildren()->Deactivate();
    Super::Deactivate();
}

void GUIPanel::Destroy() {
    // The loop runs over a copy of the list, so it is not disturbed if the collection changes
    // while a child is destroyed.
    for (const Ptr<GUIBase> child : GetGUIChildren()->ToVector()) {
        child->Destroy();
    }
    Super::Destroy();
    // By now the list is cut off from the model, which keeps its children for whoever uses it again.
    GetGUIChildren()->Clear();
}

void GUIPanel::OnLoad() {
    Super::OnLoad();
    SubscribeToScreenSizeChange();
}

void GUIPanel::OnShow() {
    Super::OnShow();
    for (const Ptr<GUIBase> child : *GetGUIChildren()) {
        child->Show();
    }
}

void GUIPanel::OnHide() {
    for (const Ptr<GUIBase> child : *GetGUIChildren()) {
        // Children that are already hidden are passed over, so their hiding steps do not run a
        // second time.
        if (child->IsShown()) {
            child->Hide();
        }
    }
    Super::OnHide();
}

void GUIPanel::SubscribeToScreenSizeChange() {
    // A nested panel makes no subscription of its own; only the outermost one reacts to the event.
    if (!GetParent<GUIWidget>()) {
        GetEngineRoot()->ScreenSizeUpdate += {this, &GUIPanel::PlaceOnScreen};
    }
}

void GUIPanel::PlaceOnScreen() {
    // The subscription is made on loading, so the event can arrive while the panel is inactive,
    // and is then ignored. The size is updated first, so that the position handlers work with the
    // new one.
    if (IsActive()) {
        UpdateSize();
        InvokePropertyChangedHandlersOnce(PositionProperty);
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
