#pragma once

#include "model/values/Vector3.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class UIWidget;
}

namespace Zemra::Zarar::Components {

/// Keeps the collider of its object around all widgets below it, looking for changes at an interval.
class WexaAutoResizeCollider : public Kelvo::Component {
    OBJECT(WexaAutoResizeCollider, Kelvo::Component)

public:
    bool CheckLocalScale = false;
    bool CheckPosition = false;
    /// In seconds.
    float UpdateInterval = 0.5f;

    /// False before the widgets are known, and while one of them is disabled.
    bool ResizeCollider();

protected:
    void OnUpdate() override;
    void OnDestroy() override { ReleaseWidgets(); }

private:
    struct WidgetInfo {
        Kelvo::Vector3 LocalPosition;
        Kelvo::Vector3 LocalScale;
        Weak<Kelvo::UIWidget> Widget;
    };

    bool NoticeChange();
    void CollectWidgets();
    void ReleaseWidgets();

    int _currentChildCount = 0;
    bool _isDirty = false;
    float _lastTick = std::numeric_limits<float>::lowest();
    std::optional<std::vector<WidgetInfo>> _widgetInfos;
};

} // namespace Zemra::Zarar::Components
