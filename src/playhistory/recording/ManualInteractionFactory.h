#pragma once

#include "engine/services/IPlayHistoryRecorder.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {

/// One streak, as texts with an entry for each pointer sample.
struct StreakingEventArgs {
    Weak<ViewModels::FlatContainer> StreakingTarget;
    float FlatContainerSurfaceRadius = 0;
    float HeldContainerSurfaceRadius = 0;
    std::vector<std::string> FrameMoments;
    std::vector<std::string> MousePositions;
    std::vector<std::string> Sequence;
};

/// Turns what the learner did into the action that does it again.
namespace ManualInteractionFactory {

using ActionModel = Model::Actions::ActionModel;

/// Null for a target whose click cannot be repeated. An option counts as a quiz answer while a quiz block runs on
/// the raised tablet and, with `isAnyQuizAnswered`, in every quiz.
Ref<ActionModel> CreateClickModel(ViewModels::Base& target, bool isAnyQuizAnswered = true);
/// Refuses a write-protected property.
Ref<ActionModel> CreateSetterModel(const ViewModels::Base& viewModel, const DependencyProperty& property);
Ref<ActionModel> CreateSetterModel(std::string target, std::string value);
Ref<ActionModel> CreateZoomOutModel();
Ref<ActionModel> CreateSliderChangeModel(const ViewModels::GUI::GUISlider& slider);
Ref<ActionModel> CreateClickStepvisorModel(const std::string& target);
Ref<ActionModel> CreateStreakingModel(const StreakingEventArgs& streak);

/// Whether nothing but its position will name the view model in another run.
bool HasOnlyGeneratedId(const ViewModels::Base& viewModel);

} // namespace ManualInteractionFactory

/// Collects the samples of the streaks that are being drawn, at most one on each flat container.
class StreakingRecorder : public Object {
public:
    /// Nine digits read back as the very same numbers.
    void Init(std::string numberFormat = "G9") { _numberFormat = std::move(numberFormat); }

    Interfaces::IPlayHistoryRecorder::StreakSink BeginRecord(ViewModels::FlatContainer& flatContainer,
                                                             float heldSurfaceRadius);
    void EndRecord(const ViewModels::FlatContainer& flatContainer);

    Event<StreakingEventArgs> StreakingEnded;

private:
    void AddPosition(const ViewModels::FlatContainer& flatContainer, int frame, Model::Vector3 pointer,
                     Model::Vector2 relative);

    /// By the serial of the flat container.
    OrderedMap<uint64_t, StreakingEventArgs> _openStreaks;
    std::string _numberFormat;
};

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased
