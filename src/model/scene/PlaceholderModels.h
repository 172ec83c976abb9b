#pragma once

#include "kit/object/ThinRef.h"
#include "model/Enums.h"
#include "model/RareMembers.h"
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
    ~PlaceholderModel() override;

    OptionalText AcceptsTags;
    ThinRef<ElementModel> CurrentElement;
    ThinRef<Conditions::CompositeConditionModel> AcceptCondition;

    /// What a click does: the name of a `Behaviour`, or an expression.
    const OptionalText& GetPlaceholderBehaviour() const { return _uses.Get().PlaceholderBehaviour; }
    void SetPlaceholderBehaviour(OptionalText value) { _uses.Set(&Uses::PlaceholderBehaviour, std::move(value)); }
    const OptionalText& GetIsUsingHologram() const { return _uses.Get().IsUsingHologram; }
    void SetIsUsingHologram(OptionalText value) { _uses.Set(&Uses::IsUsingHologram, std::move(value)); }
    const OptionalText& GetMessageToShow() const { return _uses.Get().MessageToShow; }
    void SetMessageToShow(OptionalText value) { _uses.Set(&Uses::MessageToShow, std::move(value)); }
    /// The id for the element made from `ItemId`.
    const OptionalText& GetNewId() const { return _uses.Get().NewId; }
    void SetNewId(OptionalText value) { _uses.Set(&Uses::NewId, std::move(value)); }
    const OptionalText& GetReplacementItemId() const { return _uses.Get().ReplacementItemId; }
    void SetReplacementItemId(OptionalText value) { _uses.Set(&Uses::ReplacementItemId, std::move(value)); }
    /// The element to make and place here.
    const OptionalText& GetItemId() const { return _uses.Get().ItemId; }
    void SetItemId(OptionalText value) { _uses.Set(&Uses::ItemId, std::move(value)); }
    const OptionalText& GetItemIdWasUsed() const { return _uses.Get().ItemIdWasUsed; }
    void SetItemIdWasUsed(OptionalText value) { _uses.Set(&Uses::ItemIdWasUsed, std::move(value)); }
    const OptionalText& GetPlaceholderActivationCompleted() const { return _uses.Get().PlaceholderActivationCompleted; }
    void SetPlaceholderActivationCompleted(OptionalText value) {
        _uses.Set(&Uses::PlaceholderActivationCompleted, std::move(value));
    }
    const OptionalText& GetHasOwnChanges() const { return _uses.Get().HasOwnChanges; }
    void SetHasOwnChanges(OptionalText value) { _uses.Set(&Uses::HasOwnChanges, std::move(value)); }

    ChildModels GetChildModels() const override;

private:
    /// What most places leave as it starts: what a click does there and the element that it makes.
    struct Uses {
        OptionalText PlaceholderBehaviour = "Normal";
        OptionalText IsUsingHologram = "true";
        OptionalText MessageToShow;
        OptionalText NewId;
        OptionalText ReplacementItemId;
        OptionalText ItemId;
        OptionalText ItemIdWasUsed = "false";
        OptionalText PlaceholderActivationCompleted = "false";
        OptionalText HasOwnChanges = "false";
    };

    RareMembers<Uses> _uses;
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
    /// Where the hands' frame stood in the view as the move set out.
    OptionalText MoveSetOutFrame;
    /// How long the move had been on its way, in seconds of the lab; none in a save from before saves kept it. On the
    /// way back, how long the hand had been on its way back.
    std::optional<double> MoveSeconds;
    /// Kept by a save taken while the hand goes back to rest from what it went to do: where its view set out from.
    OptionalText MoveWayBackFrom;
    /// Where the hand's view last sent it to rest.
    OptionalText RestPlace;
    /// The focused element's hand placement that the hand's home is at, and where at it the hand was last sent to rest.
    OptionalText RestPlacement;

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
    /// 0 for the field of view that the focus gives.
    float CurrentFieldOfView = 0;
    /// A turn of the view under way, as a tilt to an examined thing: 0 seconds long for none.
    Vector3 TurnSetOutAngles = Vector3::Zero();
    Vector3 TurnAngles = Vector3::Zero();
    float TurnDuration = 0;
    double TurnSeconds = 0;
    /// An examined thing's flight before the eye, or home, under way.
    OptionalText FlyingElementId;
    bool IsFlyingHome = false;
    double FlightSeconds = 0;
    Vector3 FlightSetOutPosition = Vector3::Zero();
    Vector3 FlightSetOutAngles = Vector3::Zero();
    bool IsFreeLook = false;
    bool RandomizeSkinColor = true;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
