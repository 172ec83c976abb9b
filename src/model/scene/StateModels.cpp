/*
 * Registers how element states and their groups are read and written, and reports the models
 * nested in them. A group holds a list of states and names the current one by `Id`; a state says
 * how its clip plays, what else it changes and which elements live inside it. The settings of the
 * look go through getters and setters into a RareMembers holder, whereas members declared in the
 * state itself are bound directly.
 */
#include "model/scene/StateModels.h"

#include "model/Annotations.h"
#include "model/scene/ElementModel.h"

namespace Zemra::Zarar::Model {

// Defined here and not in the header, which merely declares ElementsModel, the type that the
// Elements reference points at; this file includes ElementModel.h.
StateModel::StateModel() = default;
StateModel::~StateModel() = default;

void StateModel::Describe(TypeBuilder<StateModel>& type) {
    DescribeElement(type, "One look of an element, such as an open lid: what plays when it shows, and the elements "
                          "active while it is current.");
    type.Attribute("IsDefault", &StateModel::IsDefault)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The group starts in this state."});
    type.Attribute("AnimationId", &StateModel::AnimationId)
        .With(DescriptionAttribute{"The clip played in this state; `{Reset}` plays none and shows the first frame of "
                                   "the element's first clip on its mesh."});
    // Bound through accessors because the value lies in the private Look struct and not in a
    // member of the state. The omitted value 1 repeats Look's initializer and must stay equal to
    // it.
    type.Attribute("AnimationSpeed", &StateModel::GetAnimationSpeed, &StateModel::SetAnimationSpeed)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How many times faster than its own the clip plays."});
    // The end point is kept as text, so the omitted value is the string "-1" and not a number.
    type.Attribute("AnimationEndPoint", &StateModel::GetAnimationEndPoint, &StateModel::SetAnimationEndPoint)
        .OmittedAt("-1")
        .With(DescriptionAttribute{"Where in the clip, from 0 to 1, it stops; `-1` plays it to its end."});
    type.Attribute("IsReverse", &StateModel::GetIsReverse, &StateModel::SetIsReverse)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The clip plays backwards."});
    type.Attribute("AnimatorParameterName", &StateModel::GetAnimatorParameterName,
                   &StateModel::SetAnimatorParameterName)
        .With(DescriptionAttribute{"The name of a parameter of the object's animation graph that this state sets.",
                                   "Openness"});
    type.Attribute("AnimatorParameterValue", &StateModel::GetAnimatorParameterValue,
                   &StateModel::SetAnimatorParameterValue)
        .With(DescriptionAttribute{"The value to which this state sets that parameter.", "1"});
    // If Look started at 0.5 while 0.4 stayed here, a state set to 0.4 would be left out of the
    // document and come back as 0.5.
    type.Attribute("AnimatorParameterSpeed", &StateModel::GetAnimatorParameterSpeed,
                   &StateModel::SetAnimatorParameterSpeed)
        .OmittedAt(0.4f)
        .With(DescriptionAttribute{"The seconds over which a number parameter moves to its value."});
    type.Attribute("MaterialId", &StateModel::GetMaterialId, &StateModel::SetMaterialId)
        .With(DescriptionAttribute{"The material that the object takes in this state.", "Glowing"});
    type.Attribute("SoundEffect", &StateModel::GetSoundEffect, &StateModel::SetSoundEffect)
        .With(DescriptionAttribute{
            "The name of an object with an `AudioSource` in the element's 3D model, played when the state "
            "shows with its animation, not when it shows at once.",
            "Click"});
    type.Attribute("WrapMode", &StateModel::GetWrapMode, &StateModel::SetWrapMode)
        .OmittedAt(Enums::WrapMode::Default)
        .With(DescriptionAttribute{"What the clip does at its end: `Once` and `Clamp` stop, `Loop` starts again, "
                                   "`PingPong` turns back, `ClampForever` holds the last frame."});
    // Bound to the member itself, since this flag lies in the state and not in Look; setting it
    // does not affect LeavesItsLookAsItStarts.
    type.Attribute("IsElementActivated", &StateModel::IsElementActivated)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: the elements inside the state were set going while the group was in it, so that a "
            "resumed game goes on with them."});
    type.Element("Elements", &StateModel::Elements)
        .With(DescriptionAttribute{"The elements that are active only while the state is current."});
    type.Attribute("FrameBinding", &StateModel::GetFrameBinding, &StateModel::SetFrameBinding)
        .With(DescriptionAttribute{
            "A binding whose value, from 0 to 1, gives the frame of the clip, in place of playing it.",
            "{Binding Value, ElementId=Tap}"});
    type.Attribute("AnimatorState", &StateModel::GetAnimatorState, &StateModel::SetAnimatorState)
        .With(DescriptionAttribute{"The state of the object's animation graph that plays in this state.", "Open"});
}

// Without this, a walk over child models would miss the elements nested in a state.
ChildModels StateModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Elements);
}

StateGroupModel::StateGroupModel() = default;

void StateGroupModel::Describe(TypeBuilder<StateGroupModel>& type) {
    DescribeElement(type, "States of an element that exclude each other: only the current one is shown and active.");
    type.List("States", &StateGroupModel::States)
        .Item<StateModel>("State")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The group's states."});
    type.Attribute("TransitionDuration", &StateGroupModel::TransitionDuration)
        .OmittedAt(0.1f)
        .With(DescriptionAttribute{"The seconds over which one state's animation blends into the next."});
    // True is the initial value, so the attribute is written for a group that holds back its first
    // show.
    type.Attribute("AutoPlay", &StateGroupModel::AutoPlay)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "The current state shows when the group is first shown; with `false` that first show leaves it "
            "out, and only a later show or a `GotoState` shows a state."});
    type.Attribute("CurrentStateId", &StateGroupModel::CurrentStateId)
        .With(DescriptionAttribute{"The `Id` of the state that the group is in; `GotoState` changes it.", "Closed"});
}

// States are reported as a list, while each state reports its Elements as a child; a walk from the
// group needs both to reach the inner elements.
ModelLists StateGroupModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), States);
}

} // namespace Zemra::Zarar::Model
