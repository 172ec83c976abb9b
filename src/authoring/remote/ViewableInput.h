#pragma once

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

/// Sits on the scene object of every selectable view model while the simulation is edited. Several sources vote
/// on whether its collider may be hit in the canvas; the placeholder and focus votes can only veto, and a vote
/// of the visibility binding overrides that of the factory.
class ViewableInput : public Kelvo::Component {
    PLAIN_OBJECT(ViewableInput, Kelvo::Component)

public:
    static constexpr std::string_view VoteSourceBuilderElementVisibilityBinding = "BuilderElementVisibilityBinding";
    static constexpr std::string_view VoteSourceBuilderFocusService = "BuilderFocusService";
    static constexpr std::string_view VoteSourceViewableFactoryStrategy = "ViewableFactoryStrategy";
    static constexpr std::string_view VoteSourcePlaceholderFactoryStrategy = "PlaceholderFactoryStrategy";

    /// The process-wide switch: while it is off, no object in the canvas is editable.
    static bool GetEnable();
    static void SetEnable(bool value);

    Ptr<ViewModels::Viewable> GetViewable() const { return _viewable; }
    void SetViewable(Ptr<ViewModels::Viewable> viewable) { _viewable = viewable; }

    void Initialize(Interfaces::IBuilder& builder);

    /// Records the vote of one source, replacing its last, and applies the outcome.
    void SetIsClickable(std::string_view voteSource, bool value);
    /// The last vote of a source, if it voted.
    std::optional<bool> GetVote(std::string_view voteSource) const;
    /// The last outcome of the votes.
    bool IsClickable() const { return _isClickable; }

private:
    bool ComputeIsClickable() const;
    void ApplyIsClickable();

    OrderedMap<std::string, bool> _isClickableVotes;
    bool _isClickable = true;
    Weak<Interfaces::IBuilder> _builder;
    Weak<ViewModels::Viewable> _viewable;
};

} // namespace Zemra::Zarar::Builder::Components
