/*
 * Declares one step of a mission as a view model: most of its state lives in observable
 * properties, and it carries its own conditions and action lists. A matching condition only sets
 * one of three pending flags, and `Update` later turns that flag into an outcome. `TaskCollection`
 * listens to those flags and to the unlocked, completed, skipped and weight properties, and
 * derives from them the current task, the next one due and the progress. Changing a watched
 * property therefore has effects well outside this class.
 */
#pragma once

#include "viewmodels/progression/quests/Assignment.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class TaskModel;
}

namespace Zemra::Zarar::ViewModels {

/// One instruction to the learner. Its conditions only raise flags; the task completes, fails or is skipped when
/// its mission updates it, never inside a condition's handler.
class Task : public Assignment {
    OBJECT(Task, Assignment)

public:
    // Both ends are valid weights. A task of weight 0 adds nothing to the progress of its mission,
    // and if all its tasks weigh 0, `TaskCollection` reports 0 even after they are done.
    static constexpr int MinWeight = 0;
    static constexpr int MaxWeight = 5;
    static constexpr int GuideAlertInSecondByWeight = 15;

    // The static objects only describe the properties and are shared by all tasks; the value of
    // each task is reached through `Get` and `Set`. `TaskCollection` keeps pointers to some of
    // them, which works because they are static.
    static const Property<Ref<Actions::CompositeAction>> StartActionsProperty;
    static const Property<Ref<Conditions::CompositeCondition>> CompletedWhenProperty;
    static const Property<Ref<Actions::CompositeAction>> CompletedActionsProperty;
    static const Property<Ref<Conditions::CompositeCondition>> FailedWhenProperty;
    static const Property<Ref<Actions::CompositeAction>> FailedActionsProperty;
    /// They play the task out when its mission is skipped.
    static const Property<Ref<Actions::CompositeAction>> AutoPlayActionsProperty;
    static const Property<Ref<Conditions::CompositeCondition>> SkippedWhenProperty;
    static const Property<Ref<Actions::CompositeAction>> SkippedActionsProperty;
    // It can be read here but has no setter, unlike the authored properties around it.
    static const Property<bool> IsSkippedProperty;
    // Kept apart from `IsCompleted`, because `Complete` takes a parameter that decides about the
    // actions, so completion alone does not tell whether they ran.
    static const Property<bool> CompletedActionsInvokedProperty;
    static const Property<bool> SkippedActionsInvokedProperty;
    // The three pending flags are requests, not outcomes: `IsDone` ignores them. `TaskCollection`
    // watches them and lists the task as flagged while one is set and the task is available, so
    // `FindNextFlagged` need not ask every task in turn.
    static const Property<bool> IsCompletingProperty;
    static const Property<bool> IsSkippingProperty;
    static const Property<bool> IsFailingProperty;
    // The source text from which the display property follows. Write this one; the display
    // property has no setter.
    static const Property<std::string> InstructionsProperty;
    /// The instructions as the learner reads them, translated; it follows every change of `Instructions`, so that a
    /// card bound to it follows an open task whose instructions change with the moment.
    static const Property<std::string> InstructionsDisplayProperty;
    static const Property<bool> IsMutedProperty;
    // `TaskCollection` watches it: when a finished task goes from weight 3 to 5, the done weight
    // grows by 2.
    static const Property<int> WeightProperty;
    static const Property<std::string> VoiceIdProperty;
    static const Property<bool> AutoStartProperty;
    static const Property<std::string> ReadMoreUrlProperty;
    static const Property<std::string> ImageIdProperty;
    static const Property<std::string> WikiMarkdownIdProperty;
    static const Property<std::string> ImageTitleProperty;
    static const Property<std::string> ImageURLProperty;
    static const Property<bool> IsViewingImageProperty;
    /// The ids that keyboard navigation offers while the task is current.
    static const Property<std::vector<std::string>> NavigatablesProperty;

    void Init(Model::TaskModel& model, Ptr<IViewModel> parent);

