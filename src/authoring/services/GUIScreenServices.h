#pragma once

#include "authoring/protocol/Service.h"
#include "authoring/save/SaveCollaborators.h"

namespace Zemra::Zarar::ViewModels {
class Base;
}

namespace Zemra::Zarar::ViewModels::GUI {
class GUIPage;
class GUIScreen;
} // namespace Zemra::Zarar::ViewModels::GUI

namespace Zemra::Zarar::Builder::Services {

/// Lists the GUI screens the author can edit and those showing now, and carries an edit of a screen made from
/// an item back into the item, so that every screen showing that item shows the edit.
class GUIScreenService : public Service {
    OBJECT(GUIScreenService, Service)

public:
    static constexpr std::string_view DroneGUIScreenId = "GUI_DroneScreen";

    void Init(Interfaces::IBuilder& builder);

    void Initialize() override;
    void Destroy() override;

    Ptr<BaseCollection<ViewModels::GUI::GUIScreen>> GetShownGUIScreens() const { return _shownGUIScreens; }
    std::vector<Ptr<ViewModels::GUI::GUIScreen>> GetAllGUIScreens() const;

    void Add(ViewModels::GUI::GUIScreen& guiScreen);
    void Remove(ViewModels::GUI::GUIScreen& guiScreen);
    /// Not a tooltip, an item, the drone's screen or the tablet's.
    bool IsAllowableGUIScreen(Ptr<DependencyObject> dependencyObject) const;
    bool IsKivtabGUIScreen(const ViewModels::GUI::GUIScreen& guiScreen) const;
    /// Makes the item of the edited screen anew from it, with the page settings from before GUI editing.
    void UpdateGUIScreenItem(ViewModels::GUI::GUIScreen& guiScreen);

    void ReleaseReferences() override;

private:
    void LookupItemAddedHandler(const std::string& key, DependencyObject& value);
    void LookupItemRemovedHandler(const std::string& key, DependencyObject& value);
    void PersistentChangeHandler(ViewModels::Base& viewModel, const DependencyProperty* property);
    void IsShowingChangedHandler(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Ref<BaseCollection<ViewModels::GUI::GUIScreen>> _allGUIScreens;
    Ref<BaseCollection<ViewModels::GUI::GUIScreen>> _shownGUIScreens;
    bool _isSubscribed = false;
};

/// While the author edits GUI, shows exactly the selected page of its screen, and keeps the page settings it
/// overrode, so that they go back into the pages with the next selection and into the saved document.
class GUIPageVisibilityService : public Service {
    OBJECT(GUIPageVisibilityService, Service)

public:
    /// The texts of a page's two settings before the override: an expression's text, empty for the default,
    /// else "true" or "false".
    struct IsVisibleAndIsDefault {
        std::string IsVisible;
        std::string IsDefault;
    };

    void Init(Interfaces::IBuilder& builder);

    /// Lets the save ask for the backups by page id.
    void Initialize() override;
    void Destroy() override;

    /// Restores the pages overridden before, then, in GUI editing mode, shows only the page of the selection.
    void UpdateVisibilityFor(Ptr<IViewModel> viewModel, bool isGUIEditingMode);

    const OrderedMap<Ref<ViewModels::GUI::GUIPage>, IsVisibleAndIsDefault>& GetGUIPageIsVisibleAndIsDefaultBackups()
        const {
        return _backups;
    }
    /// The backups by page id; two pages of one id fail.
    GUIPageVisibilityBackups GetBackupsById() const;

    void ReleaseReferences() override;

private:
    static IsVisibleAndIsDefault BackUp(const ViewModels::GUI::GUIPage& page);

    OrderedMap<Ref<ViewModels::GUI::GUIPage>, IsVisibleAndIsDefault> _backups;
};

} // namespace Zemra::Zarar::Builder::Services
