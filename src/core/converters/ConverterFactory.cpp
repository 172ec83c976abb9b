/*
 * Maps short names to conversion functions and hands out one shared converter object per name. A
 * lookup finds the row in the constant table, and the object made on the first request keeps a
 * pointer to that row and forwards its calls to the row's functions. Objects are cached by row
 * index, so later requests get the same one.
 */
#include "core/converters/ConverterFactory.h"

#include "core/converters/Conversions.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::ConverterFactory {

namespace {

using Conversion = Value (*)(const Value& value, const Value& parameter);

struct ConverterDefinition {
    std::string_view Name;
    // Called without a null check, so a row must supply it.
    Conversion Forth;
    /// Null for a converter that works one way only.
    Conversion Back = nullptr;
    /// How the refusal to convert back names the converter, where that is not "<Name> converter".
    std::string_view RefusalName = {};
};

using namespace Conversions;

// The row order is also the order of `GetConverterNames` and the index into `Instances`. The size
// is written by hand: too small a number does not compile, while too large a one leaves rows with
// an empty name and a null `Forth`.
constexpr std::array<ConverterDefinition, 24> Definitions{{
    {"ReverseString", ReverseString, ReverseString},
    {"Invert", Invert, Invert},
    {"Evaluate", Evaluate},
    {"ToInt", ToInt},
    {"ToDouble", ToDouble},
    {"ToBoolean", ToBoolean},
    {"LinearToLog", LinearToLog, LinearToLogBack},
    {"LogToLinear", LogToLinear, LogToLinearBack},
    {"EqualsTo", EqualsTo},
    {"NotEqualsTo", NotEqualsTo},
    {"Contains", Contains},
    {"NotContains", NotContains},
    {"GreaterThan", GreaterThan},
    {"GreaterThanOrEqual", GreaterThanOrEqual},
    {"LessThan", LessThan},
    {"LessThanOrEqual", LessThanOrEqual},
    {"TypeInheritsFrom", TypeInheritsFrom},
    {"SingleToList", SingleToList},
    {"ToColor", ToColor},
    {"WithinRange", WithinRange},
    {"DefaultMixture", DefaultMixture, nullptr, "DefaultMixtureConverter"},
    {"FirstMixtureOfStateOfMatter", FirstMixtureOfStateOfMatter, nullptr, "LiquidMixtureConverter"},
    {"IsURL", IsURL, IsURL},
    {"IsNotURL", IsNotURL, IsNotURL},
}};

/// One row of the table as an object that expressions can pass around.
class BuiltInConverter : public Object, public IValueConverter {
    PLAIN_OBJECT(BuiltInConverter, Object)

public:
    // Keeps the address, not a copy, so the definition must outlive the converter. The rows of
    // `Definitions` do, as they have static storage.
    void Init(const ConverterDefinition& definition) { _definition = &definition; }

    Value Convert(const Value& value, const Value& parameter) const override {
        return _definition->Forth(value, parameter);
    }

    Value ConvertBack(const Value& value, const Value& parameter) const override {
        if (_definition->Back) {
            return _definition->Back(value, parameter);
        }
        // `ToInt` is refused as "ToInt converter", but `FirstMixtureOfStateOfMatter` as
        // "LiquidMixtureConverter".
        const std::string name = _definition->RefusalName.empty() ? Format("{0} converter", _definition->Name)
                                                                  : std::string(_definition->RefusalName);
        throw NotSupportedException("{0} doesn't support conversion back.", name);
    }

    std::string GetClassName() const override { return Format("{0}Converter", _definition->Name); }

private:
    const ConverterDefinition* _definition = nullptr;
};

struct Instances {
    // A slot stays empty until the name of its row is first asked for.
    std::array<Ref<IValueConverter>, Definitions.size()> ByRow;
};

} // namespace

Ptr<IValueConverter> GetConverter(std::string_view name) {
    // The match is exact, including case: "invert" does not find "Invert".
    const auto definition = std::ranges::find(Definitions, name, &ConverterDefinition::Name);
    if (definition == Definitions.end()) {
        throw KeyNotFoundException("There is no converter named '{0}'.", name);
    }
    // Held by reference so that the assignment below fills the cache slot itself; a copy would
    // make a new converter on every call. "Invert" is the second row and so uses slot 1.
    Ref<IValueConverter>& instance = Global<Instances>().ByRow[definition - Definitions.begin()];
    if (!instance) {
        instance = Make<BuiltInConverter>(*definition);
    }
    return instance;
}

std::vector<std::string> GetConverterNames() {
    std::vector<std::string> names;
    for (const ConverterDefinition& definition : Definitions) {
        names.emplace_back(definition.Name);
    }
    return names;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::ConverterFactory
