/*
 * Makes the view model classes of containers, surfaces and their contents known to the engine, and
 * ties three scene models to the classes that represent them. The two functions are independent of
 * each other here: one only lists types, the other only writes to the registry it is given.
 */
#include "viewmodels/scene/containers/ContainerTypes.h"

#include "core/IoCContainer.h"
#include "model/scene/FlatContainerModels.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "viewmodels/scene/surfaces/SurfaceContentCollection.h"
#include "viewmodels/scene/surfaces/SurfacePointCollection.h"

namespace Zemra::Zarar::ViewModels {

void RegisterContainerTypes() {
    RegisterType<ContentType, Content, Collections::ContentCollection, Container, Helpers::AudioId>();
    RegisterType<Surface, FlatContainer, SurfaceContent>();
    RegisterType<Collections::SurfaceContentCollection, Collections::SurfacePointCollection>();
}

void RegisterContainerMappings(Core::IoCContainer& registry) {
    // All three mappings resolve to Element, so the model's type alone decides which class stands
    // for it: a ContainerModel gives a Container, a FlatContainerModel a FlatContainer.
    registry.RegisterFor<Model::SurfaceModel>().TypeOf<Element>().To<Surface>();
    registry.RegisterFor<Model::ContainerModel>().TypeOf<Element>().To<Container>();
    registry.RegisterFor<Model::FlatContainerModel>().TypeOf<Element>().To<FlatContainer>();
}

} // namespace Zemra::Zarar::ViewModels
