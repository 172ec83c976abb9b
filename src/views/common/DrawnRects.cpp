#include "views/common/DrawnRects.h"

#include <array>
#include <limits>

#include "kit/text/Text.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "views/common/SceneRoots.h"

namespace Zemra::Zarar::Views {

std::optional<Kelvo::Rect> ScreenRectOf(const std::vector<Kelvo::Vector3>& points, const Kelvo::Camera& camera) {
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    for (const Kelvo::Vector3 point : points) {
        const Kelvo::Vector3 pixel = toScreen(point);
        if (pixel.z <= camera.NearClipPlane) {
            return std::nullopt;
        }
        low = Kelvo::Vector2::Min(low, pixel.XY());
        high = Kelvo::Vector2::Max(high, pixel.XY());
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

std::optional<Kelvo::Rect> ScreenRectOf(const Kelvo::GameObject& object, const Kelvo::Camera& camera,
                                        const Kelvo::GameObject* without) {
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        const Kelvo::GameObject& drawing = renderer->GetGameObject();
        if (renderer->IsEnabled() && drawing.IsActiveInHierarchy() &&
            !(without && (&drawing == without || drawing.GetTransform().IsChildOf(without->GetTransform())))) {
            renderer->AddOutline(outline);
        }
    }
    // An arm reaches from behind the eye: what is drawn of it is what lies before it.
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    std::optional<Kelvo::Rect> drawn;
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 pixel = toScreen(point);
        if (pixel.z > camera.NearClipPlane) {
            drawn = drawn ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(drawn->Min(), pixel.XY()),
                                                    Kelvo::Vector2::Max(drawn->Max(), pixel.XY()))
                          : Kelvo::Rect{pixel.x, pixel.y, 0, 0};
        }
    }
    return drawn;
}

std::vector<Kelvo::Rect> OverlaysPanels(const Kelvo::Camera& player) {
    std::vector<Kelvo::Rect> panels;
    const Ptr<Kelvo::GameObject> root = SceneRoots::Current().GUIRoot.Get();
    if (!root) {
        return panels;
    }
    for (const Ptr<Kelvo::UIWidget>& widget : root->GetComponentsInChildren<Kelvo::UIWidget>()) {
        const Ptr<Kelvo::UILabel> text = Cast<Kelvo::UILabel>(widget);
        const bool isDrawing = Cast<Kelvo::UISprite>(widget) || Cast<Kelvo::UITexture>(widget) ||
                               (text && !::Kit::Text::TrimView(text->GetText()).empty());
        const Ptr<Kelvo::UIPanel> panel = widget->GetPanel();
        if (!isDrawing || !widget->IsEnabled() || widget->GetAlpha() * (panel ? panel->GetFinalAlpha() : 1) < 0.05f) {
            continue;
        }
        const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::FindCameraForLayer(widget->GetGameObject().GetLayer());
        const Ptr<Kelvo::Camera> camera = events ? events->GetCamera() : nullptr;
        if (!camera || camera.Get() == &player || !camera->IsEnabled()) {
            continue;
        }
        const std::array<Kelvo::Vector3, 4> corners = widget->GetWorldCorners();
        if (const std::optional<Kelvo::Rect> drawn =
                ScreenRectOf(std::vector<Kelvo::Vector3>(corners.begin(), corners.end()), *camera)) {
            panels.push_back(*drawn);
        }
    }
    return panels;
}

} // namespace Zemra::Zarar::Views
