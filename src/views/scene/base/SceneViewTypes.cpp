#include "views/scene/base/SceneViewTypes.h"

#include "core/IoCContainer.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/scene/SceneManager.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/states/Slot.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/components/DragDropObject.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/components/EventRelays.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/components/ViewableHolder.h"
#include "views/scene/elements/DecalView.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/elements/StateViews.h"
#include "views/scene/scenes/AssistantView.h"
#include "views/scene/scenes/LoaderSceneViews.h"

namespace Zemra::Zarar::Views {

void RegisterSceneViewTypes() {
    using namespace Components;
    RegisterType<QuintorElement, UIPlaceholderConfiguration, QuintorAssetsMetaData>();
    RegisterType<ViewableHolder, ColliderEnabler, DragDropObject, EventBroadcast, GameObjectActiveListener,
                 TooltipTrigger, TooltipVisibilityBinding, PositionMarker, GameObjectActiveBinding>();
    RegisterType<ViewableView, FocusableView, DraggableView, ElementView, DecalView, StateGroupView, StateView>();
    RegisterType<SceneView, LoaderSceneView, AlwaysOnTopSceneView, AssistantView>();
}

void RegisterSceneViewMappings(Core::IoCContainer& registry) {
    using namespace ViewModels;
    registry.RegisterFor<Element>().TypeOf<IView>().To<ElementView>();
    registry.RegisterFor<Slot>().TypeOf<IView>().To<ElementView>();
    registry.RegisterFor<Configuration>().TypeOf<IView>().To<ElementView>();
    registry.RegisterFor<Surface>().TypeOf<IView>().To<ElementView>();
    registry.RegisterFor<Assistant>().TypeOf<IView>().To<AssistantView>();
    registry.RegisterFor<Decal>().TypeOf<IView>().To<DecalView>();
    registry.RegisterFor<StateGroup>().TypeOf<IView>().To<StateGroupView>();
    registry.RegisterFor<State>().TypeOf<IView>().To<StateView>();
    registry.RegisterFor<Scene>().TypeOf<IView>().To<SceneView>();
    registry.RegisterFor<LoaderScene>().TypeOf<IView>().To<LoaderSceneView>();
    registry.RegisterFor<AlwaysOnTopScene>().TypeOf<IView>().To<AlwaysOnTopSceneView>();
}

} // namespace Zemra::Zarar::Views
