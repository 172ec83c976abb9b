#pragma once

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
