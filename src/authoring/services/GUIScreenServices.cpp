/*
 * Keeps track of the editable GUI screens and of the page settings that GUI editing overrides.
 * GUIScreenService fills its lists from the engine's lookup, follows additions, removals and
 * showing changes, and reacts to persistent edits by rebuilding the item behind the edited screen.
 * GUIPageVisibilityService overrides the pages of one screen and holds their former settings in a
 * map. The two meet in UpdateGUIScreenItem, which takes those settings by page id so that the
 * rebuilt item does not inherit the overrides. Init must run before Initialize, which already
 * fills the collections created there.
 */
#include "authoring/services/GUIScreenServices.h"

#include "authoring/helpers/GlobalChangeDetector.h"
#include "authoring/protocol/BuilderAttachedProperties.h"
#include "authoring/save/SaveService.h"
#include "core/attached/AttachedProperties.h"
#include "core/markup/MarkupExtension.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/gui/GUIPanelModels.h"
#include "viewmodels/base/ModelCloning.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Builder::Services {

using Helpers::GlobalChangeDetectors::GlobalChangeDetector::ActiveViewModelPersistentChanges;
using ViewModels::Base;
using ViewModels::Screen;
using ViewModels::Viewable;
using ViewModels::GUI::GUIPage;
using ViewModels::GUI::GUIScreen;

void GUIScreenService::Describe(TypeBuilder<GUIScreenService>& type) {
    type.Member("ShownGUIScreens", &GUIScreenService::_shownGUIScreens);
}

void GUIScreenService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
    const Ptr<IViewModel> engine = Cast<IViewModel>(&GetEngine());
    _allGUIScreens = Make<BaseCollection<GUIScreen>>(engine, false);
    _shownGUIScreens = Make<BaseCollection<GUIScreen>>(engine, false);
}

void GUIScreenService::Initialize() {
    const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup();
    if (lookup) {
        // Screens already in the lookup are added by hand, since the handlers attached below
        // report only later changes.
        for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
            if (IsAllowableGUIScreen(value)) {
                Add(CastOrThrow<GUIScreen>(value));
            }
        }
        lookup->ItemAddedToSelfOrChild += {this, &GUIScreenService::LookupItemAddedHandler};
        lookup->ItemRemovedFromSelfOrChild += {this, &GUIScreenService::LookupItemRemovedHandler};
    }
    ActiveViewModelPersistentChanges().Add({this, &GUIScreenService::PersistentChangeHandler});
    _isSubscribed = true;
}

void GUIScreenService::Destroy() {
    // Without a completed Initialize there is nothing to detach, and a second call also ends here.
    if (!_isSubscribed) {
        return;
    }
    _isSubscribed = false;
    ActiveViewModelPersistentChanges().Remove({this, &GUIScreenService::PersistentChangeHandler});
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        lookup->ItemAddedToSelfOrChild -= {this, &GUIScreenService::LookupItemAddedHandler};
        lookup->ItemRemovedFromSelfOrChild -= {this, &GUIScreenService::LookupItemRemovedHandler};
    }
    // GetAllGUIScreens returns a copy, so Remove can shrink the collection while this loop runs.
    for (const Ptr<GUIScreen>& screen : GetAllGUIScreens()) {
        Remove(*screen);
    }
}

void GUIScreenService::ReleaseReferences() {
    _allGUIScreens = nullptr;
    _shownGUIScreens = nullptr;
    Super::ReleaseReferences();
}

std::vector<Ptr<GUIScreen>> GUIScreenService::GetAllGUIScreens() const {
    // After ReleaseReferences the collection is null, and callers then get an empty list.
    return _allGUIScreens ? std::vector<Ptr<GUIScreen>>(_allGUIScreens->begin(), _allGUIScreens->end())
                          : std::vector<Ptr<GUIScreen>>();
}

void GUIScreenService::Add(GUIScreen& guiScreen) {
    // The check keeps a screen from being listed twice and from getting the showing handler twice.
    // Remove mirrors it, so adding and removing stay balanced even when a caller repeats them.
    if (_allGUIScreens->Contains(&guiScreen)) {
        return;
    }
    _allGUIScreens->Add(&guiScreen);
    // The handler reports changes only, so a screen that is already showing has to enter the shown
    // list here.
    if (guiScreen.IsShowing()) {
        _shownGUIScreens->Add(&guiScreen);
    }
    guiScreen.AddHandler(Viewable::IsShowingProperty, {this, &GUIScreenService::IsShowingChangedHandler});
}

