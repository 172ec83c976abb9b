/*
 * Measures where things stand in a camera's picture. The boxes of an object's active renderers are
 * joined into one, and its middle is projected, or the object's position where no renderer counts.
 * AcrossTheView narrows InTheView's point to its x, while the slant projects two points to either
 * side of such a middle.
 */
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
        // The first box is taken as it is: joining it to an empty one at the origin would drag the
        // middle there.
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
    // A point behind the eye can still project to an x between 0 and 1, so z decides first.
    return point && point->z > 0 ? std::optional<float>(point->x) : std::nullopt;
}

} // namespace Testing

namespace Testing {

float SlantOfALevelLineAcross(const Kelvo::GameObject& place) {
    // Needs a main camera in the scene.
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    std::optional<Kelvo::Bounds> bounds;
    for (const Ptr<Kelvo::Renderer> renderer : place.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (renderer->IsEnabled() && renderer->GetGameObject().IsActiveInHierarchy()) {
            if (!bounds) {
                bounds = renderer->GetBounds();
            } else {
                bounds->Encapsulate(renderer->GetBounds());
            }
        }
    }
    const Kelvo::Vector3 middle = bounds ? bounds->Center : place.GetTransform().GetPosition();
    // Dropping the height keeps the line level even where the place itself is tilted.
    const Kelvo::Vector3 across = place.GetTransform().GetRight().WithY(0).Normalized();
    // A line is drawn as a line: any two of its points in front of the eye give its slant.
    const Kelvo::Vector3 a = eye.WorldToScreenPoint(middle - across * 0.05f);
    const Kelvo::Vector3 b = eye.WorldToScreenPoint(middle + across * 0.05f);
    const float degrees = std::atan2(b.y - a.y, b.x - a.x) * Kelvo::Mathf::Rad2Deg;
    // Which way the line runs is not what is asked.
    const float folded = std::fmod(std::abs(degrees), 180.0f);
    // The slant is the distance to the nearer level direction: -170 degrees folds to 170 and gives
    // 10, and 180 gives 0.
    return std::min(folded, 180.0f - folded);
}

} // namespace Testing
