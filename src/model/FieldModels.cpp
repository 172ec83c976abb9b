/*
 * Tells the type builder how fields, parameters, attributes and message handlers stand in a
 * document: each Describe ties an attribute or element name to a member and adds help text, in
 * some cases with a value at which it is left out. FieldModel and MessageHandlerModel also own a
 * list of actions, which GetChildModels adds to the children of the base class, so that code
 * walking the tree gets to them.
 */
#include "model/FieldModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {

void FieldModel::Describe(TypeBuilder<FieldModel>& type) {
    DescribeElement(type, "A named value of a scope, read with `{FieldValue Name}` and set with `SetField`.");
    // The value left out is the one that the header gives the member, so leaving the attribute out
    // and writing `false` mean the same; change both together. The member is a text, hence "false"
    // in quotes and not a truth value.
    type.Attribute("Translatable", &FieldModel::Translatable)
        .OmittedAt("false")
        .With(
            DescriptionAttribute{"A text value is translated into the learner's language: `{FieldTranslatedValue Id}` "
                                 "reads the translation, while `{FieldValue Id}` reads the text as written."});
    type.Attribute("Value", &FieldModel::Value)
        .OmittedAt("")
        .With(DescriptionAttribute{"Its value, or a binding or formula that it follows; `{FieldValue Id}` reads it."});
    type.Attribute("Type", &FieldModel::Type)
        .With(DescriptionAttribute{"The kind of its value, such as `double`, `bool` or `string`; a value of another "
                                   "kind is converted to it."});
    type.Element("ChangedHandler", &FieldModel::ChangedHandler)
        .With(DescriptionAttribute{"Actions that run whenever the field's value changes."});
}

// ChangedHandler is a single child and not a collection, so it is handed out here. Without this
// override, a walk through GetChildModels would miss the actions that run on a change.
ChildModels FieldModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), ChangedHandler);
}

void ParameterModel::Describe(TypeBuilder<ParameterModel>& type) {
    DescribeElement(type, "A named number of the lab, which bindings read and setters write.");
    // 0 is also what the member starts with, so a parameter at 0 loses nothing when its attribute
    // is left out.
    type.Attribute("Value", &ParameterModel::Value)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The number that the parameter holds; its `Id` names it."});
}

void AttributeModel::Describe(TypeBuilder<AttributeModel>& type) {
    DescribeElement(type, "A named number of the lab; a `Parameter` does the same and is preferred.");
    type.Attribute("Value", &AttributeModel::Value)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The number that the attribute holds; its `Id` names it."});
}

void MessageHandlerModel::Describe(TypeBuilder<MessageHandlerModel>& type) {
    DescribeElement(type, "Actions that run when the scope is sent its message by `SendMessage`.");
    type.Attribute("Message", &MessageHandlerModel::Message)
        .With(DescriptionAttribute{"The message, sent with `SendMessage`, whose arrival runs the handler's actions.",
                                   "Refill"});
    type.Element("Actions", &MessageHandlerModel::Actions)
        .With(DescriptionAttribute{"The actions that run when the message comes."});
}

ChildModels MessageHandlerModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Actions);
}

// The class adds no member to FieldModel, so there is no attribute to tie here. Its type alone
// sets it apart, chosen by the element name `LocalField` in the Fields list of ScopeableModel.
void LocalFieldModel::Describe(TypeBuilder<LocalFieldModel>& type) {
    DescribeElement(type, "A field that only its scope knows: `{FieldValue}` and `SetField` find it there, but its "
                          "`Id` is not registered, so no `ElementId=` reaches it.");
}

} // namespace Zemra::Zarar::Model
