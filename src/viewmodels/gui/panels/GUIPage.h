#pragma once

#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A page of a GUI screen. Default pages are always visible; of the others, one at a time.
class GUIPage : public GUIPanel {
    OBJECT(GUIPage, GUIPanel)

public:
    static const Property<bool> IsDefaultProperty;
    static const Property<Model::Enums::TrackType> TrackViewAsProperty;

    bool IsDefault() const { return Get(IsDefaultProperty); }
    void SetIsDefault(bool value) { Set(IsDefaultProperty, value); }
    Model::Enums::TrackType GetTrackViewAs() const { return Get(TrackViewAsProperty); }
    void SetTrackViewAs(Model::Enums::TrackType value) { Set(TrackViewAsProperty, value); }

    /// Leaves a page alone whose visibility is bound.
    void SetIsVisibleForGUIPage(bool isVisible);
    void ResetIsVisibleForGUIPage() { SetIsVisibleForGUIPage(IsDefault() || IsVisible()); }

    void Destroy() override;

protected:
    void OnLoad() override;
    void OnShow() override;

private:
    void IsDefaultChangedHandler();
    bool KeepDefaultPageVisible(bool wasVisible, bool isVisible) const;
    void HideOtherPagesWhenVisible(bool isVisible);
};

} // namespace Zemra::Zarar::ViewModels::GUI
