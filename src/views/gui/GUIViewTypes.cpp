#include "views/gui/GUIViewTypes.h"

#include "core/IoCContainer.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "views/gui/base/GUIViewBase.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

template <class ViewModel, class View>
void MapView(Core::IoCContainer& registry) {
    registry.RegisterFor<ViewModel>().template TypeOf<IView>().template To<View>();
}

} // namespace

void RegisterGUIViewTypes() {}

void RegisterGUIViewMappings(Core::IoCContainer& registry) {
    MapView<ViewModels::GUIBase, GUIViewBase>(registry);
}

} // namespace Zemra::Zarar::Views::GUI
