/*
 * Turns clicks, setters, slider moves and streaks into action models that a replay can run, and
 * collects the pointer samples of streaks that are still being drawn. CreateClickModel leaves the
 * choice of action to CreateUncommentedClick, which goes by the type of the target and stops at
 * the first match. A streak runs from BeginRecord through the returned sink to EndRecord, which
 * raises StreakingEnded with the collected texts; CreateStreakingModel can then join them into one
 * action. The factory functions keep no state, while StreakingRecorder holds the open streaks in
 * _openStreaks.
 */
#include "playhistory/recording/ManualInteractionFactory.h"

#include "engine/IEngine.h"
#include "foundation/scene/KelvoExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/Models.h"
#include "playhistory/recording/RecordingHelper.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"

namespace Zemra::Zarar::Core::PlayHistory::ActionBased {
namespace ManualInteractionFactory {
namespace {

constexpr int SliderDecimals = 5;

// False without a player or without a hand that holds the tablet. A missing quiz block id is
// treated like an empty one, so both mean that no quiz block is running.
bool IsQuizBlockOnRaisedTablet(const IEngine& engine) {
    const auto hand = engine.GetPlayer() ? engine.GetPlayer()->GetHandHoldingKivtab() : nullptr;
    return !engine.GetQuizBlockReferences()->GetCurrentQuizBlockId().value_or("").empty() && hand &&
           hand->IsKivtabEnlarged();
}

// Null while the option has no dialogue. An answer stores whether the option was correct, a plain
// choice stores its index. With isAnyQuizAnswered false, the option with index 2 in a quiz
// dialogue is recorded as OptionIndex 2, unless a quiz block is on the raised tablet.
Ref<ActionModel> CreateChoiceModel(const ViewModels::ConversationOption& option, bool isAnyQuizAnswered) {
    const auto dialogue = option.GetCurrentGUIDialogue();
    if (!dialogue) {
        return nullptr;
    }
    if ((isAnyQuizAnswered && dialogue->IsQuiz()) || IsQuizBlockOnRaisedTablet(*option.GetEngineRoot())) {
        const auto answer = Make<Model::Actions::AnswerQuizModel>();
        answer->GUIDialogueId = dialogue->GetId();
        answer->IsCorrectAnswer = option.IsCorrectAnswer();
        return answer;
    }
    const auto choice = Make<Model::Actions::ChooseOptionModel>();
    choice->GUIDialogueId = dialogue->GetId();
    choice->OptionIndex = option.GetIndex();
    return choice;
}

// The order of the tests matters: an option does not fall through to the later cases even when
// CreateChoiceModel gives null for it, and a quiz dialogue ends its quiz instead of being clicked.
Ref<ActionModel> CreateUncommentedClick(ViewModels::Base& target, bool isAnyQuizAnswered) {
    if (const auto option = Cast<ViewModels::ConversationOption>(target)) {
        return CreateChoiceModel(*option, isAnyQuizAnswered);
    }
    if (const auto dialogue = Cast<ViewModels::GUI::GUIDialogue>(target); dialogue && dialogue->IsQuiz()) {
        const auto end = Make<Model::Actions::EndQuizModel>();
        end->GUIDialogueId = dialogue->GetId();
        return end;
    }
    // Buttons and elements get a click whatever their id is. Other types that come this far get
    // one only if HasOnlyGeneratedId holds for them, otherwise the result is null.
    if (!Is<ViewModels::GUI::GUIButton>(target) && !Is<ViewModels::Element>(target) && !HasOnlyGeneratedId(target)) {
        return nullptr;
    }
    const auto click = Make<Model::Actions::ClickModel>();
    click->Target = RecordingHelper::GetClickTargetPath(target);
    return click;
}

} // namespace

Ref<ActionModel> CreateClickModel(ViewModels::Base& target, bool isAnyQuizAnswered) {
    Ref<ActionModel> model = CreateUncommentedClick(target, isAnyQuizAnswered);
    if (model) {
        model->SetComments(Format("Target: {0} - {1}", target.RuntimeType().GetFullName(), target.GetId()));
    }
    return model;
}

Ref<ActionModel> CreateSetterModel(const ViewModels::Base& viewModel, const DependencyProperty& property) {
    if (property.IsWriteProtected()) {
        throw PlatformException("The property {0} is write protected! No setter can be recorded!", property.GetName());
    }
    // Read at the moment of the call, so the property must already have its new value. A null
    // value is written as the text {null}, which keeps it apart from an empty text.
    const Value value = viewModel.GetValueAnyType(property);
    return CreateSetterModel(RecordingHelper::ElementPath{"", viewModel.GetId()}.BindingTo(property.GetName()),
                             value.IsNull() ? "{null}" : ToText(value));
}

Ref<ActionModel> CreateSetterModel(std::string target, std::string value) {
    const auto setter = Make<Model::Actions::SetterModel>();
    setter->Target = std::move(target);
    setter->Value = std::move(value);
    return setter;
}

Ref<ActionModel> CreateZoomOutModel() {
    return Make<Model::Actions::ZoomOutModel>();
}

// PlayHistoryRecorder compares the targets of these setters as text to merge moves of the same
// slider, so the binding must be built the same way for each move.
Ref<ActionModel> CreateSliderChangeModel(const ViewModels::GUI::GUISlider& slider) {
    const float position =
        Helpers::Extensions::KelvoExtensions::CeilingToDecimalPoint(slider.GetSliderValue(), SliderDecimals);
    return CreateSetterModel(RecordingHelper::ElementPath{"", slider.GetId()}.BindingTo("SliderValue"),
                             ToText(position));
}

Ref<ActionModel> CreateClickStepvisorModel(const std::string& target) {
    const auto click = Make<Model::Actions::ClickStepvisorObjectModel>();
    click->GameObjectName = target;
    return click;
}

// Semicolons part the samples and commas part the numbers within one. Samples at frames 3 and 4
// with relative positions (1, 2) and (5, 6) give FrameMoments "3;4" and StreakSequence "1,2;5,6".
// The three texts have equally many entries, because AddPosition adds one to each list.
// StreakingTarget is a weak reference, so the flat container must still exist here.
Ref<ActionModel> CreateStreakingModel(const StreakingEventArgs& streak) {
    const auto model = Make<Model::Actions::StreakElementModel>();
    model->Target = RecordingHelper::GetClickTargetPath(*streak.StreakingTarget);
    model->FrameMoments = Text::Join(";", streak.FrameMoments);
    model->StreakSequence = Text::Join(";", streak.Sequence);
    model->MousePositions = Text::Join(";", streak.MousePositions);
    model->FlatContainerSurfaceRadius = streak.FlatContainerSurfaceRadius;
    model->HeldContainerSurfaceRadius = streak.HeldContainerSurfaceRadius;
    return model;
}

// A view model under a placeholder does not count, even when its id is a GUID.
bool HasOnlyGeneratedId(const ViewModels::Base& viewModel) {
    return Helpers::Extensions::StringExtensions::IsGuid(viewModel.GetId()) &&
           !viewModel.GetParent<ViewModels::Placeholder>();
}

} // namespace ManualInteractionFactory

// Stores the surface radius as it is at the start of the streak. A second begin for the same
// container throws until EndRecord has closed the first.
Interfaces::IPlayHistoryRecorder::StreakSink StreakingRecorder::BeginRecord(ViewModels::FlatContainer& flatContainer,
                                                                            float heldSurfaceRadius) {
    if (!_openStreaks.TryAdd(flatContainer.GetSerial(),
                             {flatContainer, flatContainer.GetSurfaceRadius(), heldSurfaceRadius})) {
        throw InvalidOperationException("Tried to begin streaking recording for flatContainer [{0}] but an entry for "
                                        "that flatContainer already exists",
                                        flatContainer.GetId());
    }
    // The sink holds the container weakly and does not keep it alive. Samples may only arrive
    // while the container exists and its streak is open, otherwise AddPosition has no entry to add
    // to.
    return {this, [this, target = Weak<ViewModels::FlatContainer>(flatContainer)](int frame, Model::Vector3 pointer,
                                                                                  Model::Vector2 relative) {
                AddPosition(*target, frame, pointer, relative);
            }};
}

void StreakingRecorder::EndRecord(const ViewModels::FlatContainer& flatContainer) {
    if (!_openStreaks.Contains(flatContainer.GetSerial())) {
        throw InvalidOperationException("Tried to end a streaking recording for flatContainer [{0}] but no existing "
                                        "record entry exists. Either begin "
                                        "was never called orend record was called twice.",
                                        flatContainer.GetId());
    }
    // Copied before the entry is removed, because the event below still needs the samples. As the
    // entry is gone by then, a handler can begin a new streak on the same container.
    const StreakingEventArgs streak = _openStreaks.At(flatContainer.GetSerial());
    _openStreaks.Remove(flatContainer.GetSerial());
    // A streak without samples could not be replayed.
    if (!streak.FrameMoments.empty()) {
        StreakingEnded(streak);
    }
}

void StreakingRecorder::AddPosition(const ViewModels::FlatContainer& flatContainer, int frame, Model::Vector3 pointer,
                                    Model::Vector2 relative) {
    // Points into the map, so the samples go to the open entry itself and not to a copy.
    StreakingEventArgs* streak = _openStreaks.Find(flatContainer.GetSerial());
    if (!streak) {
        throw InvalidOperationException("Could not add relative streak position for FlatContainer [{0}]",
                                        flatContainer.GetId());
    }
    const auto text = [this](float number) { return Number::ToString(number, _numberFormat); };
    streak->FrameMoments.push_back(ToText(frame));
    streak->Sequence.push_back(text(relative.X) + "," + text(relative.Y));
    streak->MousePositions.push_back(text(pointer.X) + "," + text(pointer.Y) + "," + text(pointer.Z));
}

} // namespace Zemra::Zarar::Core::PlayHistory::ActionBased
