/*
 * Turns described values into JSON trees and JSON trees back into values, by walking the members
 * that a `Type` lists. The free functions at the end build a short-lived `ValueWriter` or
 * `ValueReader` for one call, and its main method calls itself for nested items, entries and
 * members. Both directions share the table of colour components and the check for an exposer. The
 * writer picks a form by the kind of the value it holds, while the reader goes by the type that is
 * asked for and refuses JSON of the wrong shape with an exception.
 */
#include "net/json/JsonHelper.h"

#include "core/collections/Dictionary.h"
#include "core/properties/DependencyObject.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/json/Json.h"
#include "kit/time/DateTime.h"
#include "model/values/Color.h"

namespace Zemra::Zarar::Helpers::JsonHelper {
namespace {

// The writer and the reader both loop over this table, so the names they use for a colour cannot
// drift apart.
const std::pair<const char*, float Model::Color::*> ColorComponents[] = {
    {"R", &Model::Color::R}, {"G", &Model::Color::G}, {"B", &Model::Color::B}, {"A", &Model::Color::A}};

// Called when a dependency object is actually met, so a tree without one can be handled with a
// null exposer.
IObjectExposer& RequireExposer(Ptr<IObjectExposer> objectExposer) {
    if (!objectExposer) {
        throw InvalidOperationException("Cannot process exposable object without ObjectExposer");
    }
    return *objectExposer;
}

// Holds the options and the nesting depth of one walk. The depth changes while writing, which is
// why `Write` is not const.
class ValueWriter {
public:
    ValueWriter(bool includeNullMembers, Ptr<IObjectExposer> objectExposer)
        : _includeNullMembers(includeNullMembers), _objectExposer(objectExposer) {}

    Json Write(const Value& value) {
        // Set up before the depth is raised, so the count is restored on every way out, including
        // the throw just below.
        const Finally leave{[this] { --_depth; }};
        // The outermost value has depth 1, a member of it depth 2. A value at exactly
        // `MaxJsonDepth` is still written and the next level throws, which turns an endless cycle
        // into an exception instead of an exhausted stack.
        if (++_depth > MaxJsonDepth) {
            throw InvalidOperationException("The object cannot be written as JSON: it refers to itself.");
        }
        switch (value.GetKind()) {
        case ValueKind::Null:
            return nullptr;
        case ValueKind::Bool:
            return value.As<bool>();
        case ValueKind::Int:
        case ValueKind::Long:
            return value.GetInteger();
        case ValueKind::Float:
        case ValueKind::Double:
            return WriteReal(value);
        case ValueKind::Enum:
        case ValueKind::Text:
            return ToText(value);
        case ValueKind::Type:
            return ParsingHelper::FormatType(value.As<const Type&>());
        case ValueKind::Struct:
            return WriteStruct(value);
        case ValueKind::Object:
            break;
        }
        return WriteObject(value);
    }

private:
    /// JSON has no number for an infinity, which marks many an unset setting.
    static Json WriteReal(const Value& value) {
        // Not-a-number fails this test too and is likewise written as text.
        if (!std::isfinite(value.GetNumber())) {
            return ToText(value);
        }
        // A float takes its own path rather than being widened first: 0.1f widened to double is
        // 0.10000000149011612, and those digits would otherwise end up in the JSON.
        return value.Is<float>() ? FloatToJson(value.As<float>()) : Json(value.GetNumber());
    }

    Json WriteStruct(const Value& value) {
        // Colours and dates are tested before the general case, since each has a fixed form that
        // does not depend on its described members.
        if (const auto color = value.TryAs<Model::Color>()) {
            Json components;
            for (const auto& [name, component] : ColorComponents) {
                components[name] = FloatToJson((*color).*component);
            }
            return components;
        }
        if (const auto date = value.TryAs<DateTime>()) {
            return date->ToString("o");
        }
        // A struct that describes no members would come out as an empty object and lose its
        // content, so its text is used instead.
        return value.GetType()->GetMembers().empty() ? Json(ToText(value)) : WriteMembers(value);
    }

