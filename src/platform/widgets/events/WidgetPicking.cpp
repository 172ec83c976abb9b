#include "platform/widgets/events/WidgetPicking.h"

#include "platform/physics/Collider.h"
#include "platform/widgets/core/UIPanel.h"

namespace Kelvo {

namespace {

/// Hits in the scene that are no farther apart than this, in metres, lie in one plane.
constexpr float PlaneThickness = 0.001f;
constexpr int Lowest = std::numeric_limits<int>::min();

/// The depth of the object's own widget, or else that of the lowest one below it.
int GetWidgetDepth(const GameObject& object) {
    if (const Ptr<UIWidget> own = object.GetComponent<UIWidget>()) {
        return own->GetDepth();
    }
    std::optional<int> lowest;
    for (const Ptr<UIWidget> widget : object.GetComponentsInChildren<UIWidget>()) {
        lowest = std::min(widget->GetDepth(), lowest.value_or(widget->GetDepth()));
    }
    return lowest.value_or(Lowest);
}

auto GetRank(const RaycastHit& hit) {
    const GameObject& object = hit.Collider->GetGameObject();
    const Ptr<UIPanel> panel = UIPanel::Find(object);
    if (!panel) {
        return std::tuple(Lowest, Lowest, -hit.Distance, std::uint64_t{0});
    }
    return std::tuple(panel->GetDepth(), GetWidgetDepth(object), -hit.Distance, object.GetSerial());
}

bool IsHidden(const RaycastHit& hit) {
    const Ptr<UIPanel> panel = UIPanel::Find(hit.Collider->GetGameObject());
    return panel && !panel->IsVisible(hit.Point);
}

} // namespace

std::optional<RaycastHit> PickCollider(const Ray& ray, float maxDistance, int layerMask, CameraEventType type) {
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray, maxDistance, layerMask);
    std::erase_if(hits, IsHidden);
    if (hits.empty()) {
        return std::nullopt;
    }
    if (type == CameraEventType::World) {
        const float farthest = hits.front().Distance + PlaneThickness;
        std::erase_if(hits, [&](const RaycastHit& hit) { return hit.Distance > farthest; });
    }
    return std::ranges::max(hits, {}, GetRank);
}

} // namespace Kelvo
