#include "core/IEngineContext.h"
#include "core/ViewModelTypes.h"
#include "core/attached/AttachedProperties.h"
#include "core/bindings/OneTimeBindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/properties/DependencyObjectState.h"
#include "core/properties/PropertyText.h"
#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Core {

using MarkupExtensions::MarkupExtensionParser::IsExtension;

namespace {

bool IsText(const Member& member) {
    return *member.ValueType == TypeOf<std::string>();
}

Ptr<const Member> FindValueMember(const Type& modelType, const DependencyProperty& property) {
    const Ptr<const Member> member = modelType.FindMember(property.GetName());
    return member && !member->IsMethod() ? member : nullptr;
}

const Member& FindLinkableMember(const Type& modelType, const DependencyProperty& property) {
    const Ptr<const Member> member = FindValueMember(modelType, property);
    if (!member) {
        throw DependencyPropertyException("Cannot find property in model: {0}", property.GetName());
    }
    if (*member->ValueType != property.GetValueType() && !IsText(*member)) {
        throw DependencyPropertyException("Property type '{0}' doesn't match type '{1}' in model.",
                                          property.GetValueType().GetName(), member->ValueType->GetName());
    }
    return *member;
}

/// A text that the text step reads as a value: neither an expression (where the property takes one) nor the id
/// of an element.
bool IsPlainText(const DependencyProperty& property, std::string_view text) {
    const bool isExtension = IsExtension(text);
    const bool isElementId = property.HoldsDependencyObjects() && !text.empty() && !isExtension;
    return !isElementId && (!property.IsBindable() || !isExtension);
}

/// Whether a text property's default is this text, or null for a null text.
bool IsDefaultText(const DependencyProperty& property, const OptionalText& text) {
    const Value& defaultValue = property.GetDefaultValue();
    return text ? defaultValue.IsText() && defaultValue.GetText() == *text : defaultValue.IsNull();
}

} // namespace

void DependencyObject::AttachModel(Object& model, Ptr<IEngineContext> engine) {
    _model = model;
    _modelLinks = &_table->GetModelLinks(model.RuntimeType());
    _lastLinkedIndex = -1;
    _engine = engine ? ObjectOf(engine.Get()) : nullptr;
    if (engine) {
        engine->GetAttachedModelTypes().TryAdd(&RuntimeType(), &model.RuntimeType());
    }
    for (const DependencyProperty* property : GetDependencyProperties()) {
        if (property->IsPersistent()) {
            AttachModelForProperty(*property);
            HoldInCellWherePossible(*property);
        }
    }
    CheckNonPersistentProperties();
}

void DependencyObject::AttachModelForProperty(const DependencyProperty& property) {
    Object& model = *_model;
    PropertyTable::ModelLinks& links = *_modelLinks;
    const int index = property.GetIndex();
    const Member*& member = links.Members[index];
    if (!member) {
        member = &FindLinkableMember(model.RuntimeType(), property);
        if (member->Xml.TextField && IsText(*member)) {
            links.Texts[index] = member->Xml.TextField;
        }
    }
    _lastLinkedIndex = index;
    // A plain text is read where the model keeps it, and copied only where a text property stores it. Most
    // members of a document's objects are left out or keep the text they start with, and most of those would
    // store nothing: the text step would only compare the default with itself. A text that the model keeps apart,
    // behind an accessor, is read through it and taken the same way.
    OptionalText readThroughAccessor;
    const OptionalText* textRead = nullptr;
    if (const auto textField = links.Texts[index]) {
        textRead = &(model.*textField);
    } else if (IsText(*member)) {
        readThroughAccessor = (member->Property ? member->Get(model) : member->GetUnchecked(model)).As<OptionalText>();
        textRead = &readThroughAccessor;
    }
    if (textRead) {
        const OptionalText& text = *textRead;
        if (text && !IsPlainText(property, *text)) {
            SetValueFromStringInternal(property, *text, false);
        } else if (property.GetValueType() != TypeOf<std::string>()) {
            if (text && !text->empty()) {
                // The store step compares a value with the default, and stores nothing, where the property has
                // no value yet and no coercion.
                const bool storesNothingIfDefault = !_slots.Has(index) && !property._behaviour.Coerce;
                std::optional<std::string>& defaultText = links.DefaultTexts[index];
                if (storesNothingIfDefault && defaultText == *text) {
                    return;
                }
                Value value = PropertyText::ParseHeld(property, text);
                if (storesNothingIfDefault && AreValuesEqual(property.GetDefaultValue(), value)) {
                    if (!defaultText) {
                        defaultText = *text;
                    }
                    return;
                }
                SetValueInternal(property, std::move(value), false);
            } else if (!IsLeftOutTextWithoutEffect(property)) {
                SetValueInternal(property, property.GetDefaultValue(), false);
            }
        } else if (!IsDefaultText(property, text) || _slots.Has(property.GetIndex()) || property._behaviour.Coerce) {
            // The value shares the model's text.
            SetValueInternal(property, Value(text), false);
        }
        return;
    }
    // The member was found on the model's own class, which spares the check of the target on each read.
    const Value value = member->Property ? member->Get(model) : member->GetUnchecked(model);
    const bool isLeftOut = value.IsNull() && !property.GetZeroValue().IsNull();
    SetValueInternal(property, isLeftOut ? property.GetDefaultValue() : value, false);
}

