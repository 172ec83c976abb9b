#include "views/scene/base/ViewableView.h"

#include "engine/IEngine.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/base/Viewable.h"

namespace Zemra::Zarar::Views {

const Property<Weak<Kelvo::GameObject>> ViewableView::GameObjectProperty{{.Flags = Flag::NonPersistent}};

void ViewableView::Describe(TypeBuilder<ViewableView>& type) {
    type.Implements<IView>().Property("GameObject", GameObjectProperty);
}

void ViewableView::Init(ViewModels::Viewable& viewModel, Ptr<IView> parent) {
    Super::Init();
    _viewable = viewModel;
    _parent = parent;
    viewModel.AddHandler(ViewModels::Viewable::IsShowingProperty, {this, &ViewableView::IsShowingChangedHandler});
}

ViewModels::Viewable& ViewableView::GetViewable() const {
    return *_viewable;
}

Interfaces::IEngine& ViewableView::GetEngine() const {
    return *_viewable->GetEngineRoot();
}

Ptr<IView> ViewableView::ParentOf(IView& view) {
    const Ptr<ViewableView> viewableView = Cast<ViewableView>(view);
    return viewableView ? viewableView->GetParent() : nullptr;
}

void ViewableView::IsShowingChangedHandler() {
    if (_viewable->IsShowing()) {
        Show();
    } else {
        Hide();
    }
}

} // namespace Zemra::Zarar::Views
