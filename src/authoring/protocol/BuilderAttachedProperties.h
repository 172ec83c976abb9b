#pragma once

#include "core/attached/AttachedPropertyStorage.h"

namespace Zemra::Zarar::Builder::Core::TaskCommunicationItemReferences {
class TaskConversationReference;
class TaskQuizBlockReference;
} // namespace Zemra::Zarar::Builder::Core::TaskCommunicationItemReferences

/// The values that builder mode hangs on view models. None of them is saved.
namespace Zemra::Zarar::Builder::Core::AttachedProperties {

using Zarar::Core::AttachedPropertyStorages::AttachedPropertyStorage;

/// The view model was deleted in the builder and waits in the history. Inherited.
extern const AttachedPropertyStorage<bool> IsDeleted;
/// On GUI pages.
extern const AttachedPropertyStorage<bool> IsPermanentlyVisibleOrInvisible;
/// On tasks: the conversations and quiz blocks that the task's actions and conditions point at. A task without
/// any has no value.
extern const AttachedPropertyStorage<std::vector<Ref<TaskCommunicationItemReferences::TaskConversationReference>>>
    TaskConversationReferences;
extern const AttachedPropertyStorage<std::vector<Ref<TaskCommunicationItemReferences::TaskQuizBlockReference>>>
    TaskQuizBlockReferences;

} // namespace Zemra::Zarar::Builder::Core::AttachedProperties
