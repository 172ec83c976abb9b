/*
 * Defines the storages for the values that builder mode attaches to view models, each under a text
 * name equal to its variable's name.
 */
#include "authoring/protocol/BuilderAttachedProperties.h"

#include "authoring/protocol/TaskCommunicationItemReferences.h"

namespace Zemra::Zarar::Builder::Core::AttachedProperties {

using TaskCommunicationItemReferences::TaskConversationReference;
using TaskCommunicationItemReferences::TaskQuizBlockReference;

// Inheritable, so whatever lies below a deleted view model reads as deleted without a value of its
// own.
const AttachedPropertyStorage<bool> IsDeleted("IsDeleted", {.IsInheritable = true});
const AttachedPropertyStorage<bool> IsPermanentlyVisibleOrInvisible("IsPermanentlyVisibleOrInvisible");
const AttachedPropertyStorage<std::vector<Ref<TaskConversationReference>>> TaskConversationReferences(
    "TaskConversationReferences");
const AttachedPropertyStorage<std::vector<Ref<TaskQuizBlockReference>>> TaskQuizBlockReferences(
    "TaskQuizBlockReferences");

} // namespace Zemra::Zarar::Builder::Core::AttachedProperties
