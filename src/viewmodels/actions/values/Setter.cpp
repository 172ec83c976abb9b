/*
 * Carries out an assignment through the binding on Target. DoInvoke finds the binding and
 * ExecuteSetter picks the source: the bound expression first, then the adjustment, then the value.
 * For the last two, ComputeText may replace the authored text with the result of a formula, after
 * which GetAdjusted or ReadValueFor shapes it to the target's type. The formula is built once and
 * shared by later runs, while the target's type is read anew for each.
 */
#include "viewmodels/actions/values/Setter.h"

#include "core/bindings/Binding.h"
#include "foundation/Exceptions.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/actions/FlowActionModels.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/actions/values/ExpressionProcessor.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// The type at the end of the target's path, read once for all the tests of one execution: nothing that the
/// tests do moves the path.
class Setter::TargetType {
public:
    explicit TargetType(const Binding& binding) : _type(binding.GetType()) {}

    template <class T>
    bool Accepts() const {
        return Binding::Takes(_type, TypeOf<T>());
    }
    template <class T>
    bool IsExactly() const {
        // Stricter than Accepts: an untyped target can take a type without being exactly that
        // type.
        return _type == &TypeOf<T>();
    }
    // The type can be null, so it is tested before use.
    bool IsEnum() const { return _type && _type->IsEnum(); }
    const Type* Get() const { return _type; }

private:
    const Type* _type;
};

namespace {

using TargetType = Setter::TargetType;
using TextList = std::vector<std::string>;

template <class Vector>
std::optional<Vector> TryParseVector(std::string_view text) {
    Vector vector;
    // Gives vectors the same optional result as the number parsers, so that GetAdjusted can treat
    // both alike.
    return Vector::TryParse(text, vector) ? std::optional(vector) : std::nullopt;
}

TextList SplitEntries(std::string_view list) {
    return Text::Split(list, ';', Text::SplitOptions::RemoveEmpty);
}

bool IsSubtraction(const std::string& adjustment) {
    return adjustment.starts_with(Setter::SubtractSign);
}

std::string WithoutSign(const std::string& adjustment) {
    const bool hasSign = adjustment.starts_with(Setter::AddSign) || IsSubtraction(adjustment);
    // The sign is known to come first, so the trim can only shorten the end, and dropping one
    // character removes just the sign. A text without a sign is returned whole and counts as an
    // addition.
    return hasSign ? Text::Trim(adjustment).substr(1) : adjustment;
}

TextList AdjustEntries(TextList entries, const std::string& adjustment) {
    for (const std::string& entry : SplitEntries(WithoutSign(adjustment))) {
        if (IsSubtraction(adjustment)) {
            // Removes every equal entry: a, b, a adjusted by "-a" leaves b.
            std::erase(entries, entry);
        } else {
            // Duplicates are kept: adding a to a list that holds a gives it twice.
            entries.push_back(entry);
        }
    }
    return entries;
}

// Adding to an empty list leaves the separator in front. Documents compare against that.
std::string AdjustListText(const std::string& list, const std::string& adjustment) {
    if (IsSubtraction(adjustment)) {
        // Splitting drops empty entries, so a separator left in front by an earlier addition
        // vanishes here: ";a;b" adjusted by "-a" becomes "b".
        return Text::Join(";", AdjustEntries(SplitEntries(list), adjustment));
    }
    return list + ";" + WithoutSign(adjustment);
}

/// Whatever is left as a text, the binding converts.
Value ReadValueFor(const Setter::Binding& binding, const TargetType& target, const std::string& text) {
    if (target.Accepts<bool>()) {
        // The text must be the token and nothing else to flip the current value, so true is
        // written back as false. Other texts go on to the binding.
        return text == ExpressionProcessor::ToggleToken ? Value(!binding.GetValue().As<bool>()) : Value(text);
    }
    if (target.Accepts<Model::Color>()) {
        return Model::Color::Parse(text);
    }
    if (target.Accepts<Model::Vector3>()) {
        return Model::Vector3::Parse(text);
    }
    // Enum names are resolved here, so that an unknown one fails with the name of the enum in the
    // message.
    if (target.IsEnum()) {
        const Type& type = *target.Get();
        const std::optional<int64_t> member = type.ParseEnum(text, true);
        if (!member) {
            throw ArgumentException("'{0}' is not a member of {1}.", text, type.GetName());
        }
        return Value::FromEnum(type, *member);
    }
    if (target.Accepts<TextList>()) {
        // An empty text stands for a list without entries, not for a list with one empty entry.
        return text.empty() ? TextList() : Text::Split(text, ';');
    }
    return text;
}

} // namespace

