/*
 * Chooses the crosshair's look from the view model under it and from what the primary hand holds.
 * The choice is made anew when the bound value changes or when the reach of the hovered thing
 * changes, and is then passed to OnStateChanged. DecideState runs through its cases by priority
 * and may leave the matter undecided, in which case the previous state stays.
 */
#include "views/gui/bindings/input/CrosshairStateBinding.h"

#include "engine/IEngine.h"
#include "foundation/extensions/ViewModelExtensions.h"
#include "foundation/scene/RenderingExtensions.h"
#include "platform/widgets/events/UICamera.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Helpers::Ploma {

using Model::Enums::CrosshairState;
using ViewModels::Container;
using ViewModels::Placeholder;

void CrosshairStateBinding::OnStart() {
    // Walking, the thing under the resting crosshair may come into reach or leave it with a step of the learner's.
    Kelvo::UICamera::GetEvents().ReachChanged += {this, &CrosshairStateBinding::OnChange};
    WexaBinding::OnStart();
}

// Takes back the subscription made in OnStart, so that the event does not call a destroyed
// binding.
void CrosshairStateBinding::OnDestroy() {
    Kelvo::UICamera::GetEvents().ReachChanged -= {this, &CrosshairStateBinding::OnChange};
    WexaBinding::OnDestroy();
}

void CrosshairStateBinding::OnChange() {
    if (!GetBinding()) {
        return;
    }
    // Looked up on first need and again as long as none is found or once the old one is gone.
    if (!_currentRenderer) {
        _currentRenderer = GetComponent<Kelvo::Renderer>();
    }
    if (const Ptr<Kelvo::Renderer> renderer = _currentRenderer) {
        Extensions::KelvoExtensions::SetPropertyBlock(*renderer, Kelvo::ShaderProperties::MainColor,
                                                      Kelvo::Color{0.95f, 1, 1, 1});
    }
    // A thing beyond the reach takes no click, so the crosshair shows nothing of what a click on it would do.
    const Ptr<IViewModel> hovered = Kelvo::UICamera::GetBeyondReach() ? nullptr : Cast<IViewModel>(GetBoundValue());
    // Undecided cases keep the last _state but still count as active, since something is hovered.
    bool isActive = true;
    if (const auto decided = DecideState(hovered)) {
        std::tie(_state, isActive) = *decided;
    }
    OnStateChanged(_state, isActive);
}

// The first match wins, so the order matters: a focusable element shows Focus even if it is also a
// container. An empty result means that no rule applies, which differs from Default.
std::optional<std::pair<CrosshairState, bool>> CrosshairStateBinding::DecideState(Ptr<IViewModel> hovered) const {
    if (!hovered) {
        return std::pair(CrosshairState::Default, false);
    }
    if (const auto element = Cast<ViewModels::Element>(hovered); element && element->IsFocusableAdjusted()) {
        return std::pair(CrosshairState::Focus, true);
    }
    const Ptr<Placeholder> placeholder = Cast<Placeholder>(hovered);
    if (placeholder && placeholder->GetPlaceholderBehaviour() == Model::Enums::Behaviour::Trash) {
        return std::pair(CrosshairState::Trash, true);
    }
    const Ptr<ViewModels::Base> base = Cast<ViewModels::Base>(hovered);
    const Ptr<IEngine> engine = base ? base->GetEngineRoot() : nullptr;
    const Ptr<ViewModels::Player> player = engine ? engine->GetPlayer() : nullptr;
    const Ptr<ViewModels::Hand> hand = player ? player->GetPrimaryHand() : nullptr;
    // Without a base view model, engine, player or hand there is nothing to compare with, so the
    // look is the default one, yet active.
    if (!hand) {
        return std::pair(CrosshairState::Default, true);
    }
    const Ptr<ViewModels::Element> held = hand->GetCurrentElement();
    const Ptr<Container> target = Cast<Container>(hovered);
    // With an empty hand only a container can be picked; anything else leaves the state as it was.
    if (!held) {
        return target ? std::optional(std::pair(CrosshairState::Pick, true)) : std::nullopt;
    }
    if (placeholder) {
        const std::vector<std::string> accepted = placeholder->GetAcceptsTags();
        // Tags come before amounts: a placeholder that accepts the held element shows Put,
        // whatever the two may contain.
        if (Extensions::ViewableTagExtensions::ContainsAnyTagOf(accepted, *held)) {
            return std::pair(CrosshairState::Put, true);
        }
    }
    const Ptr<Container> heldContainer = Cast<Container>(held);
    if (!heldContainer || !target || !heldContainer->GetContents() || !target->GetContents()) {
        return std::nullopt;
    }
    const auto& heldContents = *heldContainer->GetContents();
    const auto& targetContents = *target->GetContents();
    // Pouring out needs a full held container and room in the target: one that is full over a
    // target at 40 of 100 gives Drop.
    if (heldContents.IsFull() && targetContents.GetAmount() < targetContents.GetMaxAmount()) {
        return std::pair(CrosshairState::Drop, true);
    }
    // The reverse needs an empty held container and something in the target: 0 held and 40 in the
    // target give Get. A partly filled held container meets neither rule, so the state stays.
    if (heldContents.GetAmount() == 0 && targetContents.GetAmount() > 0) {
        return std::pair(CrosshairState::Get, true);
    }
    return std::nullopt;
}

} // namespace Zemra::Zarar::Helpers::Ploma
