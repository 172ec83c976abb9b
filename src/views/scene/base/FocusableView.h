#pragma once

#include "platform/math/Vector.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Views {

/// The view of something that the camera can focus. It finds the markers on its object that say from where the
/// object is looked at, what is looked at, and where a hand goes.
class FocusableView : public ViewableView {
    PLAIN_OBJECT(FocusableView, ViewableView)

public:
    void Init(ViewModels::Focusable& viewModel, Ptr<IView> parent);

    ViewModels::Focusable& GetFocusable() const;

    /// The viewpoint of the focus. One is made when the object has none; that may give null.
    virtual Ptr<Kelvo::GameObject> GetCamera();
    Ptr<Kelvo::GameObject> GetLookAtTarget();
    /// The marker of this object, never one of a child element's.
    Ptr<Kelvo::GameObject> GetHandPlacement();
    /// The Euler angles that the player's camera had when the focus last left.
    std::optional<Kelvo::Vector3> GetPlayerLookAt() const;

    void Show() override;
    void Hide() override;

protected:
    virtual Ptr<Kelvo::GameObject> AutoCreateSceneCamera(const std::string& name);

private:
    /// Remembers where the player looked, for the zoom out.
    void OnPreviewDefocus();

    Weak<Kelvo::GameObject> _camera;
    Weak<Kelvo::GameObject> _handPlacement;
    Weak<Kelvo::GameObject> _lookAtTarget;
    bool _isHandPlacementSearched = false;
    bool _isLookAtTargetSearched = false;
};

} // namespace Zemra::Zarar::Views
