#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::ViewModels {
class Container;
class Element;
namespace GUI {
class GUITooltip3D;
}
class Placeholder;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Views {

class ContainerView;

/// While the learner holds a container, this shows the target's pouring tooltip and the crosshair's pouring look
/// whenever the hand is ready to pour from it.
class PouringFeedback : public Object {
    PLAIN_OBJECT(PouringFeedback, Object)

public:
    void Init(ContainerView& view);

    /// Ends the following of the pouring manager, if it goes on.
    void Detach();

private:
    using HandType = Model::HandType;

    ViewModels::Container& GetContainer() const;
    void OnPickUpObject(HandType hand, Ptr<ViewModels::Element> element, const Callback& onPickup,
                        const Callback& onDone);
    void OnDropObject(HandType hand, Ptr<ViewModels::Placeholder> target, bool isTrashing, const Callback& onDropped,
                      const Callback& onDone);
    /// Follows the pouring manager from now on, while the learner holds the container.
    void Follow();
    void OnIsReadyToPourChanged();
    void ShowPour(bool isReady);
    /// The pouring tooltip of `element`, the container poured into, has faded out. It needs nothing of this object,
    /// which may be gone with its container by then. The container keeps telling which way its opening faces.
    static void OnTooltipFinishHide(ViewModels::GUI::GUITooltip3D& tooltip, Ptr<ViewModels::Element> element);

    Weak<ContainerView> _view;
    /// The container poured into, whose tooltip shows.
    Weak<ViewModels::Container> _target;
    bool _isFollowing = false;
    bool _isShowingPour = false;
};

} // namespace Zemra::Zarar::Views
