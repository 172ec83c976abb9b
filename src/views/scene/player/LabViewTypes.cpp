/*
 * Makes the lab's views known to the program in two parts. One function registers the view classes
 * and the components with the type system; the other tells the container which view class to give
 * when an IView is wanted for a view model. The eight views registered first are the same eight
 * that the mappings name, so a new kind of view has an entry in both.
 */
#include "views/scene/player/LabViewTypes.h"

#include "addons/rendering/LineDrawer.h"
#include "core/IoCContainer.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/scene/Scene.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/screens/FloatingScreen.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/exploration/ExplorationObjectTransform.h"
#include "views/scene/exploration/ExplorationSceneView.h"
#include "views/scene/placeholders/PlaceholderHologram.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/PlayerView.h"
#include "views/scene/screens/FloatingScreenView.h"
#include "views/scene/screens/ScreenView.h"
#include "views/scene/surfaces/FlatContainerBindings.h"
#include "views/scene/surfaces/FlatContainerView.h"
#include "views/shared/MaterialSets.h"

namespace Zemra::Zarar::Views {

void RegisterLabViewTypes() {
    RegisterType<PlayerView, HandView, PlaceholderView, ContainerView, FlatContainerView, ScreenView,
                 FloatingScreenView, ExplorationSceneView>();
    // These are not views of a view model, so they have no counterpart in the mappings below.
    RegisterType<Components::PlaceholderHologram, Components::FlatContainerBinding,
                 Helpers::Ploma::FlatContainerActionBinding, Components::ExplorationObjectTransform, LineDrawer>();
    // Hands bring their skin colours.
    RegisterType<Shared::Components::SkinColorConfig>();
}

void RegisterLabViewMappings(Core::IoCContainer& registry) {
    using namespace ViewModels;
    registry.RegisterFor<Player>().TypeOf<IView>().To<PlayerView>();
    // A hand has its own entry although HandView derives from PlaceholderView: it adds the
    // controller and the tablet to what a plain placeholder's view does.
    registry.RegisterFor<Hand>().TypeOf<IView>().To<HandView>();
    registry.RegisterFor<Placeholder>().TypeOf<IView>().To<PlaceholderView>();
    registry.RegisterFor<Container>().TypeOf<IView>().To<ContainerView>();
    registry.RegisterFor<FlatContainer>().TypeOf<IView>().To<FlatContainerView>();
    registry.RegisterFor<Screen>().TypeOf<IView>().To<ScreenView>();
    registry.RegisterFor<FloatingScreen>().TypeOf<IView>().To<FloatingScreenView>();
    registry.RegisterFor<ExplorationScene>().TypeOf<IView>().To<ExplorationSceneView>();
}

} // namespace Zemra::Zarar::Views
