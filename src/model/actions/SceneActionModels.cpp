/*
 * Maps the actions that change the scene to their form in a document: states, placeholders and the
 * elements in them, contents of containers, explosions, changes of scene, and the movement of the
 * learner, an assistant or a hand. The `Describe` bodies bind attribute names to members through a
 * `TypeBuilder`, with the text that explains them and, where there is one, the value at which they
 * are omitted. Several attributes count only together with another, such as `ReplaceFrom` with
 * `CanReplace`, or decide between two ways of naming a target. An action without attributes still
 * has a body here, which supplies its description.
 */
#include "model/actions/SceneActionModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Actions {

void GotoStateModel::Describe(TypeBuilder<GotoStateModel>& type) {
    DescribeElement(type, "Switches an element to one of its states.");
    type.Attribute("StateId", &GotoStateModel::StateId)
        .With(DescriptionAttribute{"The `Id` of the state that the element goes to, in any of its state groups."});
}

void ItemOperationModel::Describe(TypeBuilder<ItemOperationModel>& type) {
    DescribeElement(type, "The attributes of an action on placeholders.");
    // Decides how far the action reaches. Left at false, placeholders nested inside
    // `TargetElement` are not touched.
    type.Attribute("IncludeChildren", &ItemOperationModel::IncludeChildren)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The action works on the placeholders inside `TargetElement`, not only on it."});
}

void CreateItemModel::Describe(TypeBuilder<CreateItemModel>& type) {
    DescribeElement(type, "Makes an element from a template in a placeholder, or in those inside an element.");
    type.Attribute("ItemId", &CreateItemModel::ItemId)
        .With(
            DescriptionAttribute{"The `Id` of the element of the engine's `Items` that the new one copies.", "Beaker"});
    // Opens the way for `ReplaceFrom` and `ReplaceMode` below, which are described as working only
    // with it.
    type.Attribute("CanReplace", &CreateItemModel::CanReplace)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The element may take the place of one that the placeholder holds."});
    type.Attribute("NewId", &CreateItemModel::NewId)
        .With(DescriptionAttribute{"The `Id` that the new element takes.", "Beaker2"});
    // Narrows the choice to occupied placeholders. With the tag `Glass` and three placeholders,
    // one holding a glass, one holding something without the tag and one empty, only the first
    // takes the new element.
    type.Attribute("ReplaceFrom", &CreateItemModel::ReplaceFrom)
        .With(DescriptionAttribute{
            "With `CanReplace`, only placeholders that hold an element with this tag take the new one; empty "
            "ones are passed over.",
            "Glass"});
    // Works on the placeholders that are left after `ReplaceFrom`: if two hold an element with the
    // tag, `All` fills both and `Once` stops after the first.
    type.Attribute("ReplaceMode", &CreateItemModel::ReplaceMode)
        .OmittedAt(Enums::ReplaceItemMode::All)
        .With(DescriptionAttribute{
            "With `CanReplace`, `All` fills every placeholder that it may, `Once` only the first."});
}

void DestroyPlaceholderItemModel::Describe(TypeBuilder<DestroyPlaceholderItemModel>& type) {
    DescribeElement(type, "Takes out of the lab the element that a placeholder holds, or all that several hold.");
    // At false a single element goes, even if the placeholders inside hold more.
    type.Attribute("DestroyAll", &DestroyPlaceholderItemModel::DestroyAll)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Every element that the placeholder and the placeholders inside it hold goes, not only the "
            "first."});
    // A filter on what is held; the placeholder itself stays in the scene.
    type.Attribute("TargetTag", &DestroyPlaceholderItemModel::TargetTag)
        .With(DescriptionAttribute{"Only an element with this tag goes.", "Pipette"});
}

