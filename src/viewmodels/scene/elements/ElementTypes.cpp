/*
 * Makes the scene's view model types known and ties each kind of model to the view model that
 * stands for it. One function names the types in groups, the other fills the container that it is
 * handed.
 */
#include "viewmodels/scene/elements/ElementTypes.h"

#include "core/IoCContainer.h"
#include "model/scene/PlaceholderModels.h"
#include "model/scene/ScreenModels.h"
#include "viewmodels/scene/elements/Decal.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/FloatingScreen.h"
#include "viewmodels/scene/screens/GUIMessageDialog.h"
#include "viewmodels/scene/states/Slot.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels {

void RegisterElementTypes() {
    RegisterType<Interfaces::IClickable, Interfaces::ICharacter>();
    RegisterType<Element, Decal, Slot, Configuration, Placeholder, Hand, Player>();
    RegisterType<State, StateGroup, Collections::StateCollection, Collections::StateGroupCollection>();
    RegisterType<Screen, FloatingScreen, GUIBase, GUIMessageDialog>();
}

void RegisterElementMappings(Core::IoCContainer& registry) {
    // Each line pairs a model with the type asked for and the type given: a slot model asked for
    // as an Element comes out as a Slot.
    registry.RegisterFor<Model::ElementModel>().TypeOf<Element>().To<Element>();
    registry.RegisterFor<Model::PlaceholderModel>().TypeOf<Element>().To<Placeholder>();
    registry.RegisterFor<Model::ConfigurationModel>().TypeOf<Element>().To<Configuration>();
    registry.RegisterFor<Model::SlotModel>().TypeOf<Element>().To<Slot>();
    // Player and the screens are entered under Player and Screen, not Element, so these lines
    // don't answer a request for an Element.
    registry.RegisterFor<Model::PlayerModel>().TypeOf<Player>().To<Player>();
    registry.RegisterFor<Model::ScreenModel>().TypeOf<Screen>().To<Screen>();
    registry.RegisterFor<Model::FloatingScreenModel>().TypeOf<Screen>().To<FloatingScreen>();
}

} // namespace Zemra::Zarar::ViewModels
