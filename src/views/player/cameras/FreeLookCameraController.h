#pragma once

#include "engine/Forward.h"
#include "platform/math/Geometry.h"
#include "views/player/cameras/ClassicCameraController.h"

namespace Kelvo {
class Tween;
class Camera;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers::OVR::CameraControl {

/// Classic navigation in which the learner may also look around and zoom. When the tablet is raised, it turns
/// towards whoever is speaking, or else, for a question, so that what was looked at stands beside the tablet.
class FreeLookCameraController : public ClassicCameraController {
    PLAIN_OBJECT(FreeLookCameraController, ClassicCameraController)

public:
    void Show() override;
    void Hide() override;
    void ResetCameraAngles() override;
    void RotateCamera(Kelvo::Vector3 angles) override;
    bool IsRotatingCamera() const override;
    std::optional<Kelvo::Vector3> GetLookBeingDragged() const override;
    std::optional<float> GetFieldOfViewZoomed() const override;
    void RestoreFieldOfView(float fieldOfView) override;

protected:
    void OnUpdate() override;
    void OnAnimationCompleted(Components::CameraLerpBase& lerp) override;
    void OnCameraTurned() override { UpdateCurrentLookAngle(); }
    void StopTurns() override;

private:
    IEngine& GetEngine() const;
    bool IsFreeLookAllowed();
    void UpdateCurrentLookAngle();
    void OnFocusedObjectChanged();
    void OnCurrentSceneChanged();
    void AdoptZoomRangeOf(Ptr<ViewModels::Focusable> focusable);
    void OnIsKivtabEnlargedChanged();
    Ptr<Kelvo::GameObject> FindSpeaker() const;
    bool TurnTowardsSpeaker();
    bool IsReadyToTurnAside() const;
    enum class TurnAside {
        /// The tablet or the things of the place are not drawn yet.
        NotYet,
        /// The tablet covers nothing of the place, or nothing that it covers fits anywhere else.
        Clear,
        Turned
    };
    TurnAside TurnAsideFromTheKivtab();
    /// What stands over the scene with the tablet raised, as shares of the view: the tablet and the hand that holds
    /// it, the other hands and the overlay's panels.
    std::vector<Kelvo::Rect> WhatCoversTheView(const Kelvo::Rect& tablet, const std::optional<Kelvo::Rect>& hand,
                                               const Kelvo::Camera& camera) const;
    /// A thing of the place, where it is drawn in the view as shares of its width and height, and how much it counts.
    struct ThingDrawn {
        Ptr<ViewModels::Element> Element;
        Kelvo::Rect Drawn;
        /// It is a vessel, or holds one.
        bool IsVessel = false;
        /// It shows something to read on a screen of its own, as a meter or a plot.
        bool IsReading = false;
        /// It is a vessel fixed to the place, not one set down in a place of it.
        bool IsFixed = false;
        /// How much it counts as what the question asks about, and as what is read beside it.
        float Weight = 0;
        float ReadWeight = 0;
    };
    static std::vector<ThingDrawn> DrawnThingsOf(const ViewModels::Element& place, const Kelvo::Camera& camera);
    /// How much a thing counts as what the question asks about, beside a vessel as large, in a window of that shape.
    static float AsWhatIsAskedAbout(const ThingDrawn& thing, float aspect);
    /// The margin, in shares of the view, that `IsClear` keeps between what is shown and the frames of what covers it
    /// or the window's edge.
    static constexpr float ClearMargin = 0.01f;
    /// Whether the thing, shifted that far across the view, lies whole in it and clear of all that `covers`.
    static bool IsClear(const Kelvo::Rect& thing, Kelvo::Vector2 shift, const std::vector<Kelvo::Rect>& covers);
    /// How much of the thing, shifted that far across the view, stays in sight cut off by the window's edge.
    static float CutByTheEdge(const Kelvo::Rect& thing, Kelvo::Vector2 shift);
    /// A shift of the view's picture, and how far the raised tablet moves along the view with it.
    struct Shift {
        Kelvo::Vector2 View;
        Kelvo::Vector2 Kivtab;
    };
    /// The shifts that bring an edge of a thing read beside the question a margin from an edge of the window or of
    /// what covers the view, with the tablet at each of its `moves`: a corner of every room where they stand clear.
    static std::vector<Kelvo::Vector2> ShiftsToTheEdgesOfTheReadings(
        const std::vector<ThingDrawn>& things,
        const std::vector<std::pair<Kelvo::Vector2, std::vector<Kelvo::Rect>>>& moves);
    /// What covers the view with the tablet moved that far: the first `moving` of `covers` go with it.
    static std::vector<Kelvo::Rect> CoversWithTheKivtabMoved(const std::vector<Kelvo::Rect>& covers, int moving,
                                                             Kelvo::Vector2 by);
    /// How far to shift the view's picture, and to move the tablet, so that the things that come clear of what covers
    /// it count the most, with the least turn and move. The first `moving` of `covers` are the tablet and its hand;
    /// the tablet goes under none of the overlay's `panels`.
    /// Of the shifts of the view, only those that `isLevel` takes are tried, beside none at all.
    static std::optional<Shift> ChooseShift(const std::vector<ThingDrawn>& things,
                                            const std::vector<Kelvo::Rect>& covers, int moving,
                                            const std::vector<Kelvo::Rect>& panels, float aspect,
                                            const std::function<bool(Kelvo::Vector2)>& isLevel);
    /// The look that turns the view so that what it shows at `from` comes to `to`, both in shares of the view.
    Kelvo::Vector3 LookToSee(const Kelvo::Camera& camera, Kelvo::Vector2 from, Kelvo::Vector2 to) const;
    /// Turns the view to that look.
    void TurnToSee(const Kelvo::Camera& camera, Kelvo::Vector2 from, Kelvo::Vector2 to);
    /// In degrees, how far from level a level line across the place through `middle` is drawn, seen with that look.
    static float SlantOfThePlace(const Kelvo::Camera& camera, Kelvo::Vector3 look, const Kelvo::Transform& place,
                                 Kelvo::Vector3 middle);

    Weak<MouseLook> _mouseLook;
    Weak<ViewModels::Hand> _kivtabHand;
    /// Zero while the tablet is down.
    Kelvo::Vector3 _rotationBeforeViewingKivtab;
    /// The turn back to the look from before the tablet rose, while it is under way, and where it goes.
    Weak<Kelvo::Tween> _turnBack;
    Kelvo::Vector3 _turnBackTo;
    /// Whether the view is still to make room beside the raised tablet for its question.
    enum class QuestionTurn { None, Wanted, Done };
    QuestionTurn _questionTurn = QuestionTurn::None;
    /// The turns made aside for the tablet raised now, and the one under way.
    int _turnsAside = 0;
    Weak<Kelvo::Tween> _turnAside;
    /// What the first of those turns meant to show.
    std::vector<Weak<ViewModels::Element>> _keptForTheQuestion;
    /// The frame in which the turn back to the saved look began, while it is under way; else none. The resume's own
    /// jumps come in that frame, after it, and the turn outlasts them.
    std::optional<int> _lookRestoredInFrame;
    /// The turn of `RotateCamera`, while it is under way.
    Weak<Kelvo::Tween> _rotation;
};

} // namespace Zemra::Zarar::Helpers::OVR::CameraControl
