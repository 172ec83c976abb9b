#pragma once

#include "platform/math/Vector.h"

namespace Zemra::Zarar::ViewModels {
class Element;
class Focusable;
class Placeholder;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Views {

class ElementView;
class IPlayerView;

/// Lets a small element fly up to the learner's eye when it is focused, turned so that the side its focus camera
/// looks at faces the player, and fly back to its place when the focus ends.
class ElementExaminer : public Object {
    PLAIN_OBJECT(ElementExaminer, Object)

public:
    /// The examine pose in the world.
    struct Pose {
        Kelvo::Vector3 Position;
        Kelvo::Vector3 Angles;
    };

    static constexpr float TweenTime = 0.8f;
    static constexpr float ExaminePitch = 30;
    /// How long the player's eye stands still before an element examined at once has its pose for good.
    static constexpr double EyeSettlingSeconds = 0.5;

    void Init(ElementView& view);

    /// Waits a step, for the scene to settle, then decides.
    Routine RefreshIsExaminableAsync();
    void RefreshIsExaminable();
    bool CalculateExaminableState();
    bool DoesElementContainSmallVisiblePlaceholders(const ViewModels::Element& element) const;
    bool IsPlaceholderTooSmall(const ViewModels::Placeholder& placeholder) const;

    void OnPreviewClick();
    void AddFocusEventListeners();
    void RemoveFocusEventListeners();
    /// Whether an instant focus, which no click comes before, examines the element.
    void ListenForInstantFocus(bool isListening);

    /// Needs the player's camera and the element's focus camera.
    std::optional<Pose> GetExaminePositionAndAngles();
    Ptr<IPlayerView> GetCachedPlayerView();
    /// A flight up before the eye, or home to the element's place: how long it has run, and where it set out from.
    struct Flight {
        bool IsHome = false;
        double Seconds = 0;
        Pose From;
    };
    /// Makes again a flight that a save broke into, from where it set out, as far into it as it had come.
    void TakeUpFlight(const Flight& flight);

private:
    ElementView& GetView() const { return *_view; }

    void OnPreviewFocus();
    void OnPreviewDefocus();
    void OnPreviewInstantFocus();
    /// A flight asked for while the view moved begins as the element's focus is reached.
    void OnFocusedOnArrival();
    void WaitForTheView();
    void StopWaitingForTheView();
    void OnFocusMoveTakenUp();
    /// Decides, as a click would have, whether the element is examined, and sets its focus listeners afresh: it hears
    /// its focus leave only when it is. Tells whether it is.
    bool DecideWithoutAClick();
    Routine TakeExaminePoseAsync();
    /// Flies the element before the eye, or home, `takenUpAt` seconds into the flight already.
    /// `from` is where a flight taken up set out, which it keeps as the save had it.
    void Fly(bool isHome, double takenUpAt, std::optional<Pose> from = std::nullopt);
    /// While it flies, which way and how long it has flown.
    std::optional<Flight> GetFlightUnderWay() const;

    Weak<ElementView> _view;
    Weak<Object> _cachedPlayerView;
    /// Which way the latest flight went, and from where.
    bool _isFlyingHome = false;
    Pose _setOutFrom;
    bool _isAnsweringForFlights = false;
    bool _isWaitingForTheView = false;
};

} // namespace Zemra::Zarar::Views