bool DependencyObject::IsLeftOutTextWithoutEffect(const DependencyProperty& property) const {
    // A null text gives the default, and a text property keeps the null; either stores nothing as long as the
    // property has no value yet and no coercion that could make one of it.
    if (_slots.Has(property.GetIndex()) || property._behaviour.Coerce) {
        return false;
    }
    return property.GetValueType() != TypeOf<std::string>() || property.GetDefaultValue().IsNull();
}

void DependencyObject::CheckNonPersistentProperties() {
    if (_modelLinks->AreNonPersistentPropertiesChecked) {
        return;
    }
    for (const DependencyProperty* property : GetDependencyProperties()) {
        if (property->IsPersistent() || property->IsNonPersistentOnPurpose()) {
            continue;
        }
        const Ptr<const Member> member = FindValueMember(_model->RuntimeType(), *property);
        if (member && *member->ValueType == property->GetValueType()) {
            throw DependencyPropertyException("Property can be persistent: {0}.{1}", RuntimeType().GetName(),
                                              property->GetName());
        }
    }
    _modelLinks->AreNonPersistentPropertiesChecked = true;
}

void DependencyObject::SetValueFromString(const DependencyProperty& property, const std::optional<std::string>& value) {
    PrepareSet(property, false);
    SetValueFromStringInternal(property, value, true);
    HoldInCellWherePossible(property);
}

void DependencyObject::SetValueFromStringProtected(const DependencyProperty& property,
                                                   const std::optional<std::string>& value) {
    PrepareSet(property, true);
    SetValueFromStringInternal(property, value, true);
    HoldInCellWherePossible(property);
}

void DependencyObject::InitializePropertyFromString(const DependencyProperty& property,
                                                    const std::optional<std::string>& value) {
    CheckUninitialized(property);
    PrepareSet(property, property.IsWriteProtected());
    SetValueFromStringInternal(property, value, true);
    HoldInCellWherePossible(property);
}

void DependencyObject::SetValueFromStringInternal(const DependencyProperty& property, const Value& text,
                                                  bool writeMarkupExtensionIntoModel) {
    const bool isElementId =
        property.HoldsDependencyObjects() && !text.GetText().empty() && !IsExtension(text.GetText());
    const Value source =
        isElementId ? Value(Helpers::OneTimeBindingHelper::GetOneTimeBindingString(property, text.GetText())) : text;
    if (!property.IsBindable() || !IsExtension(source.GetText())) {
        SetValueInternal(property, PropertyText::Parse(property, source), false);
        return;
    }
    ResolveMarkupExtension(property, source.GetText(), isElementId);
    if (writeMarkupExtensionIntoModel && property.IsPersistent()) {
        WriteMarkupExtensionIntoModel(property);
    }
}

