/*
 * Maps placeholders, the learner's hands and the learner to document attributes, stating at which
 * value an attribute may be left out. A hand is itself a placeholder, so what it holds sits in the
 * inherited `CurrentElement`, and the learner lists the hands as a child collection. Much of the
 * state of hands and learner is a snapshot of something under way, a move, a turn of the view or a
 * flight, spread over several attributes that make sense only together. The code here carries that
 * state between model and document and does not act on it.
 */
#include "model/scene/PlaceholderModels.h"

#include "kit/xml/XmlConvert.h"
#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model {

PlaceholderModel::PlaceholderModel() = default;
// Defined here because the header only forward-declares `CompositeConditionModel`;
// `ConditionModels.h` completes the type, so that the reference in `AcceptCondition` can be
// released.
PlaceholderModel::~PlaceholderModel() = default;

void PlaceholderModel::Describe(TypeBuilder<PlaceholderModel>& type) {
    DescribeElement(type, "A place for one element: a spot on a bench, a rack, a bin.");
    type.Attribute("AcceptsTags", &PlaceholderModel::AcceptsTags)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "The tags, apart by `;`, of what may be put here: an element needs one of them; empty takes any."});
    // This and the next eight attributes go through accessors because their values live inside
    // `_uses`, where no member pointer of the placeholder reaches them. Each `OmittedAt` must
    // repeat the initial value in `Uses`: were `Uses` to start at another behaviour, a placeholder
    // saved as `Normal` would come back with that one.
    type.Attribute("PlaceholderBehaviour", &PlaceholderModel::GetPlaceholderBehaviour,
                   &PlaceholderModel::SetPlaceholderBehaviour)
        .OmittedAt("Normal")
        .With(DescriptionAttribute{
            "What a click here with an accepted element in hand does: `Normal` puts it here, and a "
            "click takes it back; `Duplicate` and `Drop` put it here for good, as no click takes "
            "it back; `Trash` throws it away, if it may be thrown away; `Replace` destroys it and "
            "gives the hand a new element made from `ReplacementItemId`; `ShowMessage` shows "
            "`MessageToShow` and leaves it in the hand. Or a binding."});
    // The flag is text, not a bool, so the word `true` here and in `Uses` must be spelled alike.
    // It starts switched on, while the three flags further down start at `false`.
    type.Attribute("IsUsingHologram", &PlaceholderModel::GetIsUsingHologram, &PlaceholderModel::SetIsUsingHologram)
        .OmittedAt("true")
        .With(DescriptionAttribute{"A see-through likeness of the element that belongs here shows in its place."});
    // Like `NewId`, `ReplacementItemId` and `ItemId`, this has no initial text in `Uses` and so
    // names no value to omit: unset is its starting state.
    type.Attribute("MessageToShow", &PlaceholderModel::GetMessageToShow, &PlaceholderModel::SetMessageToShow)
        .With(DescriptionAttribute{"The message, translated, that `ShowMessage` shows at a click here with an accepted "
                                   "element, in the GUI dialogue of `Id` \"EventConversation\"; a lab without that "
                                   "dialogue shows nothing.",
                                   "Put the beaker on the bench first."});
    type.Attribute("NewId", &PlaceholderModel::GetNewId, &PlaceholderModel::SetNewId)
        .With(DescriptionAttribute{"The `Id` that the element made from `ItemId` takes.", "Beaker"});
    type.Attribute("ReplacementItemId", &PlaceholderModel::GetReplacementItemId,
                   &PlaceholderModel::SetReplacementItemId)
        .With(DescriptionAttribute{
            "The template of the new element that `Replace` gives the hand in place of the one that it held; "
            "`Replace` without a template that the lab's items hold stops the lab at load.",
            "BrokenBeaker"});
    type.Attribute("ItemId", &PlaceholderModel::GetItemId, &PlaceholderModel::SetItemId)
        .With(DescriptionAttribute{"The `Id` of the element of the engine's `Items` that is copied and put here, once, "
                                   "when the placeholder first starts empty; one that `Items` lacks stops the lab.",
                                   "Beaker"});
    // Without this flag a resumed lab could not tell a place that was never filled from one that
    // was emptied. If the bench made its Beaker and the learner carried it off, the save holds
    // `true` and the bench stays empty; with `false` a second Beaker would appear.
    type.Attribute("ItemIdWasUsed", &PlaceholderModel::GetItemIdWasUsed, &PlaceholderModel::SetItemIdWasUsed)
        .OmittedAt("false")
        .With(DescriptionAttribute{"Kept by a save: the element of `ItemId` has been made, so it is not made again."});
    type.Attribute("PlaceholderActivationCompleted", &PlaceholderModel::GetPlaceholderActivationCompleted,
                   &PlaceholderModel::SetPlaceholderActivationCompleted)
        .OmittedAt("false")
        .With(DescriptionAttribute{
            "Set by the player at the end of each activation, for the authoring tool; a document need not give it."});
    type.Attribute("HasOwnChanges", &PlaceholderModel::GetHasOwnChanges, &PlaceholderModel::SetHasOwnChanges)
        .OmittedAt("false")
        .With(DescriptionAttribute{"Kept by the authoring tool: the element made from `ItemId` has been changed here, "
                                   "so it is kept as it is."});
    type.Element("CurrentElement", &PlaceholderModel::CurrentElement)
        .With(DescriptionAttribute{"The element that the placeholder holds."});
    type.Element("AcceptCondition", &PlaceholderModel::AcceptCondition)
        .With(DescriptionAttribute{"The conditions that an element must meet to be put here."});
}