    Json WriteObject(const Value& value) {
        // This test comes first, so a dependency object is written as a reference and its members
        // are not walked. A graph of such objects therefore adds no depth beyond the reference
        // itself.
        if (Is<DependencyObject>(value)) {
            return {{"$type", "exposable-object"},
                    {"$value", RequireExposer(_objectExposer).GetObjectExposeId(*value.GetObject())}};
        }
        if (const Ptr<Core::IDictionary> dictionary = Cast<Core::IDictionary>(value)) {
            // Made an object explicitly, because a default `Json` is null and an empty dictionary
            // would then be written as null instead of {}. The arrays and members below do the
            // same.
            Json entries = Json::object();
            for (const std::string& key : dictionary->GetEntryKeys()) {
                entries[key] = Write(dictionary->GetEntry(key));
            }
            return entries;
        }
        if (const Ptr<ISequence> sequence = Cast<ISequence>(value)) {
            Json items = Json::array();
            for (int i = 0; i < sequence->GetCount(); ++i) {
                items.push_back(Write(sequence->GetValueAt(i)));
            }
            return items;
        }
        return WriteMembers(value);
    }

    Json WriteMembers(const Value& value) {
        Json members = Json::object();
        for (const Member* member : value.GetType()->GetMembers()) {
            if (member->IsMethod()) {
                continue;
            }
            // The null filter applies to members alone. Null entries of a dictionary and null
            // items of a sequence are written whatever the flag says, so the positions in an array
            // are kept.
            if (const Value held = member->Get(value); _includeNullMembers || !held.IsNull()) {
                members[member->Name] = Write(held);
            }
        }
        return members;
    }

    bool _includeNullMembers;
    Ptr<IObjectExposer> _objectExposer;
    int _depth = 0;
};

// Keeps no state between calls besides the exposer, so its methods are const and can recurse
// freely.
class ValueReader {
public:
    explicit ValueReader(Ptr<IObjectExposer> objectExposer) : _objectExposer(objectExposer) {}

    // The order of the tests matters: references are resolved before null is handled, and null
    // before the typed branches, which can then count on a JSON value being there.
    Value Read(const Type& type, const Json& json) const {
        if (type.IsA(TypeOf<DependencyObject>()) || type.IsA(TypeOf<Interfaces::IDependencyObject>())) {
            IObjectExposer& exposer = RequireExposer(_objectExposer);
            const std::string id = json.is_null() ? "" : TextOf(json);
            // Both null and an empty text stand for no object, and the exposer is not asked about
            // either.
            return id.empty() ? Value() : exposer.GetExposedObject(id);
        }
        if (json.is_null()) {
            return {};
        }
        if (type == TypeOf<Value>()) {
            return ReadAny(json);
        }
        if (type == TypeOf<Type>()) {
            return ParsingHelper::ParseType(TextOf(json));
        }
        if (type.IsEnum()) {
            return ReadEnum(type, TextOf(json));
        }
        if (type.GetKind() == TypeKind::Primitive) {
            return ReadPrimitive(type, json);
        }
        // A text for a type without a `Parse` operation goes on to `ReadComposite`, where `Fill`
        // refuses it, as it is neither an array nor an object.
        if (json.is_string() && type.GetStructOperations().Parse) {
            return type.GetStructOperations().Parse(TextOf(json));
        }
        return ReadComposite(type, json);
    }

private:
    [[noreturn]] static void Refuse(const Json& json, const Type& type) {
        throw InvalidCastException("Cannot read a JSON {0} as {1}.", json.type_name(), type.GetName());
    }

    // Returns a reference into the JSON node, which must outlive its use. A number is not
    // converted: 5 where a text is needed throws.
    static const std::string& TextOf(const Json& json) {
        if (!json.is_string()) {
            Refuse(json, TypeOf<std::string>());
        }
        return json.get_ref<const std::string&>();
    }

    // A JSON number is refused earlier by `TextOf`, so the text is what decides, and one that
    // `ParseEnum` does not know throws.
    static Value ReadEnum(const Type& type, const std::string& text) {
        const std::optional<std::int64_t> number = type.ParseEnum(text);
        if (!number) {
            throw ArgumentException("Requested value '{0}' was not found.", text);
        }
        return Value::FromEnum(type, *number);
    }

