#pragma once

#include "model/Enums.h"
#include "model/scene/ElementModel.h"
#include "model/scene/ViewableModel.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Model {
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// A place that accepts an element.
class PlaceholderModel : public ElementModel {
    OBJECT(PlaceholderModel, ElementModel)

public:
    PlaceholderModel();

    OptionalText AcceptsTags;
    /// What a click does: the name of a `Behaviour`, or an expression.
    OptionalText PlaceholderBehaviour = "Normal";
    OptionalText IsUsingHologram = "true";
    OptionalText MessageToShow;
    /// The id for the element made from `ItemId`.
    OptionalText NewId;
    OptionalText ReplacementItemId;
    /// The element to make and place here.
    OptionalText ItemId;
    OptionalText ItemIdWasUsed = "false";
    OptionalText PlaceholderActivationCompleted = "false";
    OptionalText HasOwnChanges = "false";
    Ref<ElementModel> CurrentElement;
    Ref<Conditions::CompositeConditionModel> AcceptCondition;

    ChildModels GetChildModels() const override;
};

/// One of the learner's hands.
class HandModel : public PlaceholderModel {
    OBJECT(HandModel, PlaceholderModel)

public:
    Model::HandType HandType = Model::HandType::Unknown;
    /// The tablet in this hand is raised and enlarged.
    bool IsKivtabEnlarged = false;
    OptionalText CurrentGesture;
    /// Kept by a save taken while the hand is on its way to what the learner clicked: how it moves an element, the
    /// element, and the placeholder that it takes it from or gives it to; or the containers of a pour, how much it
    /// pours, with which sound, and what the learner's held container was dropped on.
    OptionalText MoveUnderWay;
    OptionalText MovedElementId;
    OptionalText MovePlaceholderId;
    double MoveAmount = 0;
    OptionalText MoveSoundId;
    OptionalText MoveDropTargetId;
    /// How long the move had been on its way, in seconds of the lab; none in a save from before saves kept it.
    std::optional<double> MoveSeconds;

    std::string GetMoveSecondsSerialized() const;
    void SetMoveSecondsSerialized(std::string_view text);
};

/// The learner: where they stand and look, and their hands.
class PlayerModel : public ViewableModel {
    OBJECT(PlayerModel, ViewableModel)

public:
    PlayerModel();

    OnDemand<List<HandModel>> Hands;
    /// The tag that marks the tablet among the elements.
    OptionalText KivtabTag;
    Vector3 CurrentPosition = Vector3::Zero();
    Vector2 CurrentLookAngle = Vector2::Zero();
    bool IsFreeLook = false;
    bool RandomizeSkinColor = true;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
