#pragma once

#include "model/values/Vector3.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/CollectionDelegates.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/ICharacter.h"
#include "viewmodels/scene/placeholders/IPlayerHandAnimation.h"

namespace Zemra::Zarar::Model {
class PlayerModel;
}

namespace Zemra::Zarar::ViewModels {

/// The learner's own character: the two hands, the camera's pose, and the one door for hand actions. It raises
/// the requests of its hand animation again for the views, and completes them itself when no view listens.
class Player : public Viewable,
               public Interfaces::ICharacter,
               public Helpers::PlayerHandAnimations::HandAnimationEvents {
    OBJECT(Player, Viewable)

public:
    using IPlayerHandAnimation = Helpers::PlayerHandAnimations::IPlayerHandAnimation;
    /// (hand, container, target hand, on pour, on pour done)
    using PourContentEventDelegate = decltype(OnPourContent)::Handler;
    /// (hand, target container, on ready to pour, on pour done)
    using PrepareToPourContentEventDelegate = decltype(OnPrepareToPourContent)::Handler;

    static const Property<Weak<Hand>> PrimaryHandProperty;
    static const Property<Weak<Hand>> SecondaryHandProperty;
    static const Property<Ref<BaseCollection<Hand>>> HandsProperty;
    static const Property<bool> RandomizeSkinColorProperty;
    static const Property<Weak<Draggable>> DraggingItemProperty;
    /// The first hand that holds nothing.
    static const Property<Weak<Hand>> FreeHandProperty;
    static const Property<bool> IsNoddingProperty;
    static const Property<bool> IsShakingProperty;
    static const Property<bool> IsMovingProperty;
    static const Property<Model::Vector3> CurrentPositionProperty;
    static const Property<Model::Vector2> CurrentLookAngleProperty;
    static const Property<bool> IsMainCameraEnabledProperty;
    static const Property<bool> IsCursorVisibleProperty;
    static const Property<Weak<IViewModel>> HoveredItemProperty;
    /// The tag that marks the tablet.
    static const Property<std::string> KivtabTagProperty;
    static const Property<bool> IsFreeLookProperty;
    /// Whether a hand animation is running, kept for bindings: the lab takes no click while it is set.
    static const Property<bool> IsHandsAnimatingProperty;

    void Init(Model::PlayerModel& model, Ptr<IViewModel> parent);

    Ptr<Hand> GetPrimaryHand() const { return Get(PrimaryHandProperty); }
    Ptr<Hand> GetSecondaryHand() const { return Get(SecondaryHandProperty); }
    Ptr<BaseCollection<Hand>> GetHands() const { return Get(HandsProperty); }
    bool GetRandomizeSkinColor() const { return Get(RandomizeSkinColorProperty); }
    void SetRandomizeSkinColor(bool value) { Set(RandomizeSkinColorProperty, value); }
    Ptr<Draggable> GetDraggingItem() const { return Get(DraggingItemProperty); }
    void SetDraggingItem(Ptr<Draggable> value) { Set(DraggingItemProperty, value); }
    Ptr<Hand> GetFreeHand() const { return Get(FreeHandProperty); }
    void SetFreeHand(Ptr<Hand> value) { Set(FreeHandProperty, value); }
    bool IsNodding() const { return Get(IsNoddingProperty); }
    void SetIsNodding(bool value) { Set(IsNoddingProperty, value); }
    bool IsShaking() const { return Get(IsShakingProperty); }
    void SetIsShaking(bool value) { Set(IsShakingProperty, value); }
    bool IsMoving() const override { return Get(IsMovingProperty); }
    void SetIsMoving(bool value) { Set(IsMovingProperty, value); }
    Model::Vector3 GetCurrentPosition() const { return Get(CurrentPositionProperty); }
    void SetCurrentPosition(Model::Vector3 value) { Set(CurrentPositionProperty, value); }
    Model::Vector2 GetCurrentLookAngle() const { return Get(CurrentLookAngleProperty); }
    void SetCurrentLookAngle(Model::Vector2 value) { Set(CurrentLookAngleProperty, value); }
    bool IsMainCameraEnabled() const { return Get(IsMainCameraEnabledProperty); }
    void SetIsMainCameraEnabled(bool value) { Set(IsMainCameraEnabledProperty, value); }
    bool IsCursorVisible() const { return Get(IsCursorVisibleProperty); }
    void SetIsCursorVisible(bool value) { Set(IsCursorVisibleProperty, value); }
    Ptr<IViewModel> GetHoveredItem() const { return Get(HoveredItemProperty); }
    void SetHoveredItem(Ptr<IViewModel> value) { Set(HoveredItemProperty, value); }
    std::string GetKivtabTag() const { return Get(KivtabTagProperty); }
    bool IsFreeLook() const { return Get(IsFreeLookProperty); }
    void SetIsFreeLook(bool value) { Set(IsFreeLookProperty, value); }

    Ptr<Draggable> GetLastDraggedItem() const { return _lastDraggedItem; }
    void SetLastDraggedItem(Ptr<Draggable> item) { _lastDraggedItem = item; }
    bool IsDraggingItem(Ptr<Draggable> item) const { return GetDraggingItem() == item; }
    /// The asynchronous actions of a click trigger are running.
    bool GetEventClickAsyncActionIsRunning() const { return _eventClickAsyncActionIsRunning; }
    void SetEventClickAsyncActionIsRunning(bool value) { _eventClickAsyncActionIsRunning = value; }

    // Hands
    /// Null for a player without hands; fails when it has hands but not this one.
    Ptr<Hand> GetHandByType(Model::HandType hand) const;
    Ptr<Hand> GetLeftHand() const { return GetHandByType(Model::HandType::Secondary); }
    Ptr<Hand> GetRightHand() const { return GetHandByType(Model::HandType::Primary); }
    bool IsKivtab(Ptr<Element> element) const;
    Ptr<Hand> GetHandHoldingKivtab() const;
    /// Whether a hand holds the tablet, and holds it up.
    bool IsKivtabEnlarged() const;
    Ptr<BaseCollection<Element>> GetHoldingElements() const { return _holdingElements; }
    /// An unknown hand stands for the primary one.
    Ptr<Element> GetHoldingElement(Model::HandType handType) const;
    /// Unknown when no hand holds it.
    Model::HandType HandHoldingElement(Ptr<const Element> element) const;
    bool IsHoldingElement(Ptr<const Element> element) const;

    // Hand actions; see `IPlayerHandAnimation`.
    void PickupElement(Model::HandType handType, Ptr<Element> element, const Callback& onPickup = nullptr);
    void DropHoldingElement(Ptr<Element> element, Ptr<Placeholder> toTarget, bool isTrashing,
                            const Callback& onElementDropped = nullptr);
    void TransferElement(Ptr<Element> element, Ptr<Placeholder> fromPlaceholder, Ptr<Placeholder> toPlaceholder,
                         const Callback& transferDoneHandler = nullptr);
    void PourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onPour);
    void PrepareToPourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onReadyToPour,
                              const Callback& onPourDone);
    void MoveHandToObject(Model::HandType hand, Ptr<Element> element, const std::string& stateName, float repeatCount,
                          const Callback& onMoveDone);
    void ReverseHand(Model::HandType hand, const Callback& onFinishReverse = nullptr);
    void CancelHandAnimation(Model::HandType hand, const Callback& onFinish = nullptr);
    void Streaking(Model::HandType handType, Ptr<Element> element, Kelvo::Vector3 mousePosition);
    bool IsHandsAnimating() const;
    /// Hands that are not shown ignore every request.
    void ResetPlayerHandAnimation(bool showHands);
    void ResetPlayerHandAnimation(IPlayerHandAnimation& playerHandAnimation);
    /// The hand animation tells of a move that the learner's click began, from its start until the hand gets to
    /// `placeholder` or the move ends without getting there: a save taken meanwhile keeps it, with how long it had been
    /// on its way, and the resumed lab makes it again.
    void BeginMoveUnderWay(Model::HandType hand, HandMove move, Element& element, Placeholder& placeholder);
    void EndMoveUnderWay(Model::HandType hand);
    /// The hand has got there and done what it went to do; its move is kept on its way back to rest, which its view
    /// tells of as it sets out (`SetOutBack`), until the hand rests.
    void ArriveMoveUnderWay(Model::HandType hand);
    /// The pour of `pouringHand` has got there, into what `hand` holds: that hand turned to meet it and goes back to
    /// rest beside it, and its way back is kept as the pouring hand's is, until the pouring hand's move ends.
    void ArriveTurnToAPour(Model::HandType hand, Model::HandType pouringHand);
    /// The hand's view sets out back to rest from `from`, a place that only the view reads: a save taken on the way
    /// back keeps it, with how long the hand has been on its way back, and the resumed lab makes that way back again
    /// from there (`OnReturnHand`). Only the way back of a move under way that has got there counts.
    void SetOutBack(Model::HandType hand, const std::string& from);
    /// The same for a pour, before it is asked for: the hand that holds `source`, or else `target`, moves.
    void BeginPourUnderWay(Container& source, Container& target, HandMove pour, const std::string& soundId,
                           double amount, Ptr<Element> dropTarget);
    /// Counts the lab's steps of each move under way, and makes again the moves that the save of a resumed lab broke
    /// into: once the learner is in the lab (`isInLab`), each is made from its start, the longest first, and the lab's
    /// own steps wait until every hand has come as far as it had at the save. So each gets where it was going at the
    /// same moment of the lab's time as in the lab that went on, after the rules and lists that ran meanwhile there
    /// have run here. Tells whether this step waits.
    bool StepMovesUnderWay(bool isInLab, double deltaTime);
    /// Whether the lab's next step waits for a hand that makes again a move that the save broke into.
    bool IsRemakingSavedMoves() const;
    /// Finishes at once, in the lab's first step that goes on, before its rules and lists take theirs, each move that
    /// a save from before saves kept the time of a move broke into: it cannot be made again from where it was.
    void TakeUpSavedMoves();
    /// These let a caller stand in for a hand animation where there is no 3D scene.
    void StartAnimateHandToStub(Object& instance);
    void StopAnimateHandToStub(Object& instance);

    // Camera and scene
    void ResetCamera() { OnResetCamera(); }
    void FadeMainCamera(bool isFadeIn, const Callback& onFinishFading);
    void FadeMainCamera(bool isFadeIn, const Callback& onFinishFading, bool isMainCameraEnabledAfterFade);
    /// The player moves by focusing the element.
    void MoveTo(Ptr<Element> element, Model::Vector2 location, bool instant, const Callback& onMoveCompleted) override;
    void RegisterOnSceneStartsShowing(const Delegate<void(Scene&)>& onSceneStartShowing);
    void UnregisterOnSceneStartsShowing(const Delegate<void(Scene&)>& onSceneStartShowing);
    /// Why the player could not be shown in the scene that last loaded, or null when it was: the player's object or
    /// camera is missing from the scene, and nothing will bring it.
    std::exception_ptr GetShowWithSceneFailure() const { return _showWithSceneFailure; }

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    Event<> OnResetCamera;
    /// Once, with the saved look angle, when the player is first shown.
    Event<Kelvo::Vector3> OnRotateCamera;
    Event<Kelvo::Vector3> OnPlayerMove;
    Event<Kelvo::Vector2> OnPlayerRotated;
    /// With whether to fade in, and what to call at the end.
    Event<bool, Callback> OnFadeMainCamera;
    Event<> OnDraggingItemChanged;
    /// Whether the view still turns back to the look that the save kept: a resumed lab's hands make again the moves
    /// that its save broke into only once it stands there, for where each hand goes is worked out from where the view
    /// looks. Without an answer the view stands still.
    Query<bool()> IsViewTurningBack;
    /// Where the hands' frame stands in the view, in words that only the view reads. A hand's move works out where it
    /// goes from that frame as it sets out, and the learner may turn the view while the hand is on its way: a save
    /// keeps the frame of each move under way, and the resumed lab makes the move again in it (`OnRemakeInHandsFrame`).
    /// Without an answer there is no frame.
    Query<std::string()> DescribeHandsFrame;
    /// Makes a saved move again from its start in the hands' frame that `DescribeHandsFrame` gave as it first set out:
    /// the view puts its frame there, calls the callback, which asks for the move, and puts its frame back. Without a
    /// handler the callback is called as the frame stands.
    Event<std::string, Callback> OnRemakeInHandsFrame;
    /// While the learner drags the view round, the look that the drag has come to (pitch, yaw); the drag sets
    /// `CurrentLookAngle` only as it lets go, and a save in the middle of it keeps this look. Without an answer, or
    /// with none, no drag is under way.
    Query<std::optional<Kelvo::Vector2>()> LookBeingDragged;
    /// Where the hand's view would set out back to rest from if it set out now, in words that `OnReturnHand` reads:
    /// a save taken as a hand has got there, before its view has set out back, keeps that way back. Without an answer,
    /// or with an empty one, the hand has none.
    Query<std::string(Model::HandType)> DescribeWayBackFromHere;
    /// The field of view that the learner has zoomed the view to, or, while the view moves to a new focus, the one
    /// that it set out with; none where no pinch zoomed it. Without an answer nothing is zoomed.
    Query<std::optional<float>()> FieldOfViewZoomed;
    /// In a resumed lab, with the zoom that the save kept, as the view stands at the focus that it was saved at and
    /// before it makes again the moves that the save broke into, and once more as the lab goes on.
    Event<float> OnRestoreFieldOfView;
    /// A turn of the view by itself, as the tilt down to a thing that the learner examines: the world angles that it
    /// set out from and turns to, how long it lasts, and how long it has run.
    struct ViewTurn {
        Kelvo::Vector3 From;
        Kelvo::Vector3 To;
        float Duration = 0;
        double Seconds = 0;
    };
    /// The turn under way. Without an answer, or with none, the view turns by itself nowhere.
    Query<std::optional<ViewTurn>()> TurnUnderWay;
    /// Once, in a resumed lab, as its lab goes on, with the turn that the save broke into: the view turns on from
    /// where that turn had come, as the lab that went on did.
    Event<ViewTurn> OnTakeUpTurn;
    /// The flight of an examined thing up before the eye, or home to its place: whose, which way, and how long it has
    /// run.
    struct ViewFlight {
        std::string ElementId;
        bool IsHome = false;
        double Seconds = 0;
        /// Where in the room and how turned the thing set out.
        Kelvo::Vector3 From;
        Kelvo::Vector3 FromAngles;
    };
    /// Each thing that flies answers with its flight, the others with none.
    Query<std::optional<ViewFlight>()> FlightUnderWay;
    /// Once, in a resumed lab, as its lab goes on, with the flight that the save broke into.
    Event<ViewFlight> OnTakeUpFlight;

