/*
 * Turns JSON into values of the types that reflection describes, and sets them on objects, structs
 * and materials. `Read` chooses by the wanted type; objects and structs come back to it through
 * `Fill`, lists through `ReadList`, so data may nest. A string where an object is wanted is a
 * reference, handed to the resolver that the reader was made with. Values that do not fit throw,
 * while unknown names give a warning or throw, depending on a shared switch.
 */
#include "platform/assets/FieldReader.h"

#include "kit/text/Text.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Component.h"
#include "platform/system/Debug.h"

#include <charconv>

namespace Kelvo {
namespace {

constexpr size_t QuotedLength = 60;

struct UnknownNames {
    bool AreRefused = false;
};

[[noreturn]] void Refuse(const Json& json, const Type& type) {
    throw FormatException("{0} is no {1}.", Text::Utf16Truncate(WriteJson(json), QuotedLength), type.GetName());
}

// Each type takes only JSON of its own kind, except that a bool may also be written as 0 or 1.
// Anything else falls through to the refusal.
Value ReadPrimitive(const Json& json, const Type& type) {
    if (type == TypeOf<bool>() && (json.is_boolean() || json == 0 || json == 1)) {
        return json == true || json == 1;
    }
    // A mask with its top bit set may be written without a sign.
    if (type == TypeOf<int>() && json.is_number_integer() && json >= INT32_MIN && json <= UINT32_MAX) {
        // Goes through 64 bits, so 4294967295 fits first and then becomes -1, with all 32 bits
        // set.
        return static_cast<int>(json.get<int64_t>());
    }
    if (type == TypeOf<int64_t>() && json.is_number_integer()) {
        return json.get<int64_t>();
    }
    // Compared as a double, before the narrowing, so a number too large is refused rather than
    // turned into infinity.
    if (type == TypeOf<float>() && json.is_number() && std::abs(json.get<double>()) <= Mathf::MaxValue) {
        return json.get<float>();
    }
    if (type == TypeOf<double>() && json.is_number()) {
        return json.get<double>();
    }
    if (type == TypeOf<std::string>() && json.is_string()) {
        return json.get<std::string>();
    }
    Refuse(json, type);
}

Value ReadEnum(const Json& json, const Type& type) {
    // A number is turned into its text, so that names and numbers go through the same parser.
    const std::optional<int64_t> number =
        type.ParseEnum(json.is_string() ? json.get<std::string>() : WriteJson(json), true);
    if (!number) {
        std::vector<std::string> names;
        for (const Enumerator& enumerator : type.GetEnumerators()) {
            names.push_back(enumerator.Name);
        }
        throw FormatException("{0} is no {1}, which is one of {2}.", Text::Utf16Truncate(WriteJson(json), QuotedLength),
                              type.GetName(), Text::Join(", ", names));
    }
    return Value::FromEnum(type, *number);
}

/// "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseHexColor(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // The parser stops at the first character that is no hex digit, so "#12345g" does not reach
    // the end and is refused.
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    // Six digits get a full alpha: "#ff8000" becomes 0xFF8000FF, which the shifts below split into
    // 255, 128, 0 and 255.
    bits = text.size() == 7 ? bits << 8 | 0xFF : bits;
    const auto channel = [bits](int shift) { return static_cast<uint8_t>(bits >> shift); };
    return Color32{channel(24), channel(16), channel(8), channel(0)}.ToColor();
}

} // namespace

// Keeps the earlier setting for the destructor to put back, so these may be nested.
FieldReader::UnknownNamesRefused::UnknownNamesRefused()
    : _wasRefused(std::exchange(Global<UnknownNames>().AreRefused, true)) {}

FieldReader::UnknownNamesRefused::~UnknownNamesRefused() {
    Global<UnknownNames>().AreRefused = _wasRefused;
}

void FieldReader::NoteUnknownName(const std::string& message) {
    if (Global<UnknownNames>().AreRefused) {
        throw FormatException("{0}", message);
    }
    Debug::LogWarning(message);
}

// A type found by its exact name counts only if it derives from `base`; otherwise the search by
// name among the types of `base` decides.
Ptr<const Type> FieldReader::FindClass(std::string_view name, const Type& base) {
    const Ptr<const Type> exact = Type::Find(name);
    return exact && exact->IsA(base) ? exact : Type::FindByName(name, base);
}

Value FieldReader::Read(const Json& json, const Type& type) const {
    // Null gives an empty value for every type, before any check of the kind.
    if (json.is_null()) {
        return {};
    }
    switch (type.GetKind()) {
    case TypeKind::Primitive:
        return ReadPrimitive(json, type);
    case TypeKind::Enum:
        return ReadEnum(json, type);
    case TypeKind::Struct:
        return ReadStruct(json, type);
    case TypeKind::Class:
    case TypeKind::Interface:
        break;
    }
    // Must come before the test for strings: a field declared as plain `Object` may hold text,
    // which would otherwise be followed as a reference.
    if (type == TypeOf<Object>()) {
        return ReadUntyped(json);
    }
    if (type.IsA(TypeOf<ListBase>())) {
        return ReadList(json, type);
    }
    if (json.is_string()) {
        return _resolve(json.get<std::string>(), type);
    }
    return ReadObject(json, type);
}