    Ptr<Actions::CompositeAction> GetStartActions() const { return Get(StartActionsProperty); }
    void SetStartActions(Ptr<Actions::CompositeAction> value) { Set(StartActionsProperty, value); }
    Ptr<Conditions::CompositeCondition> GetCompletedWhen() const { return Get(CompletedWhenProperty); }
    void SetCompletedWhen(Ptr<Conditions::CompositeCondition> value) { Set(CompletedWhenProperty, value); }
    Ptr<Actions::CompositeAction> GetCompletedActions() const { return Get(CompletedActionsProperty); }
    void SetCompletedActions(Ptr<Actions::CompositeAction> value) { Set(CompletedActionsProperty, value); }
    Ptr<Conditions::CompositeCondition> GetFailedWhen() const { return Get(FailedWhenProperty); }
    void SetFailedWhen(Ptr<Conditions::CompositeCondition> value) { Set(FailedWhenProperty, value); }
    Ptr<Actions::CompositeAction> GetFailedActions() const { return Get(FailedActionsProperty); }
    void SetFailedActions(Ptr<Actions::CompositeAction> value) { Set(FailedActionsProperty, value); }
    Ptr<Actions::CompositeAction> GetAutoPlayActions() const { return Get(AutoPlayActionsProperty); }
    void SetAutoPlayActions(Ptr<Actions::CompositeAction> value) { Set(AutoPlayActionsProperty, value); }
    Ptr<Conditions::CompositeCondition> GetSkippedWhen() const { return Get(SkippedWhenProperty); }
    void SetSkippedWhen(Ptr<Conditions::CompositeCondition> value) { Set(SkippedWhenProperty, value); }
    Ptr<Actions::CompositeAction> GetSkippedActions() const { return Get(SkippedActionsProperty); }
    void SetSkippedActions(Ptr<Actions::CompositeAction> value) { Set(SkippedActionsProperty, value); }
    bool IsSkipped() const { return Get(IsSkippedProperty); }
    bool GetCompletedActionsInvoked() const { return Get(CompletedActionsInvokedProperty); }
    bool GetSkippedActionsInvoked() const { return Get(SkippedActionsInvokedProperty); }
    bool IsCompleting() const { return Get(IsCompletingProperty); }
    bool IsSkipping() const { return Get(IsSkippingProperty); }
    bool IsFailing() const { return Get(IsFailingProperty); }
    std::string GetInstructions() const { return Get(InstructionsProperty); }
    void SetInstructions(const std::string& value) { Set(InstructionsProperty, value); }
    bool IsMuted() const { return Get(IsMutedProperty); }
    void SetIsMuted(bool value) { Set(IsMutedProperty, value); }
    int GetWeight() const { return Get(WeightProperty); }
    void SetWeight(int value) { Set(WeightProperty, value); }
    std::string GetVoiceId() const { return Get(VoiceIdProperty); }
    void SetVoiceId(const std::string& value) { Set(VoiceIdProperty, value); }
    bool GetAutoStart() const { return Get(AutoStartProperty); }
    void SetAutoStart(bool value) { Set(AutoStartProperty, value); }
    std::string GetReadMoreUrl() const { return Get(ReadMoreUrlProperty); }
    void SetReadMoreUrl(const std::string& value) { Set(ReadMoreUrlProperty, value); }
    std::string GetImageId() const { return Get(ImageIdProperty); }
    void SetImageId(const std::string& value) { Set(ImageIdProperty, value); }
    std::string GetWikiMarkdownId() const { return Get(WikiMarkdownIdProperty); }
    std::string GetImageTitle() const { return Get(ImageTitleProperty); }
    void SetImageTitle(const std::string& value) { Set(ImageTitleProperty, value); }
    std::string GetImageURL() const { return Get(ImageURLProperty); }
    void SetImageURL(const std::string& value) { Set(ImageURLProperty, value); }
    bool IsViewingImage() const { return Get(IsViewingImageProperty); }
    void SetIsViewingImage(bool value) { Set(IsViewingImageProperty, value); }
    // Returns a copy, so editing the result leaves the property as it was. Change the list by
    // passing a whole new one to `SetNavigatables`.
    std::vector<std::string> GetNavigatables() const { return Get(NavigatablesProperty); }
    void SetNavigatables(const std::vector<std::string>& value) { Set(NavigatablesProperty, value); }

