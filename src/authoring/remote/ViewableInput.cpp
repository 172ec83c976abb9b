#include "authoring/remote/ViewableInput.h"

#include "authoring/protocol/IBuilder.h"
#include "authoring/services/WorkFlowService.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Builder::Components {

namespace {

struct ViewableInputState {
    bool Enable = true;
};

} // namespace

bool ViewableInput::GetEnable() {
    return Global<ViewableInputState>().Enable;
}

void ViewableInput::SetEnable(bool value) {
    Global<ViewableInputState>().Enable = value;
}

void ViewableInput::Initialize(Interfaces::IBuilder& builder) {
    _builder = &builder;
}

void ViewableInput::SetIsClickable(std::string_view voteSource, bool value) {
    _isClickableVotes[std::string(voteSource)] = value;
    _isClickable = ComputeIsClickable();
    ApplyIsClickable();
}

std::optional<bool> ViewableInput::GetVote(std::string_view voteSource) const {
    const bool* vote = _isClickableVotes.Find(std::string(voteSource));
    return vote ? std::optional<bool>(*vote) : std::nullopt;
}

bool ViewableInput::ComputeIsClickable() const {
    for (const std::string_view veto : {VoteSourcePlaceholderFactoryStrategy, VoteSourceBuilderFocusService}) {
        if (const bool* vote = _isClickableVotes.Find(std::string(veto)); vote && !*vote) {
            return false;
        }
    }
    if (const bool* vote = _isClickableVotes.Find(std::string(VoteSourceBuilderElementVisibilityBinding))) {
        return *vote;
    }
    for (const auto& [source, vote] : _isClickableVotes) {
        if (!vote) {
            return false;
        }
    }
    return true;
}

// Outside Edit mode the collider follows what the simulation wants; a surface takes its child surfaces along.
void ViewableInput::ApplyIsClickable() {
    const Ptr<Kelvo::Collider> collider = GetComponent<Kelvo::Collider>();
    const Ptr<Interfaces::IBuilder> builder = _builder;
    const Ptr<Services::WorkFlowService> workFlow = builder ? builder->GetWorkFlowService() : nullptr;
    if (!collider || !workFlow || !workFlow->IsEditMode()) {
        return;
    }
    collider->SetEnabled(_isClickable);
    if (!Is<ViewModels::Surface>(_viewable.Get())) {
        return;
    }
    for (const Ptr<Kelvo::Transform>& child : GetTransform().GetChildren()) {
        const auto element = child->GetComponent<QuintorElement>();
        const auto childCollider = child->GetComponent<Kelvo::Collider>();
        if (element && childCollider && element->Type == QuintorElement::ElementTypes::Surface) {
            childCollider->SetEnabled(_isClickable);
        }
    }
}

} // namespace Zemra::Zarar::Builder::Components