void DependencyObject::ResolveMarkupExtension(const DependencyProperty& property, const std::string& text,
                                              bool isAutogenerated) {
    try {
        const Ptr<MarkupExtensions::IMarkupExtensionFactory> factory = GetExpressionFactory();
        if (!factory) {
            throw DependencyPropertyException("Cannot resolve markup extension because MarkupExtensionFactory was not "
                                              "provided for DependencyObject.");
        }
        const bool doNotResolve = !isAutogenerated &&
                                  AttachedProperties::DoNotResolveMarkupExtensionsForChildProperties.GetValue(*this) &&
                                  ViewModelTypes::IsA(*this, ViewModelTypes::Base);
        AddMarkupExtension(property, factory->CreateForOwner(*this, text, doNotResolve));
    } catch (const Exception&) {
        throw DebugHelper::LogAndWrap(
            LogCategory::ContentOrArt,
            Format("An error occurred while resolving markup extension for DependencyObject with Id [{0}], Type [{1}]",
                   ToText(GetValueAnyType(IdProperty)), RuntimeType().GetName()),
            std::current_exception());
    }
}

// Null while the model is being attached and the property's turn has not come: its member must stay as the
// document gave it until it is loaded.
const Member* DependencyObject::GetModelMember(const DependencyProperty& property) const {
    if (!IsModelAttached()) {
        throw DependencyPropertyException("Property {0}.{1} is persistent, but no model attached.",
                                          RuntimeType().GetName(), property.GetName());
    }
    const bool isLinked = property.GetIndex() <= _lastLinkedIndex;
    return isLinked ? _modelLinks->Members[property.GetIndex()] : nullptr;
}

void DependencyObject::WriteMarkupExtensionIntoModel(const DependencyProperty& property) {
    const Member* member = GetModelMember(property);
    const Ptr<MarkupExtensions::MarkupExtension> markupExtension = GetMarkupExtension(property);
    if (!member || !markupExtension) {
        return;
    }
    if (!IsText(*member) && *member->ValueType != TypeOf<Value>()) {
        throw DependencyPropertyException(
            "Cannot store the expression {0}: the model keeps {1}.{2} as {3}, not as text.", markupExtension->GetText(),
            RuntimeType().GetName(), property.GetName(), member->ValueType->GetName());
    }
    WriteModelMember(property, *member, markupExtension->GetText());
}

void DependencyObject::SetModelValue(const DependencyProperty& property, const Value& value) {
    const Member* member = GetModelMember(property);
    if (!member) {
        return;
    }
    if (!IsText(*member)) {
        WriteModelMember(property, *member, value);
        return;
    }
    Value text = PropertyText::ToModelText(property, value);
    // A model that keeps the very text it is written, as one just attached keeps the text that its value was read
    // from, keeps its own copy rather than taking a new one. A number's text is left out: it is written only when
    // it is read.
    const ValueKind kind = value.GetKind();
    if (member->Xml.TextField && text.IsText() && !value.IsText() && kind != ValueKind::Double &&
        kind != ValueKind::Float) {
        const OptionalText& kept = (*_model).*(member->Xml.TextField);
        if (kept && *kept == text.GetText()) {
            text = Value(kept);
        }
    }
    WriteModelMember(property, *member, text);
}

void DependencyObject::WriteModelMember(const DependencyProperty& property, const Member& member, const Value& value) {
    Object& model = *_model;
    const PropertyChangedEvent& modelWritten = Global<GlobalPropertyHandlers>().ModelWritten;
    if (!modelWritten.HasHandlers()) {
        // The member was found on the model's own class.
        if (!member.Property && member.CanWrite()) {
            member.SetUnchecked(model, value);
        } else {
            member.Set(model, value);
        }
        return;
    }
    const Value oldValue = member.Get(model);
    member.Set(model, value);
    modelWritten(*this, {property, oldValue, member.Get(model)});
}

void DependencyObject::AddPersistentPropertyGlobalHandler(const Handler& handler) {
    Global<GlobalPropertyHandlers>().ModelWritten += handler;
}

void DependencyObject::RemovePersistentPropertyGlobalHandler(const Handler& handler) {
    Global<GlobalPropertyHandlers>().ModelWritten -= handler;
}

} // namespace Zemra::Zarar::Core