// `HandModel` does not override this, so an element in a hand is reached through here as well.
// Both references start unset: a place may hold nothing and set no conditions.
ChildModels PlaceholderModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), CurrentElement, AcceptCondition);
}

void HandModel::Describe(TypeBuilder<HandModel>& type) {
    DescribeElement(type, "One of the learner's hands: a placeholder that holds what the learner picks up.");
    type.Attribute("HandType", &HandModel::HandType)
        .With(DescriptionAttribute{"Which hand it is: `Primary`, the one that clicks, or `Secondary`."});
    type.Attribute("IsKivtabEnlarged", &HandModel::IsKivtabEnlarged)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the tablet in this hand is raised before the learner's eyes."});
    type.Attribute("CurrentGesture", &HandModel::CurrentGesture)
        .With(DescriptionAttribute{"Kept by a save: the gesture that the hand shows.", "Grab"});
    // This value decides how the attributes after it are read, so they must be saved and restored
    // as one record. `PickUp` with Flask and Bench takes the Flask from the Bench; `Pour` with
    // Flask, Beaker and a `MoveAmount` of 0.025 pours 0.025 from the Flask into the Beaker, and
    // the second `Id` is then no placeholder at all.
    type.Attribute("MoveUnderWay", &HandModel::MoveUnderWay)
        .With(DescriptionAttribute{
            "Kept by a save taken while the hand is on its way to what the learner clicked, before it got there: "
            "`PickUp` takes `MovedElementId` from `MovePlaceholderId`, `Drop` puts it there, `Trash` throws it away "
            "there; `Pour` and `PourMixtures` pour `MoveAmount` of the simple contents or the mixtures of the "
            "container "
            "`MovedElementId` into the container `MovePlaceholderId`. The resumed lab makes the move again from its "
            "start and goes on once the hand has come as far as `MoveSeconds` says, so that it gets there at the same "
            "moment of the lab's time; a save without `MoveSeconds` has the move finished at the resumed lab's first "
            "step.",
            "PickUp"});
    type.Attribute("MovedElementId", &HandModel::MovedElementId)
        .With(DescriptionAttribute{"Kept by a save: the `Id` of the element that `MoveUnderWay` moves, or of the "
                                   "container that it pours from.",
                                   "Flask"});
    type.Attribute("MovePlaceholderId", &HandModel::MovePlaceholderId)
        .With(
            DescriptionAttribute{"Kept by a save: the `Id` of the placeholder that `MoveUnderWay` takes from or gives "
                                 "to, or of the container that it pours into.",
                                 "Bench"});
    type.Attribute("MoveAmount", &HandModel::MoveAmount)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{"Kept by a save: how much the pour of `MoveUnderWay` pours.", "0.025"});
    type.Attribute("MoveSoundId", &HandModel::MoveSoundId)
        .With(DescriptionAttribute{"Kept by a save: the sound that the pour of `MoveUnderWay` plays.", "ContentDrop"});
    type.Attribute("MoveDropTargetId", &HandModel::MoveDropTargetId)
        .With(DescriptionAttribute{
            "Kept by a save: the `Id` of what the learner's held container was dropped on to pour.", "Flask"});
    // This frame and the places further down are kept as plain text that the model neither parses
    // nor checks; whoever resumes the move has to take the numbers apart.
    type.Attribute("MoveSetOutFrame", &HandModel::MoveSetOutFrame)
        .With(DescriptionAttribute{
            "Kept by a save: where the view held the hands as the move of `MoveUnderWay` set out, their place and turn "
            "under the learner. Where the hand goes is worked out from there, and the learner may have turned the "
            "view since: the resumed lab makes the move again from that frame, as the lab that went on made it.",
            "0 -0.35 0.51 0.02 0 0 0.99"});
    // Goes through text because no time and a time of 0 mean different things: without one the
    // move is finished at the first step, with 0 it is made again from its start. Only the empty
    // text is omitted, so a 0 is still written; omitting at 0.0, as `MoveAmount` does, would merge
    // the two.
    type.Attribute("MoveSeconds", &HandModel::GetMoveSecondsSerialized, &HandModel::SetMoveSecondsSerialized)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Kept by a save: for how many seconds of the lab the move of `MoveUnderWay` had been on its way, or, with "
            "`MoveWayBackFrom`, on its way back.",
            "0.38"});
    // When this is set, `MoveSeconds` counts from the start of the way back, so 0.38 no longer
    // says how far the way out had come. The last three numbers of the example are where the hand
    // will rest, the same as in the example of `RestPlace`; a save made before the hand set out
    // back lacks them.
    type.Attribute("MoveWayBackFrom", &HandModel::MoveWayBackFrom)
        .With(DescriptionAttribute{
            "Kept by a save taken while the hand goes back to rest, once the move of `MoveUnderWay` has done what it "
            "went to do: where the hand set out from, as its view placed it, or, followed by `room`, as it stood in "
            "the room on its way home to a place there, as a focused element's hand placement. The resumed lab makes "
            "that way back again from there and goes on once the hand has come as far as `MoveSeconds` says, so that "
            "the hand rests and takes clicks again at the same moment of the lab's time. A save that the hand's "
            "getting there set off, before it set out back, keeps where it got to without where it rests, which the "
            "way back works out as it sets out.",
            "0.1 1.2 0.4 0 0.38 0 0.92 0.2 -0.3 0.4"});
    type.Attribute("RestPlace", &HandModel::RestPlace)
        .With(DescriptionAttribute{
            "Kept by a save: where the hand's view last sent the hand to rest, which depends on what it holds and on "
            "where it came back from; the resumed hand rests there.",
            "0.2 -0.3 0.4"});
    // Unlike `RestPlace`, this holds two things in one text: the placement itself and the resting
    // place at it. In the example they differ only in height, 1.09 against 1.1, the shift that
    // lets the held thing show.
    type.Attribute("RestPlacement", &HandModel::RestPlacement)
        .With(DescriptionAttribute{
            "Kept by a save taken while the hand's home is at a focused element's hand placement: the placement's "
            "position and turn in the world, and where the hand's view last sent the hand to rest there, moved for "
            "what it holds to show. The resumed hand has its home there and rests there, and the focus that the lab "
            "comes back to does not send it there again.",
            "-0.7 1.09 1.31 -0.11 0 0 0.99 -0.7 1.1 1.31"});
}

