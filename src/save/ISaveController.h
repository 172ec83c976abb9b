#pragma once

#include "kit/Kit.h"
#include "kit/async/Task.h"
#include "save/SaveEntry.h"

namespace Zemra::Zarar::ViewModels {
class SavingInfo;
}

namespace Zemra::Zarar::Interfaces {

/// Where saves go: to the local disk or to the server.
class ISaveController {
public:
    using SaveTask = Task<std::optional<Helpers::Serialization::SaveEntry>>;
    using SaveListHandler = Delegate<void(std::vector<Helpers::Serialization::SaveEntry>)>;

    virtual ~ISaveController() = default;

    virtual bool CanSave(const ViewModels::SavingInfo& savingInfo) const = 0;
    /// Takes what it needs of the serialized `savingInfo` before it returns. The task holds no entry when the
    /// controller cannot save it, and is faulted when the save fails.
    virtual SaveTask Save(const ViewModels::SavingInfo& savingInfo) = 0;
    /// A failure is logged, and answered with an empty list.
    virtual void GetSaveGameList(const SaveListHandler& onResult) = 0;
};

} // namespace Zemra::Zarar::Interfaces
