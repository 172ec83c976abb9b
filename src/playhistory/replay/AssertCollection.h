#pragma once

#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::Model {
class AssertCollectionModel;
}

namespace Zemra::Zarar::Tests::Stubs {

/// What must hold when a replay has run to its end.
class AssertCollection : public ViewModels::Triggable {
    PLAIN_OBJECT(AssertCollection, ViewModels::Triggable)

public:
    void Init(Model::AssertCollectionModel& model, Ptr<IViewModel> parent);

    /// Throws one failure that lists every assert that does not hold.
    void CheckIfPassed();
};

} // namespace Zemra::Zarar::Tests::Stubs