void GUIScreenService::Remove(GUIScreen& guiScreen) {
    if (!_allGUIScreens->Contains(&guiScreen)) {
        return;
    }
    guiScreen.RemoveHandler(Viewable::IsShowingProperty, {this, &GUIScreenService::IsShowingChangedHandler});
    if (_shownGUIScreens->Contains(&guiScreen)) {
        _shownGUIScreens->Remove(&guiScreen);
    }
    _allGUIScreens->Remove(&guiScreen);
}

bool GUIScreenService::IsKivtabGUIScreen(const GUIScreen& guiScreen) const {
    // The tablet's screen is recognised through the hand that holds the tablet now. With no player
    // or no such hand, the answer is false for any screen.
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    return hand && hand->GetKivtabGuiScreen() == &guiScreen;
}

bool GUIScreenService::IsAllowableGUIScreen(Ptr<DependencyObject> dependencyObject) const {
    const Ptr<GUIScreen> screen = Cast<GUIScreen>(dependencyObject);
    if (!screen || Is<ViewModels::GUI::GUITooltip3D>(screen)) {
        return false;
    }
    const Ptr<ViewModels::GUIBase> itemsRoot = GetEngine().GetGUIScreenItemsRoot();
    // Items are the direct children of the items root. They are templates for the screens made
    // from them, so an edit goes to such a screen and reaches the item through
    // UpdateGUIScreenItem.
    if (itemsRoot && screen->GetParent() == Ptr<IViewModel>(itemsRoot)) {
        return false;
    }
    return screen->GetId() != DroneGUIScreenId && !IsKivtabGUIScreen(*screen);
}

void GUIScreenService::LookupItemAddedHandler(const std::string& /*key*/, DependencyObject& value) {
    if (IsAllowableGUIScreen(&value)) {
        Add(CastOrThrow<GUIScreen>(value));
    }
}

void GUIScreenService::LookupItemRemovedHandler(const std::string& /*key*/, DependencyObject& value) {
    // No test for allowable screens is needed here, because Remove ignores a screen that was not
    // listed. A screen that was listed is removed even if it would no longer pass that test.
    if (const Ptr<GUIScreen> screen = Cast<GUIScreen>(&value)) {
        Remove(*screen);
    }
}

void GUIScreenService::IsShowingChangedHandler(DependencyObject& sender,
                                               const DependencyPropertyChangedEventArgs& change) {
    GUIScreen& screen = CastOrThrow<GUIScreen>(sender);
    // Membership is checked in both directions, so a repeated notification neither adds a
    // duplicate nor removes a missing entry.
    const bool isListed = _shownGUIScreens->Contains(&screen);
    if (change.NewValue.As<bool>()) {
        if (!isListed) {
            _shownGUIScreens->Add(&screen);
        }
    } else if (isListed) {
        _shownGUIScreens->Remove(&screen);
    }
}

void GUIScreenService::PersistentChangeHandler(Base& viewModel, const DependencyProperty* property) {
    // The change may come from the GUI screen itself or from something inside it. Both lead to the
    // same enclosing screen, whose whole item is then rebuilt.
    Ptr<GUIScreen> guiScreen = Cast<GUIScreen>(&viewModel);
    if (!guiScreen) {
        guiScreen = viewModel.GetParent<GUIScreen>();
    }
    if (!guiScreen || !IsAllowableGUIScreen(guiScreen) ||
        !Zarar::Core::AttachedProperties::IsCreatedByScreen.GetValue(*guiScreen)) {
        return;
    }
    // UpdateVisibilityFor writes these two page properties for the preview, so a change to them
    // does not rebuild the item. The same property on another kind of widget, such as IsVisible on
    // one inside the page, still does.
    if (Is<GUIPage>(viewModel) &&
        (property == &Viewable::IsVisibleProperty || property == &GUIPage::IsDefaultProperty)) {
        return;
    }
    UpdateGUIScreenItem(*guiScreen);
}

