#include "views/gui/GUIViewTypes.h"

#include "core/IoCContainer.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "views/gui/base/GUIViewBase.h"
#include "views/gui/helpers/TabNavigationControl.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

template <class ViewModel, class View>
void MapView(Core::IoCContainer& registry) {
    registry.RegisterFor<ViewModel>().template TypeOf<IView>().template To<View>();
}

} // namespace

void RegisterGUIViewTypes() {
    RegisterType<Components::TabNavigationControl, Components::UIScrollWheelView, Components::WexaAutoResizeCollider>();
}

void RegisterGUIViewMappings(Core::IoCContainer& registry) {
    MapView<ViewModels::GUIBase, GUIViewBase>(registry);
}

} // namespace Zemra::Zarar::Views::GUI
