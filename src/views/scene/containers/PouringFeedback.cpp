/*
 * Ties one held container to the pouring manager and turns changes of its ready-to-pour state into
 * a tooltip over the target and a pouring look of the crosshair. Init listens to the player's
 * pick-up and drop events; a pick-up of this container leads to Follow, a drop to Detach, and
 * between the two OnIsReadyToPourChanged decides whether ShowPour runs. Two flags carry the state:
 * one tells whether the manager is followed, the other whether a pour is being shown and so still
 * has to be ended. The fade-out of the tooltip ends in a static handler that works from its
 * arguments alone.
 */
#include "views/scene/containers/PouringFeedback.h"

#include "engine/IEngine.h"
#include "engine/managers/PouringManager.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/TooltipController.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/panels/GUITooltip3DView.h"
#include "views/player/input/Crosshair.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Views {

namespace {

Ptr<Core::PouringManager> PouringManagerOf(IEngine& engine) {
    return Cast<Core::PouringManager>(engine.GetPouringManager());
}

/// A lab without tooltip templates has no tooltip to show over the container poured into.
bool HasPouringTooltip(IEngine& engine, const ViewModels::Container& target) {
    // The container's own tooltip id is enough; without one, the controller must have a pouring
    // tooltip or a general one to fall back on.
    const Ptr<ViewModels::TooltipController> controller = engine.GetTooltipController();
    return controller &&
           (!target.GetGUITooltipId().empty() || controller->HasPouringTooltip() || controller->HasTooltip());
}

} // namespace

void PouringFeedback::Init(ContainerView& view) {
    Super::Init();
    _view = view;
    if (const Ptr<ViewModels::Player> player = view.GetEngine().GetPlayer()) {
        player->OnPickUpObject += {this, &PouringFeedback::OnPickUpObject};
        player->OnDropObject += {this, &PouringFeedback::OnDropObject};
        // A lab may begin with the container in hand, as one resumed from a save made while it was held.
        if (GetContainer().GetParent<ViewModels::Hand>()) {
            Follow();
        }
    }
}

ViewModels::Container& PouringFeedback::GetContainer() const {
    return _view->GetContainer();
}

void PouringFeedback::OnPickUpObject(HandType /*hand*/, Ptr<ViewModels::Element> element, const Callback& /*onPickup*/,
                                     const Callback& /*onDone*/) {
    // The player reports pick-ups of other elements too, so the element is compared by identity
    // with this view's container.
    if (_view && element == &GetContainer()) {
        Follow();
    }
}

// Subscribes at most once: Init may already have followed a container that was in hand, and a
// later pick-up then returns at the flag. The flag is set only when a manager was there to
// subscribe to, so that a later pick-up can try again.
void PouringFeedback::Follow() {
    if (_isFollowing) {
        return;
    }
    if (const Ptr<Core::PouringManager> manager = PouringManagerOf(_view->GetEngine())) {
        manager->AddHandler(Core::PouringManager::IsReadyToPourProperty,
                            {this, &PouringFeedback::OnIsReadyToPourChanged});
        _isFollowing = true;
    }
}

void PouringFeedback::OnDropObject(HandType hand, Ptr<ViewModels::Placeholder> /*target*/, bool /*isTrashing*/,
                                   const Callback& /*onDropped*/, const Callback& /*onDone*/) {
    if (!_view) {
        return;
    }
    const Ptr<ViewModels::Player> player = _view->GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> dropping = player ? player->GetHandByType(hand) : nullptr;
    // The event names the hand and not the thing dropped, so the container is recognised by what
    // that hand still holds at this moment. A drop from the other hand leaves the following as it
    // is.
    if (dropping && dropping->GetCurrentElement() == &GetContainer()) {
        Detach();
    }
}

void PouringFeedback::Detach() {
    if (!_isFollowing || !_view) {
        return;
    }
    // The flag is cleared before the manager is looked up, so the following counts as ended even
    // when the engine has no manager any more.
    _isFollowing = false;
    if (const Ptr<Core::PouringManager> manager = PouringManagerOf(_view->GetEngine())) {
        manager->RemoveHandler(Core::PouringManager::IsReadyToPourProperty,
                               {this, &PouringFeedback::OnIsReadyToPourChanged});
    }
    // A container thrown away while it pours would not hear of the end of its pour.
    if (_isShowingPour) {
        ShowPour(false);
    }
}

void PouringFeedback::OnIsReadyToPourChanged() {
    const Ptr<Core::PouringManager> manager = PouringManagerOf(_view->GetEngine());
    if (!manager) {
        return;
    }
    // Of the containers in the hands, only the one that pours shows it.
    const bool isReady = manager->IsReadyToPour() && manager->GetSourceContainer() == &GetContainer();
    // The target is stored only while ready. When the pour ends, the hiding thus goes to the
    // container whose tooltip was shown, whatever target the manager names by then.
    if (isReady) {
        _target = manager->GetTargetContainer();
    }
    // A change to not ready matters only to the container that was showing its pour; for it this
    // is the single call that undoes the display.
    if (isReady || _isShowingPour) {
        ShowPour(isReady);
    }
}

void PouringFeedback::ShowPour(bool isReady) {
    _isShowingPour = isReady;
    using Components::TooltipVisibilityBinding;
    // The action holds a static function and no object, so it can still run after this feedback is
    // gone. The same action goes to showing and to hiding.
    const TooltipVisibilityBinding::FinishAction onFinish{&PouringFeedback::OnTooltipFinishHide};
    if (const Ptr<ViewModels::Container> target = _target) {
        if (isReady && HasPouringTooltip(_view->GetEngine(), *target)) {
            TooltipVisibilityBinding::SetAndShowTooltip(_view->GetEngine(), target->GetGUITooltipId(),
                                                        Model::GUI::DisplayMode::Pouring, target->GetTooltipScreen(),
                                                        onFinish);
        } else if (!isReady) {
            TooltipVisibilityBinding::StartHideTooltip(target->GetTooltipScreen(), onFinish);
        }
    }
    // The crosshair changes even when there is no target or no tooltip to show, so the learner
    // still sees that the hand is ready.
    const Ptr<PlayerView> playerView = PlayerView::Of(_view->GetEngine());
    if (const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair =
            playerView ? playerView->GetCrosshair() : nullptr) {
        crosshair->SetPouringCrosshair(isReady);
    }
}

void PouringFeedback::OnTooltipFinishHide(ViewModels::GUI::GUITooltip3D& tooltip, Ptr<ViewModels::Element> element) {
    // Only the tooltip ends here. The container's closure-facing answer stays, or it would tell nothing after its
    // first pour.
    const Ptr<IEngine> engine = tooltip.GetEngineRoot();
    if (const Ptr<ViewModels::TooltipController> controller = engine ? engine->GetTooltipController() : nullptr) {
        controller->SetInactive(&tooltip);
    }
    if (element) {
        element->GetTooltipScreen().FinishHide();
    }
    // The handler takes itself off the tooltip's view, so a later fade-out of the same view does
    // not run it again on account of this pour.
    if (const auto view = Cast<GUITooltip3DView>(tooltip.GetView())) {
        view->OnFinishHide -= &PouringFeedback::OnTooltipFinishHide;
    }
    if (tooltip.IsActive()) {
        tooltip.Deactivate();
    }
}

} // namespace Zemra::Zarar::Views
