#pragma once

#include "platform/math/Geometry.h"
#include "views/scene/screens/ScreenView.h"

namespace Kelvo {
class Material;
class Transform;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class FloatingScreen;
}

namespace Zemra::Zarar::Components {
class FollowTransform;
class UIWidgetBillboardArranger;
} // namespace Zemra::Zarar::Components

namespace Zemra::Zarar::Views {

/// A screen that floats beside its element, beside the small label base that the learner clicks to show or hide it.
/// A dashed line joins the two; the floating part faces the player's camera and keeps its apparent size.
class FloatingScreenView : public ScreenView {
    PLAIN_OBJECT(FloatingScreenView, ScreenView)

public:
    static constexpr std::string_view FloatingScreensGameObject = "FloatingScreens";
    static constexpr std::string_view FloatingScreenGameObject = "FloatingScreen";
    static constexpr std::string_view LinePointGameObject = "LinePoint";

    /// Among the active widgets under the object, the largest one's bounds relative to the object's parent.
    static Kelvo::Bounds GetBounds(Kelvo::GameObject& object);

    void Init(ViewModels::FloatingScreen& viewModel, Ptr<IView> parent);

    ViewModels::FloatingScreen& GetFloatingScreen() const;
    /// Null until it is set up.
    Ptr<Kelvo::GameObject> GetFloatingScreenGameObject() const { return _floatingScreenGameObject; }
    Ptr<Kelvo::GameObject> GetLinePointGameObject() const { return _linePointGameObject; }
    Ptr<Kelvo::GameObject> GetLabelBaseGameObject() const { return _labelBase; }
    Ptr<Kelvo::GameObject> GetFloatingScreenRoot();

    void Show() override;
    void Hide() override;

protected:
    // Its content moves into the floating part, which keeps its size for the camera at any distance; the first
    // child of its own object is the label base, which has no panel to fade.
    bool IsFadedByDistance() const override { return false; }

private:
    void Setup();
    void SetupLabelBase();
    void SetupFloatingScreen();
    void SetupBasedOnPlayerCamera();
    void UpdateLinePointPosition();
    void PlaceLinePoint(bool atRight);
    bool ViewModelOnCheckClickHit();
    void LabelBaseIsShowingChangedHandler();
    void IsGUIVisibleChangedHandler();
    void IsVisibleChangedHandler();
    void HookLabelResizeBindings(bool isHooking);
    Ptr<Components::FollowTransform> GetFollower() const;

    Weak<Kelvo::GameObject> _labelBase;
    Weak<Kelvo::GameObject> _floatingScreenGameObject;
    Weak<Kelvo::GameObject> _linePointGameObject;
    Weak<Kelvo::GameObject> _screenScalingGameObject;
    Weak<Components::UIWidgetBillboardArranger> _billboardArranger;
    Weak<Kelvo::Transform> _initialScreenScalingParent;
    Kelvo::Vector3 _initialScreenOffset;
    Ref<Kelvo::Material> _dashLineMaterial;
    Ref<PlayerShownWait> _playerShown;
    bool _isWaitingForLabelBase = false;
    bool _isSetUp = false;
};

} // namespace Zemra::Zarar::Views
