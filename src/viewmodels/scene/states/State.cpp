/*
 * Runs a state's child elements in step with the state itself. The elements are built from the
 * model when their collection is made; activating, deactivating, showing or hiding the state then
 * passes the same step on to them, leaving out those already in the wanted condition. The owning
 * group makes these calls, and a trigger that fires during activation can move that group on
 * before the elements are reached. Loading refuses a state that sets a clip together with animator
 * settings.
 */
#include "viewmodels/scene/states/State.h"

#include "model/scene/ElementModel.h"
#include "model/scene/StateModels.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels {

const Property<bool> State::IsDefaultProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> State::AnimationIdProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<float> State::AnimationSpeedProperty{{.Default = 1, .Flags = Flag::EditorChangeable}};
// The default lies outside 0 to 1 because 0 is itself a valid end point and could not stand for
// the clip's end.
const Property<float> State::AnimationEndPointProperty{{.Default = -1, .Flags = Flag::EditorChangeable}};
const Property<bool> State::IsReverseProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> State::AnimatorParameterNameProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> State::AnimatorParameterValueProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<float> State::AnimatorParameterSpeedProperty{
    {.Default = 0.4f, .Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> State::MaterialIdProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> State::SoundEffectProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<Model::Enums::WrapMode> State::WrapModeProperty{
    {.Default = Model::Enums::WrapMode::Default, .Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<bool> State::IsElementActivatedProperty{{.Flags = Flag::Internal}};
const Property<Ref<BaseCollection<Element>>> State::ElementsProperty{
    {.Flags = Flag::Internal | Flag::NonPersistentOnPurpose | Flag::WriteProtected}};
const Property<std::string> State::FrameBindingProperty{{.Flags = Flag::Internal | Flag::WriteProtected}};
const Property<std::string> State::AnimatorStateProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};

void State::Describe(TypeBuilder<State>& type) {
    type.Property("IsDefault", IsDefaultProperty)
        .Property("AnimationId", AnimationIdProperty)
        .Property("AnimationSpeed", AnimationSpeedProperty)
        .Property("AnimationEndPoint", AnimationEndPointProperty)
        .Property("IsReverse", IsReverseProperty)
        .Property("AnimatorParameterName", AnimatorParameterNameProperty)
        .Property("AnimatorParameterValue", AnimatorParameterValueProperty)
        .Property("AnimatorParameterSpeed", AnimatorParameterSpeedProperty)
        .Property("MaterialId", MaterialIdProperty)
        .Property("SoundEffect", SoundEffectProperty)
        .Property("WrapMode", WrapModeProperty)
        .Property("IsElementActivated", IsElementActivatedProperty)
        .Property("Elements", ElementsProperty)
        .Property("FrameBinding", FrameBindingProperty)
        .Property("AnimatorState", AnimatorStateProperty)
        .Member("IsSkipAnimation", &State::IsSkipAnimation);
}

void State::Init(Model::StateModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Most states have no elements of their own, and their collection is made only when something reads it.
    MakeValueWhenNeeded(ElementsProperty, model.Elements && !IsNullOrEmpty(model.Elements->List));
}

void State::MakeValue(const DependencyProperty& property) {
    if (&property != &ElementsProperty) {
        Super::MakeValue(property);
        return;
    }
    // The property must hold its collection before the loop runs, because GetElements reads that
    // same property. If the model has no elements, the collection stays empty.
    InitializeProperty(ElementsProperty, Make<BaseCollection<Element>>(this, false));
    if (const auto& model = GetModel<Model::StateModel>(); model.Elements) {
        for (const auto& element : *model.Elements->List) {
            GetElements()->Add(Element::Instantiate(*element, *this));
        }
    }
}

void State::OnLoad() {
    Super::OnLoad();
    // An animator parameter and an animator state may be set together, but a clip next to either
    // is refused. A clip "lid" with the animator state "Open" throws, while "Open" without the
    // clip loads.
    if (!GetAnimationId().empty() && !(GetAnimatorParameterName().empty() && GetAnimatorState().empty())) {
        throw ElementException(this, R"(State Id "{0}": AnimationId "{1}" {2} are specified. This is not possible.)",
                               GetId(), GetAnimationId(), DescribeAnimatorSettings());
    }
}

Value State::GetIdValue() const {
    // One that is not there reads as an empty text.
    if (Value id = GetValueAnyType(IdProperty); id.IsText()) {
        return id;
    }
    return IdProperty.ToValue(GetId());
}

// Builds the tail of the message in OnLoad and expects at least one of the two settings to be
// present. A lone state gives "and AnimatorState ..."; with a parameter as well, the text starts
// with a comma, so that it carries on the list that the clip began.
std::string State::DescribeAnimatorSettings() const {
    const std::string parameter = Format("AnimatorParameterName \"{0}\" ", GetAnimatorParameterName());
    const std::string state = Format("AnimatorState \"{0}\" ", GetAnimatorState());
    if (GetAnimatorState().empty()) {
        return "and " + parameter;
    }
    return GetAnimatorParameterName().empty() ? "and " + state : Format(", {0} and {1}", parameter, state);
}

void State::Activate() {
    Super::Activate();
    // One of its triggers may already have moved the group on to another state.
    if (IsActive()) {
        // Leaving the state does not clear this mark; the group clears it on all its states when
        // it is deactivated itself. Until then it also tells which states were current earlier.
        SetIsElementActivated(true);
        ActivateElements();
    }
}

void State::Deactivate() {
    // The elements stop before the state does, the reverse of the order in Activate.
    DeactivateElements();
    Super::Deactivate();
}

// The group calls this on states that are not current, so the elements must be inactive again when
// it returns.
void State::CheckElementsActivated() {
    if (IsElementActivated()) {
        ActivateElements();
        DeactivateElements();
    }
}

// Stops only the triggers: the state and its elements stay active until the group leaves the
// state. A state without triggers is passed over.
void State::CancelTriggers() {
    if (GetTriggers() && GetTriggers()->IsActive()) {
        GetTriggers()->Deactivate();
    }
}

void State::OnShow() {
    if (const Ptr<BaseCollection<Element>> elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> element : *elements) {
            if (element->IsActive() && !element->IsShown()) {
                element->Show();
            }
        }
    }
    Super::OnShow();
}

// Mirrors OnShow, with the base first and the elements after it. It does not ask whether an
// element is active, since one that is still shown has to go away even if it was deactivated in
// the meantime.
void State::OnHide() {
    Super::OnHide();
    if (const Ptr<BaseCollection<Element>> elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> element : *elements) {
            if (element->IsShown()) {
                element->Hide();
            }
        }
    }
}

void State::ActivateElements() {
    if (const Ptr<BaseCollection<Element>> elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> element : *elements) {
            // Passing over active elements makes a repeated call harmless, and a destroyed element
            // that is still in the collection is not started again.
            if (!element->IsActive() && !element->IsDestroyed()) {
                element->Activate();
            }
        }
    }
}

void State::DeactivateElements() {
    if (const Ptr<BaseCollection<Element>> elements = GetIfMade(ElementsProperty)) {
        for (const Ptr<Element> element : *elements) {
            if (element->IsActive()) {
                element->Deactivate();
            }
        }
    }
}

} // namespace Zemra::Zarar::ViewModels
