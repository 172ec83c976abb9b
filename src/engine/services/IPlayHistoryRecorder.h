#pragma once

#include "core/properties/DependencyProperty.h"
#include "engine/Forward.h"
#include "model/Enums.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Model {
class QuestModel;
}

namespace Zemra::Zarar::ViewModels {
class Assignment;
class FlatContainer;
namespace Actions {
class ShowMedia;
}
namespace GUI {
class GUISlider;
}
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Interfaces {

class IPlayHistoryClicker;

/// Hears what the learner does, so that the run can be replayed. An engine always has one, and a recorder
/// overrides the reports that it cares for.
class IPlayHistoryRecorder {
public:
    /// Takes one sample of a streak: the frame, the pointer, and its place on the surface.
    using StreakSink = Delegate<void(int frame, Model::Vector3 pointerPosition, Model::Vector2 relativePosition)>;

    virtual ~IPlayHistoryRecorder() = default;

    virtual Ptr<Model::QuestModel> GetQuestModelWithSkipActions() const { return nullptr; }
    virtual Ptr<IPlayHistoryClicker> GetPlayHistoryClicker() const { return nullptr; }

    virtual void RecordAssignmentCompletion(ViewModels::Assignment&) {}
    virtual void RecordPropertyValueChange(ViewModels::Base&, const DependencyProperty&) {}
    virtual void RecordClick(ViewModels::Base& /*target*/) {}
    virtual void RecordNotification(Model::Enums::Notification, const std::string& /*parameter*/) {}
    virtual void RecordMediaStart(ViewModels::Actions::ShowMedia&) {}
    virtual void RecordMediaEnd(const std::string& /*mediaSource*/) {}
    virtual void RecordSliderValueChange(ViewModels::GUI::GUISlider&) {}
    virtual void RecordSimulationIteration(ViewModels::Simulators::Simulation&, int /*iterationCount*/) {}
    virtual void RecordSetterForDependencyPropertyValue(ViewModels::Base&, const DependencyProperty&) {}
    virtual void RecordSceneChange(const std::string& /*sceneId*/) {}
    virtual void RecordTimeLapsed(double /*minutes*/) {}
    virtual void RecordRightClickZoomOut() {}
    virtual void RecordRightClickShrinkKivtab() {}
    virtual void RecordStateChange(ViewModels::Element&, const DependencyProperty& /*activeStates*/) {}
    virtual void RemoveDestroyedElement(const std::string& /*elementId*/) {}
    virtual void RecordWaitCompletion(float /*duration*/) {}
    /// Empty unless a play history is being recorded.
    virtual StreakSink BeginStreakingRecord(ViewModels::FlatContainer&, float /*heldSurfaceRadius*/) { return {}; }
    virtual void EndStreakingRecord(ViewModels::FlatContainer&) {}

    virtual void Destroy() {}
    /// Once for each fixed step.
    virtual void Update(double /*deltaTime*/) {}
};

} // namespace Zemra::Zarar::Interfaces
