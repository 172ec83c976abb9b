#pragma once

#include "views/scene/base/FocusableView.h"

namespace Zemra::Zarar::Components {
class DragDropObject;
}

namespace Zemra::Zarar::ViewModels {
class Draggable;
}

namespace Zemra::Zarar::Views {

/// Lets the learner drag the object of a draggable view model. A drop on a hologram goes to that hologram's
/// placeholder; any other puts the object back.
class DraggableView : public FocusableView {
    PLAIN_OBJECT(DraggableView, FocusableView)

public:
    void Init(ViewModels::Draggable& viewModel, Ptr<IView> parent);

    void Show() override;
    void Hide() override;

private:
    ViewModels::Draggable& GetDraggable() const;
    void SetUpDragging(Kelvo::GameObject& object);
    void OnDragging();
    void OnReleaseDragging(Components::DragDropObject& sender);
    void IsDragEnabledChangedHandler(bool isEnabled);

    Weak<Components::DragDropObject> _dragDropObject;
};

} // namespace Zemra::Zarar::Views
