#pragma once

#include <functional>

#include "views/gui/panels/GUIScreenView.h"
#include "views/gui/panels/LabelMeasureCache.h"
#include "views/gui/panels/TooltipPlacement.h"

namespace Zemra::Zarar::Core {
class PouringManager;
}
namespace Zemra::Zarar::Helpers::Ploma {
class LabelResizeBinding;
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
    /// Where the tooltip glides to and from.
    struct Glide {
        Kelvo::Vector3 To;
        Kelvo::Vector3 From;
        /// The point of its edge toward its element, where it rests there.
        std::optional<Kelvo::Vector3> Growth;
        /// It grows and shrinks as it fades, rather than fading at its whole size.
        bool IsGrowing = true;
    };
    /// The point to hang the tooltip from, moved where its label is read as its element's (`TooltipPlacement`), and
    /// where it glides there from: from `from`, or from as near its place as the way from `from` is clear.
    Glide PlaceBesideTheElement(Kelvo::Vector3 point, Kelvo::Vector3 from);
    /// The point of the element's bounds that the pivot names, raised over an extended text that shows.
    Kelvo::Vector3 TemplatePlace() const;
    /// How far the label moves from the template's place, and how large it is drawn there: whole where that leaves a
    /// place free, or smaller. `measure` gives where it is drawn amid the picture, `amid` away from the template's
    /// place.
    Kelvo::Vector2 ChooseTheSizeAndPlace(TooltipPlacement& placement,
                                         const std::function<std::optional<Kelvo::Rect>()>& measure,
                                         Kelvo::Vector2 amid);
    /// The binding that sizes the label's card to its text, and wraps the text at the card's most width.
    Ptr<Helpers::Ploma::LabelResizeBinding> ListsBinding() const;
    /// Lays the list of what a vessel holds out so many things to a line, one as bound: lower, it finds a free place
    /// beside a crowded vessel at the size of every other label. Gives whether the text holds more than that many.
    bool LayOutTheList(size_t perRow);
    /// Whether the label's text is bound again as it was, where the list shows in rows: laid out in them again, it
    /// needs no new place.
    bool IsTheSameListInRowsAgain();
    /// Where the label's box is drawn, whole, when it rests at the point; none before its text is laid out.
    std::optional<Kelvo::Rect> DrawnLabelAt(Kelvo::Vector3 point);
    /// Gathers what each measure reads alike while the label is placed: how the view draws, where the eye is, and
    /// what its screen hangs from, none of which placing it moves.
    void GatherTheMeasuresSetting();
    /// The same, measured afresh: posed there for a moment by its panel's place at rest, by the widgets seen.
    std::optional<Kelvo::Rect> MeasureLabelAt(Kelvo::Vector3 point, Kelvo::Vector3 rest,
                                              const std::vector<Ptr<Kelvo::UIWidget>>& seen);
    /// What the learner sees of the label: its cards, or without one, all its widgets.
    std::vector<Ptr<Kelvo::UIWidget>> WidgetsSeen() const;
    /// Moves the tooltip where it is read as its element's: gliding there from the template's place, or from where it
    /// stands.
    void MoveToItsPlace(bool isFromTheTemplate);
    /// Turns it to the player's eye and sizes it by its distance, so that it looks as large from afar as from nearby.
    void FaceTheEye();
    /// Where it grows out of as it fades in and shrinks into as it fades out, a world point where it rests: none for
    /// the middle of its panel. Not growing, it fades at its whole size: drawn small about any point of its edge it
    /// would be read as another thing's.
    void SetTheGrowthCentre(std::optional<Kelvo::Vector3> centre, bool isGrowing);
    /// Where its panel stands when it is grown whole.
    Kelvo::Vector3 PanelsRest();
    /// The box of what is seen of it, drawn at its whole size, in its parent's frame about where it rests.
    std::optional<Kelvo::Rect> PanelsBox() const;
    /// The point that it grows out of, brought within that box.
    Kelvo::Vector3 GrowthCentreWithin() const;
    void HookLabelResizeBindings(bool isHooking);
    /// While it shows, the label moves again when a thing around it comes to take a click or stops, or becomes the
    /// one that the learner is asked to take next, when the hands have come to rest, and when a vessel that pours
    /// stands upright again: what it may cover has changed.
    void FollowTheThingsAround(const std::vector<Ptr<ViewModels::Element>>& things);
    void StopFollowingTheThingsAround();
    /// While it shows, it goes where it would go now in each frame in which the view turned or its thing or a thing
    /// around it moved since it was placed: placed once, it would stay over what came to lie under it, as the vessel
    /// that tilts over the thing poured into, or the jar that the view turns under it.
    void FollowTheMotion(bool isFollowing);
    void MotionHandler();
    /// Notes where the view and the things it was placed among stand now.
    void NoteWhereAllStands(const Kelvo::Camera& camera, const std::vector<Ptr<Kelvo::Transform>>& things);
    bool HasAnythingMoved() const;
    /// Whether the pointer rests on the label's element still.
    bool IsPointedAtStill() const;
    void ThingAroundChangedHandler();
    void HandsMovedHandler();
    void TiltChangedHandler();
    /// Once a pour ends with the hands at rest, the label goes where it would at rest, as once the hands stop.
    void PourModeChangedHandler();
    /// Once the hands are at rest, the label goes afresh where it would go now, but while a vessel pours.
    void ForgetTheKeptSide();
    void LogMissingObject() const;
    /// Another panel shows its element's label now: one that still fades out is gone at once.
    void GiveWay();

