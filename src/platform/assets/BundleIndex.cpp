/*
 * Reads and writes a bundle's index as JSON and tells by a path's ending what kind of glTF file it
 * names. `Parse` and `Write` mirror each other, with the authored fields kept as JSON text in
 * between.
 */
#include "platform/assets/BundleIndex.h"

#include "kit/Exception.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"

namespace Kelvo {

BundleIndex BundleIndex::Parse(std::string_view text) {
    const Json json = ParseJson(text);
    // An index without a format counts as one of the current format.
    if (const int format = ReadJsonInt(json, "format").value_or(FormatVersion); format != FormatVersion) {
        throw FormatException("The index has format {0}, but this player reads format {1}.", format, FormatVersion);
    }
    try {
        const std::vector<std::string> none;
        BundleIndex index{
            .Name = json.value("name", ""),
            .Scenes = json.value("scenes", none),
            .Assets = json.value("assets", none),
            .Dependencies = json.value("dependencies", none),
            .Fields = {},
        };
        // Missing entries get defaults; one of the wrong type throws and is reported below as
        // malformed.
        const Json fields = json.value("fields", Json::object());
        for (const auto& [path, values] : fields.items()) {
            index.Fields[path] = WriteJson(values);
        }
        return index;
    } catch (const Json::exception& failure) {
        throw FormatException("The index is malformed: {0}", failure.what());
    }
}

std::string BundleIndex::Write() const {
    Json json{{"format", FormatVersion},
              {"name", Name},
              {"scenes", Scenes},
              {"assets", Assets},
              {"dependencies", Dependencies}};
    for (const auto& [path, values] : Fields) {
        json["fields"][path] = ParseJson(values);
    }
    return WriteJson(json, JsonLayout::Indented);
}

bool BundleIndex::IsGltf(std::string_view path) {
    return Text::EndsWithIgnoreCase(path, ".gltf") || Text::EndsWithIgnoreCase(path, ".glb");
}

bool BundleIndex::IsTemplate(std::string_view path) {
    // Only the last extension is cut off, so "Glass.lib.gltf" becomes "Glass.lib" and is no
    // template.
    return IsGltf(path) && !Text::EndsWithIgnoreCase(path.substr(0, path.rfind('.')), ".lib");
}

} // namespace Kelvo
