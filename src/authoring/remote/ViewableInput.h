#pragma once

#include "model/Enums.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Collider;
}

namespace Zemra::Zarar::Builder::Interfaces {
class IBuilder;
}

namespace Zemra::Zarar::ViewModels {
class Viewable;
}

namespace Zemra::Zarar::Builder::Components {

/// Sits on the scene object of every selectable view model while the simulation is edited. In Edit mode it turns
/// clicks, double clicks and drags on the object into requests for the authoring tool, and several sources vote on
/// whether its collider may be hit: the placeholder and focus votes can only veto, and a vote of the visibility
/// binding overrides that of the factory. Outside Edit mode the collider does what the simulation wants.
class ViewableInput : public Kelvo::Component {
    OBJECT(ViewableInput, Kelvo::Component)

public:
    static constexpr std::string_view VoteSourceBuilderElementVisibilityBinding = "BuilderElementVisibilityBinding";
    static constexpr std::string_view VoteSourceBuilderFocusService = "BuilderFocusService";
    static constexpr std::string_view VoteSourceViewableFactoryStrategy = "ViewableFactoryStrategy";
    static constexpr std::string_view VoteSourcePlaceholderFactoryStrategy = "PlaceholderFactoryStrategy";

    /// The process-wide switch: while it is off, no object in the canvas is editable.
    static bool GetEnable();
    static void SetEnable(bool value);

    Ptr<ViewModels::Viewable> GetViewable() const;
    void SetViewable(Ptr<ViewModels::Viewable> viewable);

    /// Follows the builder's work-flow mode and the simulation's switching of the object's colliders.
    void Initialize(Interfaces::IBuilder& builder);

    /// Records the vote of one source, replacing its last, and applies the outcome.
    void SetIsClickable(std::string_view voteSource, bool value);
    /// The last vote of a source, if it voted.
    std::optional<bool> GetVote(std::string_view voteSource) const;
    /// The last outcome of the votes.
    bool IsClickable() const { return _isClickable; }
    /// The collider state that the simulation wants outside Edit mode.
    bool IsClickableInPlayMode() const { return _isClickableInPlayMode; }

    /// The object's collider; a new one is taken as it stands into the state the simulation wants.
    Ptr<Kelvo::Collider> GetCollider();
    /// The view model and the builder are known, the switch is on and the builder is in Edit mode.
    bool IsEditable() const;

    // Delivered by the event camera to the object under the pointer.
    void OnClick(Model::HandType hand);
    void OnDoubleClick();
    void OnDragStart();
    void OnDrag(Kelvo::Vector2 delta);

    Event<ViewModels::Viewable&> ViewableClicked;
    Event<ViewModels::Viewable&> ViewableDoubleClicked;
    Event<ViewModels::Viewable&> Grabbed;
    /// With the pointer's movement.
    Event<Kelvo::Vector2> Dragged;

protected:
    /// Gives an element's object the builder's visibility binding, and a placeholder's its marker.
    void OnStart() override;
    void OnDestroy() override;

private:
    bool ComputeIsClickable() const;
    void ApplyIsClickable();
    bool IsEditMode() const;
    void SetColliderEnabled(bool isEnabled);
    void OnBuilderModeChanged();
    void OnCollidersEnabledChanged(bool isEnabled);

    OrderedMap<std::string, bool> _isClickableVotes;
    bool _isClickable = true;
    bool _isClickableInPlayMode = true;
    Weak<Kelvo::Collider> _collider;
    Weak<Interfaces::IBuilder> _builder;
    Weak<ViewModels::Viewable> _viewable;
    bool _isSubscribed = false;
};

} // namespace Zemra::Zarar::Builder::Components