Ref<Object> FieldReader::ReadObject(const Json& json, const Type& base) const {
    if (!json.is_object()) {
        Refuse(json, base);
    }
    // A material needs a shader from the start and has its own settings, so it does not go through
    // `Create` and `Fill`.
    if (base == TypeOf<Material>()) {
        const auto material = Make<Material>(ShaderNames::Standard);
        FillMaterial(*material, json);
        return material;
    }
    const auto name = Read<std::string>(json, "type", "");
    // Without a "type" the wanted class itself is made, which fails below if it cannot be created.
    const Ptr<const Type> type = name.empty() ? base : FindClass(name, base);
    // A component exists only on an object, where a reference can name it.
    if (!type || !type->CanCreate() || type->IsA(TypeOf<Component>()) || type->IsA(TypeOf<GameObject>())) {
        throw FormatException("No {0} of the type \"{1}\" can be made here.", base.GetName(), name);
    }
    const Ref<Object> object = type->Create();
    Fill(object, json);
    return object;
}

// Works on the value it was given and returns it; for a struct the caller must use the result, as
// `ReadStruct` does.
Value FieldReader::Fill(Value target, const Json& fields) const {
    const Type& type = *target.GetType();
    if (!fields.is_object()) {
        Refuse(fields, type);
    }
    for (const auto& [name, json] : fields.items()) {
        const Ptr<const Member> member = type.FindMember(name);
        if (member && member->CanWrite()) {
            try {
                member->SetIn(target, Read(json, *member->ValueType));
            } catch (const std::exception& failure) {
                // Each level puts its own type and field in front, so the message reads as a path
                // down to the faulty value.
                throw FormatException("{0}.{1}: {2}", type.GetName(), name, failure.what());
            }
        } else if (name != "type") {
            NoteUnknownName(Format("{0}: {1} has no field \"{2}\".", _place, type.GetName(), name));
        }
    }
    return target;
}

void FieldReader::FillMaterial(Material& material, const Json& settings) const {
    material.SetShader(Shader::Get(Read(settings, "shader", material.GetShader().GetName())));
    material.SetName(Read(settings, "name", material.GetName()));
    if (settings.contains("renderQueue")) {
        material.SetRenderQueue(Read<int>(settings["renderQueue"]));
    }
    if (settings.contains("blend") || settings.contains("cull") || settings.contains("decal")) {
        // The state is taken, changed and set as a whole, so that what the settings do not mention
        // stays as it was.
        DrawState state = material.GetState();
        state.Blend = Read(settings, "blend", state.Blend);
        state.Cull = Read(settings, "cull", state.Cull);
        state.IsDecal = Read(settings, "decal", state.IsDecal);
        material.SetState(state);
    }
    for (const auto& [name, json] : settings.items()) {
        // Names with an underscore are the shader's properties; other names that were not read
        // above are passed over without a message.
        if (!name.starts_with('_')) {
            continue;
        }
        if (json.is_number()) {
            material.SetFloat(name, Read<float>(json));
        } else if (json.is_array() || (json.is_string() && ParseHexColor(json.get<std::string>()))) {
            material.SetColor(name, Read<Color>(json));
        } else {
            material.SetTexture(name, Read<Ptr<Texture>>(json));
        }
    }
}

// With no type to go by, the form of the JSON decides. An object with "asset" is a reference, and
// any other is made from its "type".
Value FieldReader::ReadUntyped(const Json& json) const {
    if (json.is_object()) {
        return json.contains("asset") ? Value(_resolve(Read<std::string>(json["asset"]), TypeOf<Object>()))
                                      : Value(ReadObject(json, TypeOf<Object>()));
    }
    if (json.is_array()) {
        // Two numbers make a `Vector2` and three a `Vector3`; every other length is read as a
        // color.
        return Read(json, json.size() == 2   ? TypeOf<Vector2>()
                          : json.size() == 3 ? TypeOf<Vector3>()
                                             : TypeOf<Color>());
    }
    if (json.is_number()) {
        // The way it is written counts: 3 becomes an int, 3.0 a float.
        return Read(json, json.is_number_integer() ? TypeOf<int>() : TypeOf<float>());
    }
    return Read(json, json.is_boolean() ? TypeOf<bool>() : TypeOf<std::string>());
}

Value FieldReader::ReadStruct(const Json& json, const Type& type) const {
    if (json.is_object()) {
        // Starts from the default value, so fields that are left out keep their defaults.
        return Fill(type.GetDefaultValue(), json);
    }
    const auto parse = type.GetStructOperations().Parse;
    if (!parse && type.FindMember("Value")) {
        // A struct that wraps one value, as an action's parameter does, may be written as that value.
        return Fill(type.GetDefaultValue(), Json::object({{"Value", json}}));
    }
    if (!parse) {
        Refuse(json, type);
    }
    // An array is brought into the form that the struct's own parser reads: [1, 2, 3] becomes
    // "1,2,3".
    const std::string text = json.is_string() ? json.get<std::string>() : Text::Trim(WriteJson(json), "[]");
    const std::optional<Color> color = type == TypeOf<Color>() ? ParseHexColor(text) : std::nullopt;
    return color ? Value(*color) : parse(text);
}

Value FieldReader::ReadList(const Json& json, const Type& type) const {
    if (!json.is_array()) {
        Refuse(json, type);
    }
    const Type& itemType = *type.GetItemType();
    const Ref<Object> list = type.Create();
    for (const Json& item : json) {
        // Items are read by the full rules, so they may be references or lists themselves. One
        // that does not fit fails the whole list.
        CastOrThrow<ListBase>(list).AddValue(Read(item, itemType));
    }
    return list;
}

} // namespace Kelvo