void ModifyContentModel::Describe(TypeBuilder<ModifyContentModel>& type) {
    DescribeElement(type, "Clears a container, or adds, removes or sets an amount of one of its contents.");
    // The initial mode does nothing, so an action that leaves `Mode` out changes no container,
    // whatever `Amount` and `Type` say.
    type.Attribute("Mode", &ModifyContentModel::Mode)
        .OmittedAt(Enums::ContentModifyMode::Undefined)
        .With(DescriptionAttribute{"`Clear` empties the container; `Add`, `Remove` or `Set` change the amount of "
                                   "`Type`, and `Remove` without a `Type` takes the amount evenly from all its "
                                   "contents; `ClearPastContent` forgets what it held before; `Undefined` does "
                                   "nothing."});
    // Text, because a formula is allowed, unlike the plain number of the same name in
    // `CopyContentModel`. `Clear` and `ClearPastContent` have no use for it.
    type.Attribute("Amount", &ModifyContentModel::Amount)
        .OmittedAt("")
        .With(DescriptionAttribute{"The litres to add, remove or set: a number or a formula.", "0.05"});
    type.Attribute("Type", &ModifyContentModel::Type)
        .With(DescriptionAttribute{"The `Id` of the content type.", "Water"});
}

void CopyContentModel::Describe(TypeBuilder<CopyContentModel>& type) {
    DescribeElement(type, "Copies the contents of one container into another; the first keeps them.");
    // Falls back to the data context, as `To` does. With both left out, the two ends would be the
    // same container, so at least one has to be named.
    type.Attribute("From", &CopyContentModel::From)
        .With(DescriptionAttribute{
            "The container copied from, by `Id` or binding, which keeps what it holds; left out, the "
            "action's data context.",
            "Stock"});
    type.Attribute("To", &CopyContentModel::To)
        .With(DescriptionAttribute{
            "The container that takes the copy, by `Id` or binding; left out, the action's data context.", "Beaker"});
    // With an `Amount` of 0.2 and a source that holds enough, a `To` that held 0.1 litres ends
    // with 0.2 under `Replace` and with 0.3 under `Add`.
    type.Attribute("Mode", &CopyContentModel::Mode)
        .OmittedAt(Enums::ContentCopyMode::Replace)
        .With(DescriptionAttribute{"`Replace` empties `To` first; `Add` adds to what it holds."});
    // Here 0 stands for the whole contents, not for nothing, so an amount worked out as 0 copies
    // everything.
    type.Attribute("Amount", &CopyContentModel::Amount)
        .OmittedAt(0)
        .With(
            DescriptionAttribute{"The litres to copy, shared among the contents as they stand; 0 or less copies all."});
}

void ExplodeModel::Describe(TypeBuilder<ExplodeModel>& type) {
    DescribeElement(type, "Blows an element up, throwing the objects around it.");
    // Falls off with distance: at the omitted values of 100 and 2, an object 2 metres away feels
    // nothing.
    type.Attribute("Force", &ExplodeModel::Force)
        .OmittedAt(100)
        .With(DescriptionAttribute{"The force of the blast on the objects around; it fades to nothing at `Radius`."});
    type.Attribute("Radius", &ExplodeModel::Radius)
        .OmittedAt(2)
        .With(DescriptionAttribute{"How far the blast reaches, in metres."});
    // Lowers the point from which the push is reckoned. At 1, an object 1 metre away and level
    // with the element is pushed from 1 metre below, and so flies up at 45 degrees; at 0 it would
    // slide away level.
    type.Attribute("UpwardsModifier", &ExplodeModel::UpwardsModifier)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Metres below the element that the blast is pushed from, so that objects fly up as well as away; 0 "
            "pushes them straight away."});
    type.Attribute("SourceId", &ExplodeModel::SourceId)
        .OmittedAt("Explosion_Chemical")
        .With(DescriptionAttribute{"The effect of a bundle that the blast shows."});
}

void ShowSceneModel::Describe(TypeBuilder<ShowSceneModel>& type) {
    DescribeElement(type, "Shows another scene, and ends when it is shown.");
    type.Attribute("SceneId", &ShowSceneModel::SceneId)
        .With(DescriptionAttribute{"The `Id` of the scene to show.", "Lab"});
    // Applied after loading, because the element belongs to the scene being shown and cannot be
    // looked at before.
    type.Attribute("FocusedElementId", &ShowSceneModel::FocusedElementId)
        .With(DescriptionAttribute{"The `Id` of an element to look at closely once the scene has loaded.", "Bench"});
}

void ShowExplorationSceneModel::Describe(TypeBuilder<ShowExplorationSceneModel>& type) {
    DescribeElement(type, "Shows an exploration scene over the current one.");
    type.Attribute("SceneId", &ShowExplorationSceneModel::SceneId)
        .With(DescriptionAttribute{"The `Id` of the exploration scene to show in front of the current one.",
                                   "MoleculeScene"});
}