// No time becomes the empty text, which is the value that `OmittedAt` names for this attribute;
// the two must change together.
std::string HandModel::GetMoveSecondsSerialized() const {
    return MoveSeconds ? XmlConvert::ToString(*MoveSeconds) : "";
}

// Empty text resets the member to no time and never reaches the number parser. The explicit
// `std::optional` is needed, since `std::nullopt` and a bare double have no common type for the
// conditional.
void HandModel::SetMoveSecondsSerialized(std::string_view text) {
    MoveSeconds = text.empty() ? std::nullopt : std::optional(XmlConvert::ToDouble(text));
}

PlayerModel::PlayerModel() = default;

void PlayerModel::Describe(TypeBuilder<PlayerModel>& type) {
    DescribeElement(type, "The learner: the two hands, where they stand and where they look.");
    type.List("Hands", &PlayerModel::Hands)
        .Item<HandModel>("Hand")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The learner's hands."});
    type.Attribute("KivtabTag", &PlayerModel::KivtabTag)
        .With(DescriptionAttribute{"The tag of the element that is the learner's tablet."});
    // A position of exactly zero is not written, and the initializer restores it; no attribute
    // therefore means the origin, not an unknown place.
    type.Attribute("CurrentPosition", &PlayerModel::CurrentPosition)
        .OmittedAt(Vector3::Zero())
        .With(DescriptionAttribute{"Kept by a save: where the learner stands."});
    type.Attribute("CurrentLookAngle", &PlayerModel::CurrentLookAngle)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"Kept by a save: the angles, in degrees, at which the learner looks."});
    // 0 stands for no zoom of the learner's own, so it can be omitted without loss. The range of 1
    // to 179 is not checked here: a 200 is stored as it is, and it is the resumed lab that passes
    // over it.
    type.Attribute("CurrentFieldOfView", &PlayerModel::CurrentFieldOfView)
        .OmittedAt(0.0f)
        .With(DescriptionAttribute{
            "Kept by a save: the field of view, in degrees from the bottom to the top of the screen, that the learner "
            "has zoomed the view to with two fingers; while the view moves to a new focus, the one that it set out "
            "with. The resumed lab zooms there once its view stands at the focus that it was saved at; 0, or a value "
            "outside 1 to 179, leaves the focus's own.",
            "32.5"});
    // The four turn attributes form one record, and `TurnDuration` tells whether there is a turn.
    // Angles of zero are omitted though a turn may well start or end there, so missing angles do
    // not mean that no turn was under way.
    type.Attribute("TurnSetOutAngles", &PlayerModel::TurnSetOutAngles)
        .OmittedAt(Vector3::Zero())
        .With(DescriptionAttribute{
            "Kept by a save taken while the view turns by itself, as it tilts down to a thing that the learner "
            "examines and back: the angles, in degrees, that the turn set out from.",
            "0,90,0"});
    type.Attribute("TurnAngles", &PlayerModel::TurnAngles)
        .OmittedAt(Vector3::Zero())
        .With(DescriptionAttribute{"Kept by a save taken while the view turns by itself: the angles that it turns to.",
                                   "30,90,0"});
    type.Attribute("TurnDuration", &PlayerModel::TurnDuration)
        .OmittedAt(0.0f)
        .With(DescriptionAttribute{
            "Kept by a save taken while the view turns by itself: how long the turn lasts, in seconds. The resumed lab "
            "takes the turn up again from `TurnSetOutAngles`, as far into it as `TurnSeconds`, as its lab goes on; 0, "
            "or a value that is not a positive number, leaves the view where the focus puts it.",
            "0.8"});
    // Counted from the start of the turn, not as a share of it. With the example values 0.36 of
    // 0.8 seconds have passed, so the turn is resumed at 45 percent of its time with 0.44 seconds
    // to go.
    type.Attribute("TurnSeconds", &PlayerModel::TurnSeconds)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{"Kept by a save taken while the view turns by itself: how long, in seconds, the "
                                   "turn had been under way.",
                                   "0.36"});
    // Marks whether there is a flight at all: the other flight attributes are omitted at their
    // zero or `false` values, which are also valid in a flight, for instance one towards the eye
    // that has only just set out from the origin.
    type.Attribute("FlyingElementId", &PlayerModel::FlyingElementId)
        .With(DescriptionAttribute{
            "Kept by a save taken while a thing that the learner examines flies up before the eye, or home to its "
            "place: the `Id` of that element. The resumed lab makes the flight again, as far into it as "
            "`FlightSeconds`, as its lab goes on.",
            "Flask"});
    type.Attribute("IsFlyingHome", &PlayerModel::IsFlyingHome)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save taken while an examined thing flies: whether it flies home."});
    type.Attribute("FlightSeconds", &PlayerModel::FlightSeconds)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{
            "Kept by a save taken while an examined thing flies: how long, in seconds, the flight had been under way.",
            "0.36"});
    type.Attribute("FlightSetOutPosition", &PlayerModel::FlightSetOutPosition)
        .OmittedAt(Vector3::Zero())
        .With(DescriptionAttribute{"Kept by a save taken while an examined thing flies: where in the room, in metres, "
                                   "the flight set out from, "
                                   "which a flight that broke into another sets out from on its way.",
                                   "2.3,1.1,3"});
    type.Attribute("FlightSetOutAngles", &PlayerModel::FlightSetOutAngles)
        .OmittedAt(Vector3::Zero())
        .With(DescriptionAttribute{
            "Kept by a save taken while an examined thing flies: the angles, in degrees, that it was turned by as the "
            "flight set out.",
            "0,90,0"});
    type.Attribute("IsFreeLook", &PlayerModel::IsFreeLook)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Set to `true` by the player when the lab starts, whatever is written; while it is `true` and voices are "
            "on, conversations are listened to rather than read."});
    // Starts at `true`, unlike the learner's other flags, so a document needs this attribute only
    // to switch the random choice off.
    type.Attribute("RandomizeSkinColor", &PlayerModel::RandomizeSkinColor)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The learner's hands take a skin colour chosen at random."});
}

// Hands are reported as a collection, not through `GetChildModels`. A walk over the models needs
// both methods to get from the learner to a hand and on to the element in it; a new list of models
// in this class has to be appended here too.
ModelLists PlayerModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Hands);
}

} // namespace Zemra::Zarar::Model
