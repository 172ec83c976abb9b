#pragma once

#include <exception>
#include <string>
#include <vector>

#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/scene/elements/Element.h"

namespace Testing {

/// An engine that notes which actions complete. Only those that the document gives an id are noted, so
/// `<Debug Id="A" Message="-"/>` marks a place in a script.
class ScriptFixture : public EngineFixture {
protected:
    using Action = Zemra::Zarar::ViewModels::Action;
    using Element = Zemra::Zarar::ViewModels::Element;
    using Notification = Zemra::Zarar::Model::Enums::Notification;

    ScriptFixture() {
        Action::WhenCompleted() += {Owner(), [this](const Zemra::Zarar::ViewModels::ActionEventArgs& args) {
                                        if (!Text::Contains(args.Action.GetId(), '-')) {
                                            _completed.push_back(args.Action.GetId());
                                        }
                                    }};
    }

    /// Runs a step of a lab and notes in `trace` what it throws, as a broken document makes it, with the failures
    /// that it wraps; false where it threw.
    template <class Work>
    static bool Attempt(std::vector<std::string>& trace, const std::string& what, Work work) {
        try {
            work();
            return true;
        } catch (const std::exception& failure) {
            trace.push_back(Format("the {0} threw: {1}", what, Causes(failure)));
            return false;
        }
    }

    /// The message of a failure and those of the failures that it wraps, outermost first.
    static std::string Causes(const std::exception& failure) {
        std::string causes = failure.what();
        try {
            std::rethrow_if_nested(failure);
        } catch (const std::exception& cause) {
            causes += " <- " + Causes(cause);
        }
        return causes;
    }

    /// The ids since the last call, with blanks between them.
    std::string Completed() { return Text::Join(" ", std::exchange(_completed, {})); }

    /// Starts a lab whose element "Box" holds the triggers, and is their data context.
    void StartTriggers(std::string_view triggers, std::string_view rest = {}) {
        StartScene(Format(R"(<Element Id="Box" DataContext="Box"><Triggers>{0}</Triggers></Element>)", triggers), rest);
    }

    /// A trigger that runs `actions` at `Fire(signal)`.
    static std::string On(std::string_view signal, std::string_view actions) {
        return Format(R"(<NotificationTrigger Notification="PhaseCompleted" Parameter="{0}">
                           <Actions>{1}</Actions></NotificationTrigger>)",
                      signal, actions);
    }
    void Fire(const std::string& signal) { GetEngine().BroadcastNotification(Notification::PhaseCompleted, signal); }

    /// A condition on the box's `Visit`, which tests use as a plain number.
    static std::string Visit(std::string_view comparison, int value) {
        return Format(R"(<DataCondition Target="{{Binding Visit, ElementId=Box}}" Comparison="{0}" Value="{1}"/>)",
                      comparison, value);
    }
    void SetVisit(int value) { Find<Element>("Box").SetVisit(value); }

private:
    std::vector<std::string> _completed;
};

} // namespace Testing
