#pragma once

#include "support/Testing.h"

#include <exception>
#include <string>
#include <vector>

#include "viewmodels/base/Action.h"

namespace Testing {

/// Every action of the content that fails while the running test lasts, each by the ids down to it and why. A failed
/// step of a script is told to nobody, so a lab whose script broke on the way would otherwise pass unseen.
class FailedActions {
public:
    FailedActions() {
        Zemra::Zarar::ViewModels::Action::WhenFailed() +=
            {Owner(), [this](const Zemra::Zarar::ViewModels::ActionFailedEventArgs& event) {
                 std::string why = "no reason";
                 try {
                     if (event.Exception) {
                         std::rethrow_exception(event.Exception);
                     }
                 } catch (const std::exception& failure) {
                     why = failure.what();
                 }
                 _failures.push_back(event.Action.GetFullId() + ": " + why);
             }};
    }
    FailedActions(const FailedActions&) = delete;
    FailedActions& operator=(const FailedActions&) = delete;

    const std::vector<std::string>& Get() const { return _failures; }

private:
    std::vector<std::string> _failures;
};

} // namespace Testing