void MoveToModel::Describe(TypeBuilder<MoveToModel>& type) {
    DescribeElement(type, "Moves the learner or the assistant to an element or a place.");
    // Omitted at true, so a move holds up its list unless the document says otherwise.
    type.Attribute("Wait", &MoveToModel::Wait)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The list waits until the move has ended."});
    type.Attribute("Instantly", &MoveToModel::Instantly)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The move is a jump, not a walk."});
    // Infinity stands for no position. Zero could not, since x 0 and z 0 is a real place in the
    // room, and infinity equals itself, which a NaN does not, so it can be recognised by
    // comparison. The two components are x and z; there is no height.
    type.Attribute("Position", &MoveToModel::Position)
        .OmittedAt(Vector2::Infinity())
        .With(DescriptionAttribute{
            "The x and z that an assistant walks to, in place of an `Element`; the learner moves only to an "
            "`Element`."});
    // The target to give when the learner moves, as `Position` serves assistants only.
    type.Attribute("Element", &MoveToModel::Element)
        .OmittedAt("")
        .With(DescriptionAttribute{"The element to move to and look at closely."});
    type.Attribute("TargetCharacter", &MoveToModel::TargetCharacter)
        .With(DescriptionAttribute{"Who moves: the learner or an assistant, by `Id`; the learner when it names none.",
                                   "Assistant"});
    // Progress of a running move and not a setting for an author to write. It is omitted at false,
    // so it appears in a save only when the game was saved during the move; without it the resumed
    // list would begin the move a second time.
    type.Attribute("IsMoving", &MoveToModel::IsMoving)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the learner's view is on its way to the element and the list "
                                   "waits for it, so that a resumed game waits for the move, which the view makes "
                                   "again, rather than begins another."});
}

void AnimateHandToModel::Describe(TypeBuilder<AnimateHandToModel>& type) {
    DescribeElement(type,
                    "Moves the hand that clicked to an element, and may play a gesture there; or brings it back.");
    // Reaching out and coming back are two separate actions: one at false takes the hand to the
    // element, and a later one at true returns it.
    type.Attribute("IsReverse", &AnimateHandToModel::IsReverse)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The hand comes back from where it reached."});
    type.Attribute("AnimatorState", &AnimateHandToModel::AnimatorState)
        .With(DescriptionAttribute{
            "A state of the hand's animation graph played once the hand has reached the element.", "Press"});
    type.Attribute("IsWaitUntilComplete", &AnimateHandToModel::IsWaitUntilComplete)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The action ends only when the hand has done."});
    // Counts plays of the gesture and not of the reach, so it has no effect without an
    // `AnimatorState`.
    type.Attribute("Repeat", &AnimateHandToModel::Repeat)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How many times `AnimatorState` plays."});
}

void CancelHandAnimationModel::Describe(TypeBuilder<CancelHandAnimationModel>& type) {
    DescribeElement(type, "Breaks off the movement of a hand.");
    // A fallback: the hand that clicked comes first, and this one is used when there is none, for
    // instance when no click set the action off.
    type.Attribute("Hand", &CancelHandAnimationModel::Hand)
        .OmittedAt(HandType::Primary)
        .With(DescriptionAttribute{"The hand whose animation is broken off when no hand has clicked."});
}

void ZoomOutModel::Describe(TypeBuilder<ZoomOutModel>& type) {
    DescribeElement(type, "Moves the learner back from the element in focus to the one around it.");
}

// Removes the element itself, whereas `DestroyPlaceholderItemModel` goes through the placeholder
// that holds it.
void DestroyItemModel::Describe(TypeBuilder<DestroyItemModel>& type) {
    DescribeElement(type, "Takes an element out of the lab.");
}

// Takes no attributes, since the hand that clicked determines the element. One that may not be
// thrown away stays in the hand.
void DiscardItemInHandModel::Describe(TypeBuilder<DiscardItemInHandModel>& type) {
    DescribeElement(type, "Throws away what the learner's clicking hand holds, if it may be thrown away.");
}

// The counterpart of `ShowExplorationSceneModel`. It needs no scene `Id`, as it returns to where
// the learner was.
void HideExplorationSceneModel::Describe(TypeBuilder<HideExplorationSceneModel>& type) {
    DescribeElement(type, "Leaves an exploration scene for where the learner was.");
}

} // namespace Zemra::Zarar::Model::Actions
