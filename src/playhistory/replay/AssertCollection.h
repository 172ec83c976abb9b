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
    /// What the last check found, an assert a line, each led by the file and line of the history where it stands:
    /// the verdict's text. Empty when every assert held, or when the check could not run them all.
    const std::string& GetFailureReport() const { return _report; }

private:
    std::string _report;
};

} // namespace Zemra::Zarar::Tests::Stubs
