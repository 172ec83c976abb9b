#pragma once

#include "views/gui/panels/GUIPanelView.h"

namespace Zemra::Zarar::Views {

/// A panel that is shown on a screen in the lab: it hangs its widgets under that screen's object, scaled so that its
/// resolution fills the screen's height.
class GUIScreenView : public GUIPanelView {
    PLAIN_OBJECT(GUIScreenView, GUIPanelView)

public:
    static constexpr std::string_view ScreenScaling = "ScreenScaling";

    void Init(ViewModels::GUI::GUIScreen& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUIScreen& GetViewModel() const;
    /// The view of the screen that it is attached to, or null.
    Ptr<ScreenView> GetScreenView() const;
    /// The object that the widgets hang under while it is attached.
    Ptr<Kelvo::GameObject> GetScreenScaler() const { return _screenScaler; }

    void UpdateScreenView();
    /// Takes it off its screen, and back under the GUI anchor.
    void RemoveFromParent();

    void Destroy() override;

protected:
    virtual void AttachToUIScreen();
    virtual void DetachFromUIScreen();
    virtual void UpdatePageVisibilityControl();
    virtual void ScreenViewGameObjectChangedHandler() { UpdateScreenView(); }

    void OnHide() override;
    void StopFollowingScreenView();

private:
    void UpdateScreenScale(ScreenView& screenView);
    void IsClickEnabledPropertyChangedHandler();
    void ResolutionChangedHandler();
    void OnHandednessChanged(Model::Enums::HandednessEnum handedness);

    Weak<Helpers::Ploma::ScreenColliderController> _screenColliderController;
    Weak<Kelvo::GameObject> _screenScaler;
    Weak<ScreenView> _followedScreenView;
};

} // namespace Zemra::Zarar::Views