const Property<std::optional<std::string>> Setter::ValueProperty{
    {.Flags = Flag::NoBindings | Flag::EditorChangeable | Flag::Internal}};
const Property<Value> Setter::ExpressionValueProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::optional<std::string>> Setter::AdjustmentProperty{
    {.Flags = Flag::NoBindings | Flag::EditorChangeable | Flag::Internal}};
const Property<Value> Setter::TargetProperty{{.Flags = Flag::EditorChangeable}};

void Setter::Describe(TypeBuilder<Setter>& type) {
    type.Property("Value", ValueProperty)
        .Property("ExpressionValue", ExpressionValueProperty)
        .Property("Adjustment", AdjustmentProperty)
        .Property("Target", TargetProperty);
}

void Setter::Init(Model::Actions::SetterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Refused this early because ExecuteSetter looks at the adjustment first and would pass over
    // the value without a word.
    if (!Text::IsNullOrEmpty(GetValue()) && !Text::IsNullOrEmpty(GetAdjustment())) {
        throw ElementException(this, ValueAndAdjustmentSetException, model.Target);
    }
}

Ptr<Setter::Binding> Setter::GetTargetBinding() const {
    // Null also when Target carries some other kind of markup extension; DoInvoke reports that as
    // a missing target.
    return Cast<Binding>(GetMarkupExtension(TargetProperty));
}

std::string Setter::GetTargetBindingString() const {
    return GetAuthoredText(*this, TargetProperty);
}

std::string Setter::GetTargetString() const {
    // "{Binding A}" becomes "{{Binding A}}".
    return Text::Replace(Text::Replace(GetTargetBindingString(), "{", "{{"), "}", "}}");
}

bool Setter::IsExpressionValueSet() const {
    const auto expression = GetMarkupExtension(ExpressionValueProperty);
    // An extension with an empty text counts as unset, which lets ExecuteSetter go on to the
    // adjustment or the value.
    return expression && !expression->GetText().empty();
}

Ptr<Helpers::BindingExpression> Setter::GetExpression() {
    // Two kinds of empty are told apart: no optional means that the texts were not examined yet, a
    // null reference inside it means that they hold no usable formula. ComputeText relies on the
    // difference.
    if (!_expression) {
        _expression = ExpressionProcessor(*this, GetValue().value_or(""), GetAdjustment().value_or("")).Process();
    }
    return *_expression;
}

std::string Setter::GetInfo() const {
    return Format("Setting {0}, with Value: {1}, {2}", GetTargetString(), GetValue(), GetId());
}

void Setter::OnLoad() {
    Super::OnLoad();
    // A setter without an authored target writes to whatever the default "{Binding}" expression
    // reaches.
    BindUnlessAuthored(*this, TargetProperty);
}

void Setter::DoInvoke() {
    Super::DoInvoke();
    const Ptr<Binding> binding = GetTargetBinding();
    if (!binding) {
        throw ElementException(this, "Setter with TargetId '{0}' could not find a target. Value: '{1}'.",
                               GetTargetString(), GetValue());
    }
    try {
        ExecuteSetter(*binding);
    } catch (const ElementException&) {
        // Passed on as it is, since it already belongs to an element. This clause has to stand
        // before the general one, which would wrap it a second time.
        throw;
    } catch (const Exception& failure) {
        // The binding names the element and the property that refused the value; the author needs the line too.
        const std::string place = GetEngineRoot()->PlaceOfModel(GetModel());
        // The original failure travels along as the inner exception, so its type and origin are
        // not lost.
        throw ElementException(this, Format("{0}{1}{2}", place, place.empty() ? "" : ": ", failure.GetMessage()),
                               std::current_exception());
    }
}