protected:
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;
    virtual void OnIsMovingChanged() { IsMovingChanged(*this); }

private:
    std::vector<Ptr<Hand>> GetAllHands() const;
    void OnHandsChanged(Tirnel::CollectionBase& hands, Tirnel::ChangedItems added, Tirnel::ChangedItems removed);
    void SetUpHand(Hand& hand);
    void UpdateHoldingElements();

    void ForwardRequestsOf(IPlayerHandAnimation& animation);
    void ForwardPickUp(Model::HandType hand, Ptr<Element> element, const Callback& onTransfer, const Callback& onDone);
    void ForwardDrop(Model::HandType hand, Ptr<Placeholder> target, bool isTrashing, const Callback& onTransfer,
                     const Callback& onDone);
    void ForwardPour(Model::HandType hand, Ptr<Container> container, Model::HandType targetHand, const Callback& onPour,
                     const Callback& onDone);
    void OnBinClicked(Viewable& bin, Triggers::ClickEventArgs& args);
    void CheckStubsAllowed() const;
    void OnHandAnimatingChanged();

    void RestoreLookAngle();
    void OnIsFreeLookChanged();
    void OnCurrentPositionChanged(Model::Vector3 position);
    void OnCurrentLookAngleChanged(Model::Vector2 angle);
    void RaiseDraggingItemChanged() { OnDraggingItemChanged(); }
    void OnSceneChanged(Ptr<Scene> scene);
    void DetachFromScene();
    void ShowWithScene();
    void HideWithScene(bool isSceneShown);

    /// A move of a hand that has not got to its placeholder, live or read from the save that broke into it.
    struct MoveUnderWay {
        Model::HandType Hand = Model::HandType::Unknown;
        HandMove Move = HandMove::PickUp;
        std::string ElementId;
        std::string PlaceholderId;
        /// What a pour takes: how much, with which sound, and what the learner's held container was dropped on.
        double Amount = 0;
        std::string SoundId;
        std::string DropTargetId;
        /// Where the hands' frame stood in the view as the move set out (`DescribeHandsFrame`).
        std::string SetOutFrame;
        /// The lab's seconds that it has been on its way, or on its way back; none for one that a save from before
        /// saves kept them held.
        std::optional<double> Seconds = 0.0;
        bool IsSaved = false;
        /// It has done what it went to do, and goes back to rest: from where, once the view has set out.
        bool HasArrived = false;
        std::string WayBackFrom;
        /// For the hand that holds what another pours into, the pouring hand, whose move it goes with.
        Model::HandType PouringHand = Model::HandType::Unknown;

        bool IsToRemake() const { return IsSaved && Seconds; }
    };
    void ReadMovesUnderWay();
    void WriteMovesUnderWay();
    void WriteLookBeingDragged();
    void WriteFieldOfView();
    void RestoreFieldOfView();
    void ReadTurnUnderWay(const Model::PlayerModel& model);
    void WriteTurnUnderWay();
    void ReadFlightUnderWay(const Model::PlayerModel& model);
    void WriteFlightUnderWay();
    /// What a saved move names, as the resumed lab holds it: the hand, the moved element, and the placeholder that it
    /// is taken from or put in, or for a pour the containers that it pours from and into, with the drop that asked.
    struct SavedMoveParts {
        Ref<Hand> MovingHand;
        Ref<Element> Moved;
        Ref<Placeholder> Place;
        Ref<Container> Source;
        Ref<Container> Target;
        Ref<Triggers::DropEventArgs> Drop;
    };
    /// None when anything of it is gone from the resumed lab, as an element that a script has destroyed meanwhile, or
    /// is not of the kind that the move needs.
    std::optional<SavedMoveParts> FindPartsOf(const MoveUnderWay& move) const;
    static Callback ArrivalAt(Object& owner, const SavedMoveParts& parts, HandMove move, Model::HandType hand);
    void FinishSavedMove(const MoveUnderWay& move);
    /// In the frame, where a click would send a hand: each saved move that has as far to go as the hands have yet to
    /// make before the lab goes on begins.
    void RemakeDueMoves(double deltaTime);
    void RemakeMovesLongerThan(double seconds);
    void RemakeSavedMove(const MoveUnderWay& move);

    /// A throw-away that waits for a click on its bin, because no view plays it.
    struct PendingDisposal {
        Weak<Viewable> Bin;
        Callback OnTransfer;
        Callback OnDone;
    };

    Ref<BaseCollection<Element>> _holdingElements;
    Ref<IPlayerHandAnimation> _handAnimation;
    Ref<Core::Command> _resetCameraCommand;
    std::vector<PendingDisposal> _pendingDisposals;
    std::vector<MoveUnderWay> _movesUnderWay;
    /// While saved moves are made again: the seconds of them that the hands have yet to make before the lab goes on.
    std::optional<double> _timeToRemake;
    double _stepSeconds = 0;
    std::vector<Weak<Object>> _stubInstances;
    Weak<Draggable> _lastDraggedItem;
    Weak<Scene> _currentScene;
    std::exception_ptr _showWithSceneFailure;
    /// The zoom that the save kept, until the view has taken it up.
    std::optional<float> _fieldOfViewToRestore;
    /// The turn that the save broke into, until the resumed lab goes on.
    std::optional<ViewTurn> _turnToTakeUp;
    std::optional<ViewFlight> _flightToTakeUp;
    bool _eventClickAsyncActionIsRunning = false;
};

} // namespace Zemra::Zarar::ViewModels
