/*
 * Runs a value through a chain of converters and builds such chains from markup. The expression
 * gathers its filled slots into two parallel lists and hands them to the chain, which feeds each
 * converter the result of the one before, together with the parameter of the same index.
 * Converting back walks the same lists from the end. A parameter from the binding itself is
 * refused, because each link brings its own.
 */
#include "core/converters/CompositeConverter.h"

#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace {

// Must agree with the C and P entries in `Declaration`: a sixth pair declared there would be
// ignored until this grows too.
constexpr int SlotCount = 5;

void RefuseParameter(const Value& parameter) {
    if (!parameter.IsNull()) {
        throw PlatformException("CompositeConverter cannot have ConverterParameter.");
    }
}

} // namespace

namespace Bindings::Converters {

void CompositeConverter::Init(const std::vector<Ref<IValueConverter>>& converters,
                              const std::vector<Value>& parameters) {
    // Both conversion loops index the two lists with one counter bounded by the converters alone,
    // so a shorter parameter list would be read past its end.
    if (converters.size() != parameters.size()) {
        throw PlatformException("Converters count should be equal to parameters count.");
    }
    _converters = converters;
    _parameters.assign(parameters.begin(), parameters.end());
}

Value CompositeConverter::Convert(const Value& value, const Value& parameter) const {
    RefuseParameter(parameter);
    Value result = value;
    for (std::size_t index = 0; index < _converters.size(); ++index) {
        result = _converters[index]->Convert(result, _parameters[index].Get());
    }
    return result;
}

Value CompositeConverter::ConvertBack(const Value& value, const Value& parameter) const {
    RefuseParameter(parameter);
    Value result = value;
    // The decrement sits in the test, so the unsigned index never wraps inside the body: three
    // converters give 2, 1, 0. An empty chain returns the value as it came.
    for (std::size_t index = _converters.size(); index-- > 0;) {
        result = _converters[index]->ConvertBack(result, _parameters[index].Get());
    }
    return result;
}

} // namespace Bindings::Converters

const ExtensionType& CompositeConverter::Declaration() {
    static const ExtensionType type{
        .Name = "CompositeConverter",
        .Create = &ExtensionType::Construct<CompositeConverter>,
        .Parameters = {{"C1", ParameterType::Converter},
                       {"C2", ParameterType::Converter},
                       {"C3", ParameterType::Converter},
                       {"C4", ParameterType::Converter},
                       {"C5", ParameterType::Converter},
                       {"P1"},
                       {"P2"},
                       {"P3"},
                       {"P4"},
                       {"P5"}},
    };
    return type;
}

void CompositeConverter::CalculateValue() {
    using Bindings::Converters::IValueConverter;
    std::vector<Ref<IValueConverter>> converters;
    std::vector<Value> parameters;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // An unfilled slot is skipped along with its parameter, which keeps the lists aligned: C1
        // and C3 alone make a chain of two links, with P1 and P3.
        if (const auto converter = Cast<IValueConverter>(GetParameter(Format("C{0}", slot)))) {
            converters.emplace_back(converter);
            parameters.push_back(GetParameter(Format("P{0}", slot)));
        }
    }
    SetResult(Make<Bindings::Converters::CompositeConverter>(converters, parameters));
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
