#pragma once

#include "kit/Kit.h"
#include "kit/text/Number.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Model {
struct Vector2;
}

/// Reads the attribute texts of documents as typed values.
namespace Zemra::Zarar::Helpers::ParsingHelper {

using Reader = Value (*)(std::string_view text);

Value ReadCharacter(std::string_view text);

template <typename T>
Value ReadInteger(std::string_view text) {
    if constexpr (std::is_same_v<T, std::uint64_t>) {
        return Number::ParseUInt64(text);
    } else {
        return Number::ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
}

/// True for enumerations and for every type that has a reader.
bool CanParse(const Type& type);

/// The empty text read as a float gives no value. A failure is logged for the content's author and
/// thrown as a `PlatformException` that names the text and the type.
Value Parse(std::string_view text, const Type& type);

/// As above, with a reader of the caller's own.
Value Parse(std::string_view text, const Type& type, Reader reader);

/// Reads the types that share their `Type` with another too: an optional, for which the empty text is
/// no value; a `char`; and every integer type, within its own range.
template <typename T>
T Parse(std::string_view text) {
    if constexpr (Kit::Detail::IsOptional<T>) {
        return text.empty() ? T{} : T{Parse<typename T::value_type>(text)};
    } else if constexpr (std::is_same_v<T, char>) {
        return Parse(text, TypeOf<std::string>(), ReadCharacter).GetText().front();
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return static_cast<T>(Parse(text, TypeOf<T>(), ReadInteger<T>).GetInteger());
    } else {
        return Parse(text, TypeOf<T>()).template As<T>();
    }
}

/// Adds the reader of a type that lies in a higher layer. Call it where that type is registered.
void RegisterReader(const Type& type, Reader reader);

/// The six short type names: "bool", "int", "float", "double", "string" and "object".
const Type& ParseType(std::string_view text);
std::string FormatType(const Type& type);

/// Every "x,y" in the text, whatever lies between them. Throws when there is none.
std::vector<Model::Vector2> ParseListOfVector2(std::string_view text);

/// The pieces between ";", untrimmed and including the empty ones.
std::vector<std::string> SplitStringToArray(std::string_view text);

template <typename T, typename ItemReader>
Ref<List<T>> ParseToList(std::string_view text, ItemReader read) {
    auto list = Make<List<T>>();
    for (const std::string& piece : SplitStringToArray(text)) {
        list->Add(read(piece));
    }
    return list;
}

template <typename Collection, typename T>
Ref<Collection> ParseToObservableCollection(std::string_view text) {
    auto collection = Make<Collection>();
    for (const T& item : Parse(text, TypeOf<List<T>>()).template As<std::vector<T>>()) {
        collection->Add(item);
    }
    return collection;
}

/// Lets `Parse` read an observable collection of floats, doubles, texts or colours.
template <typename Collection, typename T>
void RegisterObservableCollection() {
    RegisterReader(TypeOf<Collection>(),
                   [](std::string_view text) -> Value { return ParseToObservableCollection<Collection, T>(text); });
}

} // namespace Zemra::Zarar::Helpers::ParsingHelper