void GUIScreenService::UpdateGUIScreenItem(GUIScreen& guiScreen) {
    // The edited GUI screen must have a Screen as its parent, and that screen must have an item.
    // Require and CastOrThrow enforce this before anything is destroyed.
    Screen& editedScreen = CastOrThrow<Screen>(Require(guiScreen.GetParent(), "screen"));
    const Ref<GUIScreen> oldItem = &Require(editedScreen.GetGUIScreenItem(), "GUIScreenItem");
    BaseCollection<GUIScreen>& items = Require(GetEngine().GetGUIScreenItems(), "GUIScreenItems");
    const Ptr<ViewModels::GUIBase> itemsRoot = GetEngine().GetGUIScreenItemsRoot();
    // The screens that use the old item are collected while it still exists, since they are found
    // by comparing their item with it. The edited screen is among them if the lookup holds it.
    std::vector<Ptr<Screen>> users;
    if (const Ptr<Zarar::Core::HierarchicalDictionary> lookup = GetEngine().GetLookup()) {
        for (const Ptr<DependencyObject>& value : lookup->GetValuesInSelfAndChildren()) {
            if (const Ptr<Screen> screen = Cast<Screen>(value); screen && screen->GetGUIScreenItem() == oldItem) {
                users.push_back(screen);
            }
        }
    }
    // The id is copied before the old item is destroyed, because the new item has to take it over.
    const std::string itemId = oldItem->GetId();
    oldItem->Destroy();
    items.Remove(oldItem);

    const Ptr<GUIPageVisibilityService> pages = GetBuilder().GetGUIPageVisibilityService();
    const GUIPageVisibilityBackups backups = pages ? pages->GetBackupsById() : GUIPageVisibilityBackups();
    // Runs on the models being cloned and changes only pages that have a backup. Empty text stands
    // for the default and becomes "true" for visibility and false for IsDefault. For example, a
    // backup of {"", "True"} gives a visible default page, while {"false", ""} gives a hidden page
    // that is not the default. An expression's text is kept for visibility, but for IsDefault any
    // text other than "true", in whatever case, counts as false.
    const auto restorePages = [&backups](Model::BaseModel& model) {
        const Ptr<Model::GUI::GUIPageModel> page = Cast<Model::GUI::GUIPageModel>(&model);
        const GUIPageVisibilityBackup* backup = page && page->Id ? backups.Find(*page->Id) : nullptr;
        if (!backup) {
            return;
        }
        const std::string isVisible = backup->IsVisible.value_or("");
        const std::string isDefault = backup->IsDefault.value_or("");
        page->IsVisible = isVisible.empty() ? "true" : isVisible;
        page->IsDefault = !isDefault.empty() && Kit::Text::ToLower(isDefault) == "true";
    };
    const Ref<Model::GUI::GUIScreenModel> clone = Zarar::Helpers::Extensions::JvdModelExtensions::CloneFor(
        guiScreen.GetModel<Model::GUI::GUIScreenModel>(), Cast<IViewModel>(itemsRoot),
        backups.IsEmpty() ? Zarar::Helpers::Extensions::JvdModelExtensions::ModelUpdate() : restorePages);
    // The new item gets the old id, so that a lookup by this id finds the replacement.
    clone->Id = itemId;
    const Ref<GUIScreen> newItem = Make<GUIScreen>(*clone, Cast<IViewModel>(itemsRoot));
    items.Add(newItem);

    // A screen that rebuilds drops its old GUI screen, which then is no longer there to edit.
    for (const Ptr<Screen>& screen : users) {
        // The GUI screen is read before the reset and compared afterwards, which shows whether the
        // screen was rebuilt. Only then is the old one taken off the lists. The flag is false for
        // the edited screen and true for the other users.
        const Ref<GUIScreen> before = screen->GetGUIScreen();
        screen->ResetGUIScreenItem(newItem, screen != &editedScreen);
        if (before && screen->GetGUIScreen() != before) {
            Remove(*before);
        }
    }
}

void GUIPageVisibilityService::Describe(TypeBuilder<GUIPageVisibilityService>& /*type*/) {}

void GUIPageVisibilityService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