void Setter::ExecuteSetter(Binding& binding) {
    if (IsExpressionValueSet()) {
        binding.SetValue(GetExpressionValue());
    } else if (const auto adjustment = GetAdjustment()) {
        const TargetType target(binding);
        // A formula supplies the amount and not the final value: a result of 3 on a target holding
        // 4 writes 7.
        binding.SetValue(GetAdjusted(binding, target, ComputeText(target).value_or(*adjustment)));
    } else if (const auto value = GetValue()) {
        const TargetType target(binding);
        binding.SetValue(ReadValueFor(binding, target, ComputeText(target).value_or(*value)));
    } else {
        throw ElementException(this,
                               "Setter action with target '{0}' has no Adjustment or Value attribute set. One or the "
                               "other has to be set.",
                               GetTargetBindingString());
    }
}

// No result means that the caller should use the authored text as it stands.
std::optional<std::string> Setter::ComputeText(const TargetType& target) {
    // Once the texts are known to hold no formula, the target's type cannot matter.
    if (_expression && !*_expression) {
        return std::nullopt;
    }
    // Text and list targets receive a formula's text literally. The test is for the exact type, so
    // an untyped target still gets the computed result.
    const bool takesText = target.IsExactly<std::string>() || target.IsExactly<TextList>();
    // The order matters: for a text target the formula is not even built, and _expression stays
    // unexamined.
    if (takesText || !GetExpression()) {
        return std::nullopt;
    }
    return ToText(GetExpression()->Evaluate());
}

Value Setter::GetAdjusted(const Binding& binding, const TargetType& target, const std::string& adjustment) const {
    const Value old = binding.GetValue();
    // The amount arrives already parsed, and empty if that failed; the old value goes through text
    // to become the same type. Subtraction needs no case of its own: 1.5 adjusted by "-0.5" adds a
    // negative amount and gives 1.
    const auto add = [&](auto amount, auto parse, std::string_view failure) -> Value {
        if (!amount) {
            throw ElementException(this, failure, adjustment);
        }
        return parse(ToText(old)) + *amount;
    };
    // An untyped target, such as a field, takes a float, but a double that it holds is added as a double: in float
    // a field of doubles holding 0.1 would become 0.300000011920929 for an adjustment of 0.2.
    const bool holdsDouble = target.IsExactly<Value>() && old.GetKind() == ValueKind::Double;
    // The tests run from numbers to vectors to texts, and the first match decides, so a target
    // that takes several types is adjusted as the earliest of them.
    if (target.Accepts<float>() && !holdsDouble) {
        return add(Number::TryParseFloat(adjustment), Number::ParseFloat,
                   "Setter Adjustment with Value '{0}' is not a number");
    }
    if (target.Accepts<double>()) {
        return add(Number::TryParseDouble(adjustment), Number::ParseDouble,
                   "Setter Adjustment with Value '{0}' is not a number");
    }
    if (target.Accepts<Model::Vector2>()) {
        return add(TryParseVector<Model::Vector2>(adjustment), Model::Vector2::Parse,
                   "Setter Adjustment with Value '{0}' is not a Vector2");
    }
    if (target.Accepts<Model::Vector3>()) {
        return add(TryParseVector<Model::Vector3>(adjustment), Model::Vector3::Parse,
                   "Setter Adjustment with Value '{0}' is not a Vector3");
    }
    if (target.Accepts<std::string>()) {
        // A text target is treated as a list joined by semicolons: "a;b" adjusted by "+c" becomes
        // "a;b;c".
        return AdjustListText(ToText(old), adjustment);
    }
    if (target.Accepts<TextList>()) {
        // Works on the entries themselves, so adding to an empty list leaves no blank entry in
        // front, unlike the text form.
        return AdjustEntries(old.As<TextList>(), adjustment);
    }
    throw ElementException(this,
                           "Property '{0}' with value '{1}' is not a type that can be adjusted. Target type is '{2}'.",
                           binding.GetPath(), old, target.Get());
}

} // namespace Zemra::Zarar::ViewModels::Actions
