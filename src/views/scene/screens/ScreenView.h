#pragma once

#include "views/scene/base/FocusableView.h"

namespace Zemra::Zarar::ViewModels {
class Screen;
}

namespace Zemra::Zarar::Views {

class PlayerShownWait;

/// The place on an element where a GUI screen is shown. A display is a child of the element's object whose box
/// collider gives its size, x being its normal; a tooltip gets an object of its own.
class ScreenView : public FocusableView {
    PLAIN_OBJECT(ScreenView, FocusableView)

public:
    /// A focused screen fills the view but for this margin.
    static constexpr float ZoomScaleFactor = 1.2f;

    /// In degrees.
    static float GetHorizontalFov(const Kelvo::Camera& camera);

    void Init(ViewModels::Screen& viewModel, Ptr<IView> parent);

    ViewModels::Screen& GetScreen() const;
    /// The height that the GUI screen is scaled to.
    float GetScreenHeightScale() const { return _screenHeightScale; }

    /// Does nothing once there is an object.
    void CreateGameObject();
    void Show() override;

protected:
    Ptr<Kelvo::GameObject> AutoCreateSceneCamera(const std::string& name) override;
    /// Whether the player's navigation fades the screen with the player's distance.
    virtual bool IsFadedByDistance() const;

private:
    void SetupScreenWithPlayer();

    float _screenHeightScale = 0;
    Ref<PlayerShownWait> _playerShown;
};

} // namespace Zemra::Zarar::Views