    /// Numbers, truth values and their texts convert into each other.
    static Value ReadPrimitive(const Type& type, const Json& json) {
        if (json.is_structured()) {
            Refuse(json, type);
        }
        // The `ReadJson...` helpers look up a named member of an object, so the bare value is
        // wrapped in one: 5 becomes {"value": 5}.
        const Json holder = {{"value", json}};
        if (type == TypeOf<bool>()) {
            return ReadJsonBool(holder, "value");
        }
        if (type == TypeOf<int>()) {
            return ReadJsonInt(holder, "value");
        }
        if (type == TypeOf<std::int64_t>()) {
            return ReadJsonInt64(holder, "value");
        }
        if (type == TypeOf<float>()) {
            // Read as a double and then narrowed; where the helper yields nothing, the result is
            // 0.
            return static_cast<float>(ReadJsonDouble(holder, "value").value_or(0));
        }
        if (type == TypeOf<double>()) {
            return ReadJsonDouble(holder, "value");
        }
        return ReadJsonString(holder, "value");
    }

    // Chooses the type from the JSON itself. Null does not get here, as `Read` has returned for it
    // already.
    Value ReadAny(const Json& json) const {
        if (json.is_array()) {
            // The items are of type `Value`, so `Fill` comes back here through `Read` for each of
            // them, and nested arrays and objects are built the same way.
            return Fill(Make<Array<Value>>(), json);
        }
        if (json.is_object()) {
            return Fill(Make<Core::Dictionary<Value>>(), json);
        }
        if (json.is_boolean()) {
            return json.get<bool>();
        }
        if (json.is_number()) {
            // The way the number is written decides: 5 becomes a 64-bit integer, 5.0 a double.
            return json.is_number_float() ? Value(json.get<double>()) : Value(json.get<std::int64_t>());
        }
        return TextOf(json);
    }

    Value ReadComposite(const Type& type, const Json& json) const {
        if (type == TypeOf<Model::Color>() && json.is_object()) {
            Model::Color color;
            for (const auto& [name, component] : ColorComponents) {
                // A component for which no number is found keeps the value that a new `Color` has.
                color.*component = static_cast<float>(ReadJsonDouble(json, name).value_or(color.*component));
            }
            return color;
        }
        // An object type gets a new instance, any other type its default value. Either way `Fill`
        // starts from a complete value.
        return Fill(type.IsObjectType() ? Value(type.Create()) : type.GetDefaultValue(), json);
    }

    // Works on its own copy of the `Value` and returns it, so callers must use the result: a
    // struct is changed inside `target`.
    Value Fill(Value target, const Json& json) const {
        const Type& type = *target.GetType();
        const Ptr<ListBase> list = Cast<ListBase>(target);
        // A list needs an array and everything else an object. The check comes before the first
        // change to the target.
        if (list ? !json.is_array() : !json.is_object()) {
            Refuse(json, type);
        }
        if (list) {
            for (const Json& item : json) {
                list->AddValue(Read(*type.GetItemType(), item));
            }
        } else if (const Ptr<Core::IDictionary> dictionary = Cast<Core::IDictionary>(target)) {
            for (const auto& [key, entry] : json.items()) {
                dictionary->SetEntry(key, Read(dictionary->GetEntryType(), entry));
            }
        } else {
            for (const Member* member : type.GetMembers()) {
                // Goes by the members of the type, so names in the JSON that the type lacks are
                // ignored, and members that the JSON lacks keep their initial value. A member that
                // is present but null is still set, to a null value.
                if (const Json* held = member->CanWrite() ? FindJsonMember(json, member->Name) : nullptr) {
                    member->SetIn(target, Read(*member->ValueType, *held));
                }
            }
        }
        return target;
    }

    Ptr<IObjectExposer> _objectExposer;
};

} // namespace

Json ToJsonTree(const Value& value, bool includeNullMembers, Ptr<IObjectExposer> objectExposer) {
    // A new writer for each call starts at depth 0.
    return ValueWriter(includeNullMembers, objectExposer).Write(value);
}

std::string ToJson(const Value& value, bool includeNullMembers, Ptr<IObjectExposer> objectExposer) {
    return WriteJson(ToJsonTree(value, includeNullMembers, objectExposer));
}

Value FromJsonTree(const Type& type, const Json& json, Ptr<IObjectExposer> objectExposer) {
    return ValueReader(objectExposer).Read(type, json);
}

Value FromJson(const Type& type, std::string_view text, Ptr<IObjectExposer> objectExposer) {
    return FromJsonTree(type, ParseJson(text), objectExposer);
}

} // namespace Zemra::Zarar::Helpers::JsonHelper
