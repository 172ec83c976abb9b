/*
 * Checks the JSON of a glTF document against a table of expected shapes and throws a
 * `FormatException` at the first fault. A recursive walk judges members by name, wherever they
 * occur, and later checks follow links between views, buffers and accessors, relying on the types
 * the walk has proved. One list of known extensions decides which required extensions pass, which
 * extension data the walk enters and what `IsSupportedGltfExtension` answers.
 */
#include "platform/assets/gltf/GltfSchema.h"

#include "kit/Exception.h"
#include "kit/json/Json.h"

#include <algorithm>
#include <climits>

namespace Kelvo {
namespace {

using Kit::Json;

struct Kind {
    // Ends the sentence "... must be ...", so it is a phrase with its article.
    const char* Description;
    bool (*Accepts)(const Json&);
};

// Refuses -1 and 1.0, which JSON holds as signed and floating numbers, and 2147483648, one past
// `INT_MAX`. What passes can be read as an `int` or a `size_t` without loss.
bool IsIndex(const Json& json) {
    return json.is_number_unsigned() && json.get<uint64_t>() <= INT_MAX;
}

bool IsNumber(const Json& json) {
    return json.is_number();
}

bool IsObject(const Json& json) {
    return json.is_object();
}

// The test is a template argument, not a parameter, so that each instance is a plain function that
// fits `Kind::Accepts`. An empty list passes.
template <bool (*Accepts)(const Json&)>
bool IsListOf(const Json& json) {
    return json.is_array() && std::all_of(json.begin(), json.end(), Accepts);
}

// Iterating over an object visits its values, so the keys are not tested.
template <bool (*Accepts)(const Json&)>
bool IsMapOf(const Json& json) {
    return json.is_object() && std::all_of(json.begin(), json.end(), Accepts);
}

template <size_t Length>
bool IsTuple(const Json& json) {
    return IsListOf<IsNumber>(json) && json.size() == Length;
}

// One expected shape and the member names that must have it.
struct Rule {
    Kind Expected;
    std::vector<std::string_view> Members;
};

// A name that is in no rule passes untested. `scale` and `rotation` accept both forms because a
// node gives them as lists, while a normal texture's scale and a texture transform's rotation are
// single numbers.
const Rule Rules[] = {
    {{"an index or a count", IsIndex}, {"index",        "texCoord",
                                        "mesh",         "skin",
                                        "camera",       "material",
                                        "indices",      "bufferView",
                                        "buffer",       "byteOffset",
                                        "byteLength",   "byteStride",
                                        "count",        "source",
                                        "sampler",      "scene",
                                        "node",         "input",
                                        "output",       "light",
                                        "mode",         "inverseBindMatrices",
                                        "componentType"}},
    {{"a text", [](const Json& json) { return json.is_string(); }}, {"name", "uri", "alphaMode", "path", "type"}},
    {{"a number", IsNumber}, {"metallicFactor", "roughnessFactor", "alphaCutoff", "strength", "intensity", "range"}},
    {{"a number or a list of numbers", [](const Json& json) { return IsNumber(json) || IsListOf<IsNumber>(json); }},
     {"scale", "rotation"}},
    {{"3 numbers", IsTuple<3>}, {"translation", "emissiveFactor"}},
    {{"4 numbers", IsTuple<4>}, {"baseColorFactor"}},
    {{"16 numbers", IsTuple<16>}, {"matrix"}},
    {{"an object", IsObject}, {"pbrMetallicRoughness", "baseColorTexture", "normalTexture", "sparse"}},
    {{"an object of objects", IsMapOf<IsObject>}, {"extensions"}},
    {{"an object of indices", IsMapOf<IsIndex>}, {"attributes"}},
    {{"a list of indices", IsListOf<IsIndex>}, {"children", "joints"}},
    {{"a list of objects", IsListOf<IsObject>},
     {"primitives", "meshes", "materials", "accessors", "bufferViews", "buffers", "scenes", "channels", "samplers"}},
};

constexpr std::string_view KnownExtensions[] = {
    "KHR_lights_punctual",   "KHR_materials_unlit",   "KHR_materials_transmission",
    "KHR_texture_transform", "KHR_mesh_quantization", "KHR_materials_emissive_strength",
};

void CheckMember(const std::string& parent, const std::string& name, const Json& value) {
    // The `indices` of a sparse accessor are an object with a view of their own, whereas those of
    // a primitive are the index of an accessor.
    if (parent == "sparse" && name == "indices") {
        return;
    }
    for (const Rule& rule : Rules) {
        if (std::ranges::count(rule.Members, name) > 0 && !rule.Expected.Accepts(value)) {
            throw Kit::FormatException("\"{0}\" in \"{1}\" must be {2}.", name, parent, rule.Expected.Description);
        }
    }
}

// `name` is the member that holds `json`. List items inherit the name of their list, so a `mode`
// of "x" in the first primitive of a mesh is reported as "mode" in "primitives".
void CheckTypes(const std::string& name, const Json& json) {
    // An underscore marks an extension's name. The data of an unknown extension may use the names
    // in the rules for something else, so the walk stays out of it, as it does with `extras`. The
    // extension itself must still be an object, since its parent's rule has tested that.
    const bool isForeignExtension =
        name.find('_') != std::string::npos && std::ranges::count(KnownExtensions, name) == 0;
    if (name == "extras" || isForeignExtension || !json.is_structured()) {
        return;
    }
    for (auto item = json.begin(); item != json.end(); ++item) {
        if (json.is_object()) {
            CheckMember(name, item.key(), *item);
        }
        CheckTypes(json.is_object() ? item.key() : name, *item);
    }
}

/// The member of that name, or an empty list without it, as `value` gives it but without a copy.
const Json& ListIn(const Json& object, const char* name) {
    // Static, so that the reference returned outlives the call.
    static const Json none = Json::array();
    if (!object.is_object()) {
        // What `value` says of a member asked of something that is not an object.
        static_cast<void>(object.value(name, Json::array()));
    }
    const auto member = object.find(name);
    return member == object.end() ? none : *member;
}

void CheckViews(const Json& document) {
    const Json& buffers = ListIn(document, "buffers");
    for (const Json& view : ListIn(document, "bufferViews")) {
        // A view that names no buffer gets an index one past the last, which the range test below
        // refuses.
        const size_t buffer = view.value("buffer", buffers.size());
        // `CheckTypes` has limited both numbers to `INT_MAX`, so the sum cannot wrap. An offset of
        // 8 and a length of 16 end at 24: a buffer of 24 bytes passes, one of 23 does not.
        const size_t end = view.value("byteOffset", size_t{0}) + view.value("byteLength", size_t{0});
        // The index is tested first, because the second half reads `buffers[buffer]`.
        if (buffer >= buffers.size() || end > buffers[buffer].value("byteLength", size_t{0})) {
            throw Kit::FormatException("A buffer view lies outside its buffer.");
        }
    }
}

/// The parser follows these two links itself, without a check.
void CheckAccessorLinks(const Json& document) {
    const Json& accessors = ListIn(document, "accessors");
    const size_t viewCount = ListIn(document, "bufferViews").size();
    for (const Json& accessor : accessors) {
        // An accessor may do without a view; only one that supplies the indices of a mesh must
        // have it, as tested below.
        if (accessor.contains("bufferView") && accessor["bufferView"].get<size_t>() >= viewCount) {
            throw Kit::FormatException("There is no buffer view {0}.", accessor["bufferView"].get<int>());
        }
    }
    for (const Json& mesh : ListIn(document, "meshes")) {
        for (const Json& primitive : ListIn(mesh, "primitives")) {
            const size_t indices = primitive.value("indices", accessors.size());
            // A primitive without indices is valid, but its default would fail the range test,
            // hence the `contains` in front.
            if (primitive.contains("indices") &&
                (indices >= accessors.size() || !accessors[indices].contains("bufferView"))) {
                throw Kit::FormatException("The indices of a mesh have no data.");
            }
        }
    }
}

/// A file of the first version has maps where the second has lists; what it is matters more than its faults.
void CheckVersion(const Json& document) {
    // Runs before `CheckTypes`, so it tests each type itself before reading. A file without a
    // version is still recognised when its `accessors` are a map.
    const Json* asset = Kit::FindJsonMember(document, "asset");
    const Json* version = asset && asset->is_object() ? Kit::FindJsonMember(*asset, "version") : nullptr;
    const bool isFirst =
        version && (version->is_number() || (version->is_string() && version->get<std::string>().starts_with("1")));
    const Json* accessors = Kit::FindJsonMember(document, "accessors");
    if (isFirst || (accessors && accessors->is_object())) {
        throw Kit::FormatException("glTF 1.0 is not supported; export the model as glTF 2.0.");
    }
}

/// Before the types, because an extension's data changes what the members hold.
void CheckRequiredExtensions(const Json& document) {
    for (const Json& extension : document.value("extensionsRequired", Json::array())) {
        // An entry that is no text is refused too, and the message then quotes it as JSON.
        if (!extension.is_string() || std::ranges::count(KnownExtensions, extension.get<std::string>()) == 0) {
            throw Kit::FormatException(
                "The required extension {0} is not supported.",
                extension.is_string() ? extension.get<std::string>() : Kit::WriteJson(extension));
        }
    }
}

} // namespace

bool IsSupportedGltfExtension(std::string_view name) {
    return std::ranges::count(KnownExtensions, name) > 0;
}

void CheckGltfSchema(const Json& document) {
    if (!document.is_object()) {
        throw Kit::FormatException("The file is no glTF document.");
    }
    // The order matters. The maps of a glTF 1.0 file would otherwise be reported as members of the
    // wrong type, and the last two checks convert members to numbers that `CheckTypes` must have
    // tested.
    CheckVersion(document);
    CheckRequiredExtensions(document);
    CheckTypes("the document", document);
    CheckViews(document);
    CheckAccessorLinks(document);
}

} // namespace Kelvo
