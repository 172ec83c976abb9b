/*
 * Registers the editing classes by name and describes to the remote service table what the tool
 * may call on them. Each service is added with the dependencies it is made with, followed by its
 * methods under their remote names. Names, member pointers and argument lists have to agree with
 * the C++ signatures, so a changed method means a change here too.
 */
#include "authoring/commands/CommandTypes.h"

#include "authoring/commands/Command.h"
#include "authoring/commands/CommandService.h"
#include "authoring/commands/CreateCommands.h"
#include "authoring/commands/DeleteCommands.h"
#include "authoring/commands/MoveCommands.h"
#include "authoring/commands/MoveOperators.h"
#include "authoring/commands/RotationOperator.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/helpers/ConsistentPropertyService.h"
#include "authoring/helpers/MarkupExtensionHelper.h"

namespace Zemra::Zarar::Builder::Commands {

void RegisterCommandTypes(Managers::Communication::RemoteServiceTable& table) {
    using namespace CommunicationServices;
    using Managers::Communication::Optional;
    // Besides the services this covers the commands, the operators and the data types such as
    // ParsedMarkupExtension and MovementDirection. A new class of this kind has to be added to the
    // list to be known by name.
    RegisterType<
        Command, CompositeCommand, InvertCommand, SetterCommand, BindingSetterCommand, Services::CommandService,
        UndoRedoCommunicationService, SetterCommandCommunicationService, DeleteCommand, ViewableDeleteCommand,
        ElementDeleteCommand, CurrentElementDeleteCommand, DeleteCommandCommunicationService, MoveCommand,
        MoveMissionCommand, MoveTaskCommand, MoveActionCommand, MoveConditionCommand, ChangeElementParentCommand,
        MoveCommandCommunicationService, Models::Enums::MovementDirection, Services::ConsistentPropertyService,
        MarkupExtensionCommunicationService, DataContracts::MarkupExtension::ParsedMarkupExtension,
        DataContracts::MarkupExtension::ParsedParameter, Operators::RotationOperator,
        Operators::KelvoMousePositionProvider, Operators::CustomMousePositionProvider, Operators::MoveOperator,
        Operators::ElementMoveOperator, Operators::GUIMoveOperator, CreateCommand, CreateCommandCommunicationService>();

    // The string is the service's remote name and differs from the class name, so the class can be
    // renamed without touching the tool. Optional marks a dependency that may be missing; the
    // service then throws when one of its methods is called, not when it is made. Undo and Redo
    // take no arguments and so list no names.
    table.Add<UndoRedoCommunicationService, Optional<Interfaces::IBuilder>>("UndoRedo")
        .Method("Undo", &UndoRedoCommunicationService::Undo)
        .Method("Redo", &UndoRedoCommunicationService::Redo);
    // Takes two optional dependencies; their order here is the order in which they are listed for
    // the service. The three methods share the first two argument names, the object and its
    // property, and differ in what follows.
    table
        .Add<SetterCommandCommunicationService, Optional<Interfaces::IBuilder>, Optional<Interfaces::IObjectExposer>>(
            "SetterCommand")
        .Method("SetValue", &SetterCommandCommunicationService::SetValue,
                {"dependencyObject", "propertyName", "newValue"})
        .Method("SetValueFromBindingString", &SetterCommandCommunicationService::SetValueFromBindingString,
                {"dependencyObject", "propertyName", "bindingString"})
        .Method("RemoveMarkupExtension", &SetterCommandCommunicationService::RemoveMarkupExtension,
                {"dependencyObject", "propertyName"});
    // The argument names follow the parameter order of each method: for IsChildOfType, "T" names
    // the leading type parameter, which is called type in the C++ code. The three type queries
    // change nothing, while the three Create methods add to the simulation.
    table.Add<CreateCommandCommunicationService, Optional<Interfaces::IBuilder>>("CreateCommand")
        .Method("Create", &CreateCommandCommunicationService::Create, {"xml", "filePath", "variables", "target"})
        .Method("CreateChildFor", &CreateCommandCommunicationService::CreateChildFor, {"viewModel", "parameters"})
        .Method("CreateRoot", &CreateCommandCommunicationService::CreateRoot, {"viewModel", "propertyName"})
        .Method("IsChildOfType", &CreateCommandCommunicationService::IsChildOfType,
                {"T", "dependencyObject", "isStrict"})
        .Method("IsPropertyChildOfType", &CreateCommandCommunicationService::IsPropertyChildOfType,
                {"T", "dependencyObject", "propertyName", "isStrict"})
        .Method("IsRootOfType", &CreateCommandCommunicationService::IsRootOfType,
                {"T", "viewModel", "propertyName", "isStrict"});
    // The object goes by "dependencyObject" in the first three methods and by "viewModel" in
    // IsDeleted. These spellings are part of what the table publishes, so they should not be made
    // uniform on one side alone.
    table.Add<DeleteCommandCommunicationService, Optional<Interfaces::IBuilder>>("DeleteCommand")
        .Method("Delete", &DeleteCommandCommunicationService::Delete, {"dependencyObject"})
        .Method("ContainsNonEmptySurface", &DeleteCommandCommunicationService::ContainsNonEmptySurface,
                {"dependencyObject"})
        .Method("IsNonEmptyPanel", &DeleteCommandCommunicationService::IsNonEmptyPanel, {"dependencyObject"})
        .Method("IsDeleted", &DeleteCommandCommunicationService::IsDeleted, {"viewModel"});
    table.Add<MoveCommandCommunicationService, Optional<Interfaces::IBuilder>>("MoveCommand")
        .Method("Move", &MoveCommandCommunicationService::Move, {"viewModel", "direction"});
    // Added without dependencies, so this service is made without a builder, unlike the others in
    // this function. Its two methods without a name list take no arguments.
    table.Add<MarkupExtensionCommunicationService>("MarkupExtension")
        .Method("IsBound", &MarkupExtensionCommunicationService::IsBound, {"dependencyObject", "propertyName"})
        .Method("GetMarkupExtensionString", &MarkupExtensionCommunicationService::GetMarkupExtensionString,
                {"dependencyObject", "propertyName"})
        .Method("IsExtension", &MarkupExtensionCommunicationService::IsExtension, {"text"})
        .Method("GetMarkupExtensionTypes", &MarkupExtensionCommunicationService::GetMarkupExtensionTypes)
        .Method("GetMarkupExtensionParameterTypes",
                &MarkupExtensionCommunicationService::GetMarkupExtensionParameterTypes)
        .Method("ParseMarkupExtension", &MarkupExtensionCommunicationService::ParseMarkupExtension, {"dirtyText"});
}

} // namespace Zemra::Zarar::Builder::Commands
