#include "foundation/values/ParsingHelper.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringList.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "kit/time/DateTime.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

#include <array>
#include <unordered_map>

namespace Zemra::Zarar::Helpers::ParsingHelper {
namespace {

template <auto Read>
Value ReadWith(std::string_view text) {
    return Read(text);
}

template <typename T, auto ReadItem>
Value ReadList(std::string_view text) {
    return ParseToList<T>(text, ReadItem);
}

std::string ReadText(std::string_view text) {
    return std::string{text};
}

Value ReadFloat(std::string_view text) {
    return text.empty() ? Value{} : Value{Number::ParseFloat(text)};
}

/// Like the types themselves, the table outlives every reset of the process's state.
std::unordered_map<const Type*, Reader>& GetTypeParserDictionary() {
    static std::unordered_map<const Type*, Reader> readers{
        {&TypeOf<bool>(), ReadWith<Number::ParseBool>},
        {&TypeOf<double>(), ReadWith<Number::ParseDouble>},
        {&TypeOf<float>(), ReadFloat},
        {&TypeOf<int>(), ReadWith<Number::ParseInt>},
        {&TypeOf<std::int64_t>(), ReadWith<Number::ParseInt64>},
        {&TypeOf<std::string>(), ReadWith<ReadText>},
        {&TypeOf<Object>(), ReadWith<ReadText>},
        {&TypeOf<DateTime>(), ReadWith<DateTime::Parse>},
        {&TypeOf<Model::Vector2>(), ReadWith<Model::Vector2::Parse>},
        {&TypeOf<Model::Vector3>(), ReadWith<Model::Vector3::Parse>},
        {&TypeOf<Model::Color>(), ReadWith<Model::Color::Parse>},
        {&TypeOf<Type>(), ReadWith<ParseType>},
        {&TypeOf<Array<std::string>>(), ReadWith<SplitStringToArray>},
        {&TypeOf<List<std::string>>(), ReadList<std::string, ReadText>},
        {&TypeOf<List<float>>(), ReadList<float, Number::ParseFloat>},
        {&TypeOf<List<double>>(), ReadList<double, Number::ParseDouble>},
        {&TypeOf<List<Model::Color>>(), ReadList<Model::Color, Model::Color::Parse>},
    };
    return readers;
}

Value Read(std::string_view text, const Type& type) {
    if (type.IsEnum()) {
        const auto number = type.ParseEnum(text);
        if (!number) {
            throw ArgumentException("Requested value '{0}' was not found.", text);
        }
        return Value::FromEnum(type, *number);
    }
    const auto reader = GetTypeParserDictionary().find(&type);
    if (reader == GetTypeParserDictionary().end()) {
        throw KeyNotFoundException("The type has no text form.");
    }
    return reader->second(text);
}

struct ShortTypeName {
    std::string_view Name;
    const Type& (*GetType)();
};

constexpr ShortTypeName ShortTypeNames[] = {{"bool", TypeOf<bool>},          {"int", TypeOf<int>},
                                            {"float", TypeOf<float>},        {"double", TypeOf<double>},
                                            {"string", TypeOf<std::string>}, {"object", TypeOf<Object>}};

} // namespace

Value ReadCharacter(std::string_view text) {
    if (text.size() != 1) {
        throw FormatException("String must be exactly one character long.");
    }
    return text;
}

bool CanParse(const Type& type) {
    return type.IsEnum() || GetTypeParserDictionary().contains(&type);
}

Value Parse(std::string_view text, const Type& type) {
    return Parse(text, type, nullptr);
}

Value Parse(std::string_view text, const Type& type, Reader reader) {
    try {
        return reader ? reader(text) : Read(text, type);
    } catch (const std::exception&) {
        throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt,
                                      Format("Could not parse value [{0}] as type [{1}].", text, type.GetFullName()),
                                      std::current_exception());
    }
}

void RegisterReader(const Type& type, Reader reader) {
    GetTypeParserDictionary().emplace(&type, reader);
}

const Type& ParseType(std::string_view text) {
    for (const auto& [name, getType] : ShortTypeNames) {
        if (Text::EqualsIgnoreCase(text, name)) {
            return getType();
        }
    }
    throw PlatformException("Cannot parse type: {0}", text);
}

std::string FormatType(const Type& type) {
    for (const auto& [name, getType] : ShortTypeNames) {
        if (type == getType()) {
            return std::string{name};
        }
    }
    throw PlatformException("Unexpected type [{0}].", type.GetFullName());
}

std::vector<Model::Vector2> ParseListOfVector2(std::string_view text) {
    // Signs and exponents belong to the numbers, or chart data below zero would lose its sign.
    // A minus directly after a digit separates two pairs, as in "1,2-3,4".
    static const std::string number = R"((?:(?<![0-9])-)?[0-9]+\.*[0-9]*(?:[eE][+-]?[0-9]+)?)";
    static const Regex Vec2Regex{number + "," + number};

    std::vector<Model::Vector2> vectors;
    for (const RegexMatch& match : Vec2Regex.Matches(text)) {
        vectors.push_back(Model::Vector2::Parse(match.Value));
    }
    if (vectors.empty()) {
        throw PlatformException("Cannot parse: {0}", text);
    }
    return vectors;
}

std::vector<std::string> SplitStringToArray(std::string_view text) {
    return Text::Split(text, StringList::DELIMITER);
}

} // namespace Zemra::Zarar::Helpers::ParsingHelper