    // A task weighs just its own weight. Missions answer to the same method, which lets
    // `TaskCollection` add up either kind with one loop.
    int GetTotalWeight() const override { return GetWeight(); }
    // Skipping counts as much as completing: progress credits the full weight, and the next task
    // in order comes due. Failing is not part of it, so a task that has merely failed still holds
    // back its successor.
    bool IsDone() const override { return IsCompleted() || IsSkipped(); }
    /// Since the last start.
    bool HasFailed() const { return _hasFailed; }
    bool IsEmptyTitle() const { return GetTitle().empty(); }
    bool IsLastTask() const;
    std::string GetInstructionsDisplay() const { return Get(InstructionsDisplayProperty); }
    std::string GetInstructionsOrTitleDisplay() const;
    Ref<Model::TaskModel> GetDuplicateOfModel() const;

    /// The action lists stay active after `Deactivate`, so that one of them can reset the mission.
    void Activate() override;
    void Deactivate() override;
    // Once `IsUnlocked` turns true, an active `TaskCollection` takes the task out of its locked
    // and due positions, and `FindNextToUnlock` no longer offers it.
    void Unlock() override;
    // If this takes the task out of the done state, `TaskCollection` subtracts its weight again,
    // and a successor that is still locked is no longer due.
    void Reset() override;
    void Start();
    /// Whether a resumed game opened the task again as the save left it, after its start actions had run to their end.
    bool IsReopenedFromSave() const { return _isReopenedFromSave; }
    /// Acts on the flags; true when it did.
    bool Update();
    void Complete(bool force, bool invokeCompletedActions);
    void ForceComplete(bool invokeCompletedActions);
    void Fail();
    void Skip();

    void ReadMore();
    // Opening the image is nothing more than raising the property; a view has to follow
    // `IsViewingImageProperty` to show it.
    void ViewImage() { SetIsViewingImage(true); }
    void CloseImage();

    /// Reminds a learner who makes no headway, once, of the instructions on the tablet.
    Routine CallGuideAlert(int alertInSecond);
    void StopGuideAlert();
    bool IsGuideAlertAllowed() const;
    void ActivateKivtabHint();

protected:
    void SendSummary() override;

private:
    using ConditionPtr = Ptr<Conditions::CompositeCondition>;

    // Bends a weight into range instead of refusing it: 7 becomes 5, -2 becomes 0, and 3 stays 3.
    int WeightCoerceCallback(int weight) const { return std::clamp(weight, MinWeight, MaxWeight); }
    void CompletedWhenChangedHandler(ConditionPtr oldCondition, ConditionPtr newCondition);
    void FailedWhenChangedHandler(ConditionPtr oldCondition, ConditionPtr newCondition);
    void SkippedWhenPropertyChangedHandler(ConditionPtr oldCondition, ConditionPtr newCondition);
    void CompletedWhenIsMatchChangedHandler(bool isMatch);
    void FailedWhenIsMatchChangedHandler(bool isMatch);
    void SkippedWhenIsMatchChangedHandler(bool isMatch);
    // One handler serves both properties, since being done follows from the two together and
    // neither alone decides it.
    void IsCompletedIsSkippedChangedHandler();

    void UpdateInstructionsDisplay();
    void UnlockImage();
    void RestartConditions();
    void InvokeStartActions();
    void ShowAgainTheFilmCaughtBySave(const Actions::CompositeAction& actions);
    void DeactivateConditions();
    bool IsFailureMatch() const;
    void SetHasFailed(bool hasFailed);
    void HandleFailure();
    bool NeedsGuidance() const;
    void ArmGuideAlert();
    Ptr<Hand> GetHandHoldingKivtab() const;

    Ref<Core::Command> _readMoreCommand;
    Ref<Core::Command> _viewImageCommand;
    Ref<Core::Command> _closeImageCommand;
    // Empty while no alert routine is held, so test it before use.
    std::optional<Routine> _guideAlert;
    // A plain field and not a property, so nothing can bind to it or be notified when it changes;
    // `HasFailed` has to be asked. `TaskCollection` therefore learns of a failure only through
    // `IsFailing`.
    bool _hasFailed = false;
    bool _isLoading = false;
    bool _isReopenedFromSave = false;
};

} // namespace Zemra::Zarar::ViewModels
