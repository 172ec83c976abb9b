#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Puts off the work that new rows cause in a table, so that it is done once for all rows of a frame.
class GUITableComponent : public Kelvo::Component {
    PLAIN_OBJECT(GUITableComponent, Kelvo::Component)

public:
    /// In the next frame; the scroll view follows two frames later, when the layout has settled.
    void RepositionContent() { _isRepositioningNeeded = true; }
    /// Lets the object that catches the wheel take the new rows into account, a frame from now.
    void RefreshScrollWheelView();

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    Routine RefreshScrollWheelViewAsync();

    bool _isRepositioningNeeded = false;
    /// The late passes until the scroll view is updated.
    int _scrollViewNeeded = 0;
    std::optional<int> _frameOfLastRefresh;
};

} // namespace Zemra::Zarar::Components
