#pragma once

#include "engine/Forward.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Leads from a widget's object back to its view model, and marks where one GUI view's objects end and the next
/// one's begin. Its fields mirror the view model for whoever inspects the scene.
class ViewableHolder : public Kelvo::Component {
    OBJECT(ViewableHolder, Kelvo::Component)

public:
    std::string Id;
    bool IsVisible = false;
    bool IsVisibleInHierarchy = false;
    /// The context's id, or "null".
    std::string DataContext;

    Ptr<ViewModels::GUIBase> GetViewable() const { return _viewable; }
    void SetViewable(ViewModels::GUIBase& viewable);

private:
    void Mirror();

    Weak<ViewModels::GUIBase> _viewable;
};

} // namespace Zemra::Zarar::Components
