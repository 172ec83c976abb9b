/*
 * Announces the base view model types to the type system and tells the container which view model
 * to build for a given model. Registration is split by mapping table, so the caller runs
 * RegisterBaseMappings with each table it fills.
 */
#include "viewmodels/base/BaseTypes.h"

#include "core/IoCContainer.h"
#include "engine/startup/MappingTable.h"
#include "model/FieldModels.h"
#include "model/actions/DialogueActionModels.h"
#include "viewmodels/base/Draggable.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/ShowMessageDialog.h"
#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::ViewModels {

void RegisterBaseTypes() {
    RegisterType<IViewModel, Interfaces::IContextElement, Tirnel::CollectionBase>();
    RegisterType<Base, Triggable, Scopeable, Viewable, Focusable, Draggable>();
    RegisterType<Field, LocalField, MessageHandler, Parameter, Attribute>();
    RegisterType<ConditionsDependant, Targeted, Action, ShowMessageDialog>();
}

// A table other than the two tested here leaves the registry untouched.
void RegisterBaseMappings(Core::IoCContainer& registry, Core::MappingTable table) {
    if (table == Core::MappingTable::ModelsToViewModels) {
        registry.RegisterFor<Model::FieldModel>().TypeOf<Field>().To<Field>();
        // Shares the requested type Field with the line above; the model type tells them apart, so
        // a LocalFieldModel yields a LocalField.
        registry.RegisterFor<Model::LocalFieldModel>().TypeOf<Field>().To<LocalField>();
        registry.RegisterFor<Model::MessageHandlerModel>().TypeOf<MessageHandler>().To<MessageHandler>();
    } else if (table == Core::MappingTable::ActionModelsToActions) {
        registry.RegisterFor<Model::Actions::ShowMessageDialogModel>().TypeOf<Action>().To<ShowMessageDialog>();
    }
}

} // namespace Zemra::Zarar::ViewModels