void GUIPageVisibilityService::Initialize() {
    if (const Ptr<SaveService> save = GetBuilder().GetSaveService()) {
        // The callback holds the service weakly, so it does not keep it alive. If the service is
        // gone, the save receives no backups.
        save->GUIPageVisibilityBackups = [service = Weak<GUIPageVisibilityService>(this)] {
            const Ptr<GUIPageVisibilityService> alive = service;
            return alive ? alive->GetBackupsById() : GUIPageVisibilityBackups();
        };
    }
}

void GUIPageVisibilityService::Destroy() {
    if (const Ptr<SaveService> save = GetBuilder().GetSaveService()) {
        save->GUIPageVisibilityBackups = nullptr;
    }
}

void GUIPageVisibilityService::ReleaseReferences() {
    _backups.Clear();
    Super::ReleaseReferences();
}

GUIPageVisibilityBackups GUIPageVisibilityService::GetBackupsById() const {
    GUIPageVisibilityBackups byId;
    for (const auto& [page, backup] : _backups) {
        // The map is keyed by page object, but the result by id, so two different pages can
        // collide here. Failing is better than giving one page's settings to the other.
        if (!byId.TryAdd(page->GetId(), {backup.IsVisible, backup.IsDefault})) {
            throw ArgumentException("Two GUI pages with the same id \"{0}\" have backed-up visibility.", page->GetId());
        }
    }
    return byId;
}

GUIPageVisibilityService::IsVisibleAndIsDefault GUIPageVisibilityService::BackUp(const GUIPage& page) {
    const auto textOf = [&page](const DependencyProperty& property, bool value, bool defaultValue) -> std::string {
        // An expression comes before the plain value, because its current result would lose the
        // expression on restore. Otherwise a value equal to the default gives empty text: with a
        // default of false, false gives "" and true gives "true".
        if (const Ptr<Zarar::Core::MarkupExtensions::MarkupExtension> expression = page.GetMarkupExtension(property)) {
            return expression->GetText();
        }
        if (value == defaultValue) {
            return "";
        }
        return value ? "true" : "false";
    };
    return {
        textOf(Viewable::IsVisibleProperty, page.IsVisible(), Viewable::IsVisibleProperty.GetDefaultValue().As<bool>()),
        textOf(GUIPage::IsDefaultProperty, page.IsDefault(), GUIPage::IsDefaultProperty.GetDefaultValue().As<bool>())};
}

void GUIPageVisibilityService::UpdateVisibilityFor(Ptr<IViewModel> viewModel, bool isGUIEditingMode) {
    namespace Attached = Core::AttachedProperties;
    // Restoring comes before any new backup. Suppose page A was selected and B hidden, and now B
    // is selected: without this step, B's backup would record the forced "false" instead of the
    // author's value. The loop runs over a copy, so a change to _backups during the setters cannot
    // disturb it.
    for (const auto& [page, backup] : OrderedMap(_backups)) {
        page->SetValueFromString(Viewable::IsVisibleProperty, backup.IsVisible);
        Attached::IsPermanentlyVisibleOrInvisible.RemoveValue(*page);
        page->SetValueFromString(GUIPage::IsDefaultProperty, backup.IsDefault);
    }
    _backups.Clear();
    // Leaving the mode or clearing the selection ends here, with the pages restored and no backups
    // left.
    if (!isGUIEditingMode || !viewModel) {
        return;
    }
    // The selection may be a page or something inside one. When it has no page around it, nothing
    // is overridden.
    Ptr<GUIPage> selected = Cast<GUIPage>(viewModel);
    if (!selected) {
        selected = viewModel->GetParent<GUIPage>();
    }
    if (!selected) {
        return;
    }
    const Ptr<GUIScreen> screen = Cast<GUIScreen>(selected->GetParent());
    const Ptr<BaseCollection<GUIPage>> pages = screen ? screen->GetGUIPages() : nullptr;
    if (!pages) {
        return;
    }
    for (const Ptr<GUIPage>& page : std::vector<Ptr<GUIPage>>(pages->begin(), pages->end())) {
        // The backup must be taken before the three writes below, which replace what it reads.
        // Each page of the screen is backed up, including the selected one, since its IsDefault is
        // cleared too.
        _backups[page] = BackUp(*page);
        page->SetIsDefault(false);
        Attached::IsPermanentlyVisibleOrInvisible.SetValue(*page, true);
        page->SetIsVisible(page == selected);
    }
}

} // namespace Zemra::Zarar::Builder::Services
