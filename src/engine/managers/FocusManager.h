#pragma once

#include <optional>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::Interfaces {

/// Animates a change of focus, and calls `onCompleted` when it has arrived.
using FocusTransitionDelegate =
    Delegate<void(Ptr<ViewModels::Focusable> focused, Ptr<ViewModels::Focusable> prevFocused, bool isZoomingOut,
                  bool instant, Callback onCompleted)>;

/// The one focused view model, and the moves from one to the next.
class IFocusManager : public virtual IDependencyObject {
public:
    virtual bool IsFocusInProgress() const = 0;
    virtual Ptr<ViewModels::Focusable> GetFocusedObject() const = 0;

    /// While the view moves, where it set out from, the focus that it rested at before the first of the moves, and
    /// where the latest of them goes; for each, none stands for the room.
    struct ViewOnTheWay {
        Ptr<ViewModels::Focusable> From;
        Ptr<ViewModels::Focusable> To;
    };
    /// None while the view rests. `FocusedObject` follows the moves as they end, and one that a later move breaks into
    /// ends too, so that while the view goes on to where the later move goes, the focus is where it no longer goes.
    virtual std::optional<ViewOnTheWay> GetViewOnTheWay() const = 0;

    /// While enabled, the focused element's id goes into the saved game.
    virtual void EnableFocusedElementIdSaving() = 0;
    virtual void DisableFocusedElementIdSaving() = 0;
    /// Makes again the moves that the saved game was taken in, from the focus it was saved at, so that the resumed
    /// lab goes where the lab that was not saved went, and ends them as they would have ended. Their notification
    /// that the view moves was given, and their vetoes were asked, before the save. `find` gives the view model of a
    /// saved id, the empty id standing for no element.
    virtual void ResumeSavedMoves(const std::function<Ptr<ViewModels::Focusable>(const std::string& id)>& find) = 0;
    /// Names the element that the lab focuses once the scene that it is on its way to has loaded, for a save taken
    /// before then: the lab resumed from it opens in that scene with that element focused, as the lab that went on
    /// arrives. It is forgotten once that element is focused, and null forgets it.
    virtual void FocusOnArrival(Ptr<ViewModels::Focusable> focusable) = 0;
    /// Whether the saved game holds moves that `ResumeSavedMoves` has yet to make.
    virtual bool HasMovesToResume() const = 0;
    /// Whether the view has taken up again the moves that the save broke into and made them again as far as they had
    /// come at the save: from then on a resumed lab is where the saved one was, whose lab went on while its view moved.
    virtual bool HasResumedSavedMoves() const = 0;
    /// Counts the time of a frame into the moves under way, as the view moves by it.
    virtual void AdvanceMoves(double deltaTime) = 0;
    /// Said by a transition action of the move that it is asked for: the move goes on with the view's move under way,
    /// which went where this one goes, and has come as far as that one, as a save keeps it.
    virtual void JoinMoveUnderWay() = 0;

    /// A hook is never registered twice.
    virtual void AddTransitionAction(const FocusTransitionDelegate& action) = 0;
    virtual void AddLookAtAction(const FocusTransitionDelegate& action) = 0;
    virtual void RemoveTransitionAction(const FocusTransitionDelegate& action) = 0;
    virtual void RemoveLookAtAction(const FocusTransitionDelegate& action) = 0;
    /// A watcher sees each transition but never completes one: a transition that has only watchers completes at
    /// once, and one completion comes from each transition action.
    virtual void AddTransitionWatcher(const FocusTransitionDelegate& watcher) = 0;
    virtual void RemoveTransitionWatcher(const FocusTransitionDelegate& watcher) = 0;

    /// Unless it is instant, the old and the new target may veto the move. Refused in pouring mode.
    virtual void Focus(Ptr<ViewModels::Focusable> focusable, bool instant = false,
                       const Callback& onCompleted = nullptr) = 0;
    /// Turns the view towards the target without focusing it.
    virtual void LightFocus(Ptr<ViewModels::Focusable> focusable, const Callback& onCompleted = nullptr) = 0;
    /// In pouring mode it only ends that.
    virtual void SwitchFocusToParent() = 0;
    virtual void ExitExamineModeIfNoInteraction() = 0;
    /// Steps back from an examined object once the hands are still.
    virtual void ExitExamineMode() = 0;

    Event<> FocusedElementChangingFinished;
    /// Once in a lab that `ResumeSavedMoves` resumes, as its view stands at the focus that the game was saved at,
    /// before the moves that the save broke into are made again from there.
    Event<> SavedFocusReached;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// Recorded runs rely on its oddities: a request during a transition starts at once and runs again afterwards,
/// and a transition completes once for each hook.
class FocusManager : public DependencyObject, public Interfaces::IFocusManager {
    OBJECT(FocusManager, DependencyObject)

public:
    using Focusable = ViewModels::Focusable;
    using Hook = Interfaces::FocusTransitionDelegate;

