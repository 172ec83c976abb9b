#include "support/InTheView.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/scene/base/ViewableView.h"

namespace Testing {

using namespace Zemra::Zarar;

std::optional<Kelvo::Vector3> InTheView(const ViewModels::Element& element) {
    const auto view = Cast<Views::ViewableView>(element.GetView());
    const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
    const Ptr<Kelvo::Camera> camera = ViewModels::Engine::GetDefault().GetPlayerCamera();
    if (!object || !camera) {
        return std::nullopt;
    }
    std::optional<Kelvo::Bounds> bounds;
    for (const Ptr<Kelvo::Renderer> renderer : object->GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!renderer->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        if (!bounds) {
            bounds = renderer->GetBounds();
        } else {
            bounds->Encapsulate(renderer->GetBounds());
        }
    }
    return camera->WorldToViewportPoint(bounds ? bounds->Center : object->GetTransform().GetPosition());
}

std::optional<float> AcrossTheView(const ViewModels::Element& element) {
    const std::optional<Kelvo::Vector3> point = InTheView(element);
    return point && point->z > 0 ? std::optional<float>(point->x) : std::nullopt;
}

} // namespace Testing