    void UIScreenChangedHandler();
    void OnTweenUpdate(float value);
    void OnTweenComplete();
    /// Some label of it says something: one that says nothing, as that of a thing named only for the screen reader,
    /// would show as an empty card, and stays unseen until its text comes.
    bool HasSomethingToSay() const;
    /// It is the hover label of a thing in a hand that stays unseen: the label of the hover that took the thing, up
    /// since before the hand had it, which would ride with it into the hand and fade over the bench it was taken from,
    /// unseen until that hover ends; and any while the hands carry the thing on its way, which would ride with it. A
    /// hover begun afresh on the thing at rest in the hand shows its label beside it there: what a vessel in the hand
    /// holds is read there. What content tells of the thing shows, as does what a vessel poured into holds.
    bool IsUnseenInTheHand();

    Weak<ElementView> _parentElementView;
    /// How far it has grown in, 0 to 1, whether it is seen or not.
    float _shownShare = 0;
    /// It has been placed beside its element since it was put on the element's screen.
    bool _isAtItsPlace = false;
    std::vector<Weak<ViewModels::Element>> _thingsAround;
    /// Where the view and each thing it was placed among stood when it was placed last.
    Kelvo::Matrix4x4 _viewSeen;
    std::vector<std::pair<Weak<Kelvo::Transform>, Kelvo::Matrix4x4>> _thingsSeen;
    /// Where the overlay's panels were drawn then.
    std::vector<Kelvo::Rect> _panelsSeen;
    /// Where the pointers of the hint arrows were drawn then.
    std::vector<Kelvo::Rect> _pointersSeen;
    /// The part of a large thing that the label was placed beside, around where the pointer rested on it: the pointer
    /// gone out of it on the thing, the label follows.
    std::optional<Kelvo::Rect> _partPointedAt;
    bool _isFollowingTheMotion = false;
    /// Its thing lay outside a hand at some moment since it was put on the element's screen.
    bool _wasOutOfTheHand = false;
    /// It was unseen in the hand when it was drawn last.
    bool _wasUnseenInTheHand = false;
    /// It fades out.
    bool _isLeaving = false;
    /// The share of its whole size that it is drawn at: less where nothing else leaves it a free place.
    float _fit = 1;
    /// The label's text as bound and as laid out in rows now, and the width that the bound text wraps at.
    struct ListLayout {
        std::string Bound;
        std::string InRows;
        int Width = 0;
        /// How many things a line holds now.
        size_t PerRow = 1;
    };
    std::optional<ListLayout> _listLaidOut;
    /// The list is laid out anew: the change of its size is no new text to place it by.
    bool _isLayingOutTheList = false;
    /// The share that it was drawn at when it was placed last.
    float _fitDrawn = 1;
    /// The point that it grows out of, from its panel's place at rest, and how far its panel stands off that place now.
    Kelvo::Vector3 _growthCentre;
    bool _isGrowing = true;
    Kelvo::Vector3 _grownBy;
    Kelvo::Vector3 _panelsRest;
    /// While it is placed, what it is measured by: its widgets stay the same through the thousands of places tried, as
    /// does the setting of the measures.
    std::optional<std::vector<Ptr<Kelvo::UIWidget>>> _widgetsMeasured;
    /// Where it was drawn at the places tried, from frame to frame, while all that the measures read stays the same.
    LabelMeasureCache _measures;
    /// It is placed again as all moves, and keeps to its side.
    bool _isKeepingItsSide = false;
    Weak<ViewModels::Player> _player;
    Weak<Core::PouringManager> _pouring;
};

} // namespace Zemra::Zarar::Views