    static const Property<Weak<Focusable>> FocusedObjectProperty;
    static const Property<bool> IsFocusInProgressProperty;

    void Init(IEngine& engine, Model::EngineModel& engineModel);

    bool IsFocusInProgress() const override { return Get(IsFocusInProgressProperty); }
    Ptr<Focusable> GetFocusedObject() const override { return Get(FocusedObjectProperty); }
    std::optional<ViewOnTheWay> GetViewOnTheWay() const override;

    void EnableFocusedElementIdSaving() override;
    void DisableFocusedElementIdSaving() override { _isFocusedElementIdSaved = false; }
    void ResumeSavedMoves(const std::function<Ptr<Focusable>(const std::string& id)>& find) override;
    void FocusOnArrival(Ptr<Focusable> focusable) override;
    bool HasMovesToResume() const override {
        return !_savedMoves.empty() || !_savedRepeats.empty() || !_movesToMake.empty() || !_repeatsToMake.empty();
    }
    void JoinMoveUnderWay() override;
    bool HasResumedSavedMoves() const override { return _hasMadeSavedMoves && _timeToMakeAgain <= 0; }
    void AdvanceMoves(double deltaTime) override;

    void AddTransitionAction(const Hook& action) override;
    void AddLookAtAction(const Hook& action) override;
    void RemoveTransitionAction(const Hook& action) override { _transitionHooks -= action; }
    void RemoveLookAtAction(const Hook& action) override { _lookAtHooks -= action; }
    void AddTransitionWatcher(const Hook& watcher) override;
    void RemoveTransitionWatcher(const Hook& watcher) override { _transitionWatchers -= watcher; }

    void Focus(Ptr<Focusable> focusable, bool instant = false, const Callback& onCompleted = nullptr) override;
    void LightFocus(Ptr<Focusable> focusable, const Callback& onCompleted = nullptr) override;
    void SwitchFocusToParent() override;
    void ExitExamineModeIfNoInteraction() override;
    void ExitExamineMode() override;

    void ReleaseReferences() override;

private:
    using Hooks = Event<Ptr<Focusable>, Ptr<Focusable>, bool, bool, Callback>;

    struct Transition {
        Weak<Focusable> Target;
        bool IsZoomingOut = false;
        bool IsInstant = false;
        Callback OnCompleted;
        /// Tells apart the moves under way.
        int Serial = 0;
        /// How long it has been under way, by the frames that the view moved in.
        double Elapsed = 0;
    };

    bool IsVetoed(Focusable& target) const;
    void DoFocus(Transition transition, bool isRepeatedWhenInterrupting = true);
    void RepeatInterruptingTransition();
    void OnTransitionActionsCompleted(const Transition& transition);
    void MoveFocusTo(Ptr<Focusable> target);
    /// The element focused, or the one to focus on arrival, into the save.
    void SaveFocusedElementId(Ptr<Focusable> focused);
    void SaveMoves();
    /// How long the latest move under way has been under way in the lab's time, which a resumed move has yet to make
    /// up again as far as the save had it.
    double GetTimeOfLatestMove() const;
    void MakeSavedMoves();
    Routine StepBackOnceHandsRest();

    Weak<IEngine> _engine;
    Ref<Model::EngineModel> _engineModel;
    Hooks _transitionHooks;
    Hooks _transitionWatchers;
    Hooks _lookAtHooks;
    std::deque<Transition> _interruptingTransitions;
    bool _isFocusedElementIdSaved = false;
    /// Begun and not yet ended, in the order they began. An instant move ends in the call that begins it.
    std::vector<Transition> _movesUnderWay;
    /// The focus that the view rested at when the first of the moves under way began.
    Weak<Focusable> _setOutFrom;
    int _lastSerial = 0;
    /// The moves of the saved game that the resume has yet to make, by id and then found.
    std::vector<std::string> _savedMoves;
    std::vector<std::string> _savedRepeats;
    std::vector<Weak<Focusable>> _movesToMake;
    std::vector<Weak<Focusable>> _repeatsToMake;
    /// How long the latest move under way of the saved game had been under way; and, once the view has taken up the
    /// moves again, how long it has yet to move before it is where it was at the save.
    double _savedTimeOfLatestMove = 0;
    double _timeToMakeAgain = 0;
    /// The ends of the moves that a resume without a camera has begun, in the order they began.
    std::deque<Callback> _heldMoves;
    bool _isHoldingMoves = false;
    bool _hasMadeSavedMoves = false;
    Weak<Focusable> _focusOnArrival;
};

} // namespace Zemra::Zarar::Core
