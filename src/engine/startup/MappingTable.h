#pragma once

namespace Zemra::Zarar::Core {

/// The tables of the type registry's mappings, in the order in which a program fills them. Each module maps its
/// rows of the table asked for, so that a program can replace one table and keep the others.
enum class MappingTable : int {
    ModelsToViewModels,
    ActionModelsToActions,
    AutoPlayActionsToActions,
    TriggerModelsToTriggers,
    ConditionModelsToConditions,
    GuiModelToGui,
    GuiViewBaseModelToGuiBase,
    ViewModelsToViews,
    GuiToGuiViews,
    HostAdaptationLayer,
    Environment,
};

} // namespace Zemra::Zarar::Core
