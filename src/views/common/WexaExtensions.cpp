#include "views/common/WexaExtensions.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "views/gui/helpers/UIScrollWheelView.h"

namespace Zemra::Zarar::Helpers::Extensions::WexaExtensions {

bool CheckAndAddUIScrollWheelView(Kelvo::GameObject& object) {
    if (!object.GetComponent<Kelvo::Collider>()) {
        return false;
    }
    // The nearest scroll view above is taken, not only one on the nearest panel, so that a button in a panel nested
    // inside a list still scrolls the list under the wheel.
    const Ptr<Kelvo::Transform> parent = object.GetTransform().GetParent();
    const Ptr<Kelvo::UIScrollView> scrollView =
        parent ? parent->GetGameObject().GetComponentInParent<Kelvo::UIScrollView>(true) : nullptr;
    if (!scrollView || scrollView->GetPanel().Clipping == Kelvo::PanelClipping::None) {
        return false;
    }
    object.GetOrAddComponent<Components::UIScrollWheelView>().SetScrollView(scrollView);
    return true;
}

} // namespace Zemra::Zarar::Helpers::Extensions::WexaExtensions
