/*
 * Copies a GUI view model's id, visibility and data context into plain fields, once when it is set
 * and again whenever one of the four watched properties changes.
 */
#include "views/scene/components/ViewableHolder.h"

#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::Components {

void ViewableHolder::Describe(TypeBuilder<ViewableHolder>& type) {
    type.Field("Id", &ViewableHolder::Id)
        .Field("IsVisible", &ViewableHolder::IsVisible)
        .Field("IsVisibleInHierarchy", &ViewableHolder::IsVisibleInHierarchy)
        .Field("DataContext", &ViewableHolder::DataContext);
}

// Setting the same view model again adds no second set of handlers, but still copies its values
// afresh.
void ViewableHolder::SetViewable(ViewModels::GUIBase& viewable) {
    using ViewModels::GUIBase;
    if (_viewable != &viewable) {
        _viewable = viewable;
        viewable.AddHandler(GUIBase::IdProperty, {this, &ViewableHolder::Mirror});
        viewable.AddHandler(GUIBase::IsVisibleProperty, {this, &ViewableHolder::Mirror});
        viewable.AddHandler(GUIBase::IsVisibleInHierarchyProperty, {this, &ViewableHolder::Mirror});
        viewable.AddHandler(GUIBase::DataContextProperty, {this, &ViewableHolder::Mirror});
    }
    Mirror();
}

void ViewableHolder::Mirror() {
    // The reference is weak: once the view model is gone, the fields keep the last values copied.
    if (!_viewable) {
        return;
    }
    const Ptr<DependencyObject> context = _viewable->GetDataContext();
    Id = _viewable->GetId();
    IsVisible = _viewable->IsVisible();
    IsVisibleInHierarchy = _viewable->IsVisibleInHierarchy();
    DataContext = context ? context->GetId() : "null";
}

} // namespace Zemra::Zarar::Components
