#pragma once

#include "views/gui/panels/GUIScreenView.h"

namespace Zemra::Zarar::Core {
class PouringManager;
}

namespace Zemra::Zarar::Views {

/// A GUI screen that fades in beside its element. It faces the player, stays within the picture, and looks as large
/// from afar as from nearby.
class GUITooltip3DView : public GUIScreenView {
    PLAIN_OBJECT(GUITooltip3DView, GUIScreenView)

public:
    /// The seconds of a whole fade.
    static constexpr float TweenTime = 0.15f;

    void Init(ViewModels::GUI::GUITooltip3D& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUITooltip3D& GetViewModel() const;

    /// The point of the element's bounds that the pivot names, moved by the offset.
    Kelvo::Vector3 GetDefaultTooltipPosition() const;
    void AdjustTooltipPosition();
    void AdjustTooltipScreenTranform();

    /// It has faded out and left that element.
    Event<ViewModels::GUI::GUITooltip3D&, Ptr<ViewModels::Element>> OnFinishHide;

protected:
    void AttachToUIScreen() override;
    void DetachFromUIScreen() override;
    void UpdatePageVisibilityControl() override {}
    void ScreenViewGameObjectChangedHandler() override;

    void OnShow() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;

private:
    Ptr<Kelvo::GameObject> GetScreenObject() const;
    float GetAlpha() const;
    /// The point to hang the tooltip from, moved where its label is read as its element's (`TooltipPlacement`).
    Kelvo::Vector3 PlaceBesideTheElement(Kelvo::Vector3 point);
    /// Where the label's box is drawn, whole, when it rests at the point; none before its text is laid out.
    std::optional<Kelvo::Rect> DrawnLabelAt(Kelvo::Vector3 point);
    /// Moves the tooltip where it is read as its element's: gliding there from the template's place, or from where it
    /// stands.
    void MoveToItsPlace(bool isFromTheTemplate);
    /// Turns it to the player's eye and sizes it by its distance, so that it looks as large from afar as from nearby.
    void FaceTheEye();
    void HookLabelResizeBindings(bool isHooking);
    /// While it shows, the label moves again when a thing around it comes to take a click or stops, or becomes the
    /// one that the learner is asked to take next, when the hands have come to rest, and when a vessel that pours
    /// stands upright again: what it may cover has changed.
    void FollowTheThingsAround(const std::vector<Ptr<ViewModels::Element>>& things);
    void StopFollowingTheThingsAround();
    void ThingAroundChangedHandler();
    void HandsMovedHandler();
    void TiltChangedHandler();
    /// Once the hands are at rest, the label goes afresh where it would go now, but while a vessel pours.
    void ForgetTheKeptSide();
    void LogMissingObject() const;

    void UIScreenChangedHandler();
    void OnTweenUpdate(float value);
    void OnTweenComplete();
    /// Some label of it says something: one that says nothing, as that of a thing named only for the screen reader,
    /// would show as an empty card, and stays unseen until its text comes.
    bool HasSomethingToSay() const;

    Weak<ElementView> _parentElementView;
    /// How far it has grown in, 0 to 1, whether it is seen or not.
    float _shownShare = 0;
    /// It has been placed beside its element since it was put on the element's screen.
    bool _isAtItsPlace = false;
    std::vector<Weak<ViewModels::Element>> _thingsAround;
    Weak<ViewModels::Player> _player;
    Weak<Core::PouringManager> _pouring;
};

} // namespace Zemra::Zarar::Views
