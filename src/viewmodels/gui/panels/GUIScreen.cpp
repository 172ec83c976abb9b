/*
 * Extends the panel with a second collection, its pages, and with being attached to and detached
 * from a screen. Each lifecycle step handles the pages next to the panel's ordinary children:
 * after them when starting up, before them when shutting down. Pages are switched by id in two
 * independent steps, one that shows a page and one that hides the rest. Listeners learn of
 * attaching, detaching and page changes through events.
 */
#include "viewmodels/gui/panels/GUIScreen.h"

#include "engine/IEngine.h"
#include "engine/managers/ClickCounter.h"
#include "model/gui/GUIPanelModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<Ref<BaseCollection<GUIPage>>> GUIScreen::GUIPagesProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::CompactCollection}};
const Property<std::string> GUIScreen::IsClickableBindingProperty{
    {.Default = Model::GUI::GUIScreenModel::DefaultIsClickableBinding,
     .Flags = Flag::WriteProtected | Flag::NoBindings}};
const Property<bool> GUIScreen::IsClickableProperty{{.Default = true}};
const Property<Model::Vector2> GUIScreen::ResolutionProperty{
    {.Default = Model::Vector2::One(), .Flags = Flag::EditorChangeable}};
const Property<Weak<Screen>> GUIScreen::ScreenProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUIScreen::IsClickEnabledProperty{{.Flags = Flag::NonPersistent}};

void GUIScreen::Describe(TypeBuilder<GUIScreen>& type) {
    type.Property("GUIPages", GUIPagesProperty)
        .Property("IsClickableBinding", IsClickableBindingProperty)
        .Property("IsClickable", IsClickableProperty)
        .Property("Resolution", ResolutionProperty)
        .Property("Screen", ScreenProperty)
        .Property("IsClickEnabled", IsClickEnabledProperty)
        .Member("IsPartOfKivtab", &GUIScreen::IsPartOfKivtab);
}

void GUIScreen::Init(Model::GUI::GUIScreenModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Set after the base Init so that this value stands. Showing is left to AttachToScreen.
    SetIsShowOnStart(false);
    SynchronizeWithCollectionModel(GUIPagesProperty, true, true);
}

bool GUIScreen::IsPartOfKivtab() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    // Each link may be absent: without a player, a screen or an element around the screen, the
    // answer is false.
    const Ptr<Element> holder = GetScreen() ? GetScreen()->GetParentElement() : nullptr;
    return player && holder && Helpers::Extensions::ViewableTagExtensions::ContainsTag(*holder, player->GetKivtabTag());
}

void GUIScreen::AttachToScreen(Screen& screen) {
    // The screen and the parent are set before Show, so code that runs during showing can already
    // use them. The event comes last, when listeners can rely on both.
    SetScreen(screen);
    UpdateParent(screen);
    Show();
    AttachedToScreen(screen);
}

void GUIScreen::DetachFromScreen(bool hideImmediately) {
    // The event is raised in either case. Without immediate hiding nothing else changes: the
    // screen property keeps its value, which CancelDetachFromScreen needs.
    DetachedFromScreen();
    if (hideImmediately) {
        Hide();
    }
}

void GUIScreen::CancelDetachFromScreen() {
    // Announces the same screen again without another Show. The screen property is dereferenced
    // unchecked, so call this only after AttachToScreen and while that screen still exists.
    AttachedToScreen(*GetScreen());
}

void GUIScreen::ShowPage(const std::string& pageId) {
    // Without a page collection the call ends here, and ScreenPageShown is not raised.
    if (!GetGUIPages()) {
        return;
    }
    for (const Ptr<GUIPage> page : ListPages()) {
        if (page->GetId() != pageId) {
            continue;
        }
        // Pages that are visible already stay so; HideOtherPagesExcept is the separate step that
        // turns them off. A theory page counts a click on each call, even if it was visible
        // before.
        page->SetIsVisibleForGUIPage(true);
        if (page->GetTrackViewAs() == Model::Enums::TrackType::Theory) {
            GetEngineRoot()->GetClickCounter()->IncreaseTheoryClicks();
        }
    }
    ScreenPageShown(pageId);
}

void GUIScreen::HideOtherPagesExcept(const std::string& pageId) {
    for (const Ptr<GUIPage> page : ListPages()) {
        if (page->GetId() != pageId) {
            page->SetIsVisibleForGUIPage(false);
        }
    }
}

void GUIScreen::VisitChildren(const ChildVisitor& visit) const {
    Super::VisitChildren(visit);
    // A page lies below its screen like any child, so a search for pages finds it and does not look inside.
    for (const Ptr<GUIPage> page : ListPages()) {
        if (visit(*page)) {
            page->VisitChildren(visit);
        }
    }
}

void GUIScreen::Activate() {
    Super::Activate();
    if (const auto pages = GetGUIPages()) {
        pages->Activate();
    }
}

void GUIScreen::Deactivate() {
    if (const auto pages = GetGUIPages()) {
        pages->Deactivate();
    }
    Super::Deactivate();
}

void GUIScreen::Destroy() {
    for (const Ptr<GUIPage> page : ListPages()) {
        page->Destroy();
    }
    Super::Destroy();
}

void GUIScreen::OnShow() {
    Super::OnShow();
    for (const Ptr<GUIPage> page : ListPages()) {
        page->Show();
    }
}

void GUIScreen::OnHide() {
    for (const Ptr<GUIPage> page : ListPages()) {
        // Pages hidden earlier are skipped, as the base class does for ordinary children.
        if (page->IsShown()) {
            page->Hide();
        }
    }
    Super::OnHide();
}

std::vector<Ptr<GUIPage>> GUIScreen::ListPages() const {
    // Callers get a copy, or an empty list when there is no collection, so their loops need no
    // null check and do not depend on later changes to the collection.
    return GetGUIPages() ? GetGUIPages()->ToVector() : std::vector<Ptr<GUIPage>>();
}

} // namespace Zemra::Zarar::ViewModels::GUI
